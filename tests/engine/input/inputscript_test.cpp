/*
 * Checks the reading of input scripts and their playback against a host. parseInputScript turns
 * text into commands or into one error with its line number, and playInputScript carries the
 * commands out by calling the host. RecordingHost writes those calls to a log stamped with a
 * virtual clock, so the order and timing of the input can be compared as text without any waiting.
 * StoppingHost and FingersHost build on it to test early stops and gestures with two fingers.
 */
#include "engine/input/inputscript.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

// Records what a script asks of its host.
class RecordingHost : public ScriptHost {
 public:
  std::ostringstream log;
  // Moves only through advance, so the times in the log come from the script alone.
  double clock = 0;
  void advance(double ms) override { clock += ms; }
  void touch(TouchPhase phase, double x, double y) override {
    log << touchPhaseName(phase) << ' ' << x << ',' << y << " @" << clock << '\n';
  }
  void key(const std::string& name) override { log << "key " << name << " @" << clock << '\n'; }
  bool screenshot(const std::string& file) override {
    log << "shot " << file << '\n';
    return true;
  }
  bool dump(const std::string& file) override {
    log << "dump " << file << '\n';
    // The file name decides the outcome: dumping to fail.txt is how a test makes a checkpoint
    // fail.
    return file != "fail.txt";
  }
};

TEST(InputScript, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  auto parsed = parseInputScript(
      "# a comment\n\nwait 500\ntap 10 20\r\ndrag 0 0 100 0 100\nkey back\n"
      "screenshot a.png\ndump t.txt\nquit\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  ASSERT_EQ(parsed.commands.size(), 7u);
  EXPECT_EQ(parsed.commands[0].ms, 500);
  EXPECT_EQ(parsed.commands[1].x1, 10);
  EXPECT_EQ(parsed.commands[1].line, 4);
  EXPECT_EQ(parsed.commands[2].x2, 100);
  EXPECT_EQ(parsed.commands[3].text, "back");
  EXPECT_EQ(parsed.commands[6].kind, ScriptCommand::Kind::Quit);
}

TEST(InputScript, ALineThatCannotBeReadStopsTheWholeScript) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  // A day is 86400000 ms, so 86400001 is the first whole number over the limit. The limit holds
  // for the time of a drag as well as for a wait.
  const Case cases[] = {
      {"wait 10\ntap 10\n", 2, "expected 'tap X Y'"},
      {"tap ten 20\n", 1, "'ten' is not a number"},
      {"jump 1 2\n", 1, "unknown command 'jump'"},
      {"wait -5\n", 1, "negative"},
      {"wait 5x\n", 1, "not a number"},
      {"screenshot\n", 1, "expected 'screenshot FILE.png'"},
      // A time beyond a day would run without end on the virtual clock.
      {"wait 1e308\n", 1, "longer than a day"},
      {"wait 86400001\n", 1, "longer than a day"},
      {"tap 1 2\ndrag 0 0 1 1 1e12\n", 2, "longer than a day"},
      {"wait inf\n", 1, "not a number"},
      {"wait nan\n", 1, "not a number"},
  };
  for (const auto& c : cases) {
    auto parsed = parseInputScript(c.text);
    ASSERT_TRUE(parsed.error) << c.text;
    EXPECT_EQ(parsed.error->line, c.line) << c.text;
    EXPECT_NE(parsed.error->message.find(c.says), std::string::npos) << parsed.error->message;
    // Good lines before the bad one are dropped too: "wait 10" in the first case leaves no command
    // behind.
    EXPECT_TRUE(parsed.commands.empty());
  }
}

TEST(InputScript, PlaysTapsAndDragsOnTheClockAndStopsAtQuit) {
  auto parsed = parseInputScript("tap 5 6\ndrag 0 0 90 0 100\nquit\nkey back\n");
  RecordingHost host;
  EXPECT_TRUE(playInputScript(parsed.commands, host));
  std::string log = host.log.str();
  // A tap is held for 100 ms of the virtual clock between its down and its up.
  EXPECT_NE(log.find("began 5,6 @0\nended 5,6 @100\n"), std::string::npos) << log;
  // A 100 ms drag moves once a frame: three moves, the last at the end point.
  EXPECT_NE(log.find("moved 30,0"), std::string::npos) << log;
  EXPECT_NE(log.find("moved 90,0"), std::string::npos) << log;
  EXPECT_NE(log.find("ended 90,0"), std::string::npos) << log;
  EXPECT_EQ(log.find("key back"), std::string::npos) << "nothing runs after quit";
}

