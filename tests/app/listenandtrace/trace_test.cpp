// Tracing dot paths: the finger must follow the dots of the current stroke
// in order, strokes complete one after the other, colour mode asks for the
// stroke's colour first, and the hint mark runs round its path.
#include "app/core/booksystem/sceneitems/games/paintandcolor/trace.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "listentraceworld.h"

namespace zendra::testing {
namespace {

// The tests build a tracing game from XML, slide a finger over dot positions and compare the dots'
// fills and the game's two counters with what the slide should achieve. strokes and traceXML write
// the data, dot1, dot2 and row give the matching finger positions, and filledRun reads the result
// off a stroke. pActualArray counts strokes from 1 while pMatrixPoints is indexed from 0, and
// pActualDistance is the progress within the current stroke. The finger moves by coordinates, so
// the XML and the dot functions must agree.
const std::string kSounds = R"~(<sound>
      <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>
      <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>
    </sound>)~";

// Stroke 1: six dots along y = 300 (steps 0-5); stroke 2: four dots along
// y = 600 (steps 0-3).
std::string strokes(const std::string& first = "#FF0000", const std::string& second = "#0000FF") {
  // The debug attribute carries the stroke's colour: the tests expect the traced dots to be filled
  // with it.
  std::string xml = "<posgroup debug=\"" + first + "\">";
  for (int k = 0; k < 6; ++k) {
    xml += "<pos left=\"" + std::to_string(100 + 50 * k) + "\" top=\"300\" distance=\"" + std::to_string(k) + "\"/>";
  }
  xml += "</posgroup><posgroup debug=\"" + second + "\">";
  for (int k = 0; k < 4; ++k) {
    xml += "<pos left=\"" + std::to_string(100 + 50 * k) + "\" top=\"600\" distance=\"" + std::to_string(k) + "\"/>";
  }
  return xml + "</posgroup>";
}

// Each argument lands in a different place: settings as attributes of the settings element, extra
// as elements before the closing tag, posgroups instead of the two default strokes. The path's
// corners lie 300 units apart on y = 100, which the hint mark test counts on.
std::string traceXML(const std::string& settings = "", const std::string& extra = "",
                     const std::string& posgroups = strokes()) {
  return R"(<item type="game" gamemodule="paintandcolor.trace" iterations="1">)" + kSounds +
         "<points><settings circlesize=\"20\" " + settings + "/>" + posgroups + "</points>" +
         R"(<path><point left="100" top="100"/><point left="400" top="100"/></path>
            <mark width="40" height="20" left="80" top="90">mark.png</mark>)" +
         extra + "</item>";
}

// The same formula as the left values in strokes: step 3 lies at x 100 + 50 * 3 = 250.
engine::Point dot1(int k) { return {100.0 + 50 * k, 300}; }
engine::Point dot2(int k) { return {100.0 + 50 * k, 600}; }

// The dot function picks the stroke and ks the steps in finger order, so a row can start late or
// leave steps out.
std::vector<engine::Point> row(engine::Point (*dot)(int), std::initializer_list<int> ks) {
  std::vector<engine::Point> points;
  for (int k : ks) points.push_back(dot(k));
  return points;
}

bool filled(const Trace::Dot& dot, const engine::Color& colour) {
  return dot.circle->fill.r == colour.r && dot.circle->fill.g == colour.g && dot.circle->fill.b == colour.b &&
         dot.circle->fill.a == colour.a;
}
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kBlue{0, 0, 1, 1};

// How many dots of the stroke, from its start, hold the colour.
int filledRun(const Trace::Stroke& stroke, const engine::Color& colour) {
  int n = 0;
  for (const auto& dot : stroke.dots) {
    // Stopping at the first dot of another colour makes a gap show: fills at 0, 1 and 3 count as
    // 2.
    if (!filled(dot, colour)) break;
    ++n;
  }
  return n;
}

