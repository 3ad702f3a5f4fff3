// The traceable shape and the shape-tracing game: what a stroke reaches and
// what makes it wrong, the marks it leaves and what a restart keeps, the
// authoring mode's file, and the game's rounds, voices, hint and timers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/core/booksystem/sceneitems/games/language/traceshapes/traceableshape.h"
#include "app/core/booksystem/sceneitems/games/language/traceshapes/traceshapes.h"
#include "app/languagegames/wordgamesworld.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/io/atomicwrite.h"
#include "engine/io/jsonfile.h"

namespace zendra::testing {
namespace {

namespace fs = std::filesystem;
using engine::Point;
using engine::TouchPhase;

// The step by which the helpers move time: each injected touch costs one frame, which matters
// wherever a test measures a delay.
constexpr double kFrame = engine::Runtime::kFrameMs;
const std::string kBundledShapes = "books/zendra/traceshapes/shapes/";

// Shapes of the test's own beside the bundled ones, in a resource folder of
// their own: "fixture/" holds the shape files and links to bundled masks.
class ShapeFixture {
 public:
  ShapeFixture() {
    for (const char* name : {"fonts", "resource", "books/common"}) resources.linkBundled(name);
    // The two point pictures keep their bundled paths because makeShape names them relative to
    // books/zendra/, whichever folder the shape itself comes from.
    link("books/zendra/traceshapes/point.png");
    link("books/zendra/traceshapes/endpoint.png");
    link(kBundledShapes + "masku0049.png", "books/zendra/fixture/masku0049.png");
    link(kBundledShapes + "masku0054.png", "books/zendra/fixture/masku0054.png");
    link(kBundledShapes + "placeholders", "books/zendra/fixture/placeholders");
  }
  // An empty `at` links the file under its own path. Each target can be linked only once per
  // fixture, since create_symlink throws when something already stands there.
  void link(const std::string& bundled, std::string at = "") {
    if (at.empty()) at = bundled;
    const fs::path target = fs::path(resources.folder()) / at;
    fs::create_directories(target.parent_path());
    fs::create_symlink(fs::path(ZENDRA_ASSETS_DIR) / bundled, target);
  }
  // A shape file whose paths are the given points, over a bundled mask.
  void shape(const std::string& id, const std::vector<std::vector<Point>>& paths,
             const std::string& mask = "masku0049.png") {
    // The mask is only named in the file, so it must be one of the two linked by the constructor.
    // Writing through shapeDataToJson keeps the format in step with the code that reads it.
    ShapeData data{id, mask, paths};
    resources.write("books/zendra/fixture/" + id + ".json", shapeDataToJson(data).dump());
  }
  ScratchResources resources;
};

struct ShapeEvent {
  std::string type;
  // The values the tests below expect: 1 for a lift off the figure, 2 for a move off it, 3 for a
  // stroke going backwards. It stays 0 for an event that carries no cause.
  int cause = 0;
};

// Runs a single shape without the game around it and logs each event the shape sends, in order, so
// tests can check both what happened and what came last.
class TraceWorld {
 public:
  explicit TraceWorld(engine::EngineSettings settings = {}) : world("en", std::move(settings)) {}

  std::unique_ptr<TraceableShape> makeShape(const std::string& id, const std::string& folder,
                                            bool authoring = false) {
    auto xml = parseElement("<shape id=\"" + id + "\" width=\"400\" height=\"400\"/>");
    TraceableShape::ReferencePoints points;
    points.progressPoint = "traceshapes/point.png";
    points.endPoint = "traceshapes/endpoint.png";
    points.width = points.height = 60;
    auto shape = TraceableShape::create(*xml, folder, points, "books/zendra/", engine::BaseFolder::Resource, authoring);
    // A null shape is passed on to the caller, which is how the tests see that a file or an id was
    // refused.
    if (!shape) return shape;
    // The shape's own origin lands here, so a local point such as {120, -60} becomes 786, 420 on
    // the screen as long as nothing is scaled.
    shape->pDisplayGroup->x = 666;
    shape->pDisplayGroup->y = 480;
    world.engine().stage().insert(shape->pDisplayGroup);
    // Attached before init and startTracing, so events sent while those two run are logged as
    // well. The listener holds this world, which is why tests declare the shape after it and let
    // the shape go first.
    shape->pDisplayGroup->events().addEventListener(TraceableShape::kEvent, [this](const engine::AppEvent& e) {
      events.push_back({e.params.value("type", ""), e.params.value("cause", 0)});
      return false;
    });
    shape->init();
    shape->startTracing();
    return shape;
  }

