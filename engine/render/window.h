#pragma once
// Where frames go: a window on the desktop, or an offscreen surface for
// headless runs. OpenGL comes first, in a window and headless alike
// (headless through SDL's offscreen video driver and EGL, which Mesa serves
// on the CPU when there is no GPU); SDL's software renderer is the fallback
// when no OpenGL context can be had.
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/render/sdlrenderer.h"

namespace engine {

struct WindowOptions {
  std::string title = "zendra";
  int width = 1332, height = 960;  // pixels
  bool headless = false;
  bool allowOpenGL = true;  // false goes straight to the software renderer
};

class Window {
 public:
  // Nothing (logged) when neither OpenGL nor the software renderer opens.
  static std::unique_ptr<Window> open(const WindowOptions& options);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SdlRenderer& renderer() { return *renderer_; }
  // Null for a headless software surface, which needs no window at all.
  SDL_Window* sdlWindow() const { return window_; }
  bool isHeadless() const { return headless_; }
  // "opengl (offscreen)", "software (window)", ...: what is in use.
  std::string description() const;

 private:
  Window() = default;
  bool openOpenGL(const WindowOptions& o);
  bool openSoftware(const WindowOptions& o);

  bool videoStarted_ = false;
  bool headless_ = false;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine
