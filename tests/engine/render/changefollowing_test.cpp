// Drawing that follows change: a frame draws only where something changed,
// into the retained picture, and gives the same pixels as drawing the whole
// stage again.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/display/container.h"
#include "engine/display/image.h"
#include "engine/display/mask.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/render/drawlist.h"
#include "headless.h"
#include "pixels.h"

namespace engine {
namespace {

using testing::Pixels;
using testing::shoot;

const std::string kSun = ZENDRA_FIXTURES_DIR "/render/sun.png";

// Pixels of two pictures that differ.
int differing(const Pixels& a, const Pixels& b) {
  if (!a.ok() || !b.ok() || a.width() != b.width() || a.height() != b.height()) return -1;
  int n = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const auto p = a.at(x, y), q = b.at(x, y);
      n += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
    }
  }
  return n;
}

class ChangeFollowing : public testing::HeadlessRender {
 protected:
  void SetUp() override {
    HeadlessRender::SetUp();
    if (window_) freshStage();
  }
  void freshStage() {
    stage_ = makeStage();
    stage_->contentArea().width = 320;
    stage_->contentArea().height = 240;
    auto back = make<Rect>(stage_.get(), 160, 120, 320, 240);
    back->fill = {0.2, 0.4, 0.6, 1};
    auto stripe = make<Rect>(stage_.get(), 160, 200, 320, 20);
    stripe->fill = {1, 1, 1, 0.5};
  }
  SdlRenderer& sdl() { return window_->renderer(); }
  const FrameStats& frame() {
    sdl().renderStage(*stage_);
    return sdl().lastFrame();
  }
  // The picture as change-following left it, and the whole stage drawn again.
  void expectSameAsFullRedraw(const std::string& name) {
    Pixels followed = shoot(sdl(), *stage_, name + "_followed");
    sdl().setFullRedraw(true);
    Pixels full = shoot(sdl(), *stage_, name + "_full");
    sdl().setFullRedraw(false);
    EXPECT_EQ(differing(followed, full), 0) << name;
    frame();  // the next frame follows change again from the full one
  }
  // Frames of many small pieces moving, each checked against a full redraw.
  void confettiFrames(const std::string& name);
  StagePtr stage_;
  std::shared_ptr<FontRegistry> fonts_ = std::make_shared<FontRegistry>();
};

TEST_F(ChangeFollowing, AFrameWithNoChangeDrawsNothing) {
  auto sun = make<Image>(stage_.get(), kSun, 40, 40);
  sun->x = 100;
  sun->y = 80;
  EXPECT_TRUE(frame().drawn);  // the first frame is drawn whole
  EXPECT_EQ(sdl().lastFrame().pixels, 320LL * 240);
  for (int i = 0; i < 3; ++i) {
    const FrameStats& idle = frame();
    EXPECT_FALSE(idle.drawn);
    EXPECT_EQ(idle.regions, 0);
    EXPECT_EQ(idle.items, 0);
  }
  // Writing a property with the value it had changes nothing either.
  sun->x = 100;
  sun->alpha = 1;
  EXPECT_FALSE(frame().drawn);
  expectSameAsFullRedraw("idle");
}

