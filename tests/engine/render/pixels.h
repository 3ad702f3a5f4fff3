/*
 * Has a renderer save a stage as a PNG, loads it as RGBA32 and lets a test compare single pixels
 * with a tolerance. Loading can fail, so callers check ok() before they call at().
 */
#pragma once
// Reading back the pixels of a screenshot in tests.
#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/display/stage.h"
#include "engine/render/renderer.h"

namespace engine::testing {

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
  // Alpha is not compared. At the default tolerance 249 passes for 255, and 248 does not.
  bool near(int R, int G, int B, int tolerance = 6) const {
    return std::abs(r - R) <= tolerance && std::abs(g - G) <= tolerance && std::abs(b - B) <= tolerance;
  }
};

inline std::ostream& operator<<(std::ostream& os, const Rgba& p) {
  return os << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

class Pixels {
 public:
  explicit Pixels(const std::string& png) {
    if (SDL_Surface* raw = IMG_Load(png.c_str())) {
      surface_.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
      SDL_FreeSurface(raw);
    }
  }
  bool ok() const { return surface_ != nullptr; }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  // Needs ok() and a point inside the picture; neither is checked. Rows are found by pitch, which
  // may be more than width * 4.
  Rgba at(int x, int y) const {
    const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  struct Free {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  std::unique_ptr<SDL_Surface, Free> surface_;
};

// Draws the stage, saves it in the temporary folder and reads it back.
inline Pixels shoot(Renderer& renderer, Stage& stage, const std::string& name) {
  std::string path = (std::filesystem::temp_directory_path() / ("zendra_render_" + name + ".png")).string();
  if (!renderer.screenshot(stage, path)) return Pixels("");
  Pixels px(path);
  // The pixels are in memory by now, so the file can go.
  std::filesystem::remove(path);
  return px;
}

}  // namespace engine::testing
