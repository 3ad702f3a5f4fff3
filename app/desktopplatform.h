#pragma once
// The device services of the desktop build: the window stands for the
// device. Its system chrome only logs, its back key is Escape, its device
// identifier is kept in the documents folder, the remote configuration is
// the file "remote_config.json" there (absent: the defaults) and analytics
// events are appended to "analytics.jsonl" there. A headless run has no web
// client and opens no addresses, so it never reaches the network.
#include <memory>

#include "app/core/coreinit.h"
#include "engine/native/deviceinfo.h"
#include "engine/native/photos.h"
#include "engine/native/systemui.h"
#include "engine/native/urlopener.h"
#include "engine/net/webclient.h"
#include "engine/services/remoteconfig.h"

namespace engine {
class Engine;
}  // namespace engine

namespace zendra {

inline const std::string kRemoteConfigFile = "remote_config.json";
// The camera stand-in: the newest picture of this folder of the documents
// folder is what the camera "takes".
inline const std::string kPicturesFolder = "pictures";

class DesktopPlatform {
 public:
  // The engine must outlive the platform; ending the app asks it to quit.
  explicit DesktopPlatform(engine::Engine& engine);
  ~DesktopPlatform();
  DesktopPlatform(const DesktopPlatform&) = delete;
  DesktopPlatform& operator=(const DesktopPlatform&) = delete;

  PlatformServices& services() { return services_; }

 private:
  engine::DesktopSystemUi systemUi_;
  std::unique_ptr<engine::DesktopDeviceInfo> device_;
  std::unique_ptr<engine::WebClient> web_;
  std::unique_ptr<engine::RemoteConfig> remoteConfig_;
  std::unique_ptr<engine::UrlOpener> urls_;
  std::unique_ptr<engine::PhotoService> photos_;
  PlatformServices services_;
};

}  // namespace zendra