  void touch(TouchPhase phase, Point p) {
    world.engine().input().injectTouch(phase, p.x, p.y, 1);
    // A frame runs after every touch, so its effects can be checked as soon as this returns. A
    // stroke of twenty moves therefore also takes twenty frames off any running delay.
    world.advance(kFrame);
  }
  // Screen position of a point of the shape's frame.
  static Point screen(const TraceableShape& shape, Point p) { return shape.pDisplayGroup->localToContent(p); }
  // A finger down on the path's first point, over every next one in small
  // steps, and up on the last.
  void tracePath(const TraceableShape& shape, const std::vector<ShapePoint>& path) {
    touch(TouchPhase::Began, screen(shape, path.front().position));
    for (std::size_t i = 1; i < path.size(); ++i) {
      const Point a = path[i - 1].position, b = path[i].position;
      // Four equal steps end exactly on the point: from y 0 to y 40 the finger visits 10, 20, 30
      // and 40. A path of one point skips the loop and is just a touch and a lift in the same
      // place.
      for (int step = 1; step <= 4; ++step) {
        const double t = step / 4.0;
        touch(TouchPhase::Moved, screen(shape, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}));
      }
    }
    touch(TouchPhase::Ended, screen(shape, path.back().position));
  }
  void traceAll(const TraceableShape& shape) {
    // Follows the order of pPaths, which is the order in which the shape makes its paths active.
    for (const auto& path : shape.pPaths) tracePath(shape, path);
  }
  std::vector<std::string> types() const {
    std::vector<std::string> out;
    for (const ShapeEvent& e : events) out.push_back(e.type);
    return out;
  }
  int count(const std::string& type) const {
    return static_cast<int>(std::ranges::count_if(events, [&](const ShapeEvent& e) { return e.type == type; }));
  }

