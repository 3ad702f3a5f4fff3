#pragma once
// The whole app started headless for the shell's screens: an ads manager
// that records each request and completes it at once, taps by position,
// and the sounds played so far.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/core/ads/adsmanagerinterface.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/startup/startupharness.h"
#include "engine/audio/virtualaudiobackend.h"
#include "support/appenvironment.h"

namespace zendra::testing {

class RecordingAds : public AdsManager {
 public:
  void show(const std::string& adType, const std::string& placement, std::function<void()> onComplete) override {
    requests.push_back(adType + "/" + placement);
    if (onComplete) onComplete();
  }
  void hide() override {}
  std::vector<std::string> requests;
};

inline const std::string kBookScene = "core.booksystem.scenes.bookscene";

struct ShellFixture {
  ShellFixture() : app(env.engine()) {
    app.start();
    auto recording = std::make_unique<RecordingAds>();
    ads = recording.get();
    gAdsManager = std::move(recording);
  }
  double now() { return env.engine().runtime().now(); }
  // Advances the clock to `at` ms after t0.
  void advanceTo(double t0, double at) {
    const double left = t0 + at - now();
    if (left > 0) env.advance(left);
  }
  void open(const std::string& scene) {
    zendra::gotoScene(scene);
    app.waitForScene(scene);
  }
  // A tap held 100 ms, then one frame.
  void tap(double x, double y) {
    env.engine().input().injectTouch(engine::TouchPhase::Began, x, y);
    env.advance(100);
    env.engine().input().injectTouch(engine::TouchPhase::Ended, x, y);
    env.advance(engine::Runtime::kFrameMs);
  }
  void back() {
    env.engine().input().injectKey("back", "down");
    env.engine().input().injectKey("back", "up");
    env.advance(engine::Runtime::kFrameMs);
  }
  std::string current() { return env.engine().scenes().currentSceneName(); }
  std::string overlay() { return env.engine().scenes().overlaySceneName(); }
  // The files played so far whose path ends with the name.
  int plays(const std::string& name) {
    auto entries = env.engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play);
    return int(std::count_if(entries.begin(), entries.end(), [&](const engine::AudioLogEntry& e) {
      return e.file.size() >= name.size() && e.file.compare(e.file.size() - name.size(), name.size(), name) == 0;
    }));
  }

  AppEnvironment env;
  StartupHarness app;
  RecordingAds* ads = nullptr;
};

}  // namespace zendra::testing
