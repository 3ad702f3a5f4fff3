#pragma once
// "scenes.gamecompleted": the celebration over a won game. The screen dims,
// confetti rain, a crowd cheers and the mascot plays its win, or, the first
// time the current player completes the game, its cup with a reward voice.
// Five seconds after it shows, the app returns to the main menu. The
// progress manager opens it before it records the completion, so the
// choice between cup and win sees the store as it was before this win.
//
// Params: gameitem (the won game item's id; the item itself is held by the
// progress manager) and data (the params of the game's "gameCompleted"
// event, of which only hasReward is read: false means no cup).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/itemregistry.h"
#include "app/scenes/confetti.h"
#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/scene/scene.h"

namespace zendra {

class SpineObject;

class GameCompleted : public engine::Scene {
 public:
  static inline const std::string kName = "scenes.gamecompleted";
  static inline const std::string kTag = "GAME COMPLETED";
  static inline const std::string kLayoutFile = "resource/popups/endgame/character.xml";
  static inline const std::string kResourcePath = "resource/popups/";
  static inline const std::string kCharacter = "character";
  static constexpr double kBackdropAlpha = 0.8;
  static constexpr int kFirstConfetti = 25;
  static constexpr double kCharacterMs = 500;
  static constexpr double kVoiceMs = 2000;
  static constexpr double kReturnAfterVoiceMs = 3000;
  static constexpr double kCupX = 300;
  static constexpr double kCupScale = 0.7;
  static constexpr double kMixSeconds = 0.3;
  static constexpr double kMenuMs = 5000;
  static constexpr double kFadeMs = 300;

  enum class Mode { Win, GiveCup };

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void startStarBomb();
  void showReward();
  // Goes to the main menu after the delay, without an effect.
  void returnMenu(double delayMs);
  // Starts the won game again at the level behind an interstitial.
  void restartGame(std::optional<int> level, const SceneItemPtr& gameItem);

  Mode pMode = Mode::GiveCup;
  bool pHasReward = true;
  std::unique_ptr<SceneLayer> pLayer;
  engine::GroupPtr pConfettiGroup;
  std::unique_ptr<Confetti> pConfetti;
  std::optional<engine::ListenerId> pEnterFrame;
  std::optional<engine::TimerId> pCharacterTimer, pVoiceTimer, pReturnTimer;

 private:
  void buildCharacter();
  void decideMode();
  void enterCharacter(const std::string& enter, const std::string& idle);
  void playProgressVoice();
  SpineObject* character() const;
  engine::DisplayObjectPtr characterGroup() const;
  engine::TimerId after(double ms, std::function<void()> step);
  void goToMenu();
  void cancelTimers();

  engine::LifeGuard life_;
};

// Whether a game's "gameCompleted" params promise a reward: only a
// hasReward of false says no.
bool promisesReward(const nlohmann::json& data);

}  // namespace zendra
