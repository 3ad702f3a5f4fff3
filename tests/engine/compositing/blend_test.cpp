// Blend modes on the OpenGL backend, read back from pixels: each mode over
// a known colour, and "clear" erasing to transparency inside a capture.
#include <gtest/gtest.h>

#include "engine/render/capture.h"
#include "rig.h"

namespace engine {
namespace {

using testing::pixelAt;
using testing::Pixels;
using testing::shoot;

class BlendTest : public testing::CompositingRender {};

TEST_F(BlendTest, EachModeCombinesWithWhatLiesBelow) {
  NEED_OPENGL();
  struct Case {
    BlendMode mode;
    Color top;
    // Expected bytes are the blended channels times 255. Normal red at alpha 0.5 gives 0.5 * 1 +
    // 0.5 * 0.5 = 0.75, so 191; Screen gives 1 - 0.5 * 0.5, also 191; Add caps blue at 255.
    int r, g, b;
  };
  // Over (0.5, 0.5, 1):
  const Case cases[] = {
      {BlendMode::Normal, {1, 0, 0, 0.5}, 191, 64, 128},
      {BlendMode::Add, {0.25, 0.25, 0, 1}, 191, 191, 255},
      {BlendMode::Multiply, {0.5, 1, 0.5, 1}, 64, 128, 128},
      {BlendMode::Screen, {0.5, 0, 0.5, 1}, 191, 128, 255},
      {BlendMode::Clear, {1, 1, 1, 1}, 0, 0, 0},
  };
  auto s = stage();
  box(s.get(), 0, 0, 320, 240, {0.5, 0.5, 1, 1});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Boxes are 40 wide at a step of 60, so none overlaps its neighbour and each blends with the
    // backdrop alone; the fifth ends at x 300, inside the 320 stage.
    auto r = box(s.get(), 20 + 60.0 * i, 100, 40, 40, cases[i].top);
    r->blendMode = cases[i].mode;
  }
  Pixels px = shoot(renderer(), *s, "blendmodes");
  ASSERT_TRUE(px.ok());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // The middle of box i: 20 + 60 * i plus half its width, and 100 + 20 down.
    auto p = px.at(40 + 60 * static_cast<int>(i), 120);
    EXPECT_TRUE(p.near(cases[i].r, cases[i].g, cases[i].b, 4)) << blendModeName(cases[i].mode) << ": " << p;
  }
}

TEST_F(BlendTest, ClearMakesPixelsOfACaptureTransparent) {
  NEED_OPENGL();
  auto s = stage();
  auto canvas = make<Group>(s.get());
  box(canvas.get(), 0, 0, 100, 50, {1, 0, 0, 1});
  auto eraser = box(canvas.get(), 50, 0, 50, 50, {1, 1, 1, 1});
  eraser->blendMode = BlendMode::Clear;
  // Clear scales by its own alpha: 0.5 takes away half of the opaque red, leaving alpha near 128.
  auto half = box(canvas.get(), 0, 25, 25, 25, {1, 1, 1, 0.5});
  half->blendMode = BlendMode::Clear;
  // Scale 1 makes one pixel of one unit, so the probes below use the boxes' own coordinates.
  auto shot = captureObject(renderer(), *canvas, 1);
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->width(), 100);
  auto kept = pixelAt(*shot->pixels, 25, 10), erased = pixelAt(*shot->pixels, 75, 10);
  auto halfErased = pixelAt(*shot->pixels, 10, 40);
  EXPECT_TRUE(kept.near(255, 0, 0) && kept.a == 255) << kept;
  EXPECT_EQ(erased.a, 0) << erased;
  EXPECT_NEAR(halfErased.a, 128, 4) << halfErased;
  EXPECT_TRUE(halfErased.near(255, 0, 0)) << halfErased;  // less of it, the same colour
}

}  // namespace
}  // namespace engine
