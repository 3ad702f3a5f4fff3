#pragma once
// The app started headless and resting on a blank scene, over which the
// popups open.
#include <memory>
#include <string>

#include "app/startup/startupharness.h"
#include "engine/scene/scene.h"
#include "engine/system/engine.h"
#include "support/appenvironment.h"

namespace zendra::testing {

inline const std::string kBlankScene = "test.blank";

struct PopupFixture {
  explicit PopupFixture(std::string language = "en") : app(env.engine()) {
    app.device.localeName = std::move(language);
    env.engine().scenes().registerScene(kBlankScene, [] { return std::make_unique<engine::Scene>(); });
    app.start();
    env.engine().scenes().gotoScene(kBlankScene, "", 0);
    app.waitForScene(kBlankScene);
  }
  engine::Scene& scene() { return *env.engine().scenes().getScene(kBlankScene); }
  void advance(double ms) { env.advance(ms); }

  AppEnvironment env;
  StartupHarness app;
};

}  // namespace zendra::testing
