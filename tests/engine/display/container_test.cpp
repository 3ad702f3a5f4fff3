/*
 * Checks that a container clips both drawing and hit testing to its own box, and takes its size
 * from that box. The recording context logs clips as they are pushed and popped, so rectangles and
 * nesting can be compared as text.
 */
#include "engine/display/container.h"

#include <gtest/gtest.h>

#include "engine/display/shapes.h"
#include "support/recordingcontext.h"

namespace engine {
namespace {

using testing::RecordingContext;

TEST(Container, ClipsChildrenToItsBoxAroundItsPosition) {
  Group root;
  auto box = make<Container>(&root, 60, 40);
  box->x = 100;
  box->y = 100;
  auto big = make<Circle>(box.get(), 0, 0, 50);
  RecordingContext ctx;
  root.render(ctx, {}, 1);
  // Half of 60 x 40 on each side of (100, 100) gives 70 to 130 by 80 to 120. A push without its
  // pop would go on clipping whatever is drawn next.
  EXPECT_EQ(ctx.clipLog, (std::vector<std::string>{"push 70,80,130,120", "pop"}));
  ASSERT_EQ(ctx.calls.size(), 1u);
  EXPECT_EQ(box->typeName(), "container");
  // Its size is the box, not what the children cover.
  EXPECT_DOUBLE_EQ(box->width(), 60);
  EXPECT_DOUBLE_EQ(box->contentBounds().yMin, 80);
}

TEST(Container, NestedContainersClipInTurn) {
  Container outer(100, 100);
  outer.anchorX = outer.anchorY = 0;
  auto inner = make<Container>(&outer, 20, 20);
  inner->x = 50;
  inner->y = 50;
  RecordingContext ctx;
  outer.render(ctx, Matrix::scale(2, 2), 1);
  // The inner box spans 40 to 60 around its centre at 50, doubled to 80 to 120 by the matrix.
  EXPECT_EQ(ctx.clipLog, (std::vector<std::string>{"push 0,0,200,200", "push 80,80,120,120", "pop", "pop"}));
}

TEST(Container, HitsOnlyTheVisiblePartOfChildren) {
  Container box(20, 20);
  box.x = 50;
  box.y = 50;
  make<Rect>(&box, 0, 0, 100, 4);  // sticks out on both sides
  // The box spans 40 to 60 both ways, the rect 0 to 100 by 48 to 52; only their overlap hits.
  EXPECT_TRUE(box.hitTest({55, 50}));
  EXPECT_FALSE(box.hitTest({80, 50}));  // on the rect, outside the box
  EXPECT_FALSE(box.hitTest({55, 58}));  // in the box, off the rect
}

TEST(Container, EmptyBoxDrawsNothing) {
  Container box(0, 30);
  make<Rect>(&box, 0, 0, 10, 10);
  RecordingContext ctx;
  box.render(ctx, {}, 1);
  EXPECT_TRUE(ctx.calls.empty());
  EXPECT_TRUE(ctx.clipLog.empty());
}

TEST(Container, ResizableByName) {
  Container box(10, 10);
  EXPECT_TRUE(box.setProperty("width", 30));
  EXPECT_TRUE(box.setProperty("height", 5));
  EXPECT_DOUBLE_EQ(box.width(), 30);
  EXPECT_DOUBLE_EQ(box.height(), 5);
}

}  // namespace
}  // namespace engine