TEST(InputScript, ACheckpointThatFailsIsReported) {
  auto parsed = parseInputScript("dump fail.txt\ndump ok.txt\n");
  RecordingHost host;
  // The failure shows in the result but does not end the script: the second dump still runs.
  EXPECT_FALSE(playInputScript(parsed.commands, host));
  EXPECT_NE(host.log.str().find("dump ok.txt"), std::string::npos);
}

TEST(InputScript, ADayIsTheLongestLine) {
  auto parsed = parseInputScript("wait 86400000\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  // The limit itself is allowed.
  EXPECT_EQ(parsed.commands.at(0).ms, kMaxScriptTimeMs);
}

// A failed checkpoint is an error of the run: it is said even when the
// app has switched its printing off.
TEST(InputScript, AFailedCheckpointIsSaidWithPrintingOff) {
  auto parsed = parseInputScript("dump fail.txt\n");
  RecordingHost host;
  LogCapture log;
  // The local variable named log does not hide the namespace here, because a name before :: is
  // looked up among namespaces and types and not among variables.
  log::setEnabled(false);
  EXPECT_FALSE(playInputScript(parsed.commands, host));
  // The switch is global and outlives this test, so it has to be turned on again for the tests
  // after it.
  log::setEnabled(true);
  EXPECT_TRUE(log.contains("[Script] - Error: line 1: dump not written: fail.txt")) << log.text();
}

// A host asked to stop (a signal) ends the script before its next line.
class StoppingHost : public RecordingHost {
 public:
  bool stopped() const override { return clock >= 1000; }
};

TEST(InputScript, AStoppedHostEndsTheScript) {
  auto parsed = parseInputScript("wait 1000\ntap 1 1\nwait 5000\n");
  StoppingHost host;
  // Once the wait is over the clock stands at 1000 and the host reports that it has stopped, so
  // neither the tap nor the second wait runs. Being stopped does not count as a failure.
  EXPECT_TRUE(playInputScript(parsed.commands, host));
  EXPECT_EQ(host.clock, 1000);
  EXPECT_TRUE(host.log.str().empty()) << host.log.str();
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Records the fingers of a script by id.
class FingersHost : public RecordingHost {
 public:
  // Overriding this one gives the host both fingers with their ids, in place of the single finger
  // that touch() hears.
  void fingerTouch(TouchPhase phase, double x, double y, TouchId id) override {
    log << id << ' ' << touchPhaseName(phase) << ' ' << x << ',' << y << " @" << clock << '\n';
  }
};

TEST(InputScript, APinchMovesTwoFingersTogetherOnceAFrame) {
  // The numbers are the start points of fingers 0 and 1, then their end points, then the time.
  // 66.66 ms is two frames, so after the first one finger 0 is halfway from 100 to 50, at 75, and
  // finger 1 at 225.
  auto parsed = parseInputScript("pinch 100 100 200 100 50 100 250 100 66.66\n");
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  FingersHost host;
  EXPECT_TRUE(playInputScript(parsed.commands, host));
  const std::string fingers = host.log.str();
  // Down in order, two frames of moves, up in order, then one frame.
  EXPECT_EQ(fingers,
            "0 began 100,100 @0\n1 began 200,100 @0\n"
            "0 moved 75,100 @33.33\n1 moved 225,100 @33.33\n"
            "0 moved 50,100 @66.66\n1 moved 250,100 @66.66\n"
            "0 ended 50,100 @66.66\n1 ended 250,100 @66.66\n")
      << fingers;
  // One more frame passes after the fingers go up.
  EXPECT_NEAR(host.clock, 66.66 + Runtime::kFrameMs, 1e-9);
}

TEST(InputScript, APinchNeedsNineNumbersAndAOneFingerHostHearsItsFirstFinger) {
  // Eight numbers leave out the time, and the next line gives a negative one; both are refused.
  EXPECT_TRUE(parseInputScript("pinch 1 2 3 4 5 6 7 8\n").error);
  EXPECT_TRUE(parseInputScript("pinch 1 2 3 4 5 6 7 8 -1\n").error);
  RecordingHost host;  // hears touch() only
  playInputScript(parseInputScript("pinch 0 0 10 0 0 0 10 0 10\n").commands, host);
  // The second finger stays at x 10 throughout, so "10," in the log would mean that its touches
  // had reached touch().
  EXPECT_EQ(host.log.str().find("10,"), std::string::npos) << host.log.str();
  EXPECT_NE(host.log.str().find("began 0,0"), std::string::npos);
}

}  // namespace
}  // namespace engine
