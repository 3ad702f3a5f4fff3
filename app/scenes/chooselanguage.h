#pragma once
// "core.libs.navigationbuttons.chooselanguage": the language chooser. A
// dimmed screen with one button per offered language, each labelled with
// the language's own name, in rows of three. Tapping the current language
// or beside the buttons closes it; another language is stored for texts
// and voices, and the language reload scene re-enters the scene named by
// the param "scene" (the main menu when absent) in the new language.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/display/group.h"
#include "engine/scene/scene.h"
#include "engine/scene/scenemanager.h"
#include "engine/anim/timers.h"

namespace zendra {

class ChooseLanguage : public engine::Scene {
 public:
  static inline const std::string kName = "core.libs.navigationbuttons.chooselanguage";
  static inline const std::string kTag = "CHOOSE LANGUAGE";
  static inline const std::string kButtonImage = "resource/common/gennericbutton.jpg";
  static inline const std::string kFont = "Andika-Bold";
  static constexpr double kButtonWidth = 292;
  static constexpr double kButtonHeight = 139.2;
  static constexpr double kLabelWidth = 300;
  static constexpr double kLabelSize = 35;
  static constexpr double kLabelShift = -4;
  static constexpr std::size_t kPerRow = 3;
  static constexpr double kColumnStep = 365;
  static constexpr double kRowStep = 260;
  static constexpr double kChosenScale = 1.1;
  static constexpr double kBackdropAlpha = 0.8;
  static constexpr double kChangeDelayMs = 200;
  static constexpr double kFadeMs = 200;

  // The name a language's button shows; "" for a code the table lacks.
  static std::string languageName(const std::string& code);
  // The centres of `count` buttons in rows of three around `centre`, each
  // row centred on its own.
  static std::vector<engine::Point> buttonPlaces(std::size_t count, engine::Point centre);

  void create(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // The reaction to a language's button.
  void changeLanguage(const std::string& code);

  std::string pScene;
  // One per offered language, in order, each named "language_<code>".
  std::vector<engine::GroupPtr> pButtons;

 private:
  void addButton(const std::string& code, engine::Point at);
  engine::Group* buttonFor(const std::string& code) const;
  void close();

  std::optional<engine::TimerId> pendingChange_;
  engine::LifeGuard life_;
};

// The param "scene" of the chooser and of the reload scene: the scene to
// re-enter, the main menu when it is absent or not a name.
std::string sceneToReenter(const nlohmann::json& params);

// Registers the chooser and the language reload scene.
void registerLanguageScenes(engine::SceneManager& scenes);

}  // namespace zendra