  WordWorld world;
  std::vector<ShapeEvent> events;
};

// Picks the drawn lines out of the group's direct children and leaves the other display objects
// aside. The list is a snapshot whose pointers keep removed lines alive, so it has to be fetched
// again after anything that may add or remove marks.
std::vector<std::shared_ptr<engine::Line>> marksOf(const TraceableShape& shape) {
  std::vector<std::shared_ptr<engine::Line>> out;
  for (const auto& child : shape.pDisplayGroup->children()) {
    if (auto line = std::dynamic_pointer_cast<engine::Line>(child)) out.push_back(line);
  }
  return out;
}

// The vertical bar of I: its path runs from the top of the box down.
TEST(TraceableShapeFile, TheBundledShapesHaveTheirPathsInsideTheirMasks) {
  TraceWorld t;
  for (const std::string id : {"u0041", "u0061", "u0031", "u0416", "u00e9"}) {
    auto shape = t.makeShape(id, "traceshapes/shapes/");
    ASSERT_TRUE(shape) << id;
    ASSERT_FALSE(shape->pPaths.empty()) << id;
    for (const auto& path : shape->pPaths) {
      for (const ShapePoint& p : path) {
        // The mask is asked with a screen position, so the path's local point is converted first.
        const Point at = TraceWorld::screen(*shape, p.position);
        EXPECT_TRUE(shape->pFigure->maskAllowsTouch(at)) << id << " at " << p.position.x << ", " << p.position.y;
      }
    }
    shape->destroy();
  }
}

TEST(TraceableShapeFile, UnreadableOrEmptyFilesMakeNoShapeAndBadIdsAreRefused) {
  ShapeFixture f;
  f.resources.write("books/zendra/fixture/broken.json", "{\"paths\": [[{\"x\": 1");
  // Valid JSON, but without a single usable point: one path is empty and the other's only point
  // has text for x.
  f.resources.write("books/zendra/fixture/empty.json", R"({"paths": [[], [{"x": "a", "y": 2}]]})");
  TraceWorld t(withResources(f.resources.folder()));
  EXPECT_FALSE(t.makeShape("broken", "fixture/"));
  EXPECT_FALSE(t.makeShape("empty", "fixture/"));
  EXPECT_FALSE(t.makeShape("missing", "fixture/"));
  EXPECT_FALSE(t.makeShape("../fixture/broken", "fixture/"));
}

TEST(TraceableShape, TracingEveryPathCompletesTheShapeWithTheMarksGreen) {
  TraceWorld t;
  auto shape = t.makeShape("u0054", "traceshapes/shapes/");  // T: two strokes
  ASSERT_TRUE(shape);
  ASSERT_EQ(shape->pPaths.size(), 2u);
  // Each point but the last of its path faces the next one.
  EXPECT_NEAR(shape->pPaths[0][0].image->rotation, 0, 1e-6) << "the bar, left to right";
  // Degrees grow clockwise because y runs downwards, so facing straight down is 90. The last point
  // of a path has nothing to face and keeps 0.
  EXPECT_NEAR(shape->pPaths[1][0].image->rotation, 90, 1e-6) << "the stem, downwards";
  EXPECT_EQ(shape->pPaths[1].back().image->rotation, 0);
  t.tracePath(*shape, shape->pPaths[0]);
  EXPECT_EQ(t.count("pathcompleted"), 1);
  EXPECT_EQ(t.count("startpath"), 1);
  EXPECT_EQ(t.count("wrong"), 0);
  t.tracePath(*shape, shape->pPaths[1]);
  EXPECT_EQ(t.types().back(), "completed");
  // One event for every point except one per path: paths of 4 and 5 points would give 7.
  EXPECT_EQ(t.count("activatenextpoint"),
            static_cast<int>(shape->pPaths[0].size() + shape->pPaths[1].size()) - 2);
  // One line per stroke, not two objects per move.
  auto marks = marksOf(*shape);
  ASSERT_EQ(marks.size(), 2u);
  for (const auto& line : marks) {
    EXPECT_GT(line->numPoints(), 4u);
    EXPECT_NEAR(line->stroke.g, 167 / 255.0, 1e-9) << "a finished path turns green";
  }
  // Completed: no point listens any more and moves draw nothing.
  const std::size_t before = marks.front()->numPoints() + marks.back()->numPoints();
  t.touch(TouchPhase::Began, TraceWorld::screen(*shape, shape->pPaths[0][0].position));
  t.touch(TouchPhase::Moved, TraceWorld::screen(*shape, shape->pPaths[0][1].position));
  t.touch(TouchPhase::Ended, TraceWorld::screen(*shape, shape->pPaths[0][1].position));
  marks = marksOf(*shape);
  // The sum over both lines is compared, so a move that lengthened either of them would show.
  EXPECT_EQ(marks.front()->numPoints() + marks.back()->numPoints(), before);
  shape->removeLines();
  EXPECT_TRUE(marksOf(*shape).empty());
}

TEST(TraceableShape, APathOfOnePointIsCompletedByTouchingIt) {
  ShapeFixture f;
  f.shape("dots", {{{0, -100}, {0, 0}}, {{0, 60}}, {{0, 100}}});
  TraceWorld t(withResources(f.resources.folder()));
  auto shape = t.makeShape("dots", "fixture/");
  ASSERT_TRUE(shape);
  t.tracePath(*shape, shape->pPaths[0]);
  // Paths are counted from 1, so 2 means that the first is done and the second is awaited.
  EXPECT_EQ(shape->pCurrentPath, 2);
  t.events.clear();
  t.touch(TouchPhase::Began, TraceWorld::screen(*shape, {0, 60}));
  t.touch(TouchPhase::Ended, TraceWorld::screen(*shape, {0, 60}));
  // The same touch starts and completes the path, and no activatenextpoint comes between because
  // there is no next point to announce.
  EXPECT_EQ(t.types(), (std::vector<std::string>{"startpath", "pathcompleted"}));
  EXPECT_EQ(shape->pCurrentPath, 3);
  EXPECT_TRUE(shape->pPaths[2][0].image->isVisible) << "the next path's point blinks";
  t.touch(TouchPhase::Began, TraceWorld::screen(*shape, {0, 100}));
  // Completion comes with the touch itself, before the finger is lifted.
  EXPECT_EQ(t.types().back(), "completed");
}

TEST(TraceableShape, WrongStrokesByTheirCauseAndTouchesOutsideTheBoxUnjudged) {
  struct Case {
    const char* name;
    Point to;          // where the finger goes from the first reached point
    TouchPhase phase;  // what it does there
    int cause;         // 0: not judged
  };
  // The I's bar stands at x 0, about 23 units either side; the box is 400.
  const Case cases[] = {
      {"moves off the figure inside the box", {120, -60}, TouchPhase::Moved, 2},
      {"lifts off the figure inside the box", {120, -60}, TouchPhase::Ended, 1},
      {"moves outside the box", {260, -60}, TouchPhase::Moved, 0},
      {"lifts outside the box", {260, -60}, TouchPhase::Ended, 0},
      {"lifts over the figure", {0, -60}, TouchPhase::Ended, 0},
  };
  for (const Case& c : cases) {
    TraceWorld t;
    auto shape = t.makeShape("u0049", "traceshapes/shapes/");
    ASSERT_TRUE(shape);
    const auto& path = shape->pPaths[0];
    t.touch(TouchPhase::Began, TraceWorld::screen(*shape, path[0].position));
    // Ten units further down is still on the bar, so the stroke is under way before the case's own
    // move is judged.
    t.touch(TouchPhase::Moved, TraceWorld::screen(*shape, {0, path[0].position.y + 10}));
    // The box reaches 200 either side of the origin: x 120 is off the bar but inside it, x 260 is
    // beyond it.
    t.touch(c.phase, TraceWorld::screen(*shape, c.to));
    if (c.cause == 0) {
      EXPECT_EQ(t.count("wrong"), 0) << c.name;
      // A stroke that was not judged stays open, even when the finger was lifted.
      EXPECT_TRUE(shape->pTracing) << c.name;
    } else {
      ASSERT_EQ(t.count("wrong"), 1) << c.name;
      EXPECT_EQ(t.events.back().cause, c.cause) << c.name;
      EXPECT_FALSE(shape->pTracing) << c.name;
      EXPECT_DOUBLE_EQ(marksOf(*shape).front()->stroke.r, 0.8) << c.name << ": the marks turn red";
    }
  }
}

TEST(TraceableShape, AStillFingerHasNoHeadingButAStrokeGoingBackIsWrong) {
  ShapeFixture f;
  // Along the T's top bar from right to left.
  f.shape("leftwards", {{{77, -114}, {-77, -114}}}, "masku0054.png");
  struct Case {
    const char* name;
    double step;  // how far each move goes to the right
    int wrongs;
  };
  const Case cases[] = {{"still", 0, 0}, {"backwards", 2, 1}};
  for (const Case& c : cases) {
    TraceWorld t(withResources(f.resources.folder()));
    auto shape = t.makeShape("leftwards", "fixture/");
    ASSERT_TRUE(shape);
    t.touch(TouchPhase::Began, TraceWorld::screen(*shape, {77, -114}));
    // Off the start point, then 40 moves still or heading right.
    double x = 40;
    // The path leads left, so x growing from 40 by 2 a move goes against it, while a step of 0
    // repeats one position. The loop ends at the first wrong, which keeps the last event the one
    // to check.
    for (int i = 0; i < 40 && t.count("wrong") == 0; ++i, x += c.step) {
      t.touch(TouchPhase::Moved, TraceWorld::screen(*shape, {x, -114}));
    }
    EXPECT_EQ(t.count("wrong"), c.wrongs) << c.name;
    if (c.wrongs) {
      // Cause 3 rather than 2 shows that the direction was judged, not that the finger had left
      // the figure.
      EXPECT_EQ(t.events.back().cause, 3) << c.name;
    }
  }
}

TEST(TraceableShape, ARestartKeepsOnlyTheMarksMadeBeforeTheLastPointReached) {
  TraceWorld t;
  auto shape = t.makeShape("u0049", "traceshapes/shapes/");
  ASSERT_TRUE(shape);
  const auto& path = shape->pPaths[0];
  // Three points are reached below, and a fourth must exist to be the active one.
  ASSERT_GE(path.size(), 4u);
  // Down over points 1, 2 and 3 (point 4 active), then off the bar.
  t.touch(TouchPhase::Began, TraceWorld::screen(*shape, path[0].position));
  for (std::size_t i = 1; i <= 2; ++i) {
    const Point a = path[i - 1].position, b = path[i].position;
    for (int step = 1; step <= 4; ++step) {
      t.touch(TouchPhase::Moved, TraceWorld::screen(*shape, {a.x, a.y + (b.y - a.y) * step / 4}));
    }
  }
  // pCurrentPoint counts from 1 and names the point awaited, so 4 here means that path[2], the
  // third, has been reached.
  ASSERT_EQ(shape->pCurrentPoint, 4);
  // Taken as a copy, so later changes to the point's own record cannot alter the expected number.
  const MarkCount atThird = *path[2].pKidsLinesNum;
  // Still on the bar, this move adds to the line after point 3 was reached and so gives the
  // restart something to cut away. The next one leaves the figure.
  t.touch(TouchPhase::Moved, TraceWorld::screen(*shape, {0, path[2].position.y + 8}));
  t.touch(TouchPhase::Moved, TraceWorld::screen(*shape, {120, path[2].position.y + 8}));
  ASSERT_EQ(t.count("wrong"), 1);
  // The restart waits kRestartMs after the wrong stroke, and the extra frame puts the check past
  // that moment.
  t.world.advance(TraceableShape::kRestartMs + kFrame);
  auto marks = marksOf(*shape);
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks.front()->numPoints(), atThird.points) << "what came after point 3 was reached is gone";
  EXPECT_DOUBLE_EQ(marks.front()->stroke.b, 0.71) << "blue again";
  // The count goes back from 4 to 3, so the child has to touch the last reached point again before
  // point 4 counts.
  EXPECT_EQ(shape->pCurrentPoint, 3) << "point 3 blinks again";
  EXPECT_TRUE(path[2].image->isVisible);
  EXPECT_EQ(t.types().back(), "activatenextpoint");
  // Touching point 3 goes on to point 4, and the path can be finished.
  t.touch(TouchPhase::Began, TraceWorld::screen(*shape, path[2].position));
  EXPECT_EQ(shape->pCurrentPoint, 4);
  for (std::size_t i = 3; i < path.size(); ++i) {
    t.touch(TouchPhase::Moved, TraceWorld::screen(*shape, path[i].position));
  }
  EXPECT_EQ(t.types().back(), "completed");
}

