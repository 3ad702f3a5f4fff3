// The drawing toys on the bundled art: the mandala's twelve turned lines,
// the outline's tint, the slide-out menu's timings, and the spirograph's
// rolling circle, its dropped steps and its lines.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/mandalas.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/spirograph.h"
#include "app/games/gametestsupport.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

const engine::Color kBlack{0, 0, 0, 1};
const engine::Color kWhite{1, 1, 1, 1};

// The mandala is centred at (560, 480) of the area, which the tests' world
// puts at content (560, 480); the menu's icons stand at x 1200.
constexpr engine::Point kCentre{560, 480};
// From top to bottom these match the heights passed to the tools: 270 for paper, 410 for the
// circles or pencil sizes, 550 for colours and 690 for reset.
constexpr engine::Point kIcon[4] = {{1200, 270}, {1200, 410}, {1200, 550}, {1200, 690}};

// The type attribute is written only for colours; pencil sizes and circles go in as plain values.
std::string option(const std::string& value, bool colour = false) {
  return std::string("<option ") + (colour ? "type=\"color\" " : "") + "value=\"" + value +
         R"(" left="0" top="0" width="100" height="100">drawingtoys/colour.png</option>)";
}

std::string tool(const std::string& id, double y, const std::string& options) {
  // Takes a height in content and writes it relative to the menu, whose top is 480: 270 becomes
  // -210.
  std::string xml = "<tool id=\"" + id + "\"><icon left=\"0\" top=\"" + std::to_string(y - 480) +
                    R"(" width="120" height="120">drawingtoys/tool_paper.png</icon>)";
  // A tool with no options gets neither a background nor a list, so it has nothing to unfold;
  // reset is such a tool and acts on the tap itself.
  if (!options.empty()) {
    xml += R"(<backgroundimage width="300" height="150">drawingtoys/submenu.png</backgroundimage>)";
    xml += "<options left=\"-95\" top=\"" + std::to_string(y - 480) + "\">" + options + "</options>";
  }
  return xml + "</tool>";
}

std::string menu(const std::string& tools) {
  return R"(<menu left="1200" top="480"><backgroundimage width="170" height="580">drawingtoys/menu.png</backgroundimage><tools>)" +
         tools + "</tools></menu>";
}

// The order of the options matters: the first is in force from the start, and the tests pick index
// 1 to make a change.
const std::string kPaperTool = tool("paper", 270, option("#ffffff", true) + option("#fde3ef", true));
const std::string kColourTool = tool("color", 550, option("#ed1b2f", true) + option("#11a0db", true));

std::string mandalaXML(const std::string& tools) {
  return R"(<item type="game" id="game"><paper left="666" top="480">drawingtoys/paper.png</paper>)"
         R"(<mandala left="560" top="480" width="700" height="700" mask="drawingtoys/sectionmask.png">drawingtoys/mandala.png</mandala>)" +
         menu(tools) + "</item>";
}

// An empty circles string still leaves a spirograph tool in the menu, but one with no circle to
// choose.
std::string spirographXML(const std::string& circles, const std::string& extraTools = kPaperTool + kColourTool) {
  return R"(<item type="game" id="game"><paper left="666" top="480">drawingtoys/paper.png</paper>)"
         R"(<spirograph left="560" top="480" outerringradius="300"><outerringimage width="720" height="720">drawingtoys/outerring.png</outerringimage>)"
         R"(<innercircleimage>drawingtoys/innercircle.png</innercircleimage></spirograph>)" +
         menu(tool("spirograph", 410, circles) + extraTools) + "</item>";
}

