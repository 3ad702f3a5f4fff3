// The vector drawing importer: Bezier flattening, which shapes are kept and
// how they are closed, centring, the colours and widths given to the shapes,
// and the empty drawing of a file that cannot be read.
#include "app/specialgames/paint/vectorimporter.h"

#include <filesystem>
#include <fstream>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

namespace fs = std::filesystem;
using engine::Point;

// Tolerance for results of floating-point arithmetic. Values that are only carried over, such as
// the group's x and y, are compared exactly instead.
constexpr double kEps = 1e-9;

// The two random numbers in the name keep repeated or parallel runs from sharing a folder. The
// caller owns the folder and has to remove it; the fixture does so in its destructor.
fs::path freshFolder() {
  std::random_device rd;
  auto dir = fs::temp_directory_path() / ("zendra-vector-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(dir);
  return dir;
}

// Points the engine's resources at the given folder, which is why the tests can name drawings
// without a path.
engine::EngineSettings settingsFor(const fs::path& resources) {
  engine::EngineSettings s;
  s.resourceFolder = resources.string();
  return s;
}

// Gives every test a resource folder of its own holding the two fixture drawings. importText()
// adds a third file from a text and imports it with shape records attached, and record() then
// reads those records back.
class VectorImporterTest : public ::testing::Test {
 protected:
  // Members are initialised in the order of their declaration, so the folder exists before the
  // environment is given its settings.
  VectorImporterTest() : resources_(freshFolder()), env_(settingsFor(resources_)) {
    fs::copy_file(fs::path(ZENDRA_FIXTURES_DIR) / "vector" / "flower.json", resources_ / "flower.json");
    fs::copy_file(fs::path(ZENDRA_FIXTURES_DIR) / "vector" / "broken.json", resources_ / "broken.json");
  }
  // The body runs before the members are destroyed, so the folder goes while env_ still exists.
  // The error code keeps a failed removal from throwing out of the destructor.
  ~VectorImporterTest() override {
    std::error_code ec;
    fs::remove_all(resources_, ec);
  }

  // Writes a drawing file of the given text and imports it.
  std::shared_ptr<VectorDrawing> importText(const std::string& text, VectorImporterOptions options = {}) {
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the importer opens it. Each call overwrites the same file.
    std::ofstream(resources_ / "drawing.json") << text;
    options.file = "drawing.json";
    // Set over whatever the caller passed, because record() needs the shape data.
    options.attachShapeData = true;
    return vectorimporter::create(options);
  }

  // Only for drawings imported with attachShapeData: the checks do not stop the function, and the
  // pointer is followed right after them. Keep the drawing alive while the reference is in use.
  static const VectorShapeRecord& record(const VectorDrawing& d, std::size_t i) {
    auto* fields = vectorShapeFields(*d.child(i));
    EXPECT_NE(fields, nullptr);
    EXPECT_NE(fields->pShapeData, nullptr);
    return *fields->pShapeData;
  }

  // Has to stay declared before env_, whose settings are built from it.
  fs::path resources_;
  testing::AppEnvironment env_;
};

void expectPoint(Point actual, Point expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
}

TEST(VectorBezier, FlattensAtEvenlySpacedParameters) {
  // P0 (0,0), P1 (0,60), P2 (60,60), P3 (60,0): at t = 1/6 the curve lies
  // at (960/216, 25), at t = 1/2 at (30, 45), at t = 5/6 at (60 - 960/216, 25).
  auto pts = vectorimporter::flattenBezier({0, 0}, {0, 60}, {60, 60}, {60, 0}, 5);
  // Five inner points and the two ends, so pts[i] belongs to t = i/6.
  ASSERT_EQ(pts.size(), 7u);
  expectPoint(pts[0], {0, 0});
  // At t = 1/6, x is 3(1-t)t² * 60 + t³ * 60 = (900 + 60)/216, and y is 180 * t(1-t) = 180 * 5/36
  // = 25.
  expectPoint(pts[1], {960.0 / 216, 25});
  expectPoint(pts[3], {30, 45});
  expectPoint(pts[5], {60 - 960.0 / 216, 25});
  expectPoint(pts[6], {60, 0});
  // Symmetric curve: t and 1 - t mirror each other.
  expectPoint(pts[2], {60 - pts[4].x, pts[4].y});
}

TEST(VectorBezier, SubdivisionCountSetsTheInnerPoints) {
  struct Case {
    int subdivisions;
    std::size_t points;
  };
  // The result has the inner points plus two ends: 5 gives 7 and 12 gives 14. A negative count
  // acts like 0 and leaves just the ends.
  for (Case c : {Case{0, 2}, Case{1, 3}, Case{5, 7}, Case{12, 14}, Case{-3, 2}}) {
    SCOPED_TRACE(c.subdivisions);
    auto pts = vectorimporter::flattenBezier({0, 0}, {0, 60}, {60, 60}, {60, 0}, c.subdivisions);
    ASSERT_EQ(pts.size(), c.points);
    expectPoint(pts.front(), {0, 0});
    expectPoint(pts.back(), {60, 0});
  }
  // One inner point is the curve's middle.
  expectPoint(vectorimporter::flattenBezier({0, 0}, {0, 60}, {60, 60}, {60, 0}, 1)[1], {30, 45});
}

TEST_F(VectorImporterTest, BuildsTheDrawingOfAFile) {
  auto d = vectorimporter::create({.file = "flower.json", .strokeWidthScalar = 2, .attachShapeData = true});
  ASSERT_EQ(d->numChildren(), 3u);

  // A closed filled outline: 1 + 1 + 6 + 1 + 1 points, the repeated first
  // one removed.
  auto* area = dynamic_cast<VectorPolygon*>(d->child(0).get());
  ASSERT_NE(area, nullptr);
  const auto& a = record(*d, 0);
  EXPECT_FALSE(a.isLine);
  // Points are stored flat as x, y pairs, so 18 numbers are nine points; point i starts at index
  // 2i.
  ASSERT_EQ(a.points.size(), 18u);
  EXPECT_EQ(a.points[0], 100);
  EXPECT_EQ(a.points[1], 100);
  EXPECT_EQ(a.points[16], 100);  // last kept point: (100, 200)
  EXPECT_EQ(a.points[17], 200);
  // The curve's middle (t = 1/2) is its farthest point: x = 245.
  EXPECT_NEAR(a.points[8], 245, kEps);
  EXPECT_NEAR(a.bounds.xMax, 245, kEps);
  EXPECT_EQ(area->fill, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(area->stroke, (engine::Color{0, 0, 0, 1}));
  EXPECT_DOUBLE_EQ(area->strokeWidth, 6);
  EXPECT_DOUBLE_EQ(area->alpha, 1);
  // The record holds the fill already scaled to the range 0 to 1, the same values the polygon is
  // drawn with.
  EXPECT_EQ(a.properties["fill"], nlohmann::ordered_json::array({1.0, 0.0, 0.0}));
  EXPECT_EQ(a.properties["colorId"], 2);
  // The polygon is placed so that its vertices lie at their own coordinates.
  auto box = area->contentBounds();
  EXPECT_NEAR(box.xMin, 100, kEps);
  EXPECT_NEAR(box.xMax, 245, kEps);
  EXPECT_NEAR(box.yMin, 100, kEps);
  EXPECT_NEAR(box.yMax, 200, kEps);
  EXPECT_TRUE(area->hitTest({110, 110}));
  // The point lies 5 units to the right of the outline's xMax of 245.
  EXPECT_FALSE(area->hitTest({250, 110}));

  // An unfilled shape is a polyline with the stroke and opacity it gives.
  auto* line = dynamic_cast<VectorLine*>(d->child(1).get());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->numPoints(), 3u);
  EXPECT_NEAR(line->stroke.r, 0.2, kEps);
  EXPECT_NEAR(line->stroke.g, 0.4, kEps);
  EXPECT_NEAR(line->stroke.b, 0.6, kEps);
  EXPECT_DOUBLE_EQ(line->strokeWidth, 0);  // stroke without strokeWidth
  EXPECT_DOUBLE_EQ(line->alpha, 0.5);
  EXPECT_TRUE(record(*d, 1).isLine);

  // Two points make a line even with a fill, which stays unconverted; its
  // coinciding points close to one.
  const auto& dot = record(*d, 2);
  EXPECT_TRUE(dot.isLine);
  EXPECT_EQ(dot.points, (std::vector<double>{140, 120}));
  EXPECT_EQ(dot.properties["fill"], nlohmann::ordered_json::array({0, 255, 0}));
  ASSERT_NE(dynamic_cast<VectorLine*>(d->child(2).get()), nullptr);

  ASSERT_TRUE(d->bounds);
  EXPECT_NEAR(d->bounds->xMin, 100, kEps);
  EXPECT_NEAR(d->bounds->xMax, 245, kEps);
  // The middle of the box from (100, 100) to (245, 200): (345/2, 300/2), with a size of 145 by
  // 100.
  expectPoint(*d->getCenter(), {172.5, 150});
  expectPoint(*d->getSize(), {145, 100});
}

TEST_F(VectorImporterTest, AutoCenterPutsTheDrawingsCentreOnTheOrigin) {
  auto d = vectorimporter::create(
      {.file = "flower.json", .x = 300, .y = 400, .autoCenter = true, .attachShapeData = true});
  ASSERT_EQ(d->numChildren(), 3u);
  expectPoint(*d->getCenter(), {0, 0});
  // Moving the drawing must leave its size as it was without centring.
  expectPoint(*d->getSize(), {145, 100});
  // Every point and every box moved by (-172.5, -150).
  const auto& a = record(*d, 0);
  EXPECT_NEAR(a.points[0], -72.5, kEps);
  EXPECT_NEAR(a.points[1], -50, kEps);
  EXPECT_NEAR(a.bounds.xMax, 72.5, kEps);
  auto* fields = vectorShapeFields(*d->child(1));
  EXPECT_NEAR(fields->bounds.xMin, 120 - 172.5, kEps);
  // The line's lower edge was at 170 before the move: 170 - 150 = 20.
  EXPECT_NEAR(fields->bounds.yMax, 20, kEps);
  // Compared exactly, which works because 172.5 and the results -32.5 and -30 have exact binary
  // forms.
  EXPECT_EQ(record(*d, 2).points, (std::vector<double>{140 - 172.5, -30}));
  // Placed at (300, 400), the drawing's centre is exactly there.
  auto box = d->contentBounds();
  EXPECT_NEAR((box.xMin + box.xMax) / 2, 300, kEps);
  EXPECT_NEAR((box.yMin + box.yMax) / 2, 400, kEps);
}

TEST_F(VectorImporterTest, ShapesOfFewerThanTwoPointsAreDropped) {
  auto d = importText(R"([
    [{"fill": [1, 1, 1]}],
    [{"line": [0, 0, 10, 0]}, {"stroke": [255, 255, 255]}],
    [],
    [{"line": [1, 2, 3]}],
    [{"bezier": [0, 0, 5, 5, 10, 5, 20, 0]}]
  ])");
  // The first and third shapes have no segment, and the fourth has a line of three numbers, which
  // gives no point. The second and the last remain.
  ASSERT_EQ(d->numChildren(), 2u);
  EXPECT_EQ(record(*d, 0).points, (std::vector<double>{0, 0, 10, 0}));
  // One start, five inner points and one end of the Bezier make 7 points, or 14 numbers.
  EXPECT_EQ(record(*d, 1).points.size(), 14u);
}

