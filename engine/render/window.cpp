#include "engine/render/window.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/render/librarypin.h"

namespace engine {
namespace {

constexpr const char* kTag = "Render";

Uint32 windowFlags(const WindowOptions& o, bool openGL) {
  Uint32 flags = o.headless ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE;
  return openGL ? flags | SDL_WINDOW_OPENGL : flags;
}

// Mesa's CPU rasteriser allocates and frees a large buffer at every texture
// change. With glibc's default trim threshold each free hands that memory
// back to the kernel and the next draw faults it in again, which costs more
// than the drawing; keeping up to 64 MB of freed heap makes a frame of a few
// hundred images several times faster.
void keepFreedHeap() {
#ifdef M_TRIM_THRESHOLD
  mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

// Mesa's CPU rasteriser starts a thread per core and wakes all of them at
// every flush, however little is drawn. A window redraws only what changed,
// mostly a few small rectangles a frame, where waking a thread per core
// costs more than the pixels: two threads still draw a whole-screen frame
// (a fade) well inside a frame's time, and the animated menu costs a third
// less CPU than with fifteen. A value set from outside wins; other drivers
// do not read it. Headless runs keep Mesa's choice: their benchmarks draw
// busy frames as fast as they can.
void fewerRasteriserThreads() {
  const int threads = std::clamp(SDL_GetCPUCount(), 1, 2);
  setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 0);
}

// The 2D renderer never tests depth or stencil, but the framebuffer the
// driver picks by default carries a depth buffer (32 bits in a window under
// GLX, 16 headless): 5 MB at 1332 x 960 that Mesa's CPU rasteriser holds,
// and allocates again at every resize. Asking for none changes no pixel.
void noDepthBuffer() {
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

}  // namespace

std::unique_ptr<Window> Window::open(const WindowOptions& o) {
  std::unique_ptr<Window> w(new Window());
  w->headless_ = o.headless;
  // A headless run wants no window on any screen; a driver set from outside
  // is still respected.
  if (o.headless) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  w->videoStarted_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (!w->videoStarted_) log::warning(kTag, std::string("no video driver: ") + SDL_GetError());
  if (!(o.allowOpenGL && w->openOpenGL(o)) && !w->openSoftware(o)) {
    log::error(kTag, "cannot open a renderer: neither OpenGL nor software rendering is available");
    return nullptr;
  }
  pinLoadedLibraries();
  // Nobody looks at a headless output: its frames stay in the picture.
  w->renderer_->setShowsFrames(!o.headless);
  const char* full = std::getenv("ZENDRA_FULL_REDRAW");
  w->renderer_->setFullRedraw(full && std::string(full) == "1");
  // Shown by its changed rectangles where the window allows, unless every
  // frame is to be swapped whole as before.
  const char* fullPresent = std::getenv("ZENDRA_FULL_PRESENT");
  w->renderer_->setPresentsDamage(!(fullPresent && std::string(fullPresent) == "1"));
  // Headless runs are the tests' and demos': their screenshots prove that
  // drawing what changed gives the pixels of drawing everything.
  const char* check = std::getenv("ZENDRA_CHECK_REDRAW");
  w->renderer_->setChecksRedraw(o.headless && !(check && std::string(check) == "0"));
  log::info(kTag, "drawing with " + w->description());
  return w;
}

bool Window::openOpenGL(const WindowOptions& o) {
  if (!videoStarted_) return false;
  keepFreedHeap();
  if (!o.headless) fewerRasteriserThreads();
  auto create = [&o] {
    return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                            windowFlags(o, true));
  };
  noDepthBuffer();
  window_ = create();
  if (!window_) {
    // A driver may offer no framebuffer without depth: take its own choice.
    SDL_GL_ResetAttributes();
    window_ = create();
  }
  if (!window_) {
    log::warning(kTag, std::string("no OpenGL window: ") + SDL_GetError());
    return false;
  }
  // Naming a driver turns SDL's batching off unless it is asked for.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Renderer* r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!r) {
    log::warning(kTag, std::string("no OpenGL renderer: ") + SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  // SDL_RENDER_DRIVER from outside may have picked another driver.
  SDL_RendererInfo info{};
  bool software = SDL_GetRendererInfo(r, &info) == 0 && info.name && std::string(info.name) == "software";
  renderer_ = std::make_unique<SdlRenderer>(r, software ? RendererKind::Software : RendererKind::OpenGL);
  return true;
}

bool Window::openSoftware(const WindowOptions& o) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (o.headless) {
    // Drawing into a plain surface needs no video driver at all.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, o.width, o.height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!r) {
      if (target) SDL_FreeSurface(target);
      log::warning(kTag, std::string("no software renderer: ") + SDL_GetError());
      return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(r, RendererKind::Software, target);
    return true;
  }
  if (!videoStarted_) return false;
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                             windowFlags(o, false));
  SDL_Renderer* r = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!r) {
    log::warning(kTag, std::string("no software renderer: ") + SDL_GetError());
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  renderer_ = std::make_unique<SdlRenderer>(r, RendererKind::Software);
  return true;
}

Window::~Window() {
  renderer_.reset();
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::description() const {
  std::string where = window_ ? (headless_ ? "offscreen" : "window") : "surface";
  return renderer_->driverName() + " (" + where + ", " + std::to_string(renderer_->outputWidth()) + "x" +
         std::to_string(renderer_->outputHeight()) + ")";
}

}  // namespace engine
