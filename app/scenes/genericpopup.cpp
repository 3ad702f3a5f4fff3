/*
 * Shows a message and reports the player's answer to the caller. Params travel from
 * showGenericPopup through the scene factory into params_, where create fills the gaps from the
 * overlay's JSON before it arranges the buttons. Both buttons, and the tap that replaces them when
 * the layout is missing, end in close, which runs the callback first, then stops the sound and
 * hides the overlay if the popup still exists. hide resumes the music that create paused.
 */
#include "app/scenes/genericpopup.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/scenes/overlaybackdrop.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

// An empty string is still a value here, so a "cancelbuttontext" of "" shows the no button just as
// any other text does.
std::optional<std::string> jsonText(const nlohmann::json& params, const char* key) {
  if (!params.is_object() || !params.contains(key) || !params[key].is_string()) return std::nullopt;
  return params[key].get<std::string>();
}

}  // namespace

// Works byte by byte. The bytes of a multi-byte UTF-8 character lie outside a to z, so "café"
// becomes "CAFé" and stays valid.
std::string upperAsciiLetters(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

GenericPopup::GenericPopup(GenericPopupParams params) : params_(std::move(params)) {}

void GenericPopup::readJsonParams(const nlohmann::json& params) {
  if (!params_.message) params_.message = jsonText(params, "message");
  if (!params_.cancelbuttontext) params_.cancelbuttontext = jsonText(params, "cancelbuttontext");
  if (!params_.okbuttontext) params_.okbuttontext = jsonText(params, "okbuttontext");
}

// Null without a layer, for an unknown id or for an item of another type, so callers need only one
// check.
ElasticButtonItem* GenericPopup::button(const std::string& id) const {
  if (!pLayer) return nullptr;
  auto found = pLayer->getItemById(id);
  return found ? dynamic_cast<ElasticButtonItem*>(found->first.get()) : nullptr;
}

void GenericPopup::create(const engine::SceneEvent& event) {
  if (!gEngine) return;
  // Has to come before layOutButtons, as the JSON alone may ask for the no button.
  readJsonParams(event.params);
  if (gSoundManager) gSoundManager->stopVoiceOff();
  addOverlayBackdrop(view(), kBackdropAlpha);
  pLayer = std::make_unique<SceneLayer>();
  if (engine::GroupPtr group = pLayer->buildFromFile(kLayoutFile, kResourcePath)) {
    view().insert(group);
    layOutButtons(params_.cancelbuttontext.has_value());
    if (params_.message) {
      auto found = pLayer->getItemById("message");
      if (auto* text = found ? dynamic_cast<SimpleText*>(found->first.get()) : nullptr)
        text->changeText(upperAsciiLetters(*params_.message));
    }
  } else {
    // Without its layout the popup still closes on a tap, so it never traps
    // the player behind the backdrop.
    engine::log::error(kTag, "the popup's layout is missing; a tap closes it");
    // With no layer, button returns null below and no callbacks are set, which leaves the tap as
    // the way out.
    pLayer.reset();
    view().tap().add([this](const engine::TapEvent&) {
      onCancelButton();
      return true;
    });
  }
  pCallback = params_.callback;
  if (params_.audioHandler) pChannel = gEngine->audio().play(params_.audioHandler);
  if (ElasticButtonItem* yes = button("yesbutton")) yes->setCallback([this] { onOkButton(); });
  if (ElasticButtonItem* no = button("nobutton")) no->setCallback([this] { onCancelButton(); });
  pauseMainMusic();
}

void GenericPopup::layOutButtons(bool withCancel) {
  if (withCancel) return;
  ElasticButtonItem* yes = button("yesbutton");
  ElasticButtonItem* no = button("nobutton");
  if (!no || !no->pDisplayGroup) return;
  no->pDisplayGroup->isVisible = false;
  // Moves the yes button to the midpoint of the two: with yes at 200 and no at 600, it goes to 200
  // + 400 / 2 = 400.
  if (yes && yes->pDisplayGroup) yes->pDisplayGroup->x += (no->pDisplayGroup->x - yes->pDisplayGroup->x) / 2;
}

void GenericPopup::onOkButton() { close(true); }

void GenericPopup::onCancelButton() { close(false); }

void GenericPopup::close(bool choice) {
  // Taken out of the member before the callback runs, so the sound can be stopped even if the
  // popup is gone by then.
  const std::optional<int> channel = pChannel;
  pChannel.reset();
  // The callback may open another overlay, which ends this popup at once:
  // after it only the copies above and the globals may be used.
  const engine::LifeWatch self = life_.watch();
  // Calls a copy, because destroy clears pCallback and would otherwise end the function while it
  // is still running.
  if (auto callback = pCallback) callback(choice);
  if (gSoundManager) gSoundManager->stopVoiceOff();
  if (channel && gEngine) gEngine->audio().stop(*channel);
  if (!self.alive()) return;
  // A callback may have put another overlay on screen while this popup lives on; that one must not
  // be hidden.
  if (gEngine && gEngine->scenes().overlaySceneName() == kName) gEngine->scenes().hideOverlay("", 0);
}

void GenericPopup::hide(const engine::SceneEvent& event) {
  if (event.phase == "will") resumeMainMusic();
}

void GenericPopup::destroy(const engine::SceneEvent&) {
  // Releases whatever the caller's function captured.
  pCallback = nullptr;
  if (pLayer) pLayer->destroy();
  pLayer.reset();
}

void showGenericPopup(engine::SceneManager& scenes, GenericPopupParams params) {
  // The factory hands this opening's params to the next creation only, so
  // a later opening by name alone never inherits them, even when the
  // manager defers the opening until a running change ends.
  auto pending = std::make_shared<std::optional<GenericPopupParams>>(std::move(params));
  scenes.registerScene(GenericPopup::kName, [pending] {
    // value_or copies, so the slot can be emptied before the popup is built. The slot is shared
    // because copies of the factory must see the same emptied state; a second creation gets empty
    // params and relies on the JSON.
    GenericPopupParams taken = pending->value_or(GenericPopupParams{});
    pending->reset();
    return std::make_unique<GenericPopup>(std::move(taken));
  });
  engine::OverlayOptions options;
  options.time = 0;
  scenes.showOverlay(GenericPopup::kName, options);
}

// This factory passes no params, so a popup opened by name takes its texts from the JSON and has
// neither callback nor sound.
void registerShellPopups(engine::SceneManager& scenes) {
  scenes.registerScene(GenericPopup::kName, [] { return std::make_unique<GenericPopup>(); });
}

}  // namespace zendra
