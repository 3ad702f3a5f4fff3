// The stage's focus call as a relay sees it: the global focus, and a call
// that stands in for the platform's and can be taken away again.
#include <gtest/gtest.h>

#include "engine/input/inputsystem.h"
#include "support/testbox.h"

namespace engine {
namespace {

using testing::Journal;
using testing::TestBox;

class FocusCallTest : public ::testing::Test {
 protected:
  Runtime runtime;
  StagePtr stage = makeStage();
  InputSystem input{runtime, *stage};
  Journal journal;

  std::shared_ptr<TestBox> box(const std::string& name, double x, double y) {
    auto b = make<TestBox>(stage.get(), 100, 100);
    b->anchorX = b->anchorY = 0;
    b->x = x;
    b->y = y;
    b->name = name;
    journal.listen(*b);
    return b;
  }
};

TEST_F(FocusCallTest, GlobalFocusTakesTouchesWithoutAFocusOfTheirOwn) {
  auto a = box("a", 0, 0);
  auto b = box("b", 200, 0);
  auto g = box("g", 400, 0);
  EXPECT_TRUE(input.setGlobalFocus(g.get()));
  EXPECT_EQ(input.globalFocus(), g.get());
  input.touchNow(TouchPhase::Began, 50, 50, 1);  // on a, to g
  input.touchNow(TouchPhase::Ended, 50, 50, 1);
  // A touch's own focus comes first.
  input.touchNow(TouchPhase::Began, 250, 50, 2);
  ASSERT_TRUE(input.setFocus(b.get(), 2));
  input.touchNow(TouchPhase::Moved, 50, 50, 2);
  input.touchNow(TouchPhase::Ended, 50, 50, 2);
  // Taps follow the hit test, as with a touch's own focus.
  EXPECT_EQ(journal.joined(), "g:began g:ended a:tap1 g:began b:moved b:ended");
  // Released, or removed, it takes nothing.
  journal.lines.clear();
  EXPECT_TRUE(input.setGlobalFocus(nullptr));
  input.touchNow(TouchPhase::Began, 50, 50, 3);
  ASSERT_TRUE(input.setGlobalFocus(g.get()));
  g->removeSelf();
  EXPECT_EQ(input.globalFocus(), nullptr);
  input.touchNow(TouchPhase::Moved, 60, 50, 3);
  EXPECT_EQ(journal.joined(), "a:began a:moved");
}

TEST_F(FocusCallTest, AReplacedCallStandsInUntilRestored) {
  auto a = box("a", 0, 0);
  std::vector<std::string> calls;
  auto previous = input.replaceFocusCall([&](DisplayObject* o, std::optional<TouchId> id) {
    calls.push_back((o ? o->name : "none") + (id ? ":" + std::to_string(*id) : ":all"));
    return input.platformFocus(o, id);
  });
  EXPECT_FALSE(previous);  // the platform's own call was in place
  input.touchNow(TouchPhase::Began, 50, 50, 7);
  EXPECT_TRUE(input.setFocus(a.get(), 7));
  EXPECT_TRUE(input.setGlobalFocus(nullptr));
  EXPECT_EQ(calls, (std::vector<std::string>{"a:7", "none:all"}));
  EXPECT_EQ(input.focus(7), a.get());

  EXPECT_TRUE(input.replaceFocusCall(std::move(previous)));
  EXPECT_TRUE(input.setFocus(nullptr, 7));
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(input.focus(7), nullptr);
}

}  // namespace
}  // namespace engine
