// The parental gate on the virtual clock: the code in words, right and wrong
// taps, the timers that follow them, closing and repeated opening.
#include <gtest/gtest.h>

#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/globals.h"
#include "app/scenes/parentalgate.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"
#include "app/popups/popupfixture.h"

namespace zendra {
namespace {

using testing::PopupFixture;

// The slots' normal colour; the one below marks a wrong code. Both are written as 0 to 255 parts
// over 255, because a colour holds fractions.
constexpr engine::Color kAnswer{14 / 255.0, 57 / 255.0, 71 / 255.0, 1};
constexpr engine::Color kWrong{157 / 255.0, 33 / 255.0, 8 / 255.0, 1};

struct GateFixture : PopupFixture {
  GateFixture() {
    parent = engine::make<engine::Group>(&scene().view());
    gate = ParentalGate::create(*parent);
  }
  // Slots are counted from 1 here and in the tests, while the gate's arrays start at 0.
  std::string slot(int n) const { return gate->pNumbers[n - 1]->pTextAsString; }
  engine::Color slotColour(int n) const { return gate->pNumbers[n - 1]->pMultiLineText->fill; }
  // A digit from 1 to 9 that differs from the right one: 1 gives 2, 8 gives 9, and 9 wraps round
  // to 1.
  int wrongFor(int n) const { return gate->pSolution[n - 1] % 9 + 1; }
  // Starts at the first digit each time, so it fits a gate on which nothing has been entered since
  // the code was dealt.
  void tapRight(int count) {
    for (int n = 1; n <= count; ++n) gate->onTapButton(gate->pSolution[n - 1]);
  }
  engine::DisplayObjectPtr key(const std::string& id) const {
    return gate->pSceneLayer->getItemById(id)->first->pDisplayGroup;
  }
  engine::GroupPtr parent;
  // Declared after the parent, so it is destroyed first, while the group and the engine of the
  // base class still exist.
  std::unique_ptr<ParentalGate> gate;
};

TEST(ParentalGate, IsBuiltHiddenAndInactive) {
  GateFixture f;
  ASSERT_TRUE(f.gate);
  EXPECT_FALSE(f.gate->pDisplayGroup->isVisible);
  EXPECT_FALSE(f.gate->pActive);
  // Zeros mean that no code has been dealt yet: the dealt digits run from 1 to 9.
  EXPECT_EQ(f.gate->pSolution, (std::array<int, 4>{0, 0, 0, 0}));
  EXPECT_EQ(f.gate->pDisplayGroup->parent(), f.parent.get());
  for (SimpleText* slot : f.gate->pNumbers) ASSERT_NE(slot, nullptr);
  // The slots stand 10 units right of where the layout puts them.
  EXPECT_DOUBLE_EQ(f.gate->pNumbers[0]->pDisplayGroup->x, 446 + 10);
}

TEST(ParentalGate, MissingLayoutGivesNoGate) {
  // A resource folder without the gate's layout.
  engine::EngineSettings settings;
  settings.resourceFolder = ZENDRA_FIXTURES_DIR;
  testing::AppEnvironment env(settings);
  engine::LogCapture log;
  auto parent = std::make_shared<engine::Group>();
  EXPECT_EQ(ParentalGate::create(*parent), nullptr);
  EXPECT_TRUE(log.contains("[Login Scene] - Error: Login XML file doesn't exist"));
  // The failed creation leaves nothing half-built in the parent.
  EXPECT_EQ(parent->numChildren(), 0u);
}

TEST(ParentalGate, CodeIsSpelledOutInTheCurrentLanguage) {
  GateFixture f;
  f.gate->show([] {});
  struct Case {
    std::array<int, 4> code;
    std::string words;
  };
  const Case cases[] = {
      {{1, 2, 3, 4}, "one, two, three, four"},
      {{9, 9, 9, 9}, "nine, nine, nine, nine"},
      {{5, 6, 7, 8}, "five, six, seven, eight"},
  };
  for (const Case& c : cases) {
    // Set directly, since codeText() spells whatever the solution holds at the time of the call.
    f.gate->pSolution = c.code;
    EXPECT_EQ(f.gate->codeText(), c.words);
  }
  // The shown text is the drawn code's, every digit 1 to 9.
  for (int round = 0; round < 20; ++round) {
    // Repeated because the digits differ from one deal to the next; each reset has to renew the
    // shown text along with the code.
    f.gate->reset();
    for (int digit : f.gate->pSolution) {
      EXPECT_GE(digit, 1);
      EXPECT_LE(digit, 9);
    }
    EXPECT_EQ(f.gate->pTextNumbers->pTextAsString, f.gate->codeText());
  }
}

TEST(ParentalGate, WordsComeInTheConfiguredLanguage) {
  // GateFixture takes no language, so the gate is built by hand in an app set to German.
  PopupFixture f("de");
  auto parent = engine::make<engine::Group>(&f.scene().view());
  auto gate = ParentalGate::create(*parent);
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->pStringNumbers[0], "eins");
  gate->show([] {});
  // Set after show, which deals a code of its own and would overwrite this one.
  gate->pSolution = {1, 1, 2, 1};
  // The word list starts with the digit 1, so the word for 2 has index 1.
  EXPECT_EQ(gate->codeText(), "eins, eins, " + gate->pStringNumbers[1] + ", eins");
}

TEST(ParentalGate, RightOrderCallsTheListenerOnceAndHidesLater) {
  GateFixture f;
  int passed = 0;
  f.gate->show([&] { ++passed; });
  EXPECT_TRUE(f.gate->pDisplayGroup->isVisible);
  f.tapRight(3);
  EXPECT_EQ(passed, 0);
  EXPECT_EQ(f.gate->pCurrentNumber, 4);
  f.gate->onTapButton(f.gate->pSolution[3]);
  // The listener runs within the fourth tap itself, while the gate stays visible with the last
  // digit filled in.
  EXPECT_EQ(passed, 1);
  EXPECT_TRUE(f.gate->pDisplayGroup->isVisible);
  EXPECT_FALSE(f.gate->pActive);
  EXPECT_EQ(f.slot(4), std::to_string(f.gate->pSolution[3]));
  // Taps after passing are ignored.
  f.gate->onTapButton(f.gate->pSolution[0]);
  EXPECT_EQ(passed, 1);
  // This wait and the next bracket the hiding: still visible after 990 ms, gone by 1030.
  f.advance(990);
  EXPECT_TRUE(f.gate->pDisplayGroup->isVisible);
  f.advance(40);
  EXPECT_FALSE(f.gate->pDisplayGroup->isVisible);
  EXPECT_EQ(passed, 1);
}

TEST(ParentalGate, WrongThirdDigitTurnsTheSlotsRedAndDealsANewCode) {
  GateFixture f;
  int passed = 0;
  f.gate->show([&] { ++passed; });
  f.tapRight(2);
  const int wrong = f.wrongFor(3);
  f.gate->onTapButton(wrong);
  EXPECT_EQ(f.slot(3), std::to_string(wrong));
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(f.slotColour(n), kWrong) << n;
  EXPECT_FALSE(f.gate->pActive);
  // Inactive while red: a tap changes nothing.
  f.gate->onTapButton(f.gate->pSolution[2]);
  EXPECT_EQ(f.slot(3), std::to_string(wrong));
  // Kept to show that the old code stays on display until the red phase is over.
  const std::string oldText = f.gate->pTextNumbers->pTextAsString;
  // The red phase lasts about half a second: still red at 470 ms, cleared by 530.
  f.advance(470);
  EXPECT_EQ(f.slotColour(1), kWrong);
  EXPECT_EQ(f.gate->pTextNumbers->pTextAsString, oldText);
  f.advance(60);
  EXPECT_TRUE(f.gate->pActive);
  EXPECT_EQ(f.gate->pCurrentNumber, 1);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(f.slot(n), "") << n;
    EXPECT_EQ(f.slotColour(n), kAnswer) << n;
  }
  EXPECT_EQ(f.gate->pTextNumbers->pTextAsString, f.gate->codeText());
  EXPECT_EQ(passed, 0);
  // The new code opens the gate.
  f.tapRight(4);
  EXPECT_EQ(passed, 1);
}

