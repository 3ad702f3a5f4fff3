// The device's tilt on a desktop: readings set by scripts and leaned by the
// arrow keys reach the runtime's accelerometer event; the orientation name
// can be set.
#include "engine/input/devicetilt.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/input/inputscript.h"
#include "engine/input/inputsystem.h"

namespace engine {
namespace {

class DeviceTiltTest : public ::testing::Test {
 protected:
  // The lists the listeners fill are members, already constructed when this body runs. Returning
  // false leaves each event unhandled.
  DeviceTiltTest() {
    runtime.events().accelerometer.add([this](const AccelerometerEvent& e) {
      readings.push_back(e);
      return false;
    });
    runtime.events().orientation.add([this](const OrientationEvent& e) {
      orientations.push_back(e.type);
      return false;
    });
  }

  // Sends a key event through the same entry as real SDL events. Just the type and the scancode
  // are filled in; the rest stays zero.
  void arrow(SDL_Scancode code, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.keysym.scancode = code;
    input.handleSdlEvent(ev);
  }

  Runtime runtime;
  StagePtr stage = makeStage();
  // Built from the runtime and the stage, so it must be declared after both; it is then also
  // destroyed before them.
  InputSystem input{runtime, *stage};
  std::vector<AccelerometerEvent> readings;
  std::vector<std::string> orientations;
};

TEST_F(DeviceTiltTest, AReadingArrivesInTheInputStepWithItsChangeSinceTheLastOne) {
  input.tilt().setReading(0, 1, 0);
  EXPECT_TRUE(readings.empty()) << "queued like every input";
  runtime.step();
  input.tilt().setReading(0.5, -1, 0);
  runtime.step();
  ASSERT_EQ(readings.size(), 2u);
  EXPECT_DOUBLE_EQ(readings[0].yGravity, 1);
  // The first reading is compared with a level device, so its change equals the reading itself.
  EXPECT_DOUBLE_EQ(readings[0].yInstant, 1);
  EXPECT_DOUBLE_EQ(readings[1].xInstant, 0.5);
  // From 1 to -1 on the y axis is a change of -2.
  EXPECT_DOUBLE_EQ(readings[1].yInstant, -2);
  // reading() shows a new value at once, while the event for it waits for the next step. Values
  // that are not finite become 0.
  input.tilt().setReading(NAN, INFINITY, 0);
  EXPECT_DOUBLE_EQ(input.tilt().reading().xGravity, 0) << "a broken reading is level";
  EXPECT_DOUBLE_EQ(input.tilt().reading().yGravity, 0);
}

TEST_F(DeviceTiltTest, AHeldArrowLeansFurtherUpToOneGAndItsReleaseLevelsTheDevice) {
  struct Case {
    SDL_Scancode key;
    const char* orientation;
    double x, y;  // sign of the lean on each axis
  };
  // Turning the device round flips the signs: the left arrow leans y by +1 in landscapeRight and
  // by -1 in landscapeLeft.
  const Case cases[] = {
      {SDL_SCANCODE_LEFT, "landscapeRight", 0, 1},  {SDL_SCANCODE_RIGHT, "landscapeRight", 0, -1},
      {SDL_SCANCODE_UP, "landscapeRight", 1, 0},    {SDL_SCANCODE_DOWN, "landscapeRight", -1, 0},
      {SDL_SCANCODE_LEFT, "landscapeLeft", 0, -1},  {SDL_SCANCODE_UP, "landscapeLeft", -1, 0},
  };
  // The cases share one device, so each relies on the release at the end of the one before to
  // start from level.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SDL_GetScancodeName(c.key)) + " " + c.orientation);
    input.tilt().setOrientation(c.orientation);
    arrow(c.key, true);
    runtime.step();
    const AccelerometerEvent first = input.tilt().reading();
    // A key leans one axis and leaves the other at 0, so the absolute sum is the size of the lean
    // whichever key is held. The first step already adds 0.05 to the starting lean.
    EXPECT_NEAR(std::abs(first.xGravity + first.yGravity), DeviceTilt::kKeyLeanStart + 0.05, 1e-9)
        << "one frame of leaning further";
    // Long enough for the lean to reach its maximum, where it must stay exactly.
    runtime.advance(2000);
    const AccelerometerEvent held = input.tilt().reading();
    EXPECT_DOUBLE_EQ(held.xGravity, c.x * DeviceTilt::kKeyLeanMax);
    EXPECT_DOUBLE_EQ(held.yGravity, c.y * DeviceTilt::kKeyLeanMax);
    arrow(c.key, false);
    runtime.step();
    // The release is announced as a reading of its own, so scripts hear that the device is level
    // again.
    EXPECT_DOUBLE_EQ(readings.back().xGravity, 0);
    EXPECT_DOUBLE_EQ(readings.back().yGravity, 0);
  }
  // Other keys tilt nothing.
  const std::size_t before = readings.size();
  arrow(SDL_SCANCODE_SPACE, true);
  runtime.advance(500);
  // With the device level and no arrow held, the frames that pass add no readings either.
  EXPECT_EQ(readings.size(), before);
}

TEST_F(DeviceTiltTest, TheOrientationNameIsSettableAndAnnouncedOnChange) {
  EXPECT_EQ(input.tilt().orientation(), "landscapeRight");
  input.tilt().setOrientation("landscapeLeft");
  input.tilt().setOrientation("landscapeLeft");
  // Neither the repeated name nor the empty one changes the orientation, so a single announcement
  // is expected after the step.
  input.tilt().setOrientation("");
  runtime.step();
  EXPECT_EQ(input.tilt().orientation(), "landscapeLeft");
  EXPECT_EQ(orientations, std::vector<std::string>{"landscapeLeft"});
}

// A host that keeps each tilt together with the clock time at which it came; its clock moves only
// when the script player calls advance.
class TiltHost : public ScriptHost {
 public:
  void advance(double ms) override { clock += ms; }
  void touch(TouchPhase, double, double) override {}
  void key(const std::string&) override {}
  void tilt(double x, double y, double z) override { tilts.push_back({x, y, z, clock}); }
  bool screenshot(const std::string&) override { return true; }
  bool dump(const std::string&) override { return true; }
  struct Tilt {
    double x, y, z, at;
  };
  std::vector<Tilt> tilts;
  double clock = 0;
};

TEST(TiltScript, ATiltLineSetsOneReadingAndTakesAFrame) {
  auto parsed = parseInputScript("tilt 0 -1 0.5\ntilt 1 0 0\nwait 10\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  TiltHost host;
  playInputScript(parsed.commands, host);
  ASSERT_EQ(host.tilts.size(), 2u);
  EXPECT_DOUBLE_EQ(host.tilts[0].y, -1);
  EXPECT_DOUBLE_EQ(host.tilts[0].z, 0.5);
  EXPECT_DOUBLE_EQ(host.tilts[1].x, 1);
  // The first tilt came at 0 and took one frame, so the second comes one frame later.
  EXPECT_DOUBLE_EQ(host.tilts[1].at, Runtime::kFrameMs);
  // Too few numbers, a word in place of a number and too many numbers each get an error that shows
  // the expected form.
  for (const char* bad : {"tilt 0 1\n", "tilt 0 one 0\n", "tilt 0 0 0 0\n"}) {
    auto wrong = parseInputScript(bad);
    ASSERT_TRUE(wrong.error) << bad;
    EXPECT_NE(wrong.error->message.find("tilt X Y Z"), std::string::npos) << wrong.error->message;
  }
}

}  // namespace
}  // namespace engine
