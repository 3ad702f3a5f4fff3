#pragma once
// "scenes.licensesplash": the title splash. The app's three characters come
// in one after another with their badges and voices, then the play button
// springs up and leads to the main menu. It also offers the language
// chooser and, outside the "OEM" platform, the privacy link, which opens
// only behind the parental gate. The back button is hidden here.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/spineobject.h"
#include "app/scenes/parentalgate.h"
#include "engine/core/lifetime.h"
#include "engine/core/random.h"
#include "engine/scene/scene.h"

namespace engine {
class UrlOpener;
}  // namespace engine

namespace zendra {

// Where the privacy link leads and what opens it; without an opener the
// link opens nothing.
struct PrivacyLink {
  engine::UrlOpener* urls = nullptr;
  std::string address;
};

// The twinkle of a decoration: it pops up from nothing every period plus
// 100 ms and fades out over 40 % of the period. Its timers and transitions
// end with the object.
struct TwinkleTimes {
  double period = 8000;      // ms, a whole number from 7000 to 9000
  double startDelay = 1000;  // ms, from 1000 to 15000
};
constexpr double kTwinklePopMs = 100;
constexpr double kTwinkleFadeShare = 0.4;
constexpr double kTwinkleHiddenScale = 0.001;
TwinkleTimes drawTwinkleTimes(engine::Random& random);
void startTwinkle(const engine::DisplayObjectPtr& object, const TwinkleTimes& times);

class LicenseSplash : public engine::Scene {
 public:
  static inline const std::string kTag = "LICENSE SPLASH";
  static inline const std::string kLayoutFile = "resource/splash/licensesplash/licensesplash.xml";
  static inline const std::string kResourcePath = "resource/splash/";
  static inline const std::string kLanguageChooser = "core.libs.navigationbuttons.chooselanguage";
  static inline const std::string kNextScene = "scenes.mainmenu";
  static inline const std::string kCharacterVoices = "books/common/speech/";
  static inline const std::string kAppVoices = "resource/speech/";
  static inline const std::string kPrivacyPath = "/privacy-policy";
  static constexpr double kStartMs = 200;
  static constexpr double kPlayButtonMs = 4500;
  static constexpr double kPlayButtonSpringMs = 1000;
  static constexpr double kBadgeGrowMs = 100;
  static constexpr double kFadeMs = 300;
  static constexpr double kMixSeconds = 0.3;
  static constexpr int kDecorations = 8;

  // One character's entrance: at `at` ms after activateButton starts.
  struct Entrance {
    double at;
    std::string badge;
    std::string character;
    std::string voice;
    bool toFront;
  };
  static const std::vector<Entrance>& entrances();

  explicit LicenseSplash(PrivacyLink privacy = {}) : privacy_(std::move(privacy)) {}

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  // The entrance belongs to the screen: it ends when the scene hides.
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // The timed entrance; nothing when the play button already shows.
  void activateButton();

  std::unique_ptr<SceneLayer> pLayer;
  // Built when the privacy link is first tapped.
  std::unique_ptr<ParentalGate> pGate;

 private:
  engine::DisplayObjectPtr itemGroup(const std::string& id) const;
  SpineObject* character(const std::string& id) const;
  void prepareCharacters();
  void prepareButtons();
  void onPrivacyPolicy();
  void openPrivacyPage();
  void enter(const Entrance& entrance);
  void showPlayButton();
  void goToMainMenu();
  engine::LifeWatch entranceWatch() const;

  PrivacyLink privacy_;
  engine::LifeGuard life_;
  // Alive from the show's "did" to the hide.
  std::unique_ptr<engine::LifeGuard> shown_;
};

}  // namespace zendra