TEST_F(VectorImporterTest, ADrawingWithEveryShapeDroppedKeepsTheStartingBounds) {
  auto d = importText(R"([[{"fill": [1, 1, 1]}], []])", {.autoCenter = true});
  EXPECT_EQ(d->numChildren(), 0u);
  ASSERT_TRUE(d->bounds);
  // The bounds start inside out, with the minimum at +start and the maximum at -start, so that the
  // first real point replaces both. With no shape they stay so: the size comes out as -2 * start
  // and the centre as 0, which leaves centring nothing to move.
  EXPECT_EQ(d->bounds->xMin, kVectorBoundsStart);
  EXPECT_EQ(d->bounds->yMax, -kVectorBoundsStart);
  expectPoint(*d->getSize(), {-2 * kVectorBoundsStart, -2 * kVectorBoundsStart});
}

TEST_F(VectorImporterTest, ClosingAndOpenShapes) {
  struct Case {
    const char* name;
    std::string shape;
    bool makeOpenShapesLines;
    bool isLine;
    // Counted in points, not numbers, hence the doubling in the check below.
    std::size_t points;
    bool keepsFill;
  };
  // The path runs (0,0), (10,0), (10,10) and back to (0,0). Returning to the start makes it
  // closed, and the repeated point is dropped, so 3 of 4 points remain.
  const std::string closedFilled = R"([{"fill": [9, 9, 9]}, {"line": [0, 0, 10, 0]}, {"line": [0, 0, 10, 10]},
                                      {"line": [0, 0, 0, 0]}])";
  // The same path without the last segment: it ends at (10,10) and already has 3 points, none of
  // them repeated.
  const std::string openFilled = R"([{"fill": [9, 9, 9]}, {"line": [0, 0, 10, 0]}, {"line": [0, 0, 10, 10]}])";
  const std::string closedLine = R"([{"line": [0, 0, 10, 0]}, {"line": [0, 0, 10, 10]}, {"line": [0, 0, 0, 0]}])";
  // makeOpenShapesLines changes only the open filled shape, which turns into a line and loses its
  // fill. A closed filled shape stays a polygon with either setting, and an unfilled one is a line
  // even when closed.
  const Case cases[] = {
      {"closed filled", closedFilled, false, false, 3, true},
      {"closed filled, open as lines", closedFilled, true, false, 3, true},
      {"open filled is still a polygon", openFilled, false, false, 3, true},
      {"open filled made a line", openFilled, true, true, 3, false},
      {"closed unfilled loses its closing segment", closedLine, false, true, 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = importText("[" + c.shape + "]", {.makeOpenShapesLines = c.makeOpenShapesLines});
    ASSERT_EQ(d->numChildren(), 1u);
    const auto& r = record(*d, 0);
    EXPECT_EQ(r.isLine, c.isLine);
    EXPECT_EQ(r.points.size(), 2 * c.points);
    EXPECT_EQ(r.properties.contains("fill"), c.keepsFill);
    // The flag in the record and the class of the drawn object are set apart from each other, so
    // both are checked.
    bool drawnAsLine = dynamic_cast<VectorLine*>(d->child(0).get()) != nullptr;
    EXPECT_EQ(drawnAsLine, c.isLine);
  }
}