TEST(TraceableShape, GoingOnBeforeTheRestartIsNotUndoneByIt) {
  TraceWorld t;
  auto shape = t.makeShape("u0054", "traceshapes/shapes/");
  ASSERT_TRUE(shape);
  const auto& bar = shape->pPaths[0];
  t.touch(TouchPhase::Began, TraceWorld::screen(*shape, bar[0].position));
  t.touch(TouchPhase::Moved, TraceWorld::screen(*shape, {bar[0].position.x + 10, bar[0].position.y}));
  t.touch(TouchPhase::Moved, TraceWorld::screen(*shape, {bar[0].position.x + 10, 60}));  // off the T
  ASSERT_EQ(t.count("wrong"), 1);
  // Within the 1000 ms the child touches the blinking point and finishes the
  // whole shape.
  t.world.advance(200);
  // Point 1 was already reached before the wrong stroke, so going on begins at point 2.
  std::vector<ShapePoint> rest(bar.begin() + 1, bar.end());
  t.tracePath(*shape, rest);
  t.tracePath(*shape, shape->pPaths[1]);
  ASSERT_EQ(t.types().back(), "completed");
  // Twice the restart's delay, so a restart still pending would have fired by now.
  t.world.advance(2 * TraceableShape::kRestartMs);
  EXPECT_EQ(t.types().back(), "completed") << "no restart after the shape is done";
  // One more than the number of paths: with two paths, 3 means that none is left.
  EXPECT_EQ(shape->pCurrentPath, 3);
  for (const auto& path : shape->pPaths) {
    for (const ShapePoint& p : path) EXPECT_FALSE(p.image->isVisible);
  }
  for (const auto& line : marksOf(*shape)) EXPECT_NEAR(line->stroke.g, 167 / 255.0, 1e-9);
}