// A point at a distance from the mandala's centre, at an angle in degrees
// measured like the screen (0 to the right, 90 down).
engine::Point around(engine::Point centre, double radius, double degrees) {
  const double a = degrees * std::numbers::pi / 180;
  return {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
}

class DrawingToyTest : public ::testing::Test {
 protected:
  // Uses touch id 1 and runs one frame, so that each point arrives as a touch event of its own.
  void move(engine::Point at) {
    w.engine().input().injectTouch(engine::TouchPhase::Moved, at.x, at.y, 1);
    w.advance(engine::Runtime::kFrameMs);
  }
  void tap(engine::Point at) {
    w.press(at.x, at.y);
    w.release(at.x, at.y);
  }
  // A stroke through the points, lifted at the last.
  void stroke(const std::vector<engine::Point>& points) {
    // Needs at least one point. The last one gets a move of its own before the release, so it
    // belongs to the stroke.
    w.press(points.front().x, points.front().y);
    for (std::size_t i = 1; i < points.size(); ++i) move(points[i]);
    w.release(points.back().x, points.back().y);
  }
  static double xScaleOf(const ToolSubmenu& submenu) { return submenu.group->xScale; }

  GameWorld w;
};

// ------------------------------------------------------------ mandalas

TEST_F(DrawingToyTest, AStrokeIsDrawnTwelveTimesAndCrossingASectionRestartsEveryLine) {
  // Twelve sections are 30 degrees wide, and the first is centred on -90, reaching from -105 to
  // -75. So -95, -92 and -88 stay inside it, while -58 falls in the second.
  auto game = w.build<Mandalas>(mandalaXML(kPaperTool + kColourTool), "books/zendra/");
  game->startGame();
  // Section 1 is the sector straight up; section 2 the next one clockwise.
  const engine::Point a = around(kCentre, 200, -95), b = around(kCentre, 220, -92);
  w.press(a.x, a.y);
  EXPECT_TRUE(game->pLines.empty()) << "a touch that does not move draws nothing";
  move(b);
  // Nothing is drawn until the first move, which creates one line for each section at once.
  ASSERT_EQ(game->pLines.size(), 12u);
  move(around(kCentre, 240, -88));
  EXPECT_EQ(game->pLines.size(), 12u) << "the stroke goes on in the same section";
  // The three points are the press and the two moves, so the place first touched is part of the
  // line.
  EXPECT_EQ(game->pLines[0]->numPoints(), 3u);
  move(around(kCentre, 240, -58));
  // The old twelve lines are kept and twelve new ones follow them, so the list grows from 12 to
  // 24.
  EXPECT_EQ(game->pLines.size(), 24u) << "all twelve lines restart in the new section";
  EXPECT_EQ(game->pLastSection, 2);
  w.release(0, 0);
  // The twelve copies are the stroke turned by every 30 degrees: one line
  // per section, each in its section's own frame.
  for (int k = 0; k < 12; ++k) EXPECT_EQ(game->pLines[k]->parent(), game->pSections[k].group.get());
}

TEST_F(DrawingToyTest, OnlyLowerCaseWhitePaperTintsTheOutlineBlack) {
  struct Case {
    const char* paper;
    engine::Color outline;
  };
  // The value is compared as text. Both spellings of white give the same paper colour, but only
  // the lower-case one turns the outline black.
  for (const Case& c : {Case{"#ffffff", kBlack}, Case{"#FFFFFF", kWhite}, Case{"#fde3ef", kWhite}}) {
    auto game = w.build<Mandalas>(mandalaXML(tool("paper", 270, option(c.paper, true))), "books/zendra/");
    EXPECT_EQ(game->pPlaceHolder->fill, c.outline) << c.paper << " is in force from the start";
    EXPECT_EQ(game->pSections[3].rect->fill, hex2rgb(c.paper));
    // The cases share one world, so each game is taken down before the next is built.
    game->destroy();
  }
}

TEST_F(DrawingToyTest, PenChoicesApplyToNewLinesAndResetKeepsThem) {
  // Reset is given no options, so tapping its icon clears the drawing without opening anything.
  auto game = w.build<Mandalas>(mandalaXML(kColourTool + tool("pencilsize", 410, option("9") + option("16")) +
                                           tool("reset", 690, "")),
                                "books/zendra/");
  game->startGame();
  EXPECT_EQ(game->pSelectedColor, "#ed1b2f") << "each tool's first option is chosen at once";
  EXPECT_DOUBLE_EQ(game->pBrushSize, 9);
  stroke({around(kCentre, 200, -95), around(kCentre, 230, -90)});
  // The options are chosen directly, without opening the submenus, so no time has to pass for
  // folding.
  game->selectOption(*game->pMenu.pSubmenus.at("color").options[1]);
  game->selectOption(*game->pMenu.pSubmenus.at("pencilsize").options[1]);
  stroke({around(kCentre, 150, -95), around(kCentre, 170, -90)});
  // Each stroke stays within one section and adds twelve lines, so index 12 is the first line of
  // the second stroke.
  ASSERT_EQ(game->pLines.size(), 24u);
  EXPECT_EQ(game->pLines[0]->stroke, hex2rgb("#ed1b2f"));
  EXPECT_DOUBLE_EQ(game->pLines[0]->strokeWidth, 9);
  EXPECT_EQ(game->pLines[12]->stroke, hex2rgb("#11a0db"));
  EXPECT_DOUBLE_EQ(game->pLines[12]->strokeWidth, 16);
  // The last icon is reset. It empties the drawing but must leave the colour and size chosen
  // above.
  tap(kIcon[3]);
  EXPECT_TRUE(game->pLines.empty());
  EXPECT_EQ(game->pSelectedColor, "#11a0db");
  EXPECT_DOUBLE_EQ(game->pBrushSize, 16);
}

TEST_F(DrawingToyTest, WithoutAColourToolTheMandalaDrawsInADarkPen) {
  auto game = w.build<Mandalas>(mandalaXML(kPaperTool), "books/zendra/");
  game->startGame();
  stroke({around(kCentre, 200, -95), around(kCentre, 230, -90)});
  ASSERT_FALSE(game->pLines.empty());
  // Checked apart from the colour so that a fully transparent default pen fails with a clear
  // message.
  EXPECT_EQ(game->pLines[0]->stroke.a, 1) << "lines must show";
  EXPECT_EQ(game->pLines[0]->stroke, hex2rgb(DrawingToy::kDefaultPenColour));
}

TEST_F(DrawingToyTest, SubmenusUnfoldAtOnceOrAfterTheOtherHasFolded) {
  auto game = w.build<Mandalas>(mandalaXML(kPaperTool + kColourTool), "books/zendra/");
  game->startGame();
  // These refer to entries inside the game's menu, so they hold only while the game lives.
  const ToolSubmenu& paper = game->pMenu.pSubmenus.at("paper");
  const ToolSubmenu& colour = game->pMenu.pSubmenus.at("color");
  EXPECT_DOUBLE_EQ(xScaleOf(paper), SlideOutToolMenu::kClosedScale);
  tap(kIcon[0]);  // none open: unfolds at once, out-elastic in 1000 ms
  EXPECT_TRUE(paper.pOpened);
  w.advance(1000);
  EXPECT_DOUBLE_EQ(xScaleOf(paper), 1);
  tap(kIcon[2]);  // the paper folds in 300 ms; the colours wait for it
  // The flag changes at the tap although the unfolding has not begun, so it tells what was asked
  // for and not what is visible.
  EXPECT_TRUE(colour.pOpened);
  EXPECT_FALSE(paper.pOpened);
  // 200 ms is still within the 300 ms of folding; the 150 ms further down bring it to 350, past
  // the end.
  w.advance(200);
  EXPECT_DOUBLE_EQ(xScaleOf(colour), SlideOutToolMenu::kClosedScale) << "still waiting";
  w.advance(150);
  EXPECT_DOUBLE_EQ(xScaleOf(paper), SlideOutToolMenu::kClosedScale);
  // The colours begin to unfold about 300 ms after the tap and need 1000 ms, so by about 1350 they
  // are fully open.
  w.advance(1000);
  EXPECT_DOUBLE_EQ(xScaleOf(colour), 1);
  tap(kIcon[2]);  // its own icon folds it again
  EXPECT_FALSE(colour.pOpened);
  w.advance(300);
  EXPECT_DOUBLE_EQ(xScaleOf(colour), SlideOutToolMenu::kClosedScale);
}

TEST_F(DrawingToyTest, ChoosingAnOptionFoldsEverySubmenu) {
  auto game = w.build<Mandalas>(mandalaXML(kPaperTool + kColourTool), "books/zendra/");
  game->startGame();
  tap(kIcon[2]);
  w.advance(1000);
  const ToolSubmenu& colour = game->pMenu.pSubmenus.at("color");
  // Read after the unfolding has ended, because the bounds on screen depend on the group's scale
  // and would still be changing before.
  const auto where = colour.options[1]->object->contentBounds();
  tap({(where.xMin + where.xMax) / 2, (where.yMin + where.yMax) / 2});
  EXPECT_EQ(game->pSelectedColor, "#11a0db");
  EXPECT_FALSE(colour.pOpened);
  w.advance(300);
  EXPECT_DOUBLE_EQ(xScaleOf(colour), SlideOutToolMenu::kClosedScale);
}

TEST_F(DrawingToyTest, ADestroyedToyOpensNoSubmenuLater) {
  auto game = w.build<Mandalas>(mandalaXML(kPaperTool + kColourTool), "books/zendra/");
  game->startGame();
  tap(kIcon[0]);
  w.advance(1000);
  tap(kIcon[2]);  // the colours' opening waits 300 ms
  // Taken before the destruction, so the group can still be examined once the game has let go of
  // its menu.
  const auto group = game->pMenu.pSubmenus.at("color").group;
  game->destroy();
  // Covers the 300 ms wait and the 1000 ms of unfolding, so an opening that survived the
  // destruction would have finished and changed the scale.
  w.advance(1500);
  EXPECT_DOUBLE_EQ(group->xScale, SlideOutToolMenu::kClosedScale);
}

// ------------------------------------------------------------ spirograph

const std::string kCircles = option("200,0.25") + option("150,0.3");

// The radius passed to a drag follows from the ring of 300 and half the circle's diameter: 300 -
// 100 = 200 for the first circle, 300 - 75 = 225 for the second.
class SpirographTest : public DrawingToyTest {
 protected:
  std::shared_ptr<Spirograph> start(const std::string& circles = kCircles) {
    auto game = w.build<Spirograph>(spirographXML(circles), "books/zendra/");
    game->startGame();
    return game;
  }
  // Drags the circle's centre from where it is along the ring through the
  // given angles (degrees), one touch event each.
  void dragAlong(Spirograph& game, double rho, const std::vector<double>& angles) {
    // The press must land on the circle itself, so its present place is read first; the release
    // uses the place it ended at, which adds no further turn.
    const engine::Point from{game.pInnerCircle->group->x, game.pInnerCircle->group->y};
    w.press(from.x, from.y);
    for (double a : angles) move(around(kCentre, rho, a));
    const engine::Point to{game.pInnerCircle->group->x, game.pInnerCircle->group->y};
    w.release(to.x, to.y);
  }
  // Rounds to a thousandth, so two points can be compared as equal in spite of floating-point
  // error.
  static engine::Point near(engine::Point p) { return {std::round(p.x * 1000) / 1000, std::round(p.y * 1000) / 1000}; }
};

TEST_F(SpirographTest, AQuarterLapPutsThePenWhereTheRollingFormulaSays) {
  // R 300, D 200, f 0.25: the circle's centre 200 from C, the pen 50 from it.
  auto game = start();
  ASSERT_TRUE(game->pInnerCircle);
  // At angle 0 the pen lies to the right of the circle's centre: 200 + 0.25 x 200 = 250 from the
  // middle of the ring.
  EXPECT_EQ(near(game->penPoint()), near({kCentre.x + 250, kCentre.y}));
  dragAlong(*game, 200, {30, 60, 90});
  EXPECT_DOUBLE_EQ(*game->pInnerCircle->pAcumulatedAngle, 90);
  // Rolling inside the ring turns the circle the opposite way by 200 / 100 = 2 times the angle, so
  // a lap of 90 gives -180.
  EXPECT_NEAR(game->pInnerCircle->group->rotation, -180, 1e-9);
  const engine::Point pen = game->penPoint();
  // The circle's centre is now 200 straight below the middle, and the half turn puts the pen 50 to
  // its left.
  EXPECT_NEAR(pen.x, kCentre.x - 50, 1e-6);
  EXPECT_NEAR(pen.y, kCentre.y + 200, 1e-6);
}

TEST_F(SpirographTest, EveryPenPointLiesOnTheCurveOfTheAcceptedSteps) {
  auto game = start();
  std::vector<double> angles;
  // Steps of 10 are small enough to be accepted, and stopping at 350 avoids the step across 0,
  // which counts as no turn.
  for (double a = 10; a <= 350; a += 10) angles.push_back(a);
  dragAlong(*game, 200, angles);
  ASSERT_EQ(game->pLines.size(), 1u);
  const auto& line = game->pLines[0];
  // The line starts from the hole before the circle moves, to itself.
  ASSERT_EQ(line->numPoints(), angles.size() + 2);
  const auto points = line->outline();  // relative to the first point
  const engine::Point first{kCentre.x + 250, kCentre.y};
  // The first two points both belong to the start, so the point for angle i is at i + 2.
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const double phi = angles[i] * std::numbers::pi / 180;
    const double theta = 2 * phi;  // rho / r = 2, no step dropped
    EXPECT_NEAR(first.x + points[i + 2].x, kCentre.x + 200 * std::cos(phi) + 50 * std::cos(theta), 1e-6) << i;
    // The sine of the pen is subtracted because the circle turns against its travel. At 90 degrees
    // theta is 180, which gives 50 left and 200 down, as in the quarter lap.
    EXPECT_NEAR(first.y + points[i + 2].y, kCentre.y + 200 * std::sin(phi) - 50 * std::sin(theta), 1e-6) << i;
  }
}

