#include "engine/display/group.h"

#include <gtest/gtest.h>

#include "engine/display/stage.h"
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
  Bounds bb = g->contentBounds();
  EXPECT_DOUBLE_EQ(bb.center().x, 500);
  EXPECT_DOUBLE_EQ(bb.center().y, 400);
  g->anchorX = 0;
  g->anchorY = 0;
  EXPECT_DOUBLE_EQ(g->contentBounds().xMin, 500);
}

TEST(Group, RemoveSelfEndsTheWholeSubtreeAndItCannotComeBack) {
  auto stage = makeStage();
  auto g = make<Group>(stage.get());
  auto box = make<Box>(g.get(), 1, 1);
  LifeWatch w = box->watch();
  g->removeSelf();
  EXPECT_TRUE(g->isRemoved());
  EXPECT_TRUE(box->isRemoved());
  EXPECT_FALSE(w.alive());
  EXPECT_EQ(stage->indexOf(g.get()), -1);
  EXPECT_FALSE(stage->insert(box));
}

TEST(Stage, TopLayerStaysAboveEverythingInserted) {
  auto stage = makeStage();
  auto a = make<Box>(stage.get(), 1, 1);
  auto b = make<Group>(stage.get());
  EXPECT_EQ(stage->child(stage->numChildren() - 1), stage->topLayerPtr());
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
  EXPECT_DOUBLE_EQ(area.screenOriginX(), -334);
  Point p = area.screenToContent(0, 0);
  EXPECT_DOUBLE_EQ(p.x, -334);
}

}  // namespace
}  // namespace engine
