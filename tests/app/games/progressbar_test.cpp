// The progress bar: its fill after updates, resets and moves by percent,
// the star bursts at the bar's top, and what its destroy cancels.
#include "app/core/booksystem/sceneitems/progressbar.h"

#include <gtest/gtest.h>

#include "engine/display/shapes.h"
#include "engine/particles/emitter.h"
#include "engine/system/engine.h"
#include "gametestsupport.h"

namespace zendra::testing {
namespace {

// Puts bars on the stage, calls them directly without a game, and steps the clock to see where the
// fill ends and what it leaves behind. The fill is the vertical scale of the bar's inner shape: an
// update starts a move of about 300 ms, so a test advances the clock before it reads the final
// value, while a reset acts at once. Star bursts join the bar's shapes as children of its group
// and are found there by type.
struct BarWorld : GameWorld {
  std::shared_ptr<ProgressBar> makeBar(const std::string& xml = R"(<item type="progressbar"/>)") {
    auto bar = std::make_shared<ProgressBar>();
    element = parseElement(xml);
    bar->build("bar", element, "", engine::BaseFolder::Resource, nullptr);
    engine().stage().insert(bar->pDisplayGroup);
    return bar;
  }
  static std::vector<std::shared_ptr<engine::Emitter>> bursts(const ProgressBar& bar) {
    std::vector<std::shared_ptr<engine::Emitter>> found;
    for (const auto& child : bar.pDisplayGroup->children()) {
      if (auto emitter = std::dynamic_pointer_cast<engine::Emitter>(child)) found.push_back(emitter);
    }
    return found;
  }
};

TEST(ProgressBar, DrawsItsFourShapesAroundItsOrigin) {
  BarWorld world;
  auto bar = world.makeBar(R"(<item type="progressbar" width="50" height="300"/>)");
  const auto& shapes = bar->pDisplayGroup->children();
  ASSERT_EQ(shapes.size(), 4u);
  EXPECT_EQ(bar->pBar, shapes[2]);
  EXPECT_EQ(bar->pEndSize, 300);
  struct Expect {
    double x, y, width, height;
  };
  // For a 50 x 300 bar the two backing shapes are 10 larger each way, the first shifted by 3. The
  // fill sits at y = 300 / 2 = 150 with its anchor at the bottom, so a smaller scale lowers its
  // top and keeps its foot in place.
  const Expect expected[] = {{3, 3, 60, 310}, {0, 0, 60, 310}, {0, 150, 50, 300}, {0, 0, 50, 300}};
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    EXPECT_EQ(shapes[i]->x, expected[i].x) << i;
    EXPECT_EQ(shapes[i]->y, expected[i].y) << i;
    EXPECT_EQ(shapes[i]->width(), expected[i].width) << i;
    EXPECT_EQ(shapes[i]->height(), expected[i].height) << i;
  }
  EXPECT_EQ(shapes[0]->fill, (engine::Color{0, 0, 0, 0.5}));
  EXPECT_EQ(bar->pBar->anchorY, 1);
  EXPECT_EQ(bar->pBar->yScale, 1) << "a new bar is full";
  EXPECT_EQ(shapes[3]->strokeWidth, 10);
  EXPECT_EQ(shapes[3]->fill.a, 0);
  // Default size.
  auto plain = world.makeBar();
  EXPECT_EQ(plain->pBar->width(), 37);
  EXPECT_EQ(plain->pEndSize, 460);
}

TEST(ProgressBar, UpdateFillsTheShareOfTheIterations) {
  struct Case {
    std::optional<double> iteration, maximum;
    double fill;
  };
  const Case cases[] = {
      {2, 5, 0.4},
      {5, 5, 1},
      {6, 5, 1},  // beyond the end: full
      {std::nullopt, std::nullopt, 1},  // an event without the fields
      {3, std::nullopt, 1},
  };
  for (const Case& c : cases) {
    BarWorld world;
    auto bar = world.makeBar();
    // A new bar is full, so without the reset the cases that end at 1 would show no movement.
    bar->reset();
    bar->update(c.iteration, c.maximum);
    world.advance(150);
    EXPECT_GT(bar->pBar->yScale, 0.0001);
    EXPECT_LT(bar->pBar->yScale, c.fill);
    world.advance(160);
    EXPECT_DOUBLE_EQ(bar->pBar->yScale, c.fill);
  }
}

TEST(ProgressBar, AMaximumOfZeroLeavesTheBarAsItIs) {
  BarWorld world;
  auto bar = world.makeBar();
  bar->update(2, 5);
  world.advance(400);
  // Without a positive maximum there is no share to fill, so these calls neither move the bar from
  // 2 / 5 nor add to the first update's burst.
  bar->update(1, 0);
  bar->update(1, -3);
  world.advance(400);
  EXPECT_DOUBLE_EQ(bar->pBar->yScale, 0.4);
  EXPECT_EQ(BarWorld::bursts(*bar).size(), 1u);
}

TEST(ProgressBar, ResetEmptiesAndStopsAMove) {
  BarWorld world;
  auto bar = world.makeBar();
  bar->update(1, 5);
  world.advance(100);
  bar->reset();
  EXPECT_EQ(bar->pBar->yScale, 0.0001);
  // Longer than a whole move: had the reset left the move running, the fill would no longer be
  // 0.0001.
  world.advance(400);
  EXPECT_EQ(bar->pBar->yScale, 0.0001);
}

TEST(ProgressBar, UpdatePercentMovesFromTheCurrentFillWithinItsBounds) {
  struct Case {
    double start, percent, fill;
  };
  // The percent is added to the current fill and the sum is held in bounds: 0.5 - 2 = -1.5 stops
  // at 0.00001, 0.95 + 0.1 = 1.05 stops at 1, and 0.2 + 0.3 = 0.5 is kept.
  const Case cases[] = {{0.5, -200, 0.00001}, {0.95, 10, 1}, {0.2, 30, 0.5}};
  for (const Case& c : cases) {
    BarWorld world;
    auto bar = world.makeBar();
    bar->pBar->yScale = c.start;
    bar->updatePercent(c.percent);
    world.advance(310);
    EXPECT_NEAR(bar->pBar->yScale, c.fill, 1e-12) << c.start << " + " << c.percent;
    EXPECT_TRUE(BarWorld::bursts(*bar).empty());
  }
}

TEST(ProgressBar, ASecondUpdateStartsWhereTheFirstHadReached) {
  BarWorld world;
  auto bar = world.makeBar();
  bar->reset();
  bar->update(5, 5);
  world.advance(100);
  const double reached = bar->pBar->yScale;
  ASSERT_GT(reached, 0.1);
  ASSERT_LT(reached, 1);
  bar->update(1, 5);
  world.advance(engine::Runtime::kFrameMs);
  EXPECT_LT(bar->pBar->yScale, reached);
  // A move begun again from empty would still be below its target of 0.2 here.
  EXPECT_GT(bar->pBar->yScale, 0.2) << "no jump back to empty";
  world.advance(400);
  EXPECT_DOUBLE_EQ(bar->pBar->yScale, 0.2);
}

TEST(ProgressBar, EachUpdateBurstsStarsAtTheTopAsItWas) {
  BarWorld world;
  auto bar = world.makeBar();
  bar->reset();
  bar->update(2, 5);
  world.advance(400);
  bar->update(3, 5);
  auto stars = BarWorld::bursts(*bar);
  ASSERT_EQ(stars.size(), 2u);
  EXPECT_NEAR(stars[0]->y, 230 - 460 * 0.0001, 1e-9);
  // The burst is placed when update is called, before the fill moves: 230 - 460 * 0.4 = 46 is the
  // top the first update left, not the 0.6 the second heads for.
  EXPECT_NEAR(stars[1]->y, 230 - 460 * 0.4, 1e-9);
  EXPECT_EQ(stars[1]->x, 0);
  EXPECT_GT(stars[0]->config().maxParticles, 0) << "the stars description was read";

  bar->pShowParticles = false;
  bar->update(4, 5);
  EXPECT_EQ(BarWorld::bursts(*bar).size(), 2u);
}

TEST(ProgressBar, DestroyCancelsTheAppsTransitionsButNotTheSceneEffects) {
  BarWorld world;
  auto bar = world.makeBar();
  RunningTransitions running(world.engine());
  bar->update(2, 5);
  auto group = bar->pDisplayGroup;
  auto stars = BarWorld::bursts(*bar);
  world.advance(100);
  bar->destroy();
  world.advance(1000);
  // This move was cut at about 100 of its 1000 ms, so it stays short of 100, while the one on the
  // scene manager's own transitions runs to its end.
  EXPECT_LT(running.app->x, 50);
  EXPECT_EQ(running.sceneEffect->x, 100);
  EXPECT_TRUE(group->isRemoved());
  EXPECT_EQ(group->numChildren(), 0u);
  ASSERT_EQ(stars.size(), 1u);
  EXPECT_TRUE(stars[0]->isRemoved());
  bar->update(1, 1);  // after destroy: nothing, no crash
}

}  // namespace
}  // namespace zendra::testing
