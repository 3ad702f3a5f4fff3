// The paint canvas: brush widths and their cap, the stroke speed, the
// rainbow's place across strokes, the slow pencil's rectangle in every
// direction, touches, per-stroke glow colours, the eraser, and flattening
// that never loses a stroke, also one that ends while a capture runs.
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "app/core/globals.h"
#include "app/specialgames/paint/paintbrushes.h"
#include "app/specialgames/paint/paintcanvas.h"
#include "engine/core/log.h"
#include "engine/render/capture.h"
#include "engine/system/engine.h"

namespace zendra::testing {
namespace {

using engine::Point;
namespace paint = zendra::paint;

constexpr Point kCentre{666, 480};

// A headless engine that draws, so that flattening really captures.
class PaintCanvasTest : public ::testing::Test {
 protected:
  // GetParamRender() is virtual and the framework calls SetUp() after construction, so a derived
  // fixture can switch rendering off here. The canvas group goes straight onto the stage, as no
  // scenes are used.
  void SetUp() override {
    engine::EngineSettings s;
    s.headless = true;
    s.render = GetParamRender();
    s.resourceFolder = ZENDRA_ASSETS_DIR;
    engine_ = std::make_unique<engine::Engine>(s);
    gEngine = engine_.get();
    ASSERT_TRUE(engine_->open());
    canvas_ = std::make_unique<PaintCanvas>("specialgames/paint/images/", "specialgames/paint/");
    canvas_->displayGroup()->x = kCentre.x;
    canvas_->displayGroup()->y = kCentre.y;
    engine_->stage().insert(canvas_->displayGroup());
    canvas_->build();
  }
  void TearDown() override {
    canvas_.reset();
    gEngine = nullptr;
    engine_.reset();
  }
  virtual bool GetParamRender() const { return true; }