TEST(Trace, OnlyAFingerFollowingTheDotsInOrderTraces) {
  struct Case {
    const char* what;
    std::vector<int> dots;
    int filledDots;
    int progress;
  };
  // Progress goes up by one per accepted dot, while the fill reaches up to the dot touched. Step 1
  // is within one of a counter at 0, so dots 1 and 2 give progress 2 yet fill three dots, 0 to 2.
  // After step 0 the counter is 1, and step 3 is two past it, so it is refused.
  const Case cases[] = {
      {"a finger that only lands and lifts", {}, 0, 0},
      {"a start on the third dot", {2, 3, 4, 5}, 0, 0},
      {"a jump of two dots past the counter", {0, 3}, 1, 1},
      {"a start on the first dot", {0, 1, 2}, 3, 3},
      {"a start on the second dot", {1, 2}, 3, 2},
  };
  for (const Case& c : cases) {
    ListenTraceWorld world;
    auto game = world.build<Trace>(traceXML());
    game->startGame();
    // slide reads points.front(), which is undefined for an empty list, so the case without dots
    // is a plain press and release.
    if (c.dots.empty()) {
      world.touch(dot1(0).x, dot1(0).y);
    } else {
      std::vector<engine::Point> points;
      for (int k : c.dots) points.push_back(dot1(k));
      world.slide(points);
    }
    EXPECT_EQ(filledRun(game->pMatrixPoints[0], kRed), c.filledDots) << c.what;
    EXPECT_EQ(game->pActualDistance, c.progress) << c.what;
    EXPECT_EQ(game->pActualArray, 1u) << c.what;
  }
}

TEST(Trace, StrokesCompleteInOrderAndTheLastGivesTheRightAnswer) {
  ListenTraceWorld world;
  auto game = world.build<Trace>(traceXML("", R"(<spines>
      <item type="spineobject" id="mibbet" left="0" top="300" skeletonfile="mibbet.json" atlasfile="mibbet.atlas"
            imagespath="" path="books/common/characters/" idle="idle" finish="paintFinish"/>
    </spines>)"));
  ASSERT_EQ(game->pCharacters.size(), 1u);
  game->startGame();
  ASSERT_TRUE(game->pMark);

  world.slide(row(dot2, {0, 1, 2, 3}));
  EXPECT_EQ(filledRun(game->pMatrixPoints[1], kBlue), 0) << "the second stroke waits for the first";

  // Five of the six dots are enough: reaching step 4, the last but one, completes the stroke and
  // fills dot 5 as well. The second stroke ends the same way at step 2 of its steps 0 to 3.
  world.slide(row(dot1, {0, 1, 2, 3, 4}));
  EXPECT_EQ(filledRun(game->pMatrixPoints[0], kRed), 6) << "its end fills the whole stroke";
  EXPECT_EQ(game->pActualArray, 2u);
  EXPECT_EQ(game->pActualDistance, 0);
  EXPECT_TRUE(world.playedFile("resource/common/sound/gameok.mp3"));
  EXPECT_EQ(world.count("gameIterationOK"), 0);

  world.clearPlayed();
  world.slide(row(dot2, {0, 1, 2}));
  EXPECT_EQ(filledRun(game->pMatrixPoints[1], kBlue), 4);
  EXPECT_EQ(filledRun(game->pMatrixPoints[0], kRed), 6) << "a completed stroke stays filled";
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  EXPECT_TRUE(world.playedFile("resource/common/sound/gamecompleted.mp3"));
  EXPECT_EQ(game->pMark, nullptr) << "the hint mark is gone";
  EXPECT_EQ(game->pCharacters[0].spine()->getCurrentAnimation(0), "paintFinish");

  world.slide(row(dot2, {0, 1, 2}));
  EXPECT_EQ(world.count("gameIterationOK"), 1) << "no dot answers after the end";
  world.advance(2500);
  EXPECT_EQ(world.count("gameCompleted"), 1);
}

// Green first (chosen from the start), then red written in small letters.
const std::string kMenu = R"~(<menu>
      <basebutton>palette/base.png</basebutton>
      <basebuttonselected>palette/selected.png</basebuttonselected>
      <buttons>
        <button color="#00FF00" x="1200" y="100"/>
        <button color="#ff0000" x="1200" y="300"/>
      </buttons>
    </menu>)~";
const engine::Color kGreen{0, 1, 0, 1};

TEST(Trace, ColourModeRefusesAStrokeUntilItsColourIsChosen) {
  ListenTraceWorld world;
  auto game = world.build<Trace>(traceXML("colormode=\"1\"", kMenu));
  game->startGame();
  // Ids count the menu's buttons from 1. The first one, green, is selected at the start, while the
  // first stroke is red.
  EXPECT_EQ(game->pSelectedColorId, 1);
  world.slide(row(dot1, {0, 1, 2, 3, 4}));
  EXPECT_EQ(filledRun(game->pMatrixPoints[0], kGreen), 0) << "another colour changes nothing";
  EXPECT_EQ(game->pActualArray, 1u);

  world.touch(1200, 300);
  ASSERT_EQ(game->pSelectedColorId, 2);
  world.slide(row(dot1, {0, 1, 2, 3, 4}));
  EXPECT_EQ(game->pActualArray, 2u) << "\"#ff0000\" is the stroke's \"#FF0000\"";
  EXPECT_EQ(filledRun(game->pMatrixPoints[0], kRed), 6);
}