// Each change is drawn again where the object was and where it is, and no
// more than that; the picture is then what a full redraw gives.
TEST_F(ChangeFollowing, AChangedObjectIsRedrawnWhereItWasAndWhereItIs) {
  struct Case {
    const char* name;
    std::function<void(Image&, Text&)> change;
  };
  const std::vector<Case> cases = {
      {"moved", [](Image& s, Text&) { s.x = 200, s.y = 150; }},
      {"hidden", [](Image& s, Text&) { s.isVisible = false; }},
      {"faded", [](Image& s, Text&) { s.alpha = 0.5; }},
      {"removed", [](Image& s, Text&) { s.removeSelf(); }},
      {"retextured", [](Image&, Text& t) { t.setText("Wide words"); }},  // a new line texture
      {"tinted", [](Image& s, Text&) { s.fill = {0, 1, 0, 1}; }},
      {"sent back", [](Image& s, Text&) { s.toBack(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshStage();
    auto sun = make<Image>(stage_.get(), kSun, 40, 40);
    sun->x = 100;
    sun->y = 80;
    TextOptions o;
    o.text = "Hi";
    o.fontSize = 24;
    o.x = 220;
    o.y = 60;
    auto label = make<Text>(stage_.get(), fonts_, o);
    sdl().redrawAll();
    frame();
    c.change(*sun, *label);
    const FrameStats& f = frame();
    ASSERT_TRUE(f.drawn);
    EXPECT_LT(f.pixels, 320LL * 240 / 2) << "more than the change was drawn";
    expectSameAsFullRedraw(c.name);
  }
}

TEST_F(ChangeFollowing, TheRegionsDrawnCoverTheOldAndTheNewPlace) {
  auto sun = make<Image>(stage_.get(), kSun, 40, 40);
  sun->x = 60;
  sun->y = 60;
  frame();
  sun->x = 250;
  sun->y = 170;
  frame();
  // Two separate places: two regions, neither the whole screen.
  EXPECT_EQ(sdl().lastFrame().regions, 2);
  EXPECT_EQ(sdl().lastFrame().pixels, 2LL * 42 * 42) << "each place and a pixel of margin round it";
  expectSameAsFullRedraw("twoplaces");
}

// Clips, masks, blend modes and order changes across frames give the pixels
// of a full redraw every time.
TEST_F(ChangeFollowing, ClipsMasksAndOrderStayExactOverManyFrames) {
  auto box = make<Container>(stage_.get(), 120, 80);
  box->x = 100;
  box->y = 100;
  auto inner = make<Image>(box.get(), kSun, 60, 60);
  auto masked = make<Image>(stage_.get(), kSun, 80, 80);
  masked->x = 220;
  masked->y = 100;
  std::vector<std::uint8_t> ring(16 * 16, 0);
  for (int y = 4; y < 12; ++y)
    for (int x = 2; x < 14; ++x) ring[std::size_t(y * 16 + x)] = 255;
  masked->setMask(std::make_shared<MaskImage>("ring", 16, 16, ring));
  auto glow = make<Rect>(stage_.get(), 150, 150, 60, 60);
  glow->fill = {1, 0.5, 0, 0.7};
  glow->blendMode = BlendMode::Add;
  frame();
  for (int step = 0; step < 12; ++step) {
    inner->x = -70 + step * 12;
    masked->rotation = step * 9;
    glow->y = 40 + step * 14;
    if (step % 4 == 1) glow->toBack();
    if (step % 4 == 3) glow->toFront();
    box->isVisible = step != 6;
    frame();
    if (step % 3 == 2) expectSameAsFullRedraw("step" + std::to_string(step));
  }
}

// Confetti over an opaque backdrop and a translucent veil, and over nothing
// (the regions are cleared first): more pieces than damage rectangles, some
// opaque (they hide what lies under them), some faded, one masked, drawn an
// item at a time across all the regions. Every frame is what a full redraw
// gives.
TEST_F(ChangeFollowing, ManySmallMoversAcrossManyRegionsStayExact) {
  for (bool overNothing : {false, true}) {
    SCOPED_TRACE(overNothing ? "over nothing" : "over a backdrop");
    freshStage();
    if (overNothing) stage_->child(0)->isVisible = false;
    confettiFrames(overNothing ? "bare" : "backdrop");
  }
}

void ChangeFollowing::confettiFrames(const std::string& name) {
  auto backdrop = make<Image>(stage_.get(), kSun, 320, 240);
  backdrop->x = 160;
  backdrop->y = 120;
  backdrop->isVisible = name != "bare";
  auto veil = make<Rect>(stage_.get(), 160, 120, 320, 240);
  veil->fill = {0, 0, 0, 0.3};
  std::vector<std::shared_ptr<Rect>> pieces;
  const int count = static_cast<int>(DamageRegion::kMaxRects) + 6;  // a grid of 8 x 5
  for (int i = 0; i < count; ++i) {
    auto piece = make<Rect>(stage_.get(), 0, 0, 4 + i % 5, 6 + i % 3);
    piece->fill = {(i % 7) / 7.0, (i % 3) / 3.0, 1 - (i % 5) / 5.0, i % 4 == 0 ? 0.6 : 1.0};
    pieces.push_back(piece);
  }
  std::vector<std::uint8_t> ring(16 * 16, 0);
  for (int y = 3; y < 13; ++y)
    for (int x = 3; x < 13; ++x) ring[std::size_t(y * 16 + x)] = 255;
  auto masked = make<Image>(stage_.get(), kSun, 30, 30);
  masked->setMask(std::make_shared<MaskImage>("square", 16, 16, ring));
  auto place = [&](int step) {
    for (int i = 0; i < count; ++i) {
      pieces[std::size_t(i)]->x = 20 + 40 * (i % 8) + (step * (1 + i % 3)) % 7;
      pieces[std::size_t(i)]->y = 24 + 48 * (i / 8) + (step * (2 + i % 2)) % 5;
      pieces[std::size_t(i)]->rotation = (i * 13 + step * 11) % 360;
    }
    masked->x = 40 + step * 9;
    masked->y = 200 - step * 7;
  };
  place(0);
  frame();
  for (int step = 1; step <= 6; ++step) {
    place(step);
    const FrameStats& f = frame();
    ASSERT_TRUE(f.drawn);
    EXPECT_GT(f.regions, 1);
    EXPECT_LE(f.regions, int(DamageRegion::kMaxRects));
    if (step % 2 == 0) expectSameAsFullRedraw(name + std::to_string(step));
  }
}

// Small pieces moving apart (confetti): up to kMaxRects of them are drawn
// each on its own, and past that every piece is still inside a rectangle.
TEST(DamageRegionTest, SmallPiecesApartStaySeparateAndAllAreKept) {
  auto pieceAt = [](int i) { return SDL_Rect{(i * 137) % 1300, (i * 71) % 930, 24, 34}; };
  DamageRegion few;
  for (int i = 0; i < int(DamageRegion::kMaxRects); ++i) few.add(pieceAt(i));
  EXPECT_EQ(few.rects().size(), DamageRegion::kMaxRects);
  EXPECT_EQ(few.area(), 24LL * 34 * DamageRegion::kMaxRects) << "pieces apart were merged";

  // Every piece is still inside a rectangle, and the rectangles lie apart:
  // each is drawn whole on its own, in any order. Big pieces among small
  // ones make merges that reach further ones.
  auto bigAt = [&](int i) {
    SDL_Rect p = pieceAt(i);
    if (i % 17 == 0) p.w = p.h = 260;
    return p;
  };
  for (int total : {200, 1000}) {
    SCOPED_TRACE(total);
    DamageRegion many;
    for (int i = 0; i < total; ++i) many.add(bigAt(i));
    const std::vector<SDL_Rect>& rects = many.rects();
    EXPECT_LE(rects.size(), DamageRegion::kMaxRects);
    for (int i = 0; i < total; ++i) {
      const SDL_Rect p = bigAt(i);
      bool kept = std::any_of(rects.begin(), rects.end(), [&](const SDL_Rect& r) {
        return r.x <= p.x && r.y <= p.y && r.x + r.w >= p.x + p.w && r.y + r.h >= p.y + p.h;
      });
      EXPECT_TRUE(kept) << "a piece at " << p.x << ", " << p.y << " is not redrawn";
    }
    for (std::size_t i = 0; i < rects.size(); ++i) {
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        SDL_Rect both{};
        EXPECT_FALSE(SDL_IntersectRect(&rects[i], &rects[j], &both)) << "rectangles " << i << " and " << j << " overlap";
      }
    }
  }
}

}  // namespace
}  // namespace engine
