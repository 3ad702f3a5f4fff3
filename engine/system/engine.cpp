#include "engine/system/engine.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/render/renderstep.h"
#include "engine/render/window.h"

namespace engine {
namespace {

// The window's pixels were lost or resized: what is shown must be redrawn.
bool isUncovered(const SDL_Event& ev) {
  if (ev.type != SDL_WINDOWEVENT) return false;
  Uint8 e = ev.window.event;
  return e == SDL_WINDOWEVENT_EXPOSED || e == SDL_WINDOWEVENT_SIZE_CHANGED || e == SDL_WINDOWEVENT_RESTORED;
}

}  // namespace

Engine::Engine(const EngineSettings& settings)
    : settings_(settings),
      folders_(settings.resourceFolder, settings.documentsFolder, settings.temporaryFolder) {
  folders_.ensureWritable();
  std::unique_ptr<Clock> clock;
  if (!settings_.headless) clock = std::make_unique<RealClock>();
  runtime_ = std::make_unique<Runtime>(std::move(clock));
  runtime_->random().seed(settings_.seed);
  stage_ = makeStage();
  ContentArea& area = stage_->contentArea();
  area.width = settings_.contentWidth;
  area.height = settings_.contentHeight;
  area.screenWidth = settings_.screenWidth;
  area.screenHeight = settings_.screenHeight;
  timers_ = std::make_unique<Timers>(*runtime_);
  transitions_ = std::make_unique<Transitions>(*runtime_);
  input_ = std::make_unique<InputSystem>(*runtime_, *stage_);
  textInput_ = TextInputRouter::create(*runtime_);
  scenes_ = std::make_unique<SceneManager>(*runtime_, *stage_);
  physics_ = std::make_unique<PhysicsWorld>(*runtime_);
  audio_ = Audio::open(*runtime_, settings_.headless ? AudioOutput::Virtual : AudioOutput::DeviceAfterFirstFrame);
  fonts_ = std::make_shared<FontRegistry>();
}

Engine::~Engine() {
  // Scenes first: their handlers may still reach timers and transitions.
  scenes_.reset();
  textInput_.reset();
  input_.reset();
  physics_.reset();
  audio_.reset();
  if (stage_) stage_->removeSelf();
  transitions_.reset();
  timers_.reset();
  window_.reset();
}

Renderer* Engine::renderer() { return window_ ? &window_->renderer() : nullptr; }

bool Engine::open() {
  if (!settings_.render || window_) return true;
  WindowOptions options;
  options.title = settings_.title;
  options.width = settings_.screenWidth;
  options.height = settings_.screenHeight;
  options.headless = settings_.headless;
  window_ = Window::open(options);
  if (!window_) return false;
  log::info("Engine", "drawing with " + window_->description());
  // Headless runs draw only when a screenshot asks for it, unless
  // ZENDRA_DRAW_EVERY_FRAME=1 asks them to draw as a window does.
  const char* everyFrame = std::getenv("ZENDRA_DRAW_EVERY_FRAME");
  if (!settings_.headless || (everyFrame && std::string(everyFrame) == "1")) {
    addRenderStep(*runtime_, window_->renderer(), stage_);
  }
  return true;
}

bool Engine::screenshot(const std::string& pngPath) {
  Renderer* r = renderer();
  if (!r) {
    log::error("Engine", "no renderer for a screenshot: " + pngPath);
    return false;
  }
  return r->screenshot(*stage_, pngPath);
}

int Engine::run() {
  if (settings_.headless || !window_) {
    log::error("Engine", "run() needs an open window");
    return 1;
  }
  bool firstFrameShown = false;
  while (!quitRequested_) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
      if (ev.type == SDL_QUIT) {
        requestQuit(0);
        continue;
      }
      if (isUncovered(ev)) window_->renderer().redrawAll();
      // Keys a text field takes must not reach the app as well.
      if (!textInput_->handleSdlEvent(ev)) input_->handleSdlEvent(ev);
    }
    if (quitRequested_) break;
    double waitMs = runtime_->pump();
    if (!firstFrameShown && window_->renderer().lastFrame().drawn) {
      firstFrameShown = true;
      log::info("Engine", "first frame shown");
    }
    // Sleep until the next frame is due or an event comes; a frame in which
    // nothing changed draws nothing, so an idle screen costs little. The
    // wait is rounded up: rounded down, the last millisecond before a frame
    // was spent polling the display in a tight loop.
    if (waitMs > 0) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(std::min(waitMs, 30.0))));
  }
  return exitCode_;
}

void Engine::requestQuit(int code) {
  quitRequested_ = true;
  exitCode_ = code;
}

}  // namespace engine
