#pragma once
// The engine's own small demo: shown until the app's start-up takes over.
#include "engine/system/engine.h"

namespace zendra {

inline constexpr const char* kDemoSceneName = "demo";

void registerDemoScene(engine::Engine& engine);

}  // namespace zendra
