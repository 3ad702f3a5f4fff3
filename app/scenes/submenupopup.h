#pragma once
// "scenes.submenupopup": the game-choice popup of an activity with several
// games. A card tinted in the activity's colour grows out of the tapped
// button with one picture per game (a cup on those the current player has
// completed) and a close button. Releasing a game starts it 1000 ms later,
// behind an interstitial; a new press, or the popup closing, cancels a
// start still waiting, so only the last game released starts. The close
// button cancels a waiting start as soon as it is pressed and closes the
// popup after its spring; a game released meanwhile wins over the close.
//
// Params: gameNames (list of game ids), color ("#rrggbb"), item ({x, y}:
// where the tapped button stands in content coordinates) and recover (true:
// the card grows from item; otherwise it shows at once in the centre).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/display/group.h"
#include "engine/scene/scene.h"

namespace zendra {

class SubmenuPopup : public engine::Scene {
 public:
  static inline const std::string kName = "scenes.submenupopup";
  static inline const std::string kTag = "SUBMENU POPUP";
  static inline const std::string kCardImage = "resource/mainmenu/popupbuttons/popup.png";
  static inline const std::string kPictures = "resource/mainmenu/popupbuttons/";
  static inline const std::string kCupImage = "resource/mainmenu/cup.png";
  static inline const std::string kCloseImage = "resource/common/closebutton.png";
  static inline const std::string kVoice = "G_03.mp3";
  static inline const std::string kVoiceMark = "submenu";
  static inline const std::string kBookId = "zendra";
  static constexpr double kBackdropAlpha = 0.7;
  static constexpr double kCardWidth = 1219, kCardHeight = 952;
  // The visible height the card needs at full size; shorter screens get a
  // smaller card.
  static constexpr double kFitHeight = 900;
  static constexpr double kPictureSize = 210;
  static constexpr double kCupWidth = 74, kCupHeight = 102;
  static constexpr double kCloseWidth = 107, kCloseHeight = 95;
  static constexpr double kGrowDelayMs = 200;
  static constexpr double kGrowMs = 100;
  static constexpr double kGrowFromScale = 0.1;
  static constexpr double kStartDelayMs = 1000;
  static constexpr double kFadeMs = 300;
  static constexpr std::size_t kMaxGames = 4;

  // Where the buttons of n games stand within their cluster: three places
  // for up to three games, four for four; a longer list gets the four and
  // its further games are left out.
  static const std::vector<engine::Point>& positionsFor(std::size_t games);

  void create(const engine::SceneEvent& event) override;
  // A start still waiting ends as soon as the popup begins to close.
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // Hides the popup with its fade.
  void close();

  engine::GroupPtr pCard;
  double pCardScale = 1;
  engine::GroupPtr pCluster;
  // The game buttons in list order, with their game ids.
  std::vector<std::pair<std::string, engine::GroupPtr>> pButtons;
  std::optional<engine::TimerId> pPendingStart;
  std::optional<engine::TimerId> pPendingClose;

 private:
  void addCard(const nlohmann::json& params);
  void growFrom(const nlohmann::json& params);
  void playVoice();
  void addButtons(const std::vector<std::string>& games);
  void addButton(const std::string& gameId, engine::Point at);
  void addCloseButton();
  void cancelPendingStart();
  void cancelPendingClose();
  void startLater(const std::string& gameId);

  engine::LifeGuard life_;
};

}  // namespace zendra
