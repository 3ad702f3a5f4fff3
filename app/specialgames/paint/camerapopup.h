#pragma once
// "scenes.lib.camerapopup": the camera and photo-album popup. The child
// takes a photo or picks one from the album; the photo is stored in the
// temporary folder under the name the caller chose, and the caller's
// callback runs. A cancelled try calls nothing and the popup stays for
// another; the caller closes it.
#include <functional>
#include <memory>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "engine/core/lifetime.h"
#include "engine/native/photos.h"
#include "engine/scene/scene.h"
#include "engine/scene/scenemanager.h"

namespace zendra {

struct CameraPopupParams {
  // Called when a photo has been stored.
  std::function<void()> callback;
  // The file name in the temporary folder.
  std::string imagename;
  std::shared_ptr<engine::PhotoService> photos;
};

class CameraPopup : public engine::Scene {
 public:
  static inline const std::string kName = "scenes.lib.camerapopup";
  static inline const std::string kTag = "CAMERA POPUP";
  static inline const std::string kLayoutFile = "resource/popups/camerapopup.xml";
  static inline const std::string kResourcePath = "specialgames/jigsawpuzzles/images/";
  static constexpr double kBackdropAlpha = 0.8;
  static inline const std::string kNoCamera = "This device does not have a camera.";
  static inline const std::string kNoLibrary = "This device does not have a photo library.";

  explicit CameraPopup(CameraPopupParams params);

  void create(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void onCameraButton();
  void onAlbumButton();
  void onCameraCallback(const engine::PhotoResult& result);

  std::unique_ptr<SceneLayer> pLayer;
  std::function<void()> pCallback;
  std::string pImageName;

 private:
  void wireButton(const std::string& id, void (CameraPopup::*action)());
  void wireMessage(const std::string& id, void (CameraPopup::*action)());
  void pick(engine::PhotoSource source);
  void warn(const std::string& message);

  std::shared_ptr<engine::PhotoService> photos_;
  engine::LifeGuard life_;
};

// Opens the popup as a modal overlay over the current scene.
void showCameraPopup(engine::SceneManager& scenes, CameraPopupParams params);

}  // namespace zendra