TEST_F(SpirographTest, JumpsAndTheStepAcrossZeroCountAsNoTurn) {
  auto game = start();
  // The step from 0 to 40 is added, but the one from 40 to 100 is not, so the total stays 40 while
  // the circle's own angle becomes 100.
  dragAlong(*game, 200, {40, 100});  // 40 is taken, the 60 degree jump is not
  EXPECT_DOUBLE_EQ(*game->pInnerCircle->pAcumulatedAngle, 40);
  EXPECT_NEAR(game->pInnerCircle->pAngle * 180 / std::numbers::pi, 100, 1e-9) << "the circle still moves";
  game->destroy();
  auto lap = start();
  // Backwards across 0: from 0 to 340 reads as a step of 340 degrees.
  dragAlong(*lap, 200, {340, 320});
  // The first step reads as 340 and is dropped, but 340 still becomes the angle to measure from,
  // so only the 20 back to 320 is counted.
  EXPECT_DOUBLE_EQ(*lap->pInnerCircle->pAcumulatedAngle, -20);
}

TEST_F(SpirographTest, AColourOrCircleChoiceStartsANewLineAndAPaperChoiceDoesNot) {
  auto game = start();
  dragAlong(*game, 200, {20});
  dragAlong(*game, 200, {40});
  EXPECT_EQ(game->pLines.size(), 1u) << "two drags with no choice between them make one line";
  // Paper has no part in the pen or the circle, so the line goes on and the count stays at one.
  game->selectOption(*game->pMenu.pSubmenus.at("paper").options[1]);
  dragAlong(*game, 200, {60});
  EXPECT_EQ(game->pLines.size(), 1u);
  game->selectOption(*game->pMenu.pSubmenus.at("color").options[1]);
  dragAlong(*game, 200, {80});
  ASSERT_EQ(game->pLines.size(), 2u);
  EXPECT_EQ(game->pLines[1]->stroke, hex2rgb("#11a0db"));
  game->selectOption(*game->pMenu.pSubmenus.at("spirograph").options[1]);
  EXPECT_DOUBLE_EQ(game->pInnerCircle->pAngle, 0) << "a new circle starts at angle 0";
  // The new circle's centre runs at 225 from the middle; dragging at the old 200 would not follow
  // its track.
  dragAlong(*game, 225, {20});
  EXPECT_EQ(game->pLines.size(), 3u);
  game->reset();
  EXPECT_TRUE(game->pLines.empty());
  dragAlong(*game, 225, {40, 60});
  ASSERT_EQ(game->pLines.size(), 1u);
  // The line begins with the pen's place and that place again, then takes one point each for 40
  // and 60.
  EXPECT_EQ(game->pLines[0]->numPoints(), 4u) << "after a reset one new line takes the following points";
}

