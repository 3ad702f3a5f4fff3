/*
 * Carries out a script's commands on the engine: time goes to the runtime, touches, keys and tilt
 * to the input, checkpoints to files below the output folder. Both checkpoint writers get their
 * path from outputPath and return false when it gives none.
 */
#include "app/runner/scripthost.h"

#include <algorithm>

#include "app/runner/stopsignal.h"
#include "engine/core/log.h"
#include "engine/display/treedump.h"
#include "engine/io/atomicwrite.h"
#include "engine/io/folders.h"

namespace zendra {

EngineScriptHost::EngineScriptHost(engine::Engine& engine, std::filesystem::path outDir)
    : engine_(engine), outDir_(std::move(outDir)) {}

void EngineScriptHost::advance(double ms) {
  // The clock keeps what a slice leaves of a frame, so slicing runs the same
  // frames as one call would.
  constexpr double kSliceMs = 1000;
  // A wait of 2500 ms runs as 1000, 1000 and 500. A signal noted during the first slice leaves the
  // other 1500 unplayed; zero or less plays nothing.
  while (ms > 0 && !stopped()) {
    const double slice = std::min(ms, kSliceMs);
    engine_.runtime().advance(slice);
    ms -= slice;
  }
}

bool EngineScriptHost::stopped() const { return stopsignal::requested() != 0; }

void EngineScriptHost::fingerTouch(engine::TouchPhase phase, double x, double y, engine::TouchId id) {
  engine_.input().injectTouch(phase, x, y, id);
}

void EngineScriptHost::touch(engine::TouchPhase phase, double x, double y) {
  // Plain touches are finger 0, so a script that mixes them with fingerTouch needs other ids for
  // its other fingers.
  engine_.input().injectTouch(phase, x, y, 0);
}

void EngineScriptHost::key(const std::string& name) {
  engine_.input().injectKey(name, "down");
  engine_.input().injectKey(name, "up");
}

void EngineScriptHost::tilt(double x, double y, double z) { engine_.input().tilt().setReading(x, y, z); }

std::optional<std::filesystem::path> EngineScriptHost::outputPath(const std::string& file) const {
  if (!engine::isSafeRelativeName(file)) {
    engine::log::errorAlways("Script", "refused the checkpoint file \"" + file +
                                           "\": a checkpoint name is a path relative to the output folder, "
                                           "with no leading \"/\" and no \"..\" part");
    return std::nullopt;
  }
  std::filesystem::path path = outDir_ / file;
  std::error_code ec;
  // With ec a failed folder creation does not throw; ec is not read, so the caller learns of it
  // only through the result of the write that follows.
  std::filesystem::create_directories(path.parent_path(), ec);
  return path;
}

bool EngineScriptHost::screenshot(const std::string& file) {
  auto path = outputPath(file);
  return path && engine_.screenshot(path->string());
}

bool EngineScriptHost::dump(const std::string& file) {
  auto path = outputPath(file);
  return path && engine::writeFileAtomically(*path, engine::dumpTree(engine_.stage()));
}

}  // namespace zendra