TEST_F(VectorImporterTest, SegmentsChainFromThePreviousEnd) {
  // The first Bezier starts the shape at its own start; later starts are
  // ignored even when they differ from the previous end.
  auto d = importText(R"([[{"bezier": [5, 5, 6, 6, 7, 7, 8, 8]}, {"line": [100, 100, 20, 8]},
                          {"bezier": [50, 50, 0, 0, 0, 0, 30, 8]}]])",
                      {.bezierSubdivisions = 0});
  ASSERT_EQ(d->numChildren(), 1u);
  // With 0 subdivisions each curve adds only its end: (5,5) and (8,8) from the first Bezier, then
  // (20,8) from the line and (30,8) from the second Bezier.
  EXPECT_EQ(record(*d, 0).points, (std::vector<double>{5, 5, 8, 8, 20, 8, 30, 8}));
}

TEST_F(VectorImporterTest, LaterPropertiesWinAndUnknownKeysAreKept) {
  auto d = importText(R"([[{"stroke": [255, 0, 0], "strokeWidth": 1, "opacity": 20}, {"line": [0, 0, 5, 5]},
                          {"stroke": [0, 0, 255], "strokeWidth": 4, "opacity": 80, "tag": {"a": 1}}]])",
                      {.strokeWidthScalar = 2});
  auto& shape = *d->child(0);
  EXPECT_EQ(shape.stroke, (engine::Color{0, 0, 1, 1}));
  // The later width 4 times the scalar 2. Opacity is a percentage, so 80 becomes an alpha of 0.8.
  EXPECT_DOUBLE_EQ(shape.strokeWidth, 8);
  EXPECT_DOUBLE_EQ(shape.alpha, 0.8);
  EXPECT_EQ(record(*d, 0).properties["tag"]["a"], 1);
  EXPECT_EQ(record(*d, 0).properties["stroke"], nlohmann::ordered_json::array({0.0, 0.0, 1.0}));
}