TEST(TraceableShape, AuthoringWritesTheShapeFileWholeToTheDocuments) {
  TraceWorld t;
  auto shape = t.makeShape("u0049", "traceshapes/shapes/", true);
  ASSERT_TRUE(shape);
  EXPECT_TRUE(shape->pPaths.empty());
  // In authoring mode the place of a tap decides its meaning: inside the box it adds a point to
  // the current path, while the two taps far to the left, at x -400 and -530, act as commands.
  auto tap = [&](Point p) {
    t.touch(TouchPhase::Began, TraceWorld::screen(*shape, p));
    t.touch(TouchPhase::Ended, TraceWorld::screen(*shape, p));
  };
  tap({0, -100});
  tap({0, 50});
  tap({-400, 0});  // the next path
  tap({0, 90});
  tap({-530, 0});  // write
  // The log holds this one event, so neither adding points nor starting a new path sends anything.
  EXPECT_EQ(t.types(), std::vector<std::string>{"endediting"});
  const fs::path file = t.world.env.documents() / "u0049.json";
  auto data = readShapeData(file);
  ASSERT_TRUE(data);
  EXPECT_EQ(data->mask, "masku0049.png");
  ASSERT_EQ(data->paths.size(), 2u);
  EXPECT_EQ(data->paths[0].size(), 2u);
  EXPECT_NEAR(data->paths[1][0].y, 90, 1e-6);
  // No temporary of the atomic write may be left beside the finished file.
  for (const auto& entry : fs::directory_iterator(t.world.env.documents())) {
    EXPECT_FALSE(engine::isAtomicWriteTemporary(entry.path().filename().string()));
  }
}

