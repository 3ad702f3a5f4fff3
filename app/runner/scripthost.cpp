#include "app/runner/scripthost.h"

#include "engine/core/log.h"
#include "engine/display/treedump.h"
#include "engine/io/atomicwrite.h"
#include "engine/io/folders.h"

namespace zendra {

EngineScriptHost::EngineScriptHost(engine::Engine& engine, std::filesystem::path outDir)
    : engine_(engine), outDir_(std::move(outDir)) {}

void EngineScriptHost::advance(double ms) { engine_.runtime().advance(ms); }

void EngineScriptHost::touch(engine::TouchPhase phase, double x, double y) {
  engine_.input().injectTouch(phase, x, y, 0);
}

void EngineScriptHost::key(const std::string& name) {
  engine_.input().injectKey(name, "down");
  engine_.input().injectKey(name, "up");
}

std::optional<std::filesystem::path> EngineScriptHost::outputPath(const std::string& file) const {
  if (!engine::isSafeRelativeName(file)) {
    engine::log::error("Script", "a checkpoint file must stay inside the output folder: " + file);
    return std::nullopt;
  }
  std::filesystem::path path = outDir_ / file;
  std::error_code ec;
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