TEST_F(VectorImporterTest, OpacityFallsBackToTheAlphaOptionThenOne) {
  const std::string text = R"([[{"line": [0, 0, 5, 5]}], [{"line": [0, 0, 5, 5]}, {"opacity": 0}]])";
  auto withAlpha = importText(text, {.alpha = 0.3});
  EXPECT_DOUBLE_EQ(withAlpha->child(0)->alpha, 0.3);
  // An opacity of 0 counts as given; treating it as absent would wrongly fall back to 0.3.
  EXPECT_DOUBLE_EQ(withAlpha->child(1)->alpha, 0);
  auto without = importText(text);
  EXPECT_DOUBLE_EQ(without->child(0)->alpha, 1);
}

TEST_F(VectorImporterTest, PlacesTheGroupAndInsertsItIntoItsParent) {
  auto parent = std::make_shared<engine::Group>();
  auto d = vectorimporter::create({.file = "flower.json", .parent = parent.get(), .x = 10, .y = 20, .rotation = 30,
                                   .scale = 2, .bezierSubdivisions = 7, .autoCenter = true});
  ASSERT_EQ(parent->numChildren(), 1u);
  // The parent holds the very object that create() returned, not a copy.
  EXPECT_EQ(parent->child(0), d);
  EXPECT_EQ(d->x, 10);
  EXPECT_EQ(d->y, 20);
  EXPECT_EQ(d->rotation, 30);
  EXPECT_EQ(d->xScale, 2);
  EXPECT_EQ(d->yScale, 2);
  EXPECT_EQ(d->options.bezierSubdivisions, 7);
  EXPECT_TRUE(d->options.autoCenter);
  // The paint canvas's drawing carries no shape records.
  EXPECT_EQ(vectorShapeFields(*d->child(0))->pShapeData, nullptr);
}

