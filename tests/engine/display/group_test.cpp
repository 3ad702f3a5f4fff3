/*
 * Checks how groups place, measure, nest and remove their children, and how the stage keeps its
 * top layer and maps the screen to content. Positions and scales combine down the tree, and a
 * group with anchorChildren also shifts its children's joint box to its own anchor. Two tests set
 * limits instead of exact results: on how often geometry is asked for, and on how deep a tree may
 * grow.
 */
#include "engine/display/group.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/display/stage.h"
#include "engine/display/treedump.h"
#include "support/testbox.h"

namespace engine {
namespace {

using Box = testing::TestBox;

TEST(Group, ContentBoundsFollowPositionScaleAndParents) {
  auto stage = makeStage();
  auto g = make<Group>(stage.get());
  g->x = 100;
  g->y = 50;
  auto box = make<Box>(g.get(), 40, 20);
  box->x = 10;
  box->xScale = 2;
  // The centre lands on 100 + 10 = 110, and the doubled width of 80 reaches from 70 to 150. The
  // box's own scale stretches its size but not its x of 10.
  Bounds b = box->contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 70);
  EXPECT_DOUBLE_EQ(b.xMax, 150);
  EXPECT_DOUBLE_EQ(b.yMin, 40);
  EXPECT_DOUBLE_EQ(b.yMax, 60);
  Point local = box->contentToLocal({110, 50});
  EXPECT_NEAR(local.x, 0, 1e-9);
  EXPECT_NEAR(local.y, 0, 1e-9);
}

TEST(Group, AnchorChildrenPlacesTheChildrensBoxAtTheAnchor) {
  auto stage = makeStage();
  auto g = make<Group>(stage.get());
  g->anchorChildren = true;
  auto a = make<Box>(g.get(), 10, 10);
  a->anchorX = a->anchorY = 0;
  auto b = make<Box>(g.get(), 10, 10);
  b->anchorX = b->anchorY = 0;
  b->x = 90;
  b->y = 30;
  g->x = 500;
  g->y = 400;
  // The children cover 0 to 100 by 0 to 40. The middle of that box sits on the group's position
  // until the anchor becomes 0, which puts its left edge there instead.
  Bounds bb = g->contentBounds();
  EXPECT_DOUBLE_EQ(bb.center().x, 500);
  EXPECT_DOUBLE_EQ(bb.center().y, 400);
  g->anchorX = 0;
  g->anchorY = 0;
  EXPECT_DOUBLE_EQ(g->contentBounds().xMin, 500);
}

// A box that counts how often its geometry is asked for.
class CountingBox : public Box {
 public:
  CountingBox(double w, double h, int& asked) : Box(w, h), asked_(asked) {}
  Bounds selfBounds() const override {
    ++asked_;
    return Box::selfBounds();
  }