TEST(Trace, ResetModeWhitensAStrokeTracedInAnotherColour) {
  ListenTraceWorld world;
  auto game = world.build<Trace>(traceXML("colormode=\"1\" resetmode=\"1\"", kMenu));
  game->startGame();
  // Without resetmode a wrong colour is refused from the first dot; here it is let through and
  // judged at the end of the stroke.
  world.slide(row(dot1, {0, 1, 2}));
  EXPECT_EQ(filledRun(game->pMatrixPoints[0], kGreen), 3) << "the stroke takes the chosen colour as the finger goes";
  world.clearPlayed();
  // Progress outlasts the lifted finger: the first slide left it at 3, so steps 3 and 4 carry on
  // from there and reach the stroke's end.
  world.slide(row(dot1, {3, 4}));
  EXPECT_EQ(filledRun(game->pMatrixPoints[0], engine::Color{1, 1, 1, 1}), 6);
  EXPECT_TRUE(world.playedFile("resource/common/sound/gamewrong.mp3"));
  EXPECT_EQ(game->pActualArray, 1u) << "the same stroke stays to trace";
  EXPECT_EQ(game->pActualDistance, 0);

  world.touch(1200, 300);
  // With progress back at 0 the row is traced from its start again; steps 3 and 4 alone would be
  // refused.
  world.slide(row(dot1, {0, 1, 2, 3, 4}));
  EXPECT_EQ(game->pActualArray, 2u);
  EXPECT_EQ(filledRun(game->pMatrixPoints[0], kRed), 6);
}

TEST(Trace, TheHintMarkShuttlesAlongATwoCornerPath) {
  ListenTraceWorld world;
  // startGame is not called in this test: the mark is placed and moving as soon as the game is
  // built.
  auto game = world.build<Trace>(traceXML());
  ASSERT_TRUE(game->pMark);
  // The offset puts the mark's top-left corner on the path: half of 40 x 20.
  EXPECT_DOUBLE_EQ(game->pMark->x, 120);
  EXPECT_DOUBLE_EQ(game->pMark->y, 110);
  // 300 units at 3 ms each.
  world.advance(450);
  // Half of the 900 ms leg covers 150 of its 300 units, so x is 120 + 150 = 270. The margin of 15
  // units is worth 45 ms of travel.
  EXPECT_NEAR(game->pMark->x, 270, 15);
  world.advance(450);
  EXPECT_NEAR(game->pMark->x, 120, 15) << "back at the first corner once the leg ends";
  EXPECT_DOUBLE_EQ(game->pMark->y, 110);
}

TEST(Trace, BadDataIsLoggedAndSkipped) {
  // The capture has to exist before the build, because the bad data is logged while the game is
  // being built.
  engine::LogCapture capture;
  ListenTraceWorld world;
  // The first group has no dots. The second has one dot without left and two without distance; the
  // two that stay are numbered 0 and 1 by their place among the kept dots, not 1 and 2 as written.
  auto game = world.build<Trace>(traceXML("", "", R"(<posgroup debug="#FF0000"/>
      <posgroup><pos top="300" distance="0"/><pos left="100" top="300"/><pos left="150" top="300"/></posgroup>)"));
  EXPECT_TRUE(capture.contains("TRACE"));
  ASSERT_EQ(game->pTotalGroups(), 1u) << "the stroke without dots is dropped";
  const auto& stroke = game->pMatrixPoints[0];
  ASSERT_EQ(stroke.dots.size(), 2u) << "the dot without a place is dropped";
  EXPECT_EQ(stroke.dots[1].distance, 1) << "a missing step is the dot's place in the row";
  game->startGame();
  // The other stroke was dropped, so completing this one also ends the game.
  world.slide({{100, 300}, {150, 300}});
  EXPECT_EQ(world.count("gameIterationOK"), 1);
}

TEST(Trace, AGameWithoutPointsOrMarkBuildsAndIsLogged) {
  engine::LogCapture capture;
  ListenTraceWorld world;
  // With no points, path or mark in the element, the start, the slide and destroy all have to run
  // on a game that has no stroke.
  auto game = world.build<Trace>(R"(<item type="game" gamemodule="paintandcolor.trace" iterations="1"/>)");
  ASSERT_NE(game->pDisplayGroup, nullptr);
  EXPECT_TRUE(capture.contains("TRACE"));
  game->startGame();
  world.slide({{100, 300}, {150, 300}});
  game->destroy();
  // The test still holds the game's pointer, so the display group can be asked about after
  // destroy.
  EXPECT_TRUE(game->pDisplayGroup->isRemoved());
}

}  // namespace
}  // namespace zendra::testing
