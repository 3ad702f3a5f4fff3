/*
 * Builds the desktop versions of the device services from the engine's folders and settings and
 * gathers them in one PlatformServices. The members own the objects and services_ holds plain
 * pointers to them, so the table is usable only while the platform lives.
 */
#include "app/desktopplatform.h"

#include "engine/net/curlwebclient.h"
#include "engine/services/analytics.h"
#include "engine/system/engine.h"

namespace zendra {

DesktopPlatform::DesktopPlatform(engine::Engine& engine) {
  const auto documents = engine.folders().path(engine::BaseFolder::Documents);
  const bool headless = engine.settings().headless;
  systemUi_.onExitRequested = [&engine] { engine.requestQuit(0); };
  engine::DeviceSettings device;
  device.screenWidthPixels = engine.settings().screenWidth;
  device.screenHeightPixels = engine.settings().screenHeight;
  device_ = std::make_unique<engine::DesktopDeviceInfo>(device, documents.string());
  // When headless, web_ stays null and so does services_.web, so code that uses the table must
  // allow for a null client.
  if (!headless) web_ = std::make_unique<engine::CurlWebClient>(engine.runtime());
  remoteConfig_ = std::make_unique<engine::FileRemoteConfig>(engine.runtime(), (documents / kRemoteConfigFile).string());
  urls_ = std::make_unique<engine::DesktopUrlOpener>(headless);
  engine::DesktopPhotoSettings photos;
  photos.hasCamera = true;
  photos.picturesFolder = (documents / kPicturesFolder).string();
  photos.temporaryFolder = engine.folders().path(engine::BaseFolder::Temporary).string();
  photos_ = std::make_unique<engine::DesktopPhotoService>(engine.runtime(), photos);

  services_.systemUi = &systemUi_;
  services_.device = device_.get();
  services_.web = web_.get();
  services_.remoteConfig = remoteConfig_.get();
  services_.urls = urls_.get();
  services_.photos = photos_.get();
  // The folder is captured by value because the factory can run after this constructor's locals
  // are gone.
  services_.makeAnalytics = [folder = documents.string()] {
    return std::make_unique<engine::JsonLinesAnalytics>(folder);
  };
  services_.hasBackKey = true;
}

DesktopPlatform::~DesktopPlatform() = default;

}  // namespace zendra
