#pragma once
// Plays a script against the running engine: touches and keys go through the
// input queue, time through the virtual clock, checkpoints into the output
// folder.
#include <filesystem>
#include <functional>
#include <string>

#include "engine/input/inputscript.h"
#include "engine/system/engine.h"

namespace zendra {

class EngineScriptHost : public engine::ScriptHost {
 public:
  EngineScriptHost(engine::Engine& engine, std::filesystem::path outDir);

  void advance(double ms) override;
  void touch(engine::TouchPhase phase, double x, double y) override;
  void fingerTouch(engine::TouchPhase phase, double x, double y, engine::TouchId id) override;
  void key(const std::string& name) override;
  void tilt(double x, double y, double z) override;
  bool screenshot(const std::string& file) override;
  bool dump(const std::string& file) override;
  // A stop signal ends the run; a long wait is played in slices so that it
  // ends within one slice of the signal.
  bool stopped() const override;

 private:
  // The path of a checkpoint file inside the output folder, or nothing when
  // the name would leave it.
  std::optional<std::filesystem::path> outputPath(const std::string& file) const;

  engine::Engine& engine_;
  std::filesystem::path outDir_;
};

}  // namespace zendra
