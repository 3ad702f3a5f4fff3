#pragma once
// "core.coreinit": the first start-up step, display set-up. It keeps the
// screen awake, hides the status bar, sets the accelerometer's rate,
// computes gWideScreenCorrection, seeds the random generator and makes the
// item modules known to the builders (the display extensions and widgets
// are plain functions and need nothing more).
//
// It also holds what every start-up step shares: the device services the
// app reaches, the settings a caller may fix for a run, and the trace of
// the steps taken.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/core/ads/adssetup.h"
#include "engine/services/analytics.h"

namespace engine {
class Engine;
class SystemUi;
class DeviceInfo;
class WebClient;
class RemoteConfig;
class UrlOpener;
class PhotoService;
}  // namespace engine

namespace zendra {

// The device services start-up and the shell use; each may be missing,
// and its step is then skipped. They must outlive the run.
struct PlatformServices {
  engine::SystemUi* systemUi = nullptr;
  const engine::DeviceInfo* device = nullptr;
  engine::WebClient* web = nullptr;
  engine::RemoteConfig* remoteConfig = nullptr;
  engine::UrlOpener* urls = nullptr;
  // The camera and photo library; none: the device has no camera.
  engine::PhotoService* photos = nullptr;
  // Makes the analytics client when analytics is enabled.
  std::function<std::unique_ptr<engine::AnalyticsService>()> makeAnalytics;
  // Whether the app runs in the platform's simulator.
  bool isSimulator = false;
  // Whether a key arrives as the back key on this device besides Android's:
  // Escape in a desktop window.
  bool hasBackKey = true;
  // Readings a second; start-up sets it.
  double accelerometerRate = 0;
};

// What a caller may fix for one run; the build's own values otherwise.
struct StartupOptions {
  BuildSettings build = buildSettings();
  std::optional<bool> debugMode;      // gConfig's pDebugMode
  std::optional<std::string> platform;  // gConfig's pPlatform
  CompleteAdsManagerFactory makeCompleteAdsManager;
  // A scene of the bundled book to open instead of the first scene (a
  // development aid of the desktop build).
  std::optional<std::string> firstBookScene;
};

// The names of the start-up steps in the order they ran.
using StartupTrace = std::vector<std::string>;

// Records a step; nothing without a trace.
inline void traceStep(StartupTrace* trace, std::string step) {
  if (trace) trace->push_back(std::move(step));
}

namespace coreinit {

constexpr double kAccelerometerRate = 30;

// The width of each black side bar for a content area this wide: the part
// beyond the 1332 design units on each side, 0 for 1332 or narrower.
double wideScreenCorrectionFor(double contentWidth);

// Registers the app's font table (fonts/fonts.json in the resource folder),
// which maps the font names that layers write to the files shipped beside it.
void registerFonts(engine::Engine& engine);

// Display set-up; gEngine must be set.
void run(engine::Engine& engine, PlatformServices& platform, StartupTrace* trace = nullptr);

}  // namespace coreinit

}  // namespace zendra
