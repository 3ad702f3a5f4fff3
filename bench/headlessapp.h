#pragma once
// The whole app opened headless at 1332x960 for a benchmark, as main()
// opens it: the engine, the desktop platform and the entry script, with
// logging silenced and its stored files in a scratch folder that is removed
// again. frame() is one frame as a child sees it: the runtime's step and the
// drawing of what changed, waited for.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/core/globals.h"
#include "app/desktopplatform.h"
#include "app/entryscript.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace bench {

class HeadlessApp {
 public:
  static constexpr int kWidth = 1332, kHeight = 960;

  // scratchName names the scratch folder under the temporary folder.
  HeadlessApp(const std::string& scratchName, const zendra::StartupOptions& options)
      : scratch_(std::filesystem::temp_directory_path() / scratchName) {
    engine::log::setSink([](engine::LogLevel, const std::string&) {});
    engine::EngineSettings settings;
    settings.headless = true;
    settings.screenWidth = kWidth;
    settings.screenHeight = kHeight;
    settings.resourceFolder = ZENDRA_ASSETS_DIR;
    settings.documentsFolder = (scratch_ / "documents").string();
    settings.temporaryFolder = (scratch_ / "tmp").string();
    engine_ = std::make_unique<engine::Engine>(settings);
    if (!engine_->open() || !engine_->renderer()) return;
    zendra::gEngine = engine_.get();
    platform_.emplace(*engine_);
    services_.emplace();
    zendra::runEntryScript(*engine_, platform_->services(), options, *services_);
    open_ = true;
  }

  ~HeadlessApp() {
    if (open_) zendra::shutdownApp(*services_);
    services_.reset();
    platform_.reset();
    zendra::gEngine = nullptr;
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
  }

  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  // False when no headless renderer could be opened.
  bool open() const { return open_; }
  engine::Engine& engine() { return *engine_; }
  engine::Renderer& renderer() { return *engine_->renderer(); }

  void steps(int frames) {
    for (int frame = 0; frame < frames; ++frame) engine_->runtime().step();
  }
  // The stage drawn as it now stands, waited for.
  void draw() {
    renderer().renderStage(engine_->stage());
    renderer().finish();
  }
  void frame() {
    engine_->runtime().step();
    draw();
  }

 private:
  std::filesystem::path scratch_;
  std::unique_ptr<engine::Engine> engine_;
  std::optional<zendra::DesktopPlatform> platform_;
  std::optional<zendra::AppServices> services_;  // ends before the platform
  bool open_ = false;
};

}  // namespace bench