TEST_F(VectorImporterTest, AnUnreadableDrawingIsEmptyAndLogged) {
  struct Case {
    const char* name;
    // Nothing here means that no drawing was asked for, which gives the same empty result but is
    // no error, so nothing is logged.
    std::optional<std::string> file;
    bool logged;
  };
  const Case cases[] = {
      {"missing file", "nowhere.json", true},
      {"not JSON", "broken.json", true},
      {"unsafe name", "../flower.json", true},
      {"no file given", std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    // Centring is switched on to show that it copes with a drawing that has no bounds.
    auto d = vectorimporter::create({.file = c.file, .autoCenter = true});
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->numChildren(), 0u);
    // No bounds at all, unlike a file that was read but had every shape dropped, which keeps the
    // starting bounds.
    EXPECT_FALSE(d->bounds);
    EXPECT_FALSE(d->getCenter());
    EXPECT_FALSE(d->getSize());
    EXPECT_EQ(log.contains("[VECTOR IMPORTER] - Error"), c.logged);
  }
}

TEST_F(VectorImporterTest, BadShapesAreSkippedWithALog) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t children;
  };
  // The damage costs only the part it sits in: a bad entry, segment or property is skipped and the
  // good line beside it still makes a shape. Only a top level that is no array leaves nothing.
  const Case cases[] = {
      {"top level not an array", R"({"line": [0, 0, 1, 1]})", 0},
      {"shape not an array", R"([{"line": [0, 0, 1, 1]}, [{"line": [0, 0, 1, 1]}]])", 1},
      {"entry not an object", R"([[7, {"line": [0, 0, 1, 1]}]])", 1},
      {"segment of text", R"([[{"line": ["0", 0, 1, 1]}, {"line": [0, 0, 1, 1]}]])", 1},
      {"colour of two channels", R"([[{"stroke": [1, 2]}, {"line": [0, 0, 1, 1]}]])", 1},
      {"width as text", R"([[{"stroke": [1, 2, 3], "strokeWidth": "4"}, {"line": [0, 0, 1, 1]}]])", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    auto d = importText(c.text);
    EXPECT_EQ(d->numChildren(), c.children);
    EXPECT_TRUE(log.contains("[VECTOR IMPORTER] - Error"));
  }
  // A bad value never reaches the shape: the width stays 0, not garbage.
  auto d = importText(R"([[{"stroke": [255, 0, 0], "strokeWidth": "4"}, {"line": [0, 0, 1, 1]}]])");
  // The same result as a stroke given without any width.
  EXPECT_DOUBLE_EQ(d->child(0)->strokeWidth, 0);
  EXPECT_FALSE(record(*d, 0).properties.contains("strokeWidth"));
}

}  // namespace
}  // namespace zendra
