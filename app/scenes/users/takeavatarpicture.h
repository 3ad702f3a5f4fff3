#pragma once
// "scenes.users.takeavatarpicture": the avatar photo. The camera opens at
// once; the photo lies under a round window, where two fingers move, turn
// and zoom it; OK saves what the window shows as the avatar (a file of its
// own in the documents folder), makes a new player with it and opens the
// main menu a second later. Nothing is saved before a photo is placed, nor
// when every player slot is taken.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/pinchzoomrotate.h"
#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/native/photos.h"
#include "engine/scene/scene.h"

namespace zendra {

class TakeAvatarPicture : public engine::Scene {
 public:
  static inline const std::string kName = "scenes.users.takeavatarpicture";
  static inline const std::string kTag = "TAKE AVATAR PICTURE";
  static inline const std::string kLayoutFile = "resource/users/takeavatarpicture.xml";
  static inline const std::string kResourcePath = "resource/";
  static inline const std::string kCameraSound = "resource/sound/camera.mp3";
  static constexpr double kWindowRadius = 350;
  static constexpr double kWindowAlpha = 0.8;
  static constexpr double kFrontAlpha = 0.7;
  static constexpr double kTallPhotoHeight = 700;
  static constexpr double kWidePhotoWidth = 1000;
  static constexpr double kToMenuMs = 1000;
  static constexpr double kToMenuFadeMs = 100;

  // Saves the window's square (content coordinates) as the file in the
  // documents folder and gives the picture to show in its place; nothing
  // when it could not be saved. The default captures the screen.
  using WindowSaver =
      std::function<std::shared_ptr<engine::DisplayObject>(const engine::Bounds& square, const std::string& fileName)>;

  explicit TakeAvatarPicture(engine::PhotoService* photos = nullptr);

  // The scale that fits a photo: 700 units high when it is taller than
  // wide, 1000 wide otherwise.
  static double photoScale(double width, double height);
  // "avatar<seconds>.jpg", or "avatar<seconds>_<n>.jpg" with the lowest n
  // whose file the folder lacks, so that no avatar replaces another.
  static std::string avatarFileName(const std::filesystem::path& folder, std::int64_t seconds);

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void onPictureSelected(const engine::PhotoResult& result);
  void onMultitouch(const pinchzoomrotate::MultitouchEvent& event);
  void onAcceptImage();
  void openCamera();

  void setWindowSaver(WindowSaver saver) { saver_ = std::move(saver); }

  std::unique_ptr<SceneLayer> pLayer;
  engine::DisplayObjectPtr pBackground;
  engine::DisplayObjectPtr pFront;
  engine::DisplayObjectPtr pOkButton;
  engine::DisplayObjectPtr pCameraButton;
  engine::DisplayObjectPtr pBackButton;
  std::shared_ptr<engine::Circle> pWindow;
  engine::GroupPtr pPhotoGroup;
  std::shared_ptr<engine::DisplayObject> pCaptured;
  std::optional<engine::TimerId> pToMenu;
  bool pAccepted = false;

 private:
  engine::DisplayObjectPtr layerObject(const std::string& id) const;
  void pressable(const engine::DisplayObjectPtr& button, std::function<void()> action);
  // The group the screen's objects are stacked in: the layer's, which
  // stands where the design space is centred on the screen.
  engine::Group& stack();
  engine::Point screenCentre();
  void restack(const std::vector<engine::DisplayObjectPtr>& order);
  engine::Bounds windowSquare() const;
  void cancelToMenu();
  void playCameraSound();

  engine::PhotoService* photos_;
  WindowSaver saver_;
  pinchzoomrotate::PinchZoomRotate pinch_;
  engine::SoundHandle cameraSound_;
  engine::LifeGuard life_;
};

// The screen's square, saved through the renderer as a file of the
// documents folder; the picture shown in its place, or nothing (logged).
std::shared_ptr<engine::DisplayObject> captureWindowToDocuments(const engine::Bounds& square,
                                                                 const std::string& fileName);

// Registers the player selection, the new-player overlay and the avatar
// photo; photos is the device's camera (none: no camera tile).
void registerUserScenes(engine::SceneManager& scenes, engine::PhotoService* photos);

}  // namespace zendra
