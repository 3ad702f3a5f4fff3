/*
 * Draws small stages with a headless renderer and checks single pixels of the screenshots, with
 * the design size and the output size chosen so that the expected colours follow from the
 * coordinates. Most drawing tests reopen the window at a size of their own, build a stage, call
 * shoot and sample points on both sides of an edge. The others look at the texture caches, the
 * OpenGL context and a screenshot that cannot be written, and the last one uses a NullRenderer,
 * which needs no window. Since reopen replaces the window, renderer() is asked for again after it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/display/container.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/render/nullrenderer.h"
#include "headless.h"
#include "pixels.h"

namespace engine {
namespace {

using testing::Pixels;
using testing::shoot;

const std::string kSun = ZENDRA_FIXTURES_DIR "/render/sun.png";

// Takes two corners instead of a position and a size. Anchors of 0 put x0, y0 at the rectangle's
// own corner, so box(-50, 0, 0, 100) covers x from -50 to 0.
std::shared_ptr<Rect> box(Group* parent, double x0, double y0, double x1, double y1, Color c) {
  auto r = make<Rect>(parent, x0, y0, x1 - x0, y1 - y0);
  r->anchorX = r->anchorY = 0;
  r->fill = c;
  return r;
}

class RendererTest : public testing::HeadlessRender {
 protected:
  void reopen(int w, int h, bool allowOpenGL = true) {
    // Lets the old window go before the new one is opened; the assignment inside open would keep
    // both alive for a while.
    window_.reset();
    open(w, h, allowOpenGL);
    if (!window_) GTEST_SKIP() << "no headless renderer of this kind";
  }
  // Sets the design size only. The output size comes from the window, and the two together decide
  // the scale.
  StagePtr stageOf(double w, double h) {
    auto s = makeStage();
    s->contentArea().width = w;
    s->contentArea().height = h;
    return s;
  }
};

TEST_F(RendererTest, HeadlessOutputHasTheAskedSizeAndPrefersOpenGL) {
  reopen(200, 120);
  EXPECT_EQ(renderer().outputWidth(), 200);
  EXPECT_EQ(renderer().outputHeight(), 120);
  // Software drawing is accepted with a note, since a machine may have no OpenGL.
  if (renderer().kind() != RendererKind::OpenGL) {
    std::cout << "note: no OpenGL here, drawing with " << window_->description() << "\n";
  }
}

// The 2D renderer tests no depth and no stencil: its GL context holds
// neither buffer (a 32-bit depth buffer alone is 5 MB at 1332 x 960).
TEST_F(RendererTest, TheOpenGLContextHoldsNoDepthOrStencilBuffer) {
  reopen(200, 120);
  if (renderer().kind() != RendererKind::OpenGL) GTEST_SKIP() << "no OpenGL here";
  // Asked of the window's own framebuffer, the one bound with no target.
  using GetIntegers = void (*)(unsigned, int*);
  // Fetched by name from the current context, so the test itself calls no linked GL function.
  auto get = reinterpret_cast<GetIntegers>(SDL_GL_GetProcAddress("glGetIntegerv"));
  ASSERT_NE(get, nullptr);
  ASSERT_EQ(SDL_GetRenderTarget(SDL_GetRenderer(window_->sdlWindow())), nullptr);
  constexpr unsigned kDepthBits = 0x0D56, kStencilBits = 0x0D57;
  // No bit count is -1, so a query that writes nothing fails the checks below.
  int depth = -1, stencil = -1;
  get(kDepthBits, &depth);
  get(kStencilBits, &stencil);
  EXPECT_EQ(depth, 0);
  EXPECT_EQ(stencil, 0);
}

// Headless frames stay in a texture: screenshots read it, and the check
// against a full redraw needs it (without one it has nothing to compare).
TEST_F(RendererTest, HeadlessFramesAreKeptInATextureOfTheOutput) {
  // True only permits OpenGL, so the first round may draw in software as well; the description in
  // the message tells which it was.
  for (bool allowOpenGL : {true, false}) {
    reopen(200, 120, allowOpenGL);
    auto stage = stageOf(200, 120);
    box(stage.get(), 10, 10, 60, 40, {1, 0, 0, 1});
    renderer().renderStage(*stage);
    EXPECT_TRUE(window_->renderer().holdsPictureTexture()) << window_->description();
  }
}

TEST_F(RendererTest, LetterboxShowsTheDesignSpaceBesideTheContentArea) {
  reopen(200, 100);
  auto stage = stageOf(100, 100);  // fits by height: 50 design units each side
  box(stage.get(), 0, 0, 100, 100, {1, 0, 0, 1});
  box(stage.get(), -50, 0, 0, 100, {0, 1, 0, 1});  // the left margin
  Pixels px = shoot(renderer(), *stage, "letterbox");
  ASSERT_TRUE(px.ok());
  EXPECT_TRUE(px.at(100, 50).near(255, 0, 0)) << px.at(100, 50);
  // The scale is 1 and output x is design x + 50. So 52 is design 2, just inside the content area,
  // 25 is design -25 in the green margin, and 175 is design 125, where there is no box.
  EXPECT_TRUE(px.at(52, 50).near(255, 0, 0)) << px.at(52, 50);
  EXPECT_TRUE(px.at(25, 50).near(0, 255, 0)) << px.at(25, 50);
  EXPECT_TRUE(px.at(175, 50).near(0, 0, 0)) << px.at(175, 50);  // nothing drawn there
  // The stage took the output's size, so input maps onto what is shown.
  EXPECT_EQ(stage->contentArea().screenWidth, 200);
  // Output x 0 shows design x -50, the left edge of the left margin.
  EXPECT_DOUBLE_EQ(stage->contentArea().screenOriginX(), -50);
}

TEST_F(RendererTest, ZoomEvenFillsTheOutputAndCutsTheOverflow) {
  reopen(200, 100);
  auto stage = stageOf(100, 100);
  // The larger of 200 / 100 and 100 / 100 is the scale. The content is then 200 pixels high on an
  // output of 100, and loses 50 pixels, or 25 units, at the top and at the bottom.
  stage->contentArea().rule = ScaleRule::ZoomEven;  // 2 pixels a unit; y 25..75 shows
  box(stage.get(), 0, 0, 100, 30, {0, 0, 1, 1});
  box(stage.get(), 0, 30, 100, 100, {1, 1, 0, 1});
  Pixels px = shoot(renderer(), *stage, "zoomeven");
  ASSERT_TRUE(px.ok());
  EXPECT_TRUE(px.at(100, 5).near(0, 0, 255)) << px.at(100, 5);    // design y 27.5
  EXPECT_TRUE(px.at(100, 15).near(255, 255, 0)) << px.at(100, 15);  // design y 32.5
  // Design x 1: the content reaches the side of the output, where letterboxing would leave a
  // margin.
  EXPECT_TRUE(px.at(2, 50).near(255, 255, 0)) << px.at(2, 50);
}

TEST_F(RendererTest, ContainersClipAndNestedClipsIntersect) {
  reopen(100, 100);
  auto stage = stageOf(100, 100);
  auto outer = make<Container>(stage.get(), 40, 40);
  outer->x = outer->y = 30;  // 10..50
  // Much larger than the container, so the edges seen in the picture are those of the clip and not
  // of the box.
  box(outer.get(), -100, -100, 100, 100, {1, 0, 0, 1});
  // A child's position counts from the container's middle: 30 + 20 = 50, and half of 20 to each
  // side gives 40..60.
  auto inner = make<Container>(outer.get(), 20, 20);
  inner->x = inner->y = 20;  // 40..60, so 40..50 after the outer clip
  box(inner.get(), -100, -100, 100, 100, {0, 0, 1, 1});
  box(stage.get(), 80, 80, 90, 90, {0, 1, 0, 1});  // after the clips: not clipped
  Pixels px = shoot(renderer(), *stage, "clip");
  ASSERT_TRUE(px.ok());
  EXPECT_TRUE(px.at(15, 15).near(255, 0, 0)) << px.at(15, 15);
  EXPECT_TRUE(px.at(45, 45).near(0, 0, 255)) << px.at(45, 45);
  // Inside the inner container but outside the outer one. It would be blue if the inner clip
  // replaced the outer one instead of being cut by it.
  EXPECT_TRUE(px.at(55, 55).near(0, 0, 0)) << px.at(55, 55);
  EXPECT_TRUE(px.at(5, 5).near(0, 0, 0)) << px.at(5, 5);
  EXPECT_TRUE(px.at(85, 85).near(0, 255, 0)) << px.at(85, 85);
}

TEST_F(RendererTest, DisjointNestedClipsDrawNothing) {
  reopen(100, 100);
  auto stage = stageOf(100, 100);
  auto a = make<Container>(stage.get(), 20, 20);
  a->x = a->y = 20;
  auto b = make<Container>(a.get(), 20, 20);
  b->x = b->y = 50;  // far outside a
  // Container a covers 10..30 and b covers 60..80, so the clips share nothing. If an empty
  // intersection were taken for no clip, this box would paint the picture white.
  box(b.get(), -100, -100, 100, 100, {1, 1, 1, 1});
  Pixels px = shoot(renderer(), *stage, "disjoint");
  ASSERT_TRUE(px.ok());
  // A point inside a, one inside b and one between them.
  for (Point p : {Point{20, 20}, Point{70, 70}, Point{50, 50}}) {
    EXPECT_TRUE(px.at(static_cast<int>(p.x), static_cast<int>(p.y)).near(0, 0, 0)) << p.x;
  }
}

TEST_F(RendererTest, BlendModesMixWithWhatLiesBelow) {
  reopen(100, 20);
  // Expected values are the blended colour times 255. Red comes out as follows: Normal 0.25 * 0.5
  // + 0.8 * 0.5 = 0.525, so 134; Add 0.8 + 0.25 * 0.5 = 0.925, so 236; Multiply 0.8 * 0.25 + 0.8 *
  // (1 - 0.5) = 0.6, so 153; Screen 0.25 + 0.8 * (1 - 0.25) = 0.85, so 217; Clear 0.8 * (1 - 0.5)
  // = 0.4, so 102.
  struct Case {
    BlendMode mode;
    double alpha;
    int r, g, b;
    bool needsOpenGL;  // SDL's software triangles blend only normally
  };
  // (0.25, 0.5, 1) at the alpha given over (0.8, 0.4, 0.2).
  const Case cases[] = {
      {BlendMode::Normal, 0.5, 134, 115, 153, false},
      {BlendMode::Add, 0.5, 236, 166, 179, true},
      {BlendMode::Multiply, 0.5, 153, 102, 77, true},
      {BlendMode::Screen, 1, 217, 179, 255, true},
      {BlendMode::Clear, 0.5, 102, 51, 26, true},
  };
  for (const Case& c : cases) {
    // Passes over this mode only, so Normal is still checked in software.
    if (c.needsOpenGL && renderer().kind() != RendererKind::OpenGL) continue;
    auto stage = stageOf(100, 20);
    box(stage.get(), 0, 0, 100, 20, {0.8, 0.4, 0.2, 1});
    auto top = box(stage.get(), 0, 0, 100, 20, {0.25, 0.5, 1, c.alpha});
    top->blendMode = c.mode;
    Pixels px = shoot(renderer(), *stage, "blend");
    ASSERT_TRUE(px.ok());
    EXPECT_TRUE(px.at(50, 10).near(c.r, c.g, c.b, 3)) << blendModeName(c.mode) << " " << px.at(50, 10);
  }
}

TEST_F(RendererTest, TexturesAreCachedAndAMissingOneLogsOnce) {
  auto sun = renderer().texture(kSun);
  ASSERT_NE(sun, nullptr);
  EXPECT_EQ(sun->width(), 48);
  EXPECT_EQ(sun->height(), 32);
  // The same pointer comes back, so the file was not loaded into a second texture.
  EXPECT_EQ(renderer().texture(kSun), sun);

  LogCapture log;
  EXPECT_EQ(renderer().texture("/nonexistent/a.png"), nullptr);
  EXPECT_EQ(renderer().texture("/nonexistent/a.png"), nullptr);
  EXPECT_EQ(renderer().texture(ZENDRA_FIXTURES_DIR "/render/not_an_image.txt"), nullptr);
  EXPECT_TRUE(log.contains("[Texture Cache] - Error: cannot read image: /nonexistent/a.png"));
  // Three failed requests name two files and leave two lines: the second request for a.png was
  // silent.
  EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 2) << log.text();
}

TEST_F(RendererTest, TextLinesAreRasterisedOnceAndReused) {
  FontRegistry fonts;
  std::string file = *fonts.file("");
  auto a = renderer().textTexture(file, 20, "Hello");
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a->width(), 20);
  EXPECT_EQ(renderer().textTexture(file, 20, "Hello"), a);
  // The size is part of what tells cached lines apart; the same words at 21 get a texture of their
  // own.
  EXPECT_NE(renderer().textTexture(file, 21, "Hello"), a);
  auto longer = renderer().textTexture(file, 20, "Hello, everybody");
  ASSERT_NE(longer, nullptr);
  EXPECT_GT(longer->width(), a->width());
}

TEST_F(RendererTest, TextIsDrawnInItsColourWhereItIsMeasured) {
  reopen(200, 60);
  // Stage and output have the same size, so pixel positions can be compared directly with
  // contentBounds.
  auto stage = stageOf(200, 60);
  auto fonts = std::make_shared<FontRegistry>();
  TextOptions o;
  o.text = "MMMM";
  o.fontSize = 40;
  auto t = make<Text>(stage.get(), fonts, o);
  t->anchorX = t->anchorY = 0;
  t->x = 10;
  t->fill = {0, 1, 0, 1};
  Pixels px = shoot(renderer(), *stage, "text");
  ASSERT_TRUE(px.ok());
  Bounds drawn;
  for (int y = 0; y < px.height(); ++y) {
    for (int x = 0; x < px.width(); ++x) {
      testing::Rgba p = px.at(x, y);
      // Only pixels at least about half covered count, so faint smoothed edges do not widen the
      // box.
      if (p.g > 128) {
        EXPECT_LT(p.r, 20);
        drawn.add(Point{double(x), double(y)});
      }
    }
  }
  ASSERT_FALSE(drawn.empty());
  Bounds measured = t->contentBounds();
  // One pixel of slack on each side allows for edges that fall between pixels.
  EXPECT_GE(drawn.xMin, measured.xMin - 1);
  EXPECT_LE(drawn.xMax, measured.xMax + 1);
  EXPECT_GT(drawn.width(), measured.width() * 0.8);  // the glyphs fill the measured box
  EXPECT_LE(drawn.yMax, measured.yMax + 1);
}

TEST_F(RendererTest, ScreenshotThatCannotBeWrittenFailsCleanly) {
  auto stage = stageOf(320, 240);
  LogCapture log;
  EXPECT_FALSE(renderer().screenshot(*stage, "/nonexistent/folder/shot.png"));
  EXPECT_TRUE(log.contains("[Screenshot] - Error"));
  EXPECT_FALSE(std::filesystem::exists("/nonexistent/folder/shot.png.part"));
  // The renderer goes on drawing afterwards.
  EXPECT_TRUE(shoot(renderer(), *stage, "after_failure").ok());
}

TEST_F(RendererTest, SoftwareFallbackDrawsTheSamePicture) {
  reopen(100, 100, false);
  // Makes sure the checks below judge the software renderer and not OpenGL.
  EXPECT_EQ(renderer().kind(), RendererKind::Software);
  auto stage = stageOf(100, 100);
  box(stage.get(), 20, 20, 60, 60, {1, 0, 0, 1});
  auto c = make<Circle>(stage.get(), 70, 70, 10);
  c->fill = {0, 0, 1, 1};
  Pixels px = shoot(renderer(), *stage, "software");
  ASSERT_TRUE(px.ok());
  EXPECT_TRUE(px.at(40, 40).near(255, 0, 0));
  EXPECT_TRUE(px.at(70, 70).near(0, 0, 255));
  EXPECT_TRUE(px.at(10, 10).near(0, 0, 0));
}

TEST(NullRenderer, WalksTheTreeButMakesNoPicture) {
  NullRenderer none(640, 480);
  EXPECT_EQ(none.kind(), RendererKind::None);
  auto stage = makeStage();
  make<Rect>(stage.get(), 0, 0, 10, 10);
  none.renderStage(*stage);
  // The output width reached the stage, so renderStage does this work even though it paints
  // nothing.
  EXPECT_EQ(stage->contentArea().screenWidth, 640);
  EXPECT_EQ(none.texture(kSun), nullptr);
  LogCapture log;
  EXPECT_FALSE(none.screenshot(*stage, "/tmp/never.png"));
  EXPECT_TRUE(log.contains("[Render] - Error"));
}

}  // namespace
}  // namespace engine