TEST(ParentalGate, ClosingDuringTheWaitCancelsTheNewCode) {
  GateFixture f;
  f.gate->show([] {});
  f.gate->onTapButton(f.wrongFor(1));
  // Taken after the wrong tap: the new code comes with the timer, so this is still the old one.
  const auto code = f.gate->pSolution;
  f.gate->hide();
  EXPECT_FALSE(f.gate->pDisplayGroup->isVisible);
  // Twice the red phase, so a timer that survived the closing would have dealt a new code.
  f.advance(1000);
  EXPECT_EQ(f.gate->pSolution, code);
  // The red stays because the reset that repaints the slots was cancelled; the next show clears
  // it.
  EXPECT_EQ(f.slotColour(1), kWrong);
  EXPECT_FALSE(f.gate->pActive);
  f.gate->show([] {});
  EXPECT_TRUE(f.gate->pActive);
  EXPECT_EQ(f.slotColour(1), kAnswer);
  EXPECT_EQ(f.slot(1), "");
}

TEST(ParentalGate, KeysAndCloseButtonAnswerTapsOnceAfterRepeatedShows) {
  GateFixture f;
  int passed = 0;
  f.gate->show([&] { ++passed; });
  f.gate->show([&] { ++passed; });
  // A second show must not add a second listener, or one tap would enter the digit twice.
  for (int digit = 1; digit <= 9; ++digit) EXPECT_EQ(f.key("button" + std::to_string(digit))->tap().size(), 1u);
  EXPECT_EQ(f.key("closebutton")->tap().size(), 1u);
  // A key's tap fills one slot, not two.
  f.key("button" + std::to_string(f.gate->pSolution[0]))->tap().dispatch(engine::TapEvent{});
  EXPECT_EQ(f.gate->pCurrentNumber, 2);
  for (int n = 2; n <= 4; ++n)
    f.key("button" + std::to_string(f.gate->pSolution[n - 1]))->tap().dispatch(engine::TapEvent{});
  // Once, although two shows passed a listener: the later one replaces the earlier.
  EXPECT_EQ(passed, 1);
  // Shown again at once, while the hide of the pass just made is still due.
  f.gate->show([&] { ++passed; });
  f.key("closebutton")->tap().dispatch(engine::TapEvent{});
  EXPECT_FALSE(f.gate->pDisplayGroup->isVisible);
  EXPECT_FALSE(f.gate->pActive);
  // The hide pending from the earlier pass was cancelled by the new show,
  // and the close leaves nothing behind.
  f.advance(1500);
  EXPECT_EQ(passed, 1);
}

TEST(ParentalGate, ADestroyedGateLeavesNoTimerBehind) {
  GateFixture f;
  f.gate->show([] {});
  engine::Timers& timers = f.env.engine().timers();
  f.gate->onTapButton(f.wrongFor(1));
  ASSERT_TRUE(f.gate->pTimer) << "a wrong digit starts the reset timer";
  // Copied because the gate that holds it is about to go.
  const engine::TimerId reset = *f.gate->pTimer;
  ASSERT_TRUE(timers.isActive(reset));
  engine::LogCapture log;
  // This resets the unique_ptr and so frees the gate; it is not the gate's own reset(), which
  // deals a new code.
  f.gate.reset();
  EXPECT_FALSE(timers.isActive(reset)) << "freeing the gate cancels its timer";
  f.advance(1000);  // the reset timer must not reach the freed gate
  EXPECT_FALSE(log.contains("Error")) << "nothing ran on the freed gate";
}

}  // namespace
}  // namespace zendra
