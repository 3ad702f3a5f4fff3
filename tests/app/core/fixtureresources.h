#pragma once
// The core tests' engine settings with the app fixtures as resource folder.
#include <string>

#include "engine/system/engine.h"

namespace zendra::testing {

inline engine::EngineSettings fixtureResources() {
  engine::EngineSettings s;
  s.resourceFolder = std::string(ZENDRA_FIXTURES_DIR) + "/app";
  return s;
}

}  // namespace zendra::testing
