#pragma once
// The app's world for a test: a headless engine that draws nothing, its
// documents and temporary folders in a fresh scratch folder, and the
// application-wide objects reset when the test ends.
#include <filesystem>
#include <memory>

#include "engine/system/engine.h"

namespace zendra::testing {

class AppEnvironment {
 public:
  explicit AppEnvironment(engine::EngineSettings settings = {});
  ~AppEnvironment();
  AppEnvironment(const AppEnvironment&) = delete;
  AppEnvironment& operator=(const AppEnvironment&) = delete;

  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& documents() const { return documents_; }
  // Lets the virtual clock run.
  void advance(double ms) { engine_->runtime().advance(ms); }

 private:
  std::filesystem::path scratch_;
  std::filesystem::path documents_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace zendra::testing
