/*
 * Shows alerts on a rig's stage and closes them by taps, by press or by cancel, checking what the
 * callback hears. The fixture's show collects the results in a list, so a test can tell both what
 * was reported and how often. An alert lives in the stage's top layer, which is why the layer's
 * child count tells whether it is gone. Further tests check that the veil keeps touches from the
 * objects beneath, also in the margins and from objects added later.
 */
#include "engine/native/alert.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/native/widgetrig.h"

namespace engine {
namespace {

class AlertTest : public ::testing::Test {
 protected:
  testing::WidgetRig rig;
  std::vector<AlertResult> results;

  std::shared_ptr<Alert> show(std::vector<std::string> buttons) {
    return showAlert(*rig.stage, rig.fonts, AlertOptions{"Warning", "This device does not have a camera.", buttons, ""},
                     [this](const AlertResult& r) { results.push_back(r); });
  }
  // Where button i (1-based) lies on the stage.
  Point buttonCentre(Alert& alert, int i) {
    auto button = alert.findByName("alertButton" + std::to_string(i));
    EXPECT_TRUE(button);
    // The expectation above does not end the test, so a missing button gives a default point
    // instead of a null dereference.
    return button ? button->contentBounds().center() : Point{};
  }
};

TEST_F(AlertTest, TappingAButtonCallsBackWithItsOneBasedIndex) {
  for (int pressed = 1; pressed <= 3; ++pressed) {
    // Each pass shows its own alert, so the size check below must see that one's result alone.
    results.clear();
    auto alert = show({"Yes", "No", "Later"});
    Point at = buttonCentre(*alert, pressed);
    rig.tap(at.x, at.y);
    ASSERT_EQ(results.size(), 1u) << pressed;
    EXPECT_EQ(results[0].action, "clicked");
    EXPECT_EQ(results[0].index, pressed);
    EXPECT_FALSE(alert->isOpen());
    EXPECT_EQ(rig.stage->topLayer().numChildren(), 0u);
  }
}

TEST_F(AlertTest, TheVeilSwallowsTouchesAndTapsBeneathIt) {
  auto below = make<Rect>(rig.stage.get(), 100, 100, 200, 200);
  int touches = 0, taps = 0;
  // The comma operator counts first and then returns true from the handler.
  below->touch().add([&](const TouchEvent&) { return ++touches, true; });
  below->tap().add([&](const TapEvent&) { return ++taps, true; });
  auto alert = show({"OK"});
  rig.tap(100, 100);  // a corner of the screen, far from the panel
  rig.tap(rig.stage->contentArea().width / 2, rig.stage->contentArea().height / 2);  // the panel
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(taps, 0);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(alert->isOpen());

  // Once closed, the object beneath hears taps again.
  alert->cancel();
  rig.tap(100, 100);
  EXPECT_EQ(taps, 1);
}

TEST_F(AlertTest, TheVeilCoversTheLetterBoxMarginsToo) {
  ContentArea& area = rig.stage->contentArea();
  area.screenWidth = 2000;  // wider than the content: margins left and right
  auto alert = show({"OK"});
  // The object sits 5 units inside the screen's left edge, in the margin that the wider screen
  // opens.
  auto edge = make<Rect>(rig.stage.get(), area.screenOriginX() + 5, 10, 10, 10);
  edge->toBack();
  int edgeTaps = 0;
  edge->tap().add([&](const TapEvent&) { return ++edgeTaps, true; });
  rig.tap(area.screenOriginX() + 5, 10);
  EXPECT_EQ(edgeTaps, 0);
  EXPECT_TRUE(alert->isOpen());
}

TEST_F(AlertTest, CancelFromCodeCallsBackOnceWithCancelled) {
  auto alert = show({"Rate it now", "Maybe later"});
  EXPECT_TRUE(alert->cancel());
  EXPECT_FALSE(alert->cancel());
  // A closed alert refuses both calls with false and adds no further result.
  EXPECT_FALSE(alert->press(1));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].action, "cancelled");
  EXPECT_EQ(results[0].index, 0);
}

TEST_F(AlertTest, ButtonCountsOutsideOneToThreeAreMadeSafe) {
  auto none = show({});
  ASSERT_EQ(none->options().buttons, std::vector<std::string>{"OK"});
  LogCapture capture;
  // Five buttons are cut to the first three with a log line. The indices 4 and 0 then fall outside
  // 1 to 3, so press refuses them and the alert stays open for press(3).
  auto many = show({"1", "2", "3", "4", "5"});
  EXPECT_EQ(many->options().buttons.size(), 3u);
  EXPECT_TRUE(capture.contains("[Alert]"));
  EXPECT_FALSE(many->press(4));
  EXPECT_FALSE(many->press(0));
  EXPECT_TRUE(many->press(3));
  EXPECT_EQ(results.back().index, 3);
}

TEST_F(AlertTest, TheCallbackMayShowTheNextAlertAndAnEndedOwnerHearsNothing) {
  std::shared_ptr<Alert> second;
  auto first = showAlert(*rig.stage, rig.fonts, AlertOptions{"One", "", {"Next"}, ""},
                         [&](const AlertResult&) { second = show({"OK"}); });
  // The callback runs inside press, so second is already set when press returns. One child in the
  // top layer means the first alert is gone and the second has stayed.
  first->press(1);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->isOpen());
  EXPECT_EQ(rig.stage->topLayer().numChildren(), 1u);

  std::optional<LifeGuard> owner;
  owner.emplace();
  int calls = 0;
  auto third = showAlert(*rig.stage, rig.fonts, AlertOptions{"Three", "", {"OK"}, ""},
                         [&](const AlertResult&) { ++calls; }, owner->watch());
  // Ending the owner before the press silences the callback, yet the alert still closes.
  owner.reset();
  third->press(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(third->isOpen());
}

TEST_F(AlertTest, TheAlertStaysAboveObjectsAddedLater) {
  auto alert = show({"OK"});
  // At 2000 x 2000 around (666, 480) it covers the button's place, so the tap reaches the alert
  // just because the top layer comes first.
  auto late = make<Rect>(rig.stage.get(), 666, 480, 2000, 2000);
  int taps = 0;
  late->tap().add([&](const TapEvent&) { return ++taps, true; });
  Point at = buttonCentre(*alert, 1);
  rig.tap(at.x, at.y);
  EXPECT_EQ(taps, 0);
  ASSERT_EQ(results.size(), 1u);
}

}  // namespace
}  // namespace engine
