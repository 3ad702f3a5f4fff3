/*
 * Turns a list of language codes into a centred grid of buttons, and a tap on one into a stored
 * language and a delayed scene change. create places the buttons and remembers in pScene where to
 * return; changeLanguage stores the code through gConfig and starts a timer that goes to
 * LanguageReload with pScene as its param. pendingChange_ is set from then until destroy, and
 * while it is set further taps on buttons or backdrop do nothing. The tap handlers and the timer
 * watch life_, which destroy ends before it drops the buttons.
 */
#include "app/scenes/chooselanguage.h"

#include <map>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "app/entryscript.h"
#include "app/scenes/languagereload.h"
#include "app/scenes/overlaybackdrop.h"
#include "engine/core/log.h"
#include "engine/display/text.h"
#include "engine/system/engine.h"

namespace zendra {

// Each check guards the next: reading an absent key of a const JSON object is undefined, and get
// throws on a value that is not a string. An empty name counts as absent.
std::string sceneToReenter(const nlohmann::json& params) {
  if (params.is_object() && params.contains("scene") && params["scene"].is_string() &&
      !params["scene"].get<std::string>().empty())
    return params["scene"].get<std::string>();
  return kMainMenuScene;
}

std::string ChooseLanguage::languageName(const std::string& code) {
  // "uk" and "la" are this app's own codes, for British English and Latin
  // American Spanish.
  static const std::map<std::string, std::string> names = {
      {"es", "Español"},  {"ca", "Català"},       {"it", "Italiano"},  {"de", "Deutsch"},
      {"en", "English"},  {"uk", "English (GB)"}, {"fr", "Français"},  {"ru", "русский"},
      {"pt", "Português"}, {"la", "Español (Latino)"}, {"tr", "Türk"},
  };
  auto found = names.find(code);
  return found == names.end() ? std::string() : found->second;
}

std::vector<engine::Point> ChooseLanguage::buttonPlaces(std::size_t count, engine::Point centre) {
  std::vector<engine::Point> places;
  // Rounds up, so 7 buttons take (7 + 2) / 3 = 3 rows. A count of 0 gives no rows and the loop
  // below never runs.
  const std::size_t rows = (count + kPerRow - 1) / kPerRow;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t row = i / kPerRow;
    // Only the last row can be short: with 7 buttons, row 2 holds 7 - 6 = 1.
    const std::size_t inRow = row + 1 < rows ? kPerRow : count - row * kPerRow;
    // The offset from the row's middle, in columns: -1, 0 and 1 for a full row, -0.5 and 0.5 for a
    // row of two. The casts come before the subtraction because unsigned values would wrap below
    // zero.
    const double column = double(i % kPerRow) - double(inRow - 1) / 2;
    places.push_back({centre.x + column * kColumnStep, centre.y + (double(row) - double(rows - 1) / 2) * kRowStep});
  }
  return places;
}

void ChooseLanguage::create(const engine::SceneEvent& event) {
  if (!gEngine) return;
  pScene = sceneToReenter(event.params);
  auto backdrop = addOverlayBackdrop(view(), kBackdropAlpha);
  // A tap beside the buttons closes the chooser and changes nothing.
  backdrop->tap().clear();
  backdrop->tap().add(
      [this, alive = life_.watch()](const engine::TapEvent&) {
        // Once a change is pending the language is already stored. If the chooser were destroyed
        // during the wait, the timer would be cancelled and no scene would be rebuilt in that
        // language.
        if (alive.alive() && !pendingChange_) close();
        return true;
      },
      backdrop->watch());
  const std::vector<std::string> offered = gConfig ? gConfig->getAvailableLanguages() : std::vector<std::string>{};
  const engine::ContentArea& area = gEngine->stage().contentArea();
  const std::vector<engine::Point> places = buttonPlaces(offered.size(), {area.width / 2, area.height / 2});
  for (std::size_t i = 0; i < offered.size(); ++i) addButton(offered[i], places[i]);
}

void ChooseLanguage::addButton(const std::string& code, engine::Point at) {
  auto button = engine::make<engine::Group>(&view());
  button->name = "language_" + code;
  button->x = at.x;
  button->y = at.y;
  newImage(button.get(), kButtonImage, kButtonWidth, kButtonHeight);
  const std::string name = languageName(code);
  // Only the label depends on the name: the button is still added, and its tap works from the
  // code.
  if (name.empty()) engine::log::error(kTag, "no name for the language '" + code + "': its button has no label");
  engine::TextOptions label;
  label.text = name;
  label.x = kLabelShift;
  label.width = kLabelWidth;
  label.font = kFont;
  label.fontSize = kLabelSize;
  label.align = engine::TextAlign::Center;
  auto text = std::make_shared<engine::Text>(gEngine->fonts(), label);
  text->fill = hex2rgb("#000000");
  button->insert(text);
  // The code is captured by value, since the handler outlives this call and the string the
  // reference points to.
  button->tap().add(
      [this, code, alive = life_.watch()](const engine::TapEvent&) {
        if (!alive.alive()) return true;
        elasticpress::playTapSound();
        changeLanguage(code);
        return true;
      },
      button->watch());
  pButtons.push_back(button);
}

engine::Group* ChooseLanguage::buttonFor(const std::string& code) const {
  for (const auto& button : pButtons)
    if (button->name == "language_" + code) return button.get();
  return nullptr;
}

void ChooseLanguage::changeLanguage(const std::string& code) {
  // One change at a time: the chooser stays on screen until the scene
  // change of the first takes it away.
  if (!gEngine || !gConfig || pendingChange_) return;
  if (engine::Group* button = buttonFor(code)) button->xScale = button->yScale = kChosenScale;
  // This return leaves pendingChange_ empty, so the current language closes the chooser without a
  // reload.
  if (code == gConfig->getLanguage()) {
    close();
    return;
  }
  // Stored before the timer starts, so the new language is in place when the reload scene runs 200
  // ms later.
  gConfig->forceLanguage(code);
  pendingChange_ = gEngine->timers().performWithDelay(
      kChangeDelayMs,
      [this](const engine::Timer&) {
        engine::SceneOptions options;
        options.effect = "fade";
        options.time = kFadeMs;
        options.params = {{"scene", pScene}};
        zendra::gotoScene(LanguageReload::kName, options);
      },
      1, life_.watch());
}

// The name check keeps a late call from hiding some other overlay that has taken the chooser's
// place.
void ChooseLanguage::close() {
  if (gEngine && gEngine->scenes().overlaySceneName() == kName) gEngine->scenes().hideOverlay("", 0);
}

void ChooseLanguage::destroy(const engine::SceneEvent&) {
  if (pendingChange_ && gEngine) gEngine->timers().cancel(*pendingChange_);
  pendingChange_.reset();
  life_.end();
  pButtons.clear();
}

void registerLanguageScenes(engine::SceneManager& scenes) {
  scenes.registerScene(ChooseLanguage::kName, [] { return std::make_unique<ChooseLanguage>(); });
  scenes.registerScene(LanguageReload::kName, [] { return std::make_unique<LanguageReload>(); });
}

}  // namespace zendra
