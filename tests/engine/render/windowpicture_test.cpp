// Frames in a real window: what the window shows after many partial frames,
// a redraw of everything (an expose) and a resize is what a full redraw
// gives, and screenshots read the same picture. Runs only where an X
// display with an OpenGL window can be had; skipped elsewhere, saying why.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/render/window.h"
#include "pixels.h"

// Last: X11's macros (None, Bool, ...) would clash with the headers above.
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace engine {
namespace {

using testing::Pixels;
using testing::shoot;

const std::string kSun = ZENDRA_FIXTURES_DIR "/render/sun.png";

#if defined(SDL_VIDEO_DRIVER_X11)
// What the X server shows of the window, read through the libX11 that SDL
// loaded; the tests link no X library of their own.
class WindowReader {
 public:
  explicit WindowReader(SDL_Window* window) {
    SDL_VERSION(&info_.version);
    if (!SDL_GetWindowWMInfo(window, &info_) || info_.subsystem != SDL_SYSWM_X11) return;
    lib_ = SDL_LoadObject("libX11.so.6");
    if (!lib_) return;
    getImage_ = reinterpret_cast<GetImage>(SDL_LoadFunction(lib_, "XGetImage"));
    sync_ = reinterpret_cast<Sync>(SDL_LoadFunction(lib_, "XSync"));
  }
  ~WindowReader() {
    if (lib_) SDL_UnloadObject(lib_);
  }
  bool ok() const { return getImage_ && sync_; }
  // Pixels that differ from the screenshot, -1 when unreadable.
  int differing(const Pixels& shot) const {
    Display* d = info_.info.x11.display;
    sync_(d, 0);
    XImage* image = getImage_(d, info_.info.x11.window, 0, 0, unsigned(shot.width()), unsigned(shot.height()),
                              ~0UL, ZPixmap);
    if (!image) return -1;
    int n = 0;
    for (int y = 0; y < shot.height(); ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        const testing::Rgba q = shot.at(x, y);
        n += int((p >> 16) & 0xff) != q.r || int((p >> 8) & 0xff) != q.g || int(p & 0xff) != q.b;
      }
    }
    XDestroyImage(image);
    return n;
  }

 private:
  using GetImage = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
  using Sync = int (*)(Display*, int);
  SDL_SysWMinfo info_{};
  void* lib_ = nullptr;
  GetImage getImage_ = nullptr;
  Sync sync_ = nullptr;
};

class WindowPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    WindowOptions o;
    o.width = 320;
    o.height = 240;
    {
      LogCapture quiet;
      window_ = Window::open(o);
    }
    if (!window_ || !window_->sdlWindow() || sdl().driverName() != "opengl") GTEST_SKIP() << "no OpenGL window";
    reader_ = std::make_unique<WindowReader>(window_->sdlWindow());
    if (!reader_->ok()) GTEST_SKIP() << "the window cannot be read back";
    stage_ = makeStage();
    stage_->contentArea().width = 320;
    stage_->contentArea().height = 240;
    auto back = make<Rect>(stage_.get(), 160, 120, 320, 240);
    back->fill = {0.2, 0.4, 0.6, 1};
    sun_ = make<Image>(stage_.get(), kSun, 60, 60);
    for (int i = 0; i < 30; ++i) {
      auto piece = make<Rect>(stage_.get(), 0, 0, 5 + i % 4, 7 + i % 3);
      piece->fill = {(i % 7) / 7.0, (i % 3) / 3.0, 1 - (i % 5) / 5.0, i % 4 == 0 ? 0.6 : 1.0};
      pieces_.push_back(piece);
    }
  }
  SdlRenderer& sdl() { return window_->renderer(); }
  void place(int step) {
    sun_->x = 40 + step * 7;
    sun_->y = 50 + (step * 5) % 120;
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      pieces_[i]->x = 10 + 30 * double(i % 10) + (step * (1 + i % 3)) % 9;
      pieces_[i]->y = 30 + 70 * double(i / 10) + (step * (2 + i % 2)) % 7;
      pieces_[i]->rotation = double((i * 13 + std::size_t(step) * 11) % 360);
    }
  }
  void frames(int from, int to) {
    for (int step = from; step < to; ++step) {
      SDL_PumpEvents();
      place(step);
      sdl().renderStage(*stage_);
    }
  }
  // The window and a screenshot of the frame as drawn by change, against a
  // full redraw of it.
  void expectShowsFullRedraw(const std::string& name) {
    Pixels followed = shoot(sdl(), *stage_, name + "_window");
    EXPECT_EQ(reader_->differing(followed), 0) << name << ": the window does not show the screenshot";
    sdl().setFullRedraw(true);
    Pixels full = shoot(sdl(), *stage_, name + "_windowfull");
    sdl().setFullRedraw(false);
    ASSERT_TRUE(followed.ok() && full.ok());
    EXPECT_EQ(reader_->differing(full), 0) << name << ": the window does not show a full redraw";
    int n = 0;
    for (int y = 0; y < full.height(); ++y) {
      for (int x = 0; x < full.width(); ++x) {
        const auto p = followed.at(x, y), q = full.at(x, y);
        n += p.r != q.r || p.g != q.g || p.b != q.b;
      }
    }
    EXPECT_EQ(n, 0) << name << ": the screenshot differs from a full redraw";
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<WindowReader> reader_;
  StagePtr stage_;
  std::shared_ptr<Image> sun_;
  std::vector<std::shared_ptr<Rect>> pieces_;
};

TEST_F(WindowPicture, PartialFramesExposeAndResizeShowTheWholeFrame) {
  frames(0, 40);
  EXPECT_LT(sdl().lastFrame().pixels, 320LL * 240 / 2) << "more than the change was drawn";
  expectShowsFullRedraw("partial");
  // Where changed rectangles are copied out, the back buffer is the
  // picture and no texture of the window's size is held.
  bool copies = false;
  {
    LogCapture quiet;
    copies = SubBufferPresent(window_->sdlWindow()).canCopy();
  }
  EXPECT_EQ(sdl().holdsPictureTexture(), !copies);
  if (!copies) std::cout << "note: no GLX_MESA_copy_sub_buffer here, frames are swapped whole\n";

  // Uncovered: everything is shown again, then frames follow change.
  sdl().redrawAll();
  frames(40, 44);
  expectShowsFullRedraw("exposed");

  // A nothing-changed frame leaves the window as it was.
  sdl().renderStage(*stage_);
  EXPECT_FALSE(sdl().lastFrame().drawn);
  expectShowsFullRedraw("idle");

  SDL_SetWindowSize(window_->sdlWindow(), 400, 300);
  SDL_PumpEvents();
  sdl().redrawAll();
  frames(44, 60);
  ASSERT_EQ(sdl().outputWidth(), 400);
  expectShowsFullRedraw("resized");
}

// Swapped whole frames keep the retained texture and show the same.
TEST_F(WindowPicture, FramesSwappedWholeShowTheSame) {
  sdl().setPresentsDamage(false);
  frames(0, 20);
  EXPECT_TRUE(sdl().holdsPictureTexture());
  expectShowsFullRedraw("swapped");
}
#endif

}  // namespace
}  // namespace engine
