/*
 * Tests sprite sequences as plain data: how long one pass lasts, which sheet frame a position
 * shows, and what checkSequence refuses, mends or merely reports. The range helper builds a
 * sequence and the tests then alter single fields. A LogCapture has to exist before the call under
 * test, since the assertions read what was logged meanwhile.
 */
#include "engine/sprite/spritesequence.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

SpriteSequence range(int start, int count) {
  SpriteSequence s;
  s.name = "s";
  s.start = start;
  s.count = count;
  return s;
}

TEST(SpriteSequence, PassTimeFromTimeOrFrameRate) {
  struct Case {
    int count;
    double time, fps, expected;
  };
  // Without a time of its own, a pass lasts count * 1000 / fps milliseconds: 12 frames at 24 a
  // second give 500. A rate of zero or less counts as 15, hence 800 for 12 frames.
  const Case cases[] = {
      {12, 0, 15, 800},   // the default speed
      {12, 0, 24, 500},
      {3, 0, 30, 100},
      {12, 1000, 24, 1000},  // a time of its own wins
      {12, 0, 0, 800},       // no speed: the default
      {12, 0, -5, 800},
  };
  for (const Case& c : cases) {
    SpriteSequence s = range(1, c.count);
    s.time = c.time;
    s.framesPerSecond = c.fps;
    EXPECT_DOUBLE_EQ(s.passTime(), c.expected) << c.count << " frames, time " << c.time << ", fps " << c.fps;
  }
  EXPECT_DOUBLE_EQ(SpriteSequence::timeFor(12, 15), 800);
}

TEST(SpriteSequence, MapsItsFramesToSheetFrames) {
  SpriteSequence r = range(5, 3);
  EXPECT_EQ(r.frameCount(), 3);
  EXPECT_EQ(r.sheetFrame(1), 5);
  // Positions count from 1, so position 3 of a range starting at 5 is 5 + 3 - 1 = 7; the positions
  // just outside, 0 and 4, give 0.
  EXPECT_EQ(r.sheetFrame(3), 7);
  EXPECT_EQ(r.sheetFrame(0), 0);
  EXPECT_EQ(r.sheetFrame(4), 0);

  SpriteSequence list = range(5, 3);
  list.frames = {4, 2, 2, 1};  // the list wins over start and count
  EXPECT_EQ(list.frameCount(), 4);
  EXPECT_EQ(list.sheetFrame(1), 4);
  EXPECT_EQ(list.sheetFrame(3), 2);
  EXPECT_EQ(list.sheetFrame(4), 1);
}

TEST(SpriteSequence, CheckRefusesSequencesWithoutPlayableFrames) {
  SpriteSequence none = range(1, 0);
  SpriteSequence zeroStart = range(0, 3);
  SpriteSequence badList = range(1, 3);
  badList.frames = {1, 0, 2};
  // Pointers, because a braced list would hold const copies and checkSequence may change its
  // argument.
  for (SpriteSequence* s : {&none, &zeroStart, &badList}) {
    LogCapture log;
    EXPECT_FALSE(checkSequence(*s, nullptr));
    EXPECT_TRUE(log.contains("[Sprite] - Error:")) << log.text();
  }
}

TEST(SpriteSequence, CheckMendsBadSettings) {
  LogCapture log;
  SpriteSequence s = range(1, 12);
  s.time = -3;
  s.framesPerSecond = 0;
  s.loopCount = -2;
  EXPECT_TRUE(checkSequence(s, nullptr));
  // The negative time is dropped and the zero rate gives way to the default: 12 * 1000 / 15 = 800.
  EXPECT_DOUBLE_EQ(s.passTime(), 800);
  EXPECT_EQ(s.loopCount, 0);
  EXPECT_TRUE(log.contains("bad time"));
  EXPECT_TRUE(log.contains("negative loop count"));
}

TEST(SpriteSequence, CheckReportsFramesBeyondTheSheetButKeepsThem) {
  auto sheet = ImageSheet::fromJson("a.png", nlohmann::ordered_json::parse(R"({"width": 16, "height": 8,
      "frames": [{"x": 0, "y": 0, "width": 8, "height": 8}, {"x": 8, "y": 0, "width": 8, "height": 8}]})"),
                                    "a.json");
  LogCapture log;
  SpriteSequence s = range(2, 2);
  // The range covers frames 2 and 3 of a two-frame sheet; frame 3 is reported, yet the sequence
  // passes.
  EXPECT_TRUE(checkSequence(s, sheet.get()));
  EXPECT_TRUE(log.contains("names frame 3 of a sheet of 2 frames")) << log.text();

  // An empty sheet has already said why; no second message.
  log.clear();
  ImageSheet empty("a.png");
  EXPECT_TRUE(checkSequence(s, &empty));
  EXPECT_EQ(log.text(), "");
}

TEST(SpriteSequence, LoopDirectionNames) {
  EXPECT_EQ(loopDirectionFromName("forward"), LoopDirection::Forward);
  EXPECT_EQ(loopDirectionFromName("bounce"), LoopDirection::Bounce);
  LogCapture log;
  EXPECT_EQ(loopDirectionFromName("sideways"), LoopDirection::Forward);
  EXPECT_TRUE(log.contains("[Sprite] - Error: unknown loop direction \"sideways\""));
  EXPECT_STREQ(loopDirectionName(LoopDirection::Bounce), "bounce");
}

}  // namespace
}  // namespace engine
