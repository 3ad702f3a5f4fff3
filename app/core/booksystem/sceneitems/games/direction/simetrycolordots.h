#pragma once
// "simetrycolordots": the mirror-dots game. A grid of coloured dots on the
// left and a grid of white dots of the same size on the right; the child
// copies the left grid onto the right one as its mirror image, dragging
// coloured dots from a menu onto the white dots, and presses the check
// button. A check sends home only the dots of the wrong kind; it passes
// when every white dot holds the kind of its mirrored cell.
//
// A stand-alone game item (not a GameAbstract): "startGame" opens the level
// chooser (scenes.choosegamelevel), whose callback starts the game at the
// chosen level. It sends "startgame", "gameIterationOK" (with `iteration`
// and `maxiterations`, so a progress bar moves one step a round and is full
// with the last), "gameKO" and "gameCompleted" on pDisplayGroup. destroy
// cancels the game's timer and every transition of its dots, so nothing
// runs on removed dots.
//
// For scripted runs the left dots are named "dot_<row>_<column>_<kind>",
// the white dots "white_<row>_<column>" and the menu dots "menu_<kind>".
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"
#include "engine/display/image.h"

namespace zendra {

class SceneItem;

class SimetryColorDots : public LayerItem {
 public:
  static inline const std::string kModule = "simetrycolordots";
  static constexpr double kAreaWidth = 1123;
  static constexpr double kAreaHeight = 668;
  static constexpr double kSnapDistance = 150;
  static constexpr double kNextIterationMs = 2500;
  static constexpr double kDraggedAlpha = 0.7;
  static inline const std::string kStars = "resource/particles/stars.json";

  struct WhiteDot {
    std::shared_ptr<engine::Image> image;
    int pSolution = 0;                   // the kind that belongs here
    std::shared_ptr<engine::Image> pDot;  // the made dot on it
  };
  struct MadeDot {
    std::shared_ptr<engine::Image> image;
    int pId = 0;  // its kind
    double pOriginalX = 0, pOriginalY = 0;
    int pPlacedInto = -1;  // the white dot it sits on
    double grabX = 0, grabY = 0;
  };

  SimetryColorDots();
  ~SimetryColorDots() override;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  // Opens the level chooser; a level given here is not used (the chooser asks).
  void startGame(std::optional<int> level = std::nullopt) override;
  std::optional<int> gameLevel() const override { return pLevel; }
  void startGame2(std::optional<int> level);
  void nextIteration();
  void createPuzzle(const XmlNodePtr& puzzle);
  bool onCreateObject(int kind, const engine::TouchEvent& event);
  bool onObjectTouch(std::size_t dot, const engine::TouchEvent& event);
  void checkResult();
  void destroy() override;

  engine::GroupPtr pGameGroup;
  std::optional<int> pLevel;
  int pIterations = 5;
  int pIteration = 0;
  std::vector<XmlNodePtr> pXMLPuzzles;
  std::size_t pPuzzleIndex = 0;
  bool pGameFinished = false;
  std::map<std::string, engine::SoundHandle> pSoundHandlers;
  engine::TimerId pTimer = 0;
  std::shared_ptr<SceneItem> pCheckButton;
  engine::GroupPtr pLeftGroup, pRightGroup;
  std::vector<std::shared_ptr<engine::Image>> pDots;
  std::vector<WhiteDot> pWhiteDots;
  std::vector<std::shared_ptr<engine::Image>> pMenu;
  std::vector<MadeDot> pCreatedDots;
  double pScale = 1;

 private:
  XmlNodePtr element(const char* name) const;
  std::vector<XmlNodePtr> dotKinds() const;
  void loadSounds();
  void playSound(const std::string& id);
  void clearBoard();
  void sendHome(std::size_t dot);
  void slide(const std::shared_ptr<engine::Image>& image, double x, double y, double ms,
             std::function<void()> done = {});
  void schedule(double ms, std::function<void()> fn);

  engine::LifeGuard life_;
  bool destroyed_ = false;
};

void registerSimetryColorDots(ItemRegistry& registry);

}  // namespace zendra
