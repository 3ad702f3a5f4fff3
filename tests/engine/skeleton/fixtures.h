#pragma once
// Paths of the skeleton fixtures and a loader for the tests.
#include <memory>
#include <string>

#include "engine/skeleton/skeletonjson.h"

namespace engine::testing {

inline std::string skeletonFixture(const std::string& name) {
  return std::string(ZENDRA_FIXTURES_DIR) + "/skeleton/" + name;
}

inline std::string skeletonFixtureDir() { return skeletonFixture(""); }

// "hero" loads hero.json with hero.atlas.
inline std::shared_ptr<const SkeletonData> loadFixture(const std::string& stem) {
  return loadSkeletonData(skeletonFixture(stem + ".json"), skeletonFixture(stem + ".atlas"), skeletonFixtureDir());
}

}  // namespace engine::testing