TEST_F(SpirographTest, ACircleThatCannotRollInsideTheRingIsRefused) {
  auto game = start();
  // The group is compared by identity, so a refused value must leave the very same circle in
  // place, not build an equal one.
  const auto before = game->pInnerCircle->group;
  // In turn: no size, a diameter equal to the ring's 600, one larger than it, a negative one, text
  // that is no number, and a size without its second part.
  for (const char* value : {"0,0.2", "600,0.2", "700,0.1", "-20,0.1", "abc", "200"}) {
    // A fresh capture for each value, so a message logged for an earlier one cannot satisfy the
    // check.
    engine::LogCapture log;
    EXPECT_FALSE(game->changeInnerCircle(value)) << value;
    EXPECT_TRUE(log.contains("SPIROGRAPH")) << value;
    EXPECT_EQ(game->pInnerCircle->group, before) << "the circle stays as it was";
  }
  // Just under the limit: a radius of 299.5 leaves the centre half a unit from the middle, which
  // is still enough to roll.
  EXPECT_TRUE(game->changeInnerCircle("599,0.2"));
}

TEST_F(SpirographTest, WithoutACircleToolNothingCanBeDrawn) {
  engine::LogCapture log;
  auto game = w.build<Spirograph>(spirographXML("", kPaperTool), "books/zendra/");
  game->startGame();
  EXPECT_FALSE(game->pInnerCircle);
  // The stroke starts 200 to the right of the middle, where a circle of 200 would stand, so it
  // fails to draw for want of a circle and not for missing one.
  stroke({{760, 480}, {700, 600}});
  EXPECT_TRUE(game->pLines.empty());
}

}  // namespace
}  // namespace zendra::testing
