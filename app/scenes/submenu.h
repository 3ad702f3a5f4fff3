#pragma once
// "scenes.submenu": the world map of one theme. The theme's books (gBooks)
// stand along a road as skeletal icons: a finished book carries a cup, the
// next book to play jumps under a fan of stars (yellow for a completed
// game, grey for the others), later books are locked. A toy car drives to
// the book the child taps, then the game-choice popup opens with that
// book's games. With gMenuState "justfinished" the book just finished turns
// its stars into a cup and the next book is unlocked before taps work.
//
// Params: theme (a key of themeTable(); without it the last visit's theme,
// or kDefaultTheme). Each book is drawn from its own progress, wherever it
// stands in the list.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/globals.h"
#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/display/group.h"
#include "engine/scene/scene.h"

namespace zendra {

class SpineObject;

// What the progress store says of one book: one flag per game, in the order
// of its game names, and "finished" (every flag set, also without games),
// "notstarted" (none) or "notfinished".
struct BookStatus {
  std::vector<bool> flags;
  std::string status;
};
BookStatus getBookStatus(const std::string& label, const std::vector<std::string>& gameNames);

class Submenu : public engine::Scene {
 public:
  static inline const std::string kName = "scenes.submenu";
  static inline const std::string kTag = "SUBMENU";
  static inline const std::string kResourcePath = "resource/submenus/";
  static inline const std::string kDefaultTheme = "zendra_colours";
  static inline const std::string kJustFinished = "justfinished";
  static constexpr double kZoom = 1.3;
  static constexpr double kCarScale = 0.7;
  static constexpr double kCarStartMs = 300;
  static constexpr double kPopupMs = 1500;
  static constexpr double kUnlockAfterMs = 3000;

  struct RoadPoint {
    double x, y;
    int stop;  // the book position this point serves; 0 for none
  };
  // One book on the map.
  struct Icon {
    std::string pBookId;
    int pBookIndex = 0;
    std::vector<std::string> pGameNames;
    std::vector<engine::DisplayObjectPtr> pStars;
    engine::DisplayObjectPtr group;
    SpineObject* spine = nullptr;
  };

  // Theme key -> the file of its intro voice.
  static const std::map<std::string, std::string>& themeTable();
  static const std::vector<RoadPoint>& road();
  // The app's own books of each theme, for gBooks.
  static std::map<std::string, std::vector<ThemeBook>> ownBooks();

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  // A map that leaves the screen cancels its pending steps: no popup opens
  // over the next screen.
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // The position from 1 of the next book to play: the first that is not
  // finished; the number of books + 1 when all are.
  static std::size_t nextBookPosition(const std::vector<BookStatus>& statuses);

  void createStars(Icon& icon, const std::vector<bool>& flags, bool still);
  void makeJumpingButton(Icon& icon, const std::vector<bool>& flags);
  void onJumpButton(Icon& icon);
  void createButtonLink(Icon& icon);
  void moveCar(int stop);
  void nextCarTransition(std::size_t target);
  void moveBackground(double x, double y);
  void resetBackground();
  void unlockIcon(Icon& icon, const std::vector<bool>& flags);
  void vanishStars1(Icon& icon);
  void vanishStars2(Icon& icon);
  // The tap on a book's icon while taps are enabled.
  void tapIcon(Icon& icon);

  std::string pTheme;
  std::unique_ptr<SceneLayer> pLayer;
  engine::GroupPtr pLayerGroup;
  std::vector<std::unique_ptr<Icon>> pIcons;
  engine::DisplayObjectPtr pCar;
  SpineObject* pCarSpine = nullptr;
  std::vector<RoadPoint> pPoints;  // the car's road
  std::size_t pCurrentPoint = 0;   // index into pPoints
  bool pTapsEnabled = false;
  // The pending steps: the car's start, the unlock sequence and the popup
  // delay each hold one; a new step of the same kind cancels the old one.
  std::optional<engine::TimerId> pCarTimer, pUnlockTimer, pPopupTimer;
  double pCentreX = 666, pCentreY = 480;

 private:
  void buildMap();
  Icon* iconFor(const ThemeBook& book, int position);
  void showFinished(Icon& icon, bool withCup);
  void addCup(Icon& icon);
  void turnCar(double targetX);
  void playSound(const std::string& id, const std::string& file);
  void startEmitter(const std::string& file, double x, double y);
  void replace(std::optional<engine::TimerId>& slot, double ms, std::function<void()> step);
  void cancel(std::optional<engine::TimerId>& slot);

  engine::LifeGuard life_;
};

// The theme of the last visit; kDefaultTheme before any.
std::string& lastSubmenuTheme();

void registerSubmenu(engine::SceneManager& scenes);

}  // namespace zendra