 private:
  // Being a reference, it can be raised from the const selfBounds(), and many boxes can share one
  // total. The caller's counter must outlive the box.
  int& asked_;
};

TEST(Group, NestedAnchoredGroupsPlaceEachLevelsBox) {
  auto stage = makeStage();
  auto outer = make<Group>(stage.get());
  outer->anchorChildren = true;
  outer->anchorX = outer->anchorY = 0;
  outer->x = outer->y = 100;
  auto inner = make<Group>(outer.get());
  inner->anchorChildren = true;
  inner->anchorX = inner->anchorY = 0;
  auto box = make<Box>(inner.get(), 10, 10);
  box->anchorX = box->anchorY = 0;
  box->x = 20;
  box->y = 30;
  auto side = make<Box>(outer.get(), 10, 10);
  side->anchorX = side->anchorY = 0;
  side->x = 50;
  struct Case {
    double anchor;
    Bounds expected;
  };
  // The inner group moves its box from (20, 30) to its own origin, so together with side, at 50 to
  // 60, the outer children cover 60 x 10. Anchor 0 leaves the box at (100, 100); anchor 1 shifts
  // it by that whole size, to (40, 90).
  for (const Case& c : {Case{0, Bounds::of(100, 100, 10, 10)}, Case{1, Bounds::of(40, 90, 10, 10)}}) {
    outer->anchorX = outer->anchorY = c.anchor;
    Bounds b = box->contentBounds();
    EXPECT_DOUBLE_EQ(b.xMin, c.expected.xMin) << c.anchor;
    EXPECT_DOUBLE_EQ(b.yMin, c.expected.yMin) << c.anchor;
    EXPECT_DOUBLE_EQ(b.xMax, c.expected.xMax) << c.anchor;
    EXPECT_DOUBLE_EQ(outer->width(), 60);
    EXPECT_DOUBLE_EQ(outer->height(), 10);
  }
}

// Each level of groups that anchor their children must ask its subtree for
// its geometry once, not once for the placement and once for the bounds:
// that doubles the work with every level.
TEST(Group, BoundsOfNestedAnchoredGroupsCostOnePassPerLevel) {
  constexpr int kLevels = 20;
  auto stage = makeStage();
  int asked = 0;
  Group* parent = stage.get();
  GroupPtr top;
  for (int i = 0; i < kLevels; ++i) {
    auto g = make<Group>(parent);
    g->anchorChildren = true;
    g->x = 3;
    make<CountingBox>(g.get(), 10 + i, 10, asked)->x = i;
    if (!top) top = g;
    parent = g.get();
  }
  // Building the tree may have asked for bounds too, so counting starts afresh.
  asked = 0;
  Bounds b = top->contentBounds();
  EXPECT_FALSE(b.empty());
  // For 20 levels this allows 80 calls, where doubling at each level would lead to about a
  // million.
  EXPECT_LE(asked, 4 * kLevels) << "every box is asked a few times, whatever the depth";
  asked = 0;
  top->width();
  EXPECT_LE(asked, 2 * kLevels);
}

// Whatever walks the display tree recurses, so the tree's depth is bounded
// whichever way a deep tree is built.
TEST(Group, NestingBeyondTheBoundIsRefused) {
  auto stage = makeStage();
  Group* parent = stage.get();
  int inserted = 0;
  for (int i = 0; i < 20000; ++i) {
    auto g = std::make_shared<Group>();
    if (!parent->insert(g)) break;
    ++inserted;
    // The raw pointer outlives this pass's shared_ptr, so it relies on the tree owning what was
    // inserted.
    parent = g.get();
  }
  EXPECT_EQ(inserted, Group::kMaxDepth - 1) << "the stage is the first level";
  LogCapture log;
  EXPECT_FALSE(parent->insert(std::make_shared<Box>(1, 1)));
  EXPECT_TRUE(log.contains("[Display] - Error: cannot insert an object nested deeper than")) << log.text();

  // Built from the bottom up, the chain is refused when it is put in.
  GroupPtr chain = std::make_shared<Group>();
  // This leaves a chain of kMaxDepth - 1 levels. Below holder, itself the second level, it would
  // end one past the bound; directly on the stage it ends exactly on it.
  for (int i = 1; i < Group::kMaxDepth - 1; ++i) {
    auto g = std::make_shared<Group>();
    ASSERT_TRUE(g->insert(chain));
    chain = g;
  }
  auto holder = make<Group>(stage.get());
  EXPECT_FALSE(holder->insert(chain));
  EXPECT_TRUE(stage->insert(chain)) << "right at the bound";
  // Walks the tree at its full depth, which the bound must keep low enough for the stack.
  EXPECT_FALSE(dumpTree(*stage).empty());
  stage->removeSelf();
}

TEST(Group, RemoveSelfEndsTheWholeSubtreeAndItCannotComeBack) {
  auto stage = makeStage();
  auto g = make<Group>(stage.get());
  auto box = make<Box>(g.get(), 1, 1);
  LifeWatch w = box->watch();
  g->removeSelf();
  EXPECT_TRUE(g->isRemoved());
  EXPECT_TRUE(box->isRemoved());
  // The box object still exists, held by the local pointer; its watch ends with removal, not with
  // destruction.
  EXPECT_FALSE(w.alive());
  EXPECT_EQ(stage->indexOf(g.get()), -1);
  EXPECT_FALSE(stage->insert(box));
}

TEST(Stage, TopLayerStaysAboveEverythingInserted) {
  auto stage = makeStage();
  auto a = make<Box>(stage.get(), 1, 1);
  auto b = make<Group>(stage.get());
  EXPECT_EQ(stage->child(stage->numChildren() - 1), stage->topLayerPtr());
  // Front means just below the top layer: b drops to index 0, a takes 1 and the top layer stays
  // last.
  a->toFront();
  EXPECT_EQ(stage->child(stage->numChildren() - 1), stage->topLayerPtr());
  EXPECT_EQ(stage->indexOf(a.get()), 1);
}

TEST(Stage, LetterBoxShowsMoreDesignSpaceOnAWideScreen) {
  ContentArea area;
  area.screenWidth = 2000;
  area.screenHeight = 960;
  EXPECT_DOUBLE_EQ(area.scale(), 1);
  EXPECT_DOUBLE_EQ(area.actualWidth(), 2000);
  // At scale 1 the wide screen shows content to the left of x = 0, so screen pixel 0 maps to this
  // same negative origin.
  EXPECT_DOUBLE_EQ(area.screenOriginX(), -334);
  Point p = area.screenToContent(0, 0);
  EXPECT_DOUBLE_EQ(p.x, -334);
}

}  // namespace
}  // namespace engine
