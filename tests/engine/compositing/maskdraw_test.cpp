// Masked drawing: black hides, white shows, grey shows half; the mask goes
// with its object; contexts that cannot mask draw the object whole.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/display/image.h"
#include "engine/display/mask.h"
#include "rig.h"

namespace engine {
namespace {

using testing::Pixels;
using testing::shoot;

const std::string kBands = ZENDRA_FIXTURES_DIR "/compositing/bands.png";

class MaskDrawTest : public testing::CompositingRender {
 protected:
  // Over blue, a green square centred on (100, 100) under the 60 x 20
  // bands mask.
  Pixels greenUnderBands(const std::string& name) {
    auto s = stage();
    box(s.get(), 0, 0, 320, 240, {0, 0, 1, 1});
    auto green = make<Rect>(s.get(), 100, 100, 100, 100);
    green->fill = {0, 1, 0, 1};
    green->setMask(masks.get(kBands));
    return shoot(renderer(), *s, name);
  }
  MaskCache masks;
};

TEST_F(MaskDrawTest, WhiteShowsGreyShowsHalfBlackAndBeyondHide) {
  NEED_OPENGL();
  Pixels px = greenUnderBands("maskbands");
  ASSERT_TRUE(px.ok());
  struct Probe {
    const char* what;
    int x, y, r, g, b;
  };
  const Probe probes[] = {
      {"white band", 80, 100, 0, 255, 0},     {"grey band", 100, 100, 0, 128, 127},
      {"black band", 120, 100, 0, 0, 255},    {"above the mask", 80, 120, 0, 0, 255},
      {"left of the mask", 65, 100, 0, 0, 255},
  };
  for (const auto& p : probes) {
    EXPECT_TRUE(px.at(p.x, p.y).near(p.r, p.g, p.b, 8)) << p.what << ": " << px.at(p.x, p.y);
  }
}

TEST_F(MaskDrawTest, AMaskedGroupTurnsItsMaskAndFadesItsChildrenOnce) {
  NEED_OPENGL();
  auto s = stage();
  box(s.get(), 0, 0, 320, 240, {0, 0, 0, 1});
  auto group = make<Group>(s.get());
  group->x = 200;
  group->y = 120;
  group->rotation = 90;  // the white band comes above the group's origin
  group->setProperty("maskScaleX", 2);  // 120 tall once turned
  group->setMask(masks.get(kBands));
  group->alpha = 0.5;
  // Two overlapping red squares: inside the group each fades by itself.
  box(group.get(), -50, -50, 100, 100, {1, 0, 0, 1});
  box(group.get(), -50, -50, 100, 100, {1, 0, 0, 1});
  Pixels px = shoot(renderer(), *s, "maskgroup");
  ASSERT_TRUE(px.ok());
  EXPECT_TRUE(px.at(200, 75).near(191, 0, 0, 8)) << px.at(200, 75);   // white band, two halves
  EXPECT_TRUE(px.at(200, 165).near(0, 0, 0, 8)) << px.at(200, 165);  // black band
  EXPECT_TRUE(px.at(165, 75).near(0, 0, 0, 8)) << px.at(165, 75);    // beside the turned mask
}

TEST_F(MaskDrawTest, AMaskTurnedSoItsBoxLeavesTheScreenStillShows) {
  NEED_OPENGL();
  auto s = stage();
  box(s.get(), 0, 0, 320, 240, {0, 0, 0, 1});
  // The bands mask, 360 x 120 once scaled and turned by 30 degrees, has a
  // box taller than the screen.
  auto group = make<Group>(s.get());
  group->x = 160;
  group->y = 120;
  group->rotation = 30;
  group->setProperty("maskScaleX", 6);
  group->setProperty("maskScaleY", 6);
  group->setMask(masks.get(kBands));
  box(group.get(), -200, -200, 400, 400, {1, 0, 0, 1});
  Pixels px = shoot(renderer(), *s, "maskturned");
  ASSERT_TRUE(px.ok());
  // The white band's middle, 120 units left of the origin along the turn.
  const double a = 30 * 3.14159265358979 / 180;
  const int x = static_cast<int>(160 - 120 * std::cos(a)), y = static_cast<int>(120 - 120 * std::sin(a));
  EXPECT_TRUE(px.at(x, y).near(255, 0, 0, 8)) << px.at(x, y);
}

TEST_F(MaskDrawTest, MasksNestAndTheOuterOneStillCuts) {
  NEED_OPENGL();
  auto s = stage();
  box(s.get(), 0, 0, 320, 240, {0, 0, 0, 1});
  auto outer = make<Group>(s.get());
  outer->x = 160;
  outer->y = 120;
  outer->setProperty("maskScaleY", 5);  // 60 x 100: white from x 130 to 150
  outer->setMask(masks.get(kBands));
  auto inner = make<Rect>(outer.get(), 0, 0, 200, 200);
  inner->fill = {1, 1, 1, 1};
  inner->setProperty("maskRotation", 90);  // 20 x 60: white from y 90 to 110
  inner->setProperty("maskX", -20);
  inner->setMask(masks.get(kBands));
  Pixels px = shoot(renderer(), *s, "masknest");
  ASSERT_TRUE(px.ok());
  EXPECT_TRUE(px.at(140, 100).near(255, 255, 255, 8)) << px.at(140, 100);  // both show
  EXPECT_TRUE(px.at(140, 140).near(0, 0, 0, 8)) << px.at(140, 140);        // inner hides
  EXPECT_TRUE(px.at(185, 100).near(0, 0, 0, 8)) << px.at(185, 100);        // outer hides
}

// A context that cannot mask, like the renderer that draws nothing.
struct CountingContext : RenderContext {
  int draws = 0;
  void drawTriangles(const Texture*, const std::vector<Vertex>&, const std::vector<int>&, BlendMode) override {
    ++draws;
  }
  void pushClip(const Bounds&) override {}
  void popClip() override {}
  std::shared_ptr<Texture> texture(const std::string&) override { return nullptr; }
};

TEST(MaskFallbackTest, AContextThatCannotMaskDrawsTheObjectWhole) {
  MaskCache masks;
  Rect r(0, 0, 10, 10);
  r.blendMode = BlendMode::Add;
  r.setMask(masks.get(kBands));
  CountingContext ctx;
  r.render(ctx, Matrix{}, 1);
  EXPECT_EQ(ctx.draws, 1);
  EXPECT_EQ(r.blendMode, BlendMode::Add);
}

TEST_F(MaskDrawTest, SoftwareRenderingDrawsMaskedObjectsWhole) {
  window_.reset();
  open(320, 240, /*allowOpenGL=*/false);
  if (!window_) GTEST_SKIP() << "no software renderer";
  Pixels px = greenUnderBands("masksoftware");
  ASSERT_TRUE(px.ok());
  EXPECT_TRUE(px.at(120, 100).near(0, 255, 0, 8)) << px.at(120, 100);
}

}  // namespace
}  // namespace engine
