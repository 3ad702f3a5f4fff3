/*
 * Lets the user take or choose a photo in a modal overlay, copies it to the name the caller gave
 * and then runs the caller's callback. Creation builds the layer from its layout and ties each of
 * the two actions to both a button and a message item. Either action ends in pick, and the photo
 * comes back through onCameraCallback. Callbacks that use the popup carry a watch on life_, so
 * ending life_ in destroy is what cuts them off.
 */
#include "app/specialgames/paint/camerapopup.h"

#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/globals.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "app/scenes/overlaybackdrop.h"
#include "app/scenes/screenlayer.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/native/alert.h"
#include "engine/system/engine.h"

namespace zendra {

CameraPopup::CameraPopup(CameraPopupParams params)
    : pCallback(std::move(params.callback)), pImageName(std::move(params.imagename)), photos_(std::move(params.photos)) {}

void CameraPopup::create(const engine::SceneEvent&) {
  addOverlayBackdrop(view(), kBackdropAlpha);
  if (engine::GroupPtr group = buildScreenLayer(pLayer, kLayoutFile, kResourcePath, kTag)) {
    view().insert(group);
  } else {
    // Without its layout a tap closes the popup, so it never traps the child.
    view().tap().add(
        [](const engine::TapEvent&) {
          if (gEngine) gEngine->scenes().hideOverlay();
          return true;
        },
        life_.watch());
    // The wiring below looks its items up through pLayer, so it must not run when the layer was
    // not built.
    return;
  }
  if (auto found = pLayer->getItemById("closebutton")) {
    // This callback captures nothing of the popup and goes through the global engine, so it needs
    // no watch on life_.
    if (auto* close = dynamic_cast<ElasticButtonItem*>(found->first.get()))
      close->setCallback([] {
        if (gEngine) gEngine->scenes().hideOverlay();
      });
  }
  wireButton("camerabutton", &CameraPopup::onCameraButton);
  wireMessage("messagecamera", &CameraPopup::onCameraButton);
  wireButton("albumbutton", &CameraPopup::onAlbumButton);
  wireMessage("messagealbum", &CameraPopup::onAlbumButton);
}

void CameraPopup::destroy(const engine::SceneEvent&) {
  // Ended before the layer goes, so that a late photo result, alert or tap no longer reaches the
  // popup.
  life_.end();
  if (pLayer) pLayer->destroy();
  pLayer.reset();
}

void CameraPopup::wireButton(const std::string& id, void (CameraPopup::*action)()) {
  auto found = pLayer->getItemById(id);
  // A missing item and one of another type both give null here and share the log line below.
  auto* button = found ? dynamic_cast<ElasticButtonItem*>(found->first.get()) : nullptr;
  if (!button) {
    engine::log::error(kTag, "the layout has no button \"" + id + "\"");
    return;
  }
  // setCallback is given no watch, so the lambda carries its own and asks it before touching the
  // popup.
  button->setCallback([this, action, alive = life_.watch()] {
    if (alive.alive()) (this->*action)();
  });
}

void CameraPopup::wireMessage(const std::string& id, void (CameraPopup::*action)()) {
  auto found = pLayer->getItemById(id);
  if (!found || !found->first->pDisplayGroup) {
    engine::log::error(kTag, "the layout has no item \"" + id + "\"");
    return;
  }
  found->first->pDisplayGroup->tap().add(
      [this, action](const engine::TapEvent&) {
        elasticpress::playTapSound();
        (this->*action)();
        return true;
      },
      life_.watch());
}

void CameraPopup::onCameraButton() {
  // A missing service gives the same warning as a missing camera, and hasCamera is asked only when
  // there is a service.
  if (!photos_ || !photos_->hasCamera()) {
    warn(kNoCamera);
    return;
  }
  pick(engine::PhotoSource::Camera);
}

void CameraPopup::onAlbumButton() {
  if (!photos_) {
    warn(kNoLibrary);
    return;
  }
  pick(engine::PhotoSource::Library);
}

// Needs a non-null photos_; both button handlers check it first.
void CameraPopup::pick(engine::PhotoSource source) {
  photos_->pick(
      source, [this](const engine::PhotoResult& result) { onCameraCallback(result); }, life_.watch());
}

void CameraPopup::onCameraCallback(const engine::PhotoResult& result) {
  if (result.cancelled || !gEngine) return;
  // The photo is stored under the caller's name, whatever the platform
  // named its own copy; a name that could leave the folder is refused.
  const auto target = gEngine->folders().resolve(pImageName, engine::BaseFolder::Temporary);
  // The order matters: the target must resolve before its folder can be made, and for a name like
  // "sub/photo.jpg" the folder "sub" must exist before the copy. Any failure ends here without
  // running the callback.
  if (!target || !engine::files::makeFolders(target->parent_path()) || !engine::files::copy(result.path, *target)) {
    engine::log::error(kTag, "the photo could not be stored as " + pImageName);
    return;
  }
  if (pCallback) pCallback();
}

void CameraPopup::warn(const std::string& message) {
  if (!gEngine) return;
  engine::AlertOptions options;
  options.title = "Warning";
  options.message = message;
  options.buttons = {"OK"};
  engine::showAlert(gEngine->stage(), gEngine->fonts(), std::move(options), {}, life_.watch());
}

void showCameraPopup(engine::SceneManager& scenes, CameraPopupParams params) {
  // This opening's params go to the next creation only (see showGenericPopup).
  auto pending = std::make_shared<std::optional<CameraPopupParams>>(std::move(params));
  // The lambda holds the params through a shared pointer, so emptying them is seen by every copy
  // of it. A second creation from this registration gets default params: no callback, no name and
  // no photo service.
  scenes.registerScene(CameraPopup::kName, [pending] {
    CameraPopupParams taken = pending->value_or(CameraPopupParams{});
    // value_or copied the params, so the reset also drops the stored callback and photo service.
    pending->reset();
    return std::make_unique<CameraPopup>(std::move(taken));
  });
  engine::OverlayOptions options;
  options.time = 0;
  options.isModal = true;
  scenes.showOverlay(CameraPopup::kName, options);
}

}  // namespace zendra