// ---------------------------------------------------------------- the game

std::string gameXML(const std::string& puzzles, int iterations = 1, const std::string& folder = "traceshapes/shapes/") {
  // The puzzles go in as raw XML. All three game sounds are marked as common resources, and
  // shapespath may point at a fixture folder instead of the bundled shapes.
  return R"(<item type="game" gamemodule="language.traceshapes" shapespath=")" + folder + R"(" iterations=")" +
         std::to_string(iterations) + R"(">
      <sound><file id="progressok" iscommonresource="1">sound/gamesnap.mp3</file>
        <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file>
        <file id="gameok" iscommonresource="1">sound/gameok.mp3</file></sound>
      <referencepoints><progresspoint width="60" height="60">traceshapes/point.png</progresspoint>
        <endpoint>traceshapes/endpoint.png</endpoint></referencepoints>
      <puzzles>)" + puzzles + "</puzzles></item>";
}

class TraceShapesTest : public ::testing::Test {
 protected:
  // The item types are registered before any game is built from its XML.
  TraceShapesTest() { registerCoreItems(itemRegistry()); }
  std::shared_ptr<TraceShapes> start(const std::string& xml, engine::EngineSettings settings = {}) {
    t.reset();  // one world at a time: a world resets the app's globals when it goes
    t = std::make_unique<TraceWorld>(std::move(settings));
    auto game = t->world.build<TraceShapes>(xml);
    game->startGame();
    // One frame runs so that the first round is on the board when the test looks at it.
    t->world.advance(kFrame);
    return game;
  }
  // Traces the shape on the board whole; answers when it was completed.
  double traceCurrent(TraceShapes& game) {
    // Stays -1 when no completion arrives. The time is taken inside the event because traceAll
    // still runs a frame for the final lift, so reading the clock afterwards would be late.
    double completedAt = -1;
    game.pCurrentShape->pDisplayGroup->events().addEventListener(
        TraceableShape::kEvent, [&](const engine::AppEvent& e) {
          if (e.params.value("type", "") == "completed") completedAt = t->world.engine().runtime().now();
          return false;
        });
    t->traceAll(*game.pCurrentShape);
    return completedAt;
  }
  std::vector<engine::AudioLogEntry> plays() {
    return t->world.engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play);
  }
  int playsOf(const std::string& file) {
    auto all = plays();
    // Only the end of the path is compared, so the folder a sound was resolved to does not matter.
    return static_cast<int>(std::ranges::count_if(all, [&](const auto& e) { return e.file.ends_with(file); }));
  }
  std::unique_ptr<TraceWorld> t;
};