  void advance(double ms) { engine_->runtime().advance(ms); }
  void touch(engine::TouchPhase phase, Point local) {
    engine_->input().injectTouch(phase, kCentre.x + local.x, kCentre.y + local.y, 0);
    advance(engine::Runtime::kFrameMs);
  }
  // A stroke by touch through the points, in canvas coordinates.
  void stroke(const std::vector<Point>& points) {
    // Each event is followed by a frame but there is no wait at the end, so the pieces can still
    // be inspected afterwards. Tests that need the flattened image advance the clock themselves.
    touch(engine::TouchPhase::Began, points.front());
    for (std::size_t i = 1; i < points.size(); ++i) touch(engine::TouchPhase::Moved, points[i]);
    touch(engine::TouchPhase::Ended, points.back());
  }
  // A stroke by the canvas's own steps, without the clock moving.
  void directStroke(const std::vector<Point>& points) {
    // Flattening needs the clock, so nothing is captured until the test moves it. This lets a test
    // place a second stroke exactly between a capture and the removal of its pieces.
    canvas_->beginStroke(points.front());
    for (std::size_t i = 1; i < points.size(); ++i) canvas_->drawLine(points[i - 1], points[i]);
    canvas_->endStroke(points.back());
  }
  // Picks the pieces of one display type from the unflattened ones, in drawing order. The shared
  // pointers keep them readable after the canvas has dropped them.
  template <class T>
  std::vector<std::shared_ptr<T>> pieces() const {
    std::vector<std::shared_ptr<T>> out;
    for (auto& p : canvas_->lines())
      if (auto t = std::dynamic_pointer_cast<T>(p)) out.push_back(t);
    return out;
  }
  // The drawing group's colour at a canvas point, read from a capture.
  SDL_Color colourAt(Point local) {
    auto shot = engine::captureObject(*engine_->renderer(), *canvas_->drawingCanvas(), 1);
    EXPECT_TRUE(shot.has_value());
    if (!shot) return {};
    // Subtracts the captured area's corner from the stage point to get the pixel. The area depends
    // on what is drawn, so it is read from the capture each time.
    const int px = static_cast<int>(kCentre.x + local.x - shot->area.xMin);
    const int py = static_cast<int>(kCentre.y + local.y - shot->area.yMin);
    SDL_Surface* s = shot->pixels.get();
    const auto* row = static_cast<const Uint8*>(s->pixels) + py * s->pitch;
    Uint32 value = *reinterpret_cast<const Uint32*>(row + px * 4);
    SDL_Color c;
    SDL_GetRGBA(value, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  }

  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<PaintCanvas> canvas_;
};

// Without a renderer nothing can be captured.
class PaintCanvasWithoutRendererTest : public PaintCanvasTest {
 protected:
  bool GetParamRender() const override { return false; }
};

// The width is size times u / 10 with u = speed / 2.5, and speed counts up to 10. For size 18,
// speed 5 gives u = 2 and 3.6; speed 10 gives u = 4 and 7.2, and 500 gives the same.
TEST(PaintBrushes, BrushWidthAndLighteningGrowWithSpeedUpToTheCap) {
  struct Case {
    double speed, width;
  };
  const Case cases[] = {{1, 0.72}, {2.5, 1.8}, {5, 3.6}, {10, 7.2}, {11, 7.2}, {500, 7.2}};
  for (const auto& c : cases) {
    const auto style = paint::brushStyle(18, c.speed, {0.5, 0.1, 0.9, 1});
    EXPECT_NEAR(style.width, c.width, 1e-9) << "speed " << c.speed;
    const double u = std::min(c.speed, 10.0) / 2.5;
    // Each channel is lightened by u / 90, so at the cap green goes from 0.1 to about 0.144.
    EXPECT_NEAR(style.color.g, 0.1 + u / 90, 1e-9);
    EXPECT_LE(style.color.b, 1.0);
  }
  // Lightening past 1 and darkening below 0 stop at the range's ends.
  EXPECT_EQ(paint::shifted({0.99, 0.02, 0.5, 1}, 0.05), (engine::Color{1, 0.07, 0.55, 1}));
  EXPECT_EQ(paint::shifted({0.02, 1, 0.5, 1}, -0.05).r, 0);
}

TEST(PaintBrushes, SpeedIsTheMeanOfTheLastTenSegmentsAtLeastOne) {
  paint::StrokeSpeed speed;
  EXPECT_EQ(speed.add(0.2), 1);  // shorter than a unit counts as one
  speed.reset();
  for (int i = 0; i < 10; ++i) speed.add(100);
  EXPECT_EQ(speed.value(), 100);
  for (int i = 0; i < 10; ++i) speed.add(2);
  // Over all twenty segments the mean would be 51; it is 2 because the window holds the last ten.
  EXPECT_EQ(speed.value(), 2);  // the fast segments have left the window
  EXPECT_EQ(speed.segments(), 10u);
}

TEST(PaintBrushes, RainbowBlendsTheSixthColourIntoTheFirst) {
  paint::RainbowState r;
  // The index counts from 0, so 5 is the last of the six colours and the blend wraps round to
  // colour 0.
  r.index = 5;
  r.distance = 0.5;
  const auto c = r.advance(10);
  // Halfway from #ff00c6 to #ff1000.
  EXPECT_NEAR(c.r, 1, 1e-9);
  EXPECT_NEAR(c.g, 0x10 / 255.0 / 2, 1e-9);
  EXPECT_NEAR(c.b, 0xc6 / 255.0 / 2, 1e-9);
  // advance() returns the colour for the old distance and moves on afterwards: speed 10 adds 0.1.
  EXPECT_NEAR(r.distance, 0.6, 1e-9);
  r.distance = 0.95;
  r.advance(10);  // past 1: on to the first colour again
  EXPECT_EQ(r.index, 0);
  // 0.95 + 0.1 passes 1, and the remaining 0.05 is dropped, not carried into the next colour.
  EXPECT_EQ(r.distance, 0);
}

TEST(PaintBrushes, SlowPencilRectangleCoversTheSegmentInEveryDirection) {
  const Point from{100, 100};
  // Four diagonals, a segment without length and a level one. For {95, 96} the box runs from 86 to
  // 109 across and from 87 to 109 down, 23 by 22; the segment without length gives an 18 by 18
  // square.
  const Point ends[] = {{105, 104}, {95, 104}, {105, 96}, {95, 96}, {100, 100}, {94, 100}};
  for (const auto& to : ends) {
    const auto box = paint::slowPencilRect(from, to, 18);
    EXPECT_NEAR(box.width(), std::abs(to.x - from.x) + 18, 1e-9);
    EXPECT_NEAR(box.height(), std::abs(to.y - from.y) + 18, 1e-9);
    EXPECT_NEAR(box.xMin, std::min(from.x, to.x) - 9, 1e-9);
    EXPECT_NEAR(box.yMax, std::max(from.y, to.y) + 9, 1e-9);
  }
}

TEST_F(PaintCanvasTest, AVeryFastBrushStrokeIsNoWiderThanTheCap) {
  canvas_->setBrushType("brush");
  // The segments are about 300 units long, far beyond speed 10, so the width is capped at 18 * 0.4
  // = 7.2.
  stroke({{-400, 0}, {-100, 0}, {200, 10}, {400, -200}});
  auto lines = pieces<engine::Line>();
  ASSERT_EQ(lines.size(), 3u);
  for (auto& l : lines) EXPECT_NEAR(l->strokeWidth, 7.2, 1e-9);
  // A slow stroke starts afresh: its first unit step draws the thinnest line.
  advance(200);
  stroke({{0, 0}, {0.5, 0}});
  lines = pieces<engine::Line>();
  // The earlier three lines were flattened during the wait, and the touch's end at the same point
  // adds no line.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->strokeWidth, 0.72, 1e-9);
}

TEST_F(PaintCanvasTest, SlowPencilDrawsOneRectangleAcrossTheSegmentLeftAndUp) {
  canvas_->setColor("#ff0000");
  // The pencil is the brush a new canvas starts with. The segment is about 6.4 long, slow enough
  // for a single rectangle, which spans 652 to 675 on the stage's x axis.
  stroke({{0, 0}, {-5, -4}});
  auto rects = pieces<engine::Rect>();
  ASSERT_EQ(rects.size(), 1u);
  const auto box = rects[0]->contentBounds();
  EXPECT_NEAR(box.xMin, kCentre.x - 5 - 9, 1e-6);
  EXPECT_NEAR(box.xMax, kCentre.x + 9, 1e-6);
  EXPECT_NEAR(box.yMin, kCentre.y - 4 - 9, 1e-6);
  EXPECT_NEAR(box.yMax, kCentre.y + 9, 1e-6);
  EXPECT_NE(rects[0]->fillPattern(), nullptr);
  EXPECT_EQ(rects[0]->alpha, 1);
  // A fast segment lays floor(v) faded squares of the brush size instead.
  advance(200);
  stroke({{0, 0}, {30, 40}});
  rects = pieces<engine::Rect>();
  // The sides 30 and 40 give a length of 50, hence 50 squares; the slow rectangle is already
  // flattened.
  ASSERT_EQ(rects.size(), 50u);
  EXPECT_NEAR(rects[0]->width(), 18, 1e-9);
  EXPECT_NEAR(rects[0]->alpha, 0.6, 1e-9);
}

TEST_F(PaintCanvasTest, RainbowKeepsItsPlaceFromOneStrokeToTheNext) {
  canvas_->setBrushType("rainbow");
  // Runs beside the canvas as a model. All segments are 20 long, so their mean stays 20 and each
  // step can be repeated with the same number.
  paint::RainbowState expected;
  std::vector<Point> path;
  for (int i = 0; i <= 12; ++i) path.push_back({i * 20.0, 0});
  canvas_->beginStroke(path[0]);
  for (int i = 1; i <= 12; ++i) {
    canvas_->drawLine(path[i - 1], path[i]);
    expected.advance(20);
  }
  canvas_->endStroke(path.back());
  advance(200);
  // The pieces are gone, so the place in the rainbow must be kept by the canvas and not by what it
  // drew.
  ASSERT_TRUE(canvas_->lines().empty());
  EXPECT_EQ(canvas_->rainbow().index, expected.index);
  EXPECT_NEAR(canvas_->rainbow().distance, expected.distance, 1e-9);
  // The next stroke's first segment goes on from there, at its own speed.
  canvas_->beginStroke({0, 100});
  canvas_->drawLine({0, 100}, {2, 100});
  // The new stroke measures its speed afresh, so the model advances by 2. With the earlier
  // segments still counted, the mean would be much higher.
  const auto colour = expected.advance(2);
  auto lines = pieces<engine::Line>();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NEAR(lines[0]->stroke.r, colour.r, 1e-9);
  EXPECT_NEAR(lines[0]->stroke.g, colour.g, 1e-9);
  EXPECT_NEAR(lines[0]->stroke.b, colour.b, 1e-9);
  EXPECT_NEAR(lines[0]->strokeWidth, 10, 1e-9);  // slow: one wider
}

TEST_F(PaintCanvasTest, StillTouchDrawsOnlyMarkerDotsAndStillFlattens) {
  canvas_->setBrushType("marker");
  touch(engine::TouchPhase::Began, {10, 10});
  touch(engine::TouchPhase::Moved, {10, 10});  // the same point: nothing
  touch(engine::TouchPhase::Ended, {10, 10});
  // One dot from the touch's start and one from its end; the move to the same point adds none.
  EXPECT_EQ(pieces<engine::Circle>().size(), 2u);
  EXPECT_TRUE(pieces<engine::Line>().empty());
  // Dots don't mark the canvas as drawn on; drawLine() does, as the next test shows. Flattening
  // doesn't depend on that mark and still produces an image.
  EXPECT_TRUE(canvas_->isBlank());
  advance(200);
  EXPECT_TRUE(canvas_->lines().empty());
  EXPECT_NE(canvas_->mergedDraw(), nullptr);
}

TEST_F(PaintCanvasTest, BucketAndUnknownBrushesDrawNothingButMarkTheCanvas) {
  for (const char* type : {"bucket", "crayon"}) {
    // A new canvas for each type, because the mark checked below would otherwise remain from the
    // one before. drawLine() works here without build() or a started stroke.
    canvas_ = std::make_unique<PaintCanvas>("specialgames/paint/images/", "specialgames/paint/");
    canvas_->setBrushType(type);
    canvas_->drawLine({0, 0}, {50, 50});
    EXPECT_TRUE(canvas_->lines().empty()) << type;
    EXPECT_FALSE(canvas_->isBlank()) << type;
  }
}

TEST_F(PaintCanvasTest, GlowBrushesTakeOneRandomGlowColourPerStrokeAndAddOnDark) {
  std::set<std::string> glow;
  for (auto hex : paint::kGlowColors) glow.insert(std::string(hex));
  auto hexOf = [](engine::Color c) {
    // Eight characters hold the #, six hex digits and the closing zero. Rounding, not truncating,
    // brings a channel such as 0x66 / 255 back to 0x66.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                  int(std::lround(c.b * 255)));
    return std::string(text);
  };
  for (const char* canvasColour : {"#ffffff", "#101020"}) {
    for (const char* type : {"neon", "fur", "sparkle"}) {
      canvas_->setCanvasColor(canvasColour);
      canvas_->setBrushType(type);
      // Black isn't what the pieces should take: their fill has to come from the glow colours,
      // whatever the chosen colour is.
      canvas_->setColor("#000000");
      std::set<std::string> seen;
      canvas_->beginStroke({0, 0});
      for (int i = 1; i <= 6; ++i) canvas_->drawLine({(i - 1) * 15.0, 0}, {i * 15.0, 0});
      auto images = pieces<engine::Image>();
      ASSERT_FALSE(images.empty()) << type;
      for (auto& img : images) {
        // A set keeps one entry per colour, so six segments sharing a colour leave it at size 1.
        seen.insert(hexOf(img->fill));
        EXPECT_EQ(img->blendMode, std::string(canvasColour) == "#ffffff" ? engine::BlendMode::Normal
                                                                          : engine::BlendMode::Add)
            << type << " on " << canvasColour;
      }
      EXPECT_EQ(seen.size(), 1u) << type;
      EXPECT_TRUE(glow.count(*seen.begin())) << type << " " << *seen.begin();
      // Sparkle leaves this colour out of its choice.
      if (std::string(type) == "sparkle") {
        EXPECT_NE(*seen.begin(), "#fffc00");
      }
      canvas_->endStroke({90, 0});
      // Flattens this stroke, so the next round finds its own images and not these.
      advance(200);
    }
  }
}

TEST_F(PaintCanvasTest, NeonCoreLineGrowsThenANewStrokeStartsANewOne) {
  canvas_->setBrushType("neon");
  canvas_->beginStroke({0, 0});
  canvas_->drawLine({0, 0}, {10, 0});
  canvas_->drawLine({10, 0}, {20, 0});
  canvas_->drawLine({20, 0}, {30, 5});
  auto lines = pieces<engine::Line>();
  ASSERT_EQ(lines.size(), 1u);
  // Three segments share four points: the core is one line that gets longer, not a line for each
  // segment.
  EXPECT_EQ(lines[0]->numPoints(), 4u);
  EXPECT_EQ(lines[0]->strokeWidth, 10);
  // The core lies on top of the pieces, which lie on top of the drawing.
  ASSERT_NE(lines[0]->parent(), nullptr);
  EXPECT_EQ(lines[0]->parent()->children().back(), lines[0]);
  // Two steps prove the order: the core is last within its group, and the group is last in the
  // drawing, and later children are drawn on top.
  EXPECT_EQ(canvas_->drawingCanvas()->children().back().get(), lines[0]->parent());
  canvas_->endStroke({30, 5});
  canvas_->beginStroke({0, 50});
  canvas_->drawLine({0, 50}, {10, 50});
  // The clock hasn't moved, so the first core is still there beside the new one.
  EXPECT_EQ(pieces<engine::Line>().size(), 2u);
}

TEST_F(PaintCanvasTest, EraserKeepsItsWidthAndClearsOnATransparentSheet) {
  canvas_->setBrushType("eraser");
  canvas_->setBrushSize(3);
  canvas_->setCanvasColor("#fde3ef");
  canvas_->beginStroke({0, 0});
  canvas_->drawLine({0, 0}, {40, 0});
  auto lines = pieces<engine::Line>();
  ASSERT_EQ(lines.size(), 1u);
  // The chosen size 3 has no effect on the eraser. Its dots have radius 18, half the line's 36, so
  // the ends of a stroke are as wide as its middle.
  EXPECT_EQ(lines[0]->strokeWidth, 36);
  EXPECT_EQ(lines[0]->stroke, engine::Color::fromHex("#fde3ef"));
  EXPECT_EQ(pieces<engine::Circle>().at(0)->radius(), 18);
  canvas_->endStroke({40, 0});
  EXPECT_EQ(lines[0]->blendMode, engine::BlendMode::Normal);  // a plain sheet: paints
  advance(200);

  canvas_->setSheetTransparent(true);
  canvas_->beginStroke({0, 0});
  canvas_->drawLine({0, 0}, {40, 0});
  canvas_->endStroke({40, 0});
  // Read before the clock moves, while the pieces still exist. Dots must clear as well as lines,
  // or they would leave painted spots over the picture.
  for (auto& piece : canvas_->lines()) EXPECT_EQ(piece->blendMode, engine::BlendMode::Clear);
}

TEST_F(PaintCanvasTest, FlatteningMergesEachStrokeIntoOneImage) {
  canvas_->setBrushType("marker");
  canvas_->setColor("#ff0000");
  stroke({{-100, 0}, {-60, 0}, {-20, 0}});
  advance(200);
  EXPECT_TRUE(canvas_->lines().empty());
  EXPECT_FALSE(canvas_->isCapturing());
  auto first = canvas_->mergedDraw();
  ASSERT_NE(first, nullptr);
  canvas_->setColor("#0000ff");
  stroke({{100, 0}, {140, 0}});
  advance(200);
  // The first image was itself captured into the second, which is why it can go while its red
  // stroke is still found below.
  EXPECT_TRUE(first->isRemoved());  // one flattened image at a time
  auto c = colourAt({-60, 0});
  EXPECT_GT(c.r, 200);
  EXPECT_LT(c.b, 60);
  c = colourAt({120, 0});
  EXPECT_GT(c.b, 200);
  EXPECT_LT(c.r, 60);
  EXPECT_EQ(canvas_->drawingCanvas()->numChildren(), 2u);  // the sheet and the image
}

TEST_F(PaintCanvasTest, AStrokeEndedWhileACaptureRunsSurvives) {
  canvas_->setBrushType("marker");
  canvas_->setColor("#ff0000");
  directStroke({{-100, 0}, {-60, 0}});
  advance(engine::Runtime::kFrameMs);  // the capture has run; its pieces wait to go
  // After one frame the flattened image exists, but its pieces haven't been removed yet. The
  // second stroke has to end in this gap.
  ASSERT_TRUE(canvas_->isCapturing());
  ASSERT_NE(canvas_->mergedDraw(), nullptr);
  canvas_->setColor("#0000ff");
  directStroke({{100, 0}, {140, 0}});
  // Time enough for the first flatten to finish and for another one that takes in the second
  // stroke.
  advance(300);
  EXPECT_TRUE(canvas_->lines().empty());
  EXPECT_FALSE(canvas_->isCapturing());
  auto c = colourAt({120, 0});
  EXPECT_GT(c.b, 200) << "the second stroke was lost";
  EXPECT_LT(c.r, 60);
  c = colourAt({-80, 0});
  EXPECT_GT(c.r, 200);
}

TEST_F(PaintCanvasTest, PiecesDrawnDuringACaptureStayUntilTheirStrokeIsFlattened) {
  canvas_->setBrushType("marker");
  directStroke({{-100, 0}, {-60, 0}});
  advance(engine::Runtime::kFrameMs);
  ASSERT_TRUE(canvas_->isCapturing());
  canvas_->beginStroke({100, 0});
  // The stroke is left open on purpose: finishing the first flatten may remove the pieces that
  // were captured, but not these.
  canvas_->drawLine({100, 0}, {140, 0});
  const auto drawing = canvas_->lines().size();
  advance(300);  // the first flatten is done; this stroke is still down
  ASSERT_EQ(canvas_->lines().size(), 3u) << drawing;
  for (auto& p : canvas_->lines()) EXPECT_FALSE(p->isRemoved());
  // Ending the stroke is what sends its pieces to be flattened.
  canvas_->endStroke({140, 0});
  advance(300);
  EXPECT_TRUE(canvas_->lines().empty());
}

TEST_F(PaintCanvasWithoutRendererTest, AFailedFlattenKeepsThePieces) {
  engine::log::setEnabled(false);
  canvas_->setBrushType("brush");
  directStroke({{0, 0}, {40, 0}, {80, 0}});
  advance(300);
  // The log switch is shared by the whole program, so it is turned on again before the checks,
  // which could stop the test.
  engine::log::setEnabled(true);
  // With no image to replace them, the pieces are the only copy of the drawing and must stay.
  EXPECT_EQ(canvas_->lines().size(), 4u);
  for (auto& p : canvas_->lines()) EXPECT_FALSE(p->isRemoved());
  EXPECT_FALSE(canvas_->isCapturing());  // the next stroke may try again
  EXPECT_EQ(canvas_->mergedDraw(), nullptr);
}

TEST_F(PaintCanvasTest, StarsFlowersAndHeartsPopInFromNothing) {
  struct Case {
    const char* type;
    double w, h;
  };
  for (const Case c : {Case{"star", 43, 40}, Case{"flowers", 40, 40}, Case{"hearts", 40, 40}}) {
    canvas_->setBrushType(c.type);
    canvas_->beginStroke({0, 0});
    canvas_->drawLine({0, 0}, {20, 0});
    auto images = pieces<engine::Image>();
    ASSERT_EQ(images.size(), 1u) << c.type;
    EXPECT_EQ(images[0]->width(), c.w);
    EXPECT_EQ(images[0]->height(), c.h);
    // Checked before the clock moves, at the very start of the animation; the scale is tiny at
    // that point, so it is compared with a limit and not with 0.
    EXPECT_EQ(images[0]->alpha, 0);
    EXPECT_LT(images[0]->xScale, 0.001);
    if (std::string(c.type) == "hearts") {
      // Hearts are tilted at random, by up to 40 degrees either way.
      EXPECT_LE(std::abs(images[0]->rotation), 40);
    }
    // The animation ends within this time, while the stroke is still down, so flattening can't
    // take the image away first.
    advance(400);
    EXPECT_EQ(images[0]->alpha, 1) << c.type;
    canvas_->endStroke({20, 0});
    advance(200);
  }
}

}  // namespace
}  // namespace zendra::testing
