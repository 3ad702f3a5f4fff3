#pragma once
// Start-up of the whole app on a headless engine, with recording stand-ins
// for every device service. Declare it after the AppEnvironment it runs on.
#include <string>

#include "app/core/ads/adsmanagerinterface.h"
#include "app/entryscript.h"
#include "engine/native/deviceinfo.h"
#include "engine/native/systemui.h"
#include "engine/native/urlopener.h"
#include "engine/net/recordingwebclient.h"
#include "engine/services/analytics.h"
#include "engine/services/remoteconfig.h"
#include "engine/system/engine.h"

namespace zendra::testing {

struct StartupHarness {
  explicit StartupHarness(engine::Engine& engine) : engine(engine), remote(engine.runtime()), web(engine.runtime()) {
    device.settings.platformName = "Linux";
    platform.systemUi = &systemUi;
    platform.device = &device;
    platform.web = &web;
    platform.remoteConfig = &remote;
    platform.urls = &urls;
    platform.makeAnalytics = [this] {
      auto recording = std::make_unique<engine::RecordingAnalytics>();
      analytics = recording.get();
      return recording;
    };
    options.debugMode = true;
  }
  ~StartupHarness() { shutdownApp(services); }
  StartupHarness(const StartupHarness&) = delete;
  StartupHarness& operator=(const StartupHarness&) = delete;

  void start() { runEntryScript(engine, platform, options, services, &trace); }

  // Runs frames until no scene change is under way and the scene is the one
  // named; false when it does not come within the time.
  bool waitForScene(const std::string& name, double withinMs = 10000) {
    for (double t = 0; t <= withinMs; t += engine::Runtime::kFrameMs) {
      if (engine.scenes().currentSceneName() == name && !engine.scenes().isChanging()) return true;
      engine.runtime().step();
    }
    return false;
  }

  engine::Engine& engine;
  engine::RecordingSystemUi systemUi;
  engine::FixedDeviceInfo device;
  engine::RecordingRemoteConfig remote;
  engine::RecordingWebClient web;
  engine::RecordingUrlOpener urls;
  engine::RecordingAnalytics* analytics = nullptr;
  PlatformServices platform;
  StartupOptions options;
  AppServices services;
  StartupTrace trace;
};

}  // namespace zendra::testing
