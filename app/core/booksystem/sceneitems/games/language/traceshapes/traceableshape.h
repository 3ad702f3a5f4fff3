#pragma once
// "language.traceshapes.traceableshape": one figure that the child traces
// with a finger, stroke after stroke, along the paths of points its shape
// file gives. The shape judges its strokes itself, draws the finger's trace
// and reports through one event, "traceableshape", on its display group:
//   type "startpath"          a touch began on the active point
//        "activatenextpoint"  a point that is not the first of its path is active
//        "pathcompleted"      a path was finished and another follows
//        "completed"          the last path was finished
//        "wrong" { cause }    1 lifted off the figure inside the box,
//                             2 moved off the figure inside the box,
//                             3 heading away from the path
//        "endediting"         authoring mode: the shape file was written
//
// The shape file (<shapes folder><id>.json) holds
//   { "id": "A", "mask": "maskA.png", "paths": [[{"x": .., "y": ..}, ..], ..] }
// points in design units around the centre of the shape's box, y down.
// Beside it: the mask image (not black where the figure is) and the
// placeholder figure "placeholders/placeholder<id>.json" / ".atlas" with the
// animations "idle", "finish" and "wrong".
//
// The display group holds, bottom to top: the box (takes the touches off the
// figure), the figure (the mask's area), the placeholder figure, the point
// images (hidden but for the blinking active one) and the trace marks: one
// line per stroke, so a long trace costs one object, not two per move.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/spineobject.h"
#include "app/core/libs/xmlnode.h"
#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/touchevent.h"
#include "engine/io/folders.h"
#include "nlohmann/json.hpp"

namespace zendra {

// What a shape file says, read and checked.
struct ShapeData {
  std::string id;
  std::string mask;
  std::vector<std::vector<engine::Point>> paths;
};

// Reads a shape file; nothing (logged) when it cannot be read or holds no
// path with a point. Points that are not two numbers are left out (logged).
std::optional<ShapeData> readShapeData(const std::filesystem::path& file);
nlohmann::ordered_json shapeDataToJson(const ShapeData& data);

// Where a point's reach found the marks of its path: how many strokes' lines
// there were and how many points the last of them had.
struct MarkCount {
  std::size_t lines = 0;
  std::size_t points = 0;
};

struct ShapePoint {
  std::shared_ptr<engine::Image> image;
  engine::Point position;
  int pKidsPath = 0;                       // 0 until reached
  std::optional<MarkCount> pKidsLinesNum;  // the marks when it was reached
};

// One stroke's trace: its samples and the line drawn through them (none
// until the finger has moved).
struct KidLine {
  std::vector<engine::Point> points;
  std::shared_ptr<engine::Line> line;
};

class TraceableShape {
 public:
  static inline const std::string kEvent = "traceableshape";
  static inline const std::string kFadeTag = "pointfade";
  static constexpr double kFadeMs = 500;
  static constexpr double kRestartMs = 1000;
  static constexpr double kLineWidth = 20;
  static constexpr std::size_t kHeadingSamples = 10;
  static constexpr int kMovesBeforeHeading = 30;
  static constexpr double kWrongAngle = 90;
  // A finger that moved less than this over its last samples has no
  // heading, so it is not judged.
  static constexpr double kStillDistance = 4;
  static constexpr double kAuthoringSquare = 100;
  static constexpr double kAuthoringMark = 40;

  struct ReferencePoints {
    std::string progressPoint;  // relative to the resource path
    std::string endPoint;
    double width = 40, height = 40;
  };
  static ReferencePoints readReferencePoints(const XmlNodePtr& referencePoints);

  // Reads the shape file and builds the display group; nothing (logged) when
  // the file cannot be read. The shape element gives `@id`, `@width` and
  // `@height`.
  static std::unique_ptr<TraceableShape> create(const XmlNode& shapeXML, const std::string& shapesFolder,
                                                const ReferencePoints& points, const std::string& resourcePath,
                                                engine::BaseFolder basePath, bool authoring = false);
  ~TraceableShape();
  TraceableShape(const TraceableShape&) = delete;
  TraceableShape& operator=(const TraceableShape&) = delete;

  // The touch listeners of the box and the figure (and the authoring squares).
  void init();
  // Activates the first point of the first path.
  void startTracing();
  void stopTracing();
  // Back to the last reached point after a wrong stroke.
  void restartShape() { restartShapeFromLastPoint(); }
  void restartShapeFromLastPoint();
  void removeLines();
  void destroy();

  bool onTouchPoint(const engine::TouchEvent& event);
  bool onShapeTouch(const engine::TouchEvent& event);
  bool onBackgroundTouch(const engine::TouchEvent& event);

  engine::GroupPtr pDisplayGroup;
  std::vector<std::vector<ShapePoint>> pPaths;
  int pCurrentPath = 1;
  int pCurrentPoint = 0;
  bool pTracing = false;
  int pDirectionSamples = 0;
  std::vector<std::vector<engine::Point>> pKidPaths;
  std::vector<std::vector<KidLine>> pKidLines;  // by path
  engine::TimerId pTimer = 0;
  bool pIsEditingPoints = false;
  ShapeData pShapeData;
  SpineObjectPtr pPlaceHolder;
  std::shared_ptr<engine::Rect> pBox;
  std::shared_ptr<engine::Rect> pFigure;
  std::string pShapesFolder;  // the resource path and the shapes folder

 private:
  TraceableShape() = default;
  void build(const XmlNode& shapeXML, const ReferencePoints& points, engine::BaseFolder basePath);
  void buildMask(engine::BaseFolder basePath, double width, double height);
  void buildPoints(const ReferencePoints& points, engine::BaseFolder basePath);
  ShapePoint* point(int path, int index);
  ShapePoint* activePoint() { return point(pCurrentPath, pCurrentPoint); }
  std::vector<KidLine>* currentLines();
  MarkCount markCount();
  void activateNextPoint();
  void deactivate(ShapePoint& p);
  void fadePoint(const std::shared_ptr<engine::Image>& image, double to);
  void addMark(engine::Point from, engine::Point to);
  void colourLines(const engine::Color& colour);
  // Keeps only the marks of the current path made before point r was
  // reached, in the trace colour.
  void trimMarksToLastPoint(int r);
  bool headingIsWrong(const std::vector<engine::Point>& stroke);
  void wrongTrace(int cause);
  void send(const std::string& type, nlohmann::json extra = nlohmann::json::object());
  engine::Point toShape(const engine::TouchEvent& event) const;
  // Authoring.
  void buildAuthoringSquares();
  void startAuthoringPath();
  void addAuthoringPoint(engine::Point p);
  void writeShapeFile();

  std::string pPointsFolderPath;
  engine::BaseFolder basePath_ = engine::BaseFolder::Resource;
  engine::ListenerId pointListener_ = 0;
  ShapePoint* listening_ = nullptr;
  std::vector<std::shared_ptr<engine::DisplayObject>> authoring_;
  bool destroyed_ = false;
  engine::LifeGuard life_;
};

}  // namespace zendra