TEST_F(TraceShapesTest, TouchingTheFirstPointPlaysProgressTwiceAndEndsTheHint) {
  auto game = start(gameXML(R"(<puzzle audiofile="traceshapes_welldone.mp3">
      <shape id="u0049" width="400" height="400" left="666" top="480"/></puzzle>)"));
  ASSERT_TRUE(game->pCurrentShape);
  ASSERT_TRUE(game->pInstructions) << "round 1 shows the drag hint";
  const Point first = TraceWorld::screen(*game->pCurrentShape, game->pCurrentShape->pPaths[0][0].position);
  // Whatever was played while the game started is dropped, so the first two entries belong to the
  // touch.
  t->world.engine().audio().virtualBackend()->clearLog();
  t->touch(TouchPhase::Began, first);
  auto all = plays();
  ASSERT_EQ(playsOf("gamesnap.mp3"), 2);
  EXPECT_EQ(all[0].time, all[1].time) << "both at once";
  EXPECT_FALSE(game->pInstructions) << "the first point reached removes the hint";
}

TEST_F(TraceShapesTest, ASequenceSpeaksAfterEachShapeAndIsWonAfterTheLast) {
  auto game = start(gameXML(R"(<puzzle audiofile="traceshapes_welldone.mp3">
      <shape id="u0049" width="400" height="400" left="460" top="480"/>
      <shape id="u004c" width="400" height="400" left="880" top="480"/></puzzle>)", 2));
  traceCurrent(*game);
  EXPECT_EQ(playsOf("traceshapes_welldone.mp3"), 1);
  // The index moves on at once, while pCurrentShape keeps the finished shape until kNextShapeMs
  // has passed.
  EXPECT_EQ(game->pShapeIndex, 2);
  EXPECT_EQ(game->pCurrentShape->pShapeData.id, "u0049") << "the finished shape stays 2000 ms";
  t->world.advance(TraceShapes::kNextShapeMs);
  ASSERT_EQ(game->pCurrentShape->pShapeData.id, "u004c");
  EXPECT_FALSE(game->pInstructions == nullptr) << "round 1 shows the hint for every shape";
  traceCurrent(*game);
  // The last shape waits just as long: the round is won only after that delay, and the next round
  // begins a further kAnswerDelayMs later.
  EXPECT_TRUE(t->world.events.empty());
  t->world.advance(TraceShapes::kNextShapeMs);
  EXPECT_EQ(t->world.events, std::vector<std::string>{"gameIterationOK"});
  t->world.advance(GameAbstract::kAnswerDelayMs);
  EXPECT_EQ(game->pIteration, 2);
  EXPECT_FALSE(game->pInstructions) << "no hint from round 2 on";
  EXPECT_EQ(game->pCurrentShape->pShapeData.id, "u0049");
}

TEST_F(TraceShapesTest, AWrongStrokeIsReportedButTheRoundGoesOn) {
  auto game = start(gameXML(R"(<puzzle audiofile="traceshapes_welldone.mp3">
      <shape id="u0049" width="400" height="400" left="666" top="480"/></puzzle>)"));
  auto& shape = *game->pCurrentShape;
  for (int attempt = 0; attempt < 2; ++attempt) {
    t->touch(TouchPhase::Began, TraceWorld::screen(shape, shape.pPaths[0][0].position));
    // Straight from the first point to x 120, off the bar but inside the box, which makes the
    // stroke wrong.
    t->touch(TouchPhase::Moved, TraceWorld::screen(shape, {120, -60}));
    EXPECT_EQ(shape.pPlaceHolder->getCurrentAnimation(0), "wrong");
    // The restart must be over before the second attempt, which begins at the same first point
    // again.
    t->world.advance(TraceableShape::kRestartMs + kFrame);
  }
  EXPECT_EQ(t->world.events, (std::vector<std::string>{"gameKO", "gameKO"}));
  EXPECT_EQ(playsOf("gamewrong.mp3"), 2);
  EXPECT_FALSE(game->pGameFinished);
  EXPECT_EQ(shape.pPlaceHolder->getCurrentAnimation(0), "idle") << "back to idle after the wrong animation";
  traceCurrent(*game);
  // Two delays in a row: the finished shape's, then the answer's. With one iteration, winning the
  // round also completes the game.
  t->world.advance(TraceShapes::kNextShapeMs + GameAbstract::kAnswerDelayMs);
  EXPECT_EQ(t->world.events.back(), "gameCompleted");
}

TEST_F(TraceShapesTest, HiddenItemsReplaceTheFigureAndOnlyTheirVoiceIsHeard) {
  auto game = start(gameXML(R"(<puzzle audiofile="traceshapes_welldone.mp3">
      <shape id="u0049" width="400" height="400" left="666" top="480">
        <hiddenitems audio="ES_05_03.mp3">
          <item type="image" id="sun" left="300" top="200" width="80" height="80">traceshapes/point.png</item>
        </hiddenitems></shape></puzzle>)"));
  traceCurrent(*game);
  EXPECT_EQ(playsOf("ES_05_03.mp3"), 1);
  EXPECT_EQ(playsOf("traceshapes_welldone.mp3"), 0);
  ASSERT_TRUE(game->pHiddenLayer);
  EXPECT_FALSE(game->pCurrentShape->pDisplayGroup->isVisible);
  auto sun = game->pHiddenLayer->getItemById("sun");
  ASSERT_TRUE(sun);
  const auto& group = sun->first->pDisplayGroup;
  // The item sits in a layer of its own, so its origin is taken to the screen and back into the
  // game group, where it must match the left 300 and top 200 of the XML.
  const Point inArea = game->pGameGroup->contentToLocal(group->localToContent({0, 0}));
  EXPECT_NEAR(inArea.x, 300, 1);
  EXPECT_NEAR(inArea.y, 200, 1);
  // By now a shape without hidden items would be playing its finish.
  t->world.advance(TraceShapes::kFinishMs + kFrame);
  EXPECT_NE(game->pCurrentShape->pPlaceHolder->getCurrentAnimation(0), "finish");
}

TEST_F(TraceShapesTest, AShapeWithoutHiddenItemsPlaysItsFinishASecondLater) {
  auto game = start(gameXML(R"(<puzzle audiofile="traceshapes_welldone.mp3">
      <shape id="u0049" width="400" height="400" left="666" top="480"/></puzzle>)"));
  const double completedAt = traceCurrent(*game);
  ASSERT_GE(completedAt, 0);
  EXPECT_TRUE(marksOf(*game->pCurrentShape).empty()) << "the marks go when the shape is done";
  // Time has already passed since the completion, so the current time is subtracted to land
  // exactly two frames before the finish is due. The four frames after that end two frames past
  // it.
  t->world.advance(completedAt + TraceShapes::kFinishMs - 2 * kFrame - t->world.engine().runtime().now());
  EXPECT_EQ(game->pCurrentShape->pPlaceHolder->getCurrentAnimation(0), "idle");
  t->world.advance(4 * kFrame);
  EXPECT_EQ(game->pCurrentShape->pPlaceHolder->getCurrentAnimation(0), "finish");
}

TEST_F(TraceShapesTest, LeavingWithin2000MsOfACompletedShapeFiresNothing) {
  // The two passes leave different steps pending: the change to the second shape, then the win of
  // the round.
  for (const bool last : {false, true}) {
    const std::string second = last ? "" : R"(<shape id="u004c" width="400" height="400" left="880" top="480"/>)";
    auto game = start(gameXML(R"(<puzzle audiofile="traceshapes_welldone.mp3">
        <shape id="u0049" width="400" height="400" left="460" top="480"/>)" + second + "</puzzle>"));
    const double completedAt = traceCurrent(*game);
    t->world.advance(completedAt + TraceShapes::kNextShapeMs - 100 - t->world.engine().runtime().now());
    // The game is taken down 100 ms before the step is due. The test's shared pointer keeps the
    // object itself alive, so its fields can still be read below.
    game->destroy();
    t->world.advance(3 * TraceShapes::kNextShapeMs + GameAbstract::kAnswerDelayMs);
    EXPECT_TRUE(t->world.events.empty()) << (last ? "goodAnswer" : "next shape");
    EXPECT_FALSE(game->pCurrentShape);
    EXPECT_EQ(playsOf("gameok.mp3"), 0);
  }
}

TEST_F(TraceShapesTest, StartingAgainMidRoundDropsTheOldRoundsPendingWin) {
  auto game = start(gameXML(R"(<puzzle audiofile="traceshapes_welldone.mp3">
      <shape id="u0049" width="400" height="400" left="666" top="480"/></puzzle>)"));
  traceCurrent(*game);
  // Started again while the win of the first round is still waiting for its delay.
  game->startGame();
  t->world.advance(3 * TraceShapes::kNextShapeMs + GameAbstract::kAnswerDelayMs);
  EXPECT_TRUE(t->world.events.empty());
  ASSERT_TRUE(game->pCurrentShape);
  EXPECT_EQ(game->pCurrentShape->pCurrentPath, 1) << "the new round's shape waits for its first stroke";
}

TEST_F(TraceShapesTest, AFirstPathOfOnePointHasNoHintAndTheRoundStillPlays) {
  ShapeFixture f;
  f.shape("dotfirst", {{{0, -100}}, {{0, -60}, {0, 60}}});
  auto game = start(gameXML(R"(<puzzle audiofile="traceshapes_welldone.mp3">
      <shape id="dotfirst" width="400" height="400" left="666" top="480"/></puzzle>)", 1, "fixture/"),
                    withResources(f.resources.folder()));
  ASSERT_TRUE(game->pCurrentShape);
  // The hint drags from one point to the next, and a path of one point has no next.
  EXPECT_FALSE(game->pInstructions);
  traceCurrent(*game);
  t->world.advance(TraceShapes::kNextShapeMs + GameAbstract::kAnswerDelayMs);
  EXPECT_EQ(t->world.events, (std::vector<std::string>{"gameIterationOK", "gameCompleted"}));
}

TEST_F(TraceShapesTest, AShapeThatCannotBeMadeIsLeftOut) {
  auto game = start(gameXML(R"(<puzzle audiofile="traceshapes_welldone.mp3">
      <shape id="nosuchshape" width="400" height="400" left="666" top="480"/>
      <shape id="u0049" width="400" height="400" left="666" top="480"/></puzzle>)"));
  ASSERT_TRUE(game->pCurrentShape);
  EXPECT_EQ(game->pCurrentShape->pShapeData.id, "u0049");
  // The shape that was left out still takes up its place, so the one shown is number 2.
  EXPECT_EQ(game->pShapeIndex, 2);
}

}  // namespace
}  // namespace zendra::testing
