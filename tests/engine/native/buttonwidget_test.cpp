/*
 * Sends touches to a button and compares the order of its callbacks with an expected line of
 * words. The fixture writes the callbacks into one list: onEvent adds the phase, onPress and
 * onRelease add their own word. The phase comes first, so a touch lifted inside reads "began press
 * ended release". Other tests cover the pressed look, a scrolling parent that takes the touch
 * away, pictures that cannot be read, and disabled or removed buttons.
 */
#include "engine/native/buttonwidget.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/native/scrollview.h"
#include "engine/native/widgetrig.h"

namespace engine {
namespace {

class ButtonWidgetTest : public ::testing::Test {
 protected:
  testing::WidgetRig rig;
  std::vector<std::string> heard;

  // A 200 x 60 button centred at (300, 300).
  std::shared_ptr<ButtonWidget> button(ButtonOptions o = {}, Group* parent = nullptr) {
    // Position, label and callbacks are overwritten here, so a test's own options matter for the
    // remaining fields, such as defaultFile.
    o.x = 300;
    o.y = 300;
    o.label = "Play";
    o.onPress = [this](const ButtonEvent&) { heard.push_back("press"); };
    o.onRelease = [this](const ButtonEvent&) { heard.push_back("release"); };
    o.onEvent = [this](const ButtonEvent& ev) { heard.push_back(ev.phase); };
    return ButtonWidget::create(rig.input, rig.fonts, o, parent ? parent : rig.stage.get());
  }
  std::string joined() const { return testing::joinLines(heard); }
};

TEST_F(ButtonWidgetTest, ReleasedInsideIsAPressReleasedOutsideIsNot) {
  struct Case {
    double endX, endY;
    const char* expected;
  };
  // The button spans 200 to 400 across and 270 to 330 down. So (399, 329) is one unit inside the
  // corner, while x = 600 is well outside and brings "ended" without "release".
  const Case cases[] = {
      {310, 305, "began press moved ended release"},  // lifted over the button
      {600, 300, "began press moved ended"},          // dragged off and lifted elsewhere
      {399, 329, "began press moved ended release"},  // just inside the corner
  };
  for (const auto& c : cases) {
    heard.clear();
    auto b = button();
    rig.input.touchNow(TouchPhase::Began, 300, 300);
    rig.input.touchNow(TouchPhase::Moved, c.endX, c.endY);
    rig.input.touchNow(TouchPhase::Ended, c.endX, c.endY);
    EXPECT_EQ(joined(), c.expected) << c.endX << "," << c.endY;
    EXPECT_FALSE(b->isPressed());
    // Without this the next pass would put its button on top of the old one.
    b->removeSelf();
  }
}

TEST_F(ButtonWidgetTest, ThePressedLookFollowsTheFinger) {
  auto b = button();
  rig.input.touchNow(TouchPhase::Began, 300, 300);
  EXPECT_TRUE(b->isPressed());
  rig.input.touchNow(TouchPhase::Moved, 700, 300);  // held: the button still hears it
  EXPECT_FALSE(b->isPressed());
  // Back within 200 to 400 and 270 to 330, so the same touch presses the button again.
  rig.input.touchNow(TouchPhase::Moved, 250, 290);
  EXPECT_TRUE(b->isPressed());
  rig.input.touchNow(TouchPhase::Ended, 250, 290);
  EXPECT_FALSE(b->isPressed());
}

TEST_F(ButtonWidgetTest, NothingBeneathHearsTheButtonsTouches) {
  auto below = make<Rect>(rig.stage.get(), 300, 300, 600, 600);
  int touches = 0;
  below->touch().add([&](const TouchEvent&) { return ++touches, true; });
  // The returned pointer is dropped; the stage as parent keeps the button alive.
  button();
  rig.tap(300, 300);
  EXPECT_EQ(touches, 0);
  EXPECT_EQ(joined(), "began press ended release");
}

TEST_F(ButtonWidgetTest, ACancelledTouchReleasesNothing) {
  // The button in a list: a drag takes the touch back for the list.
  ScrollViewOptions o;
  o.horizontalScrollDisabled = true;
  o.width = o.height = 600;
  o.scrollHeight = 2000;
  auto view = ScrollView::create(rig.runtime, rig.input, o, rig.stage.get());
  auto b = button({}, &view->content());
  rig.input.touchNow(TouchPhase::Began, 300, 300);
  // 20 units up is past the view's drag distance: the button hears this move and then the cancel.
  // The next move scrolls the list, and the lift brings the button neither "ended" nor "release".
  rig.input.touchNow(TouchPhase::Moved, 300, 280);
  rig.input.touchNow(TouchPhase::Moved, 300, 250);
  rig.input.touchNow(TouchPhase::Ended, 300, 250);
  EXPECT_EQ(joined(), "began press moved cancelled");
  EXPECT_FALSE(b->isPressed());
  EXPECT_GT(view->scrollPosition().y, 0);
}

TEST_F(ButtonWidgetTest, PicturesAreUsedWhenReadableElseShapesWithALoggedError) {
  ButtonOptions pictures;
  pictures.defaultFile = std::string(ZENDRA_FIXTURES_DIR) + "/render/sun.png";
  auto withPicture = button(pictures);
  EXPECT_TRUE(withPicture->usesPictures());
  withPicture->removeSelf();

  LogCapture capture;
  ButtonOptions missing;
  missing.defaultFile = "/nowhere/button.png";
  auto b = button(missing);
  EXPECT_FALSE(b->usesPictures());
  EXPECT_TRUE(capture.contains("[Button]"));
  // It still works as a button.
  rig.tap(300, 300);
  EXPECT_EQ(joined(), "began press ended release");
}

TEST_F(ButtonWidgetTest, ADisabledButtonSwallowsTouchesButDoesNothing) {
  auto b = button();
  // While disabled, none of the three callbacks runs, not even onEvent.
  b->setEnabled(false);
  rig.tap(300, 300);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(b->isPressed());
}

TEST_F(ButtonWidgetTest, ARemovedButtonCallsNothing) {
  ButtonOptions o;
  auto b = button(o);
  rig.input.touchNow(TouchPhase::Began, 300, 300);
  // Drops "began" and "press", so what is checked is only what arrives after the removal. The
  // local pointer still holds the button when the touch ends.
  heard.clear();
  b->removeSelf();
  rig.input.touchNow(TouchPhase::Ended, 300, 300);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace engine
