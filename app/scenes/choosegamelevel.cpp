/*
 * Lets the player pick a level and hands its number to the caller. showChooseGameLevel registers a
 * factory holding the caller's params and opens the overlay; create settles the number of buttons
 * and lays them out, and a tap runs chooseLevel, which closes the overlay and then calls back. The
 * plain registration builds a chooser that has no callback.
 */
#include "app/scenes/choosegamelevel.h"

#include <algorithm>

#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/scenes/overlaybackdrop.h"
#include "engine/core/log.h"
#include "engine/display/text.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "CHOOSE GAME LEVEL";
constexpr double kCentreX = 666;
constexpr double kCentreY = 480;
constexpr double kNumberSize = 96;

std::optional<int> jsonLevels(const nlohmann::json& params) {
  // Nothing is returned for a missing or non-numeric value, so create falls back to its default. A
  // fraction is cut off: 2.7 gives 2.
  if (!params.is_object() || !params.contains("levels") || !params["levels"].is_number()) return std::nullopt;
  return static_cast<int>(params["levels"].get<double>());
}

}  // namespace

ChooseGameLevel::ChooseGameLevel(ChooseGameLevelParams params) : params_(std::move(params)) {}

void ChooseGameLevel::create(const engine::SceneEvent& event) {
  if (!gEngine) return;
  // A count given by the opener wins; the JSON is looked at only when there is none.
  if (!params_.levels) params_.levels = jsonLevels(event.params);
  pLevels = params_.levels.value_or(kDefaultLevels);
  if (pLevels < 1 || pLevels > kMaxLevels) {
    engine::log::error(kTag, "cannot offer " + std::to_string(pLevels) + " levels; offering " +
                                 std::to_string(std::clamp(pLevels, 1, kMaxLevels)));
    pLevels = std::clamp(pLevels, 1, kMaxLevels);
  }
  if (!params_.callback) engine::log::error(kTag, "opened without a callback: a chosen level reaches no game");
  if (gSoundManager) gSoundManager->stopVoiceOff();
  addOverlayBackdrop(view(), kBackdropAlpha);
  // The buttons in one row across the design space's middle, content
  // coordinates being the design space's less the letter-box margins.
  const engine::ContentArea& area = gEngine->stage().contentArea();
  // The offsets keep the row in the middle of a content area of another size: a width of 1532
  // gives an offsetX of 100.
  const double offsetX = (area.width - 1332) / 2;
  const double offsetY = (area.height - 960) / 2;
  const double rowWidth = pLevels * kButtonSize + (pLevels - 1) * kButtonGap;
  for (int level = 1; level <= pLevels; ++level) {
    auto button = engine::make<engine::Group>(&view());
    button->name = "level_" + std::to_string(level);
    // Buttons are placed by their centres. Three levels make a row 690 wide, so with no offset the
    // first centre is 666 - 345 + 95 = 416 and the next are 666 and 916.
    button->x = offsetX + kCentreX - rowWidth / 2 + kButtonSize / 2 + (level - 1) * (kButtonSize + kButtonGap);
    button->y = offsetY + kCentreY;
    newImage(button.get(), kButtonImage, kButtonSize, kButtonSize);
    engine::TextOptions number;
    number.text = std::to_string(level);
    number.fontSize = kNumberSize;
    number.align = engine::TextAlign::Center;
    auto text = std::make_shared<engine::Text>(gEngine->fonts(), number);
    text->fill = {1, 1, 1, 1};
    button->insert(text);
    button->tap().add(
        [this, level, alive = life_.watch()](const engine::TapEvent&) {
          // The tap is still consumed when the chooser is gone, but this is not touched then.
          if (alive.alive()) chooseLevel(level);
          return true;
        },
        button->watch());
    pButtons.push_back(button);
  }
}

void ChooseGameLevel::chooseLevel(int level) {
  // Only the first choice counts, so a quick second tap cannot start the game twice.
  if (chosen_ || !gEngine) return;
  chosen_ = true;
  if (gSoundHandlers) gSoundHandlers->play("tap");
  // The chooser goes first: the game's start may open scenes of its own.
  std::function<void(int)> callback = params_.callback;
  // Hiding may destroy this scene, and destroy empties params_.callback, hence the copy above;
  // from here on only locals are used. The name test keeps a different overlay from being closed
  // by mistake.
  if (gEngine->scenes().overlaySceneName() == kName) gEngine->scenes().hideOverlay("", 0);
  if (callback) callback(level);
}

void ChooseGameLevel::destroy(const engine::SceneEvent&) {
  params_.callback = nullptr;
  pButtons.clear();
}

void showChooseGameLevel(engine::SceneManager& scenes, ChooseGameLevelParams params) {
  // This opening's params go to the next creation only (as the message popup's do).
  auto pending = std::make_shared<std::optional<ChooseGameLevelParams>>(std::move(params));
  scenes.registerScene(ChooseGameLevel::kName, [pending] {
    // The factory stays registered after this opening. A later creation through it finds pending
    // empty and gets default params, not the callback of a game that is long over.
    ChooseGameLevelParams taken = pending->value_or(ChooseGameLevelParams{});
    pending->reset();
    return std::make_unique<ChooseGameLevel>(std::move(taken));
  });
  engine::OverlayOptions options;
  options.time = 0;
  options.isModal = true;
  scenes.showOverlay(ChooseGameLevel::kName, options);
}

void registerChooseGameLevel(engine::SceneManager& scenes) {
  scenes.registerScene(ChooseGameLevel::kName, [] { return std::make_unique<ChooseGameLevel>(); });
}

}  // namespace zendra
