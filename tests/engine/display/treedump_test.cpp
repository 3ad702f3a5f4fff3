/*
 * Compares the text dump of a small tree, one indented line for each object, with the exact
 * expected output.
 */
#include "engine/display/treedump.h"

#include <gtest/gtest.h>

#include "engine/display/stage.h"

namespace engine {
namespace {

class Dot : public DisplayObject {
 public:
  std::string typeName() const override { return "dot"; }
  // A 2 by 2 square turned by 45 degrees has bounds of 2 * sqrt(2) = 2.83, the size shown for both
  // parents although the dot is hidden.
  Bounds selfBounds() const override { return Bounds::of(-1, -1, 2, 2); }

 protected:
  void drawSelf(RenderContext&, const Matrix&, double) override {}
};

TEST(TreeDump, IndentsChildrenAndRoundsNumbers) {
  auto stage = makeStage();
  auto g = make<Group>(stage.get());
  g->name = "menu";
  auto d = make<Dot>(g.get());
  d->x = 1.004;
  // Rounds to zero and must print as 0, not -0.
  d->y = -0.001;
  d->alpha = 0.5;
  d->isVisible = false;
  d->rotation = 45;
  EXPECT_EQ(dumpTree(*stage),
            "stage x=0 y=0 w=2.83 h=2.83 alpha=1 visible\n"
            "  group \"menu\" x=0 y=0 w=2.83 h=2.83 alpha=1 visible\n"
            "    dot x=1 y=0 w=2 h=2 rot=45 alpha=0.5 hidden\n"
            "  group \"topLayer\" x=0 y=0 w=0 h=0 alpha=1 visible\n");
}

}  // namespace
}  // namespace engine
