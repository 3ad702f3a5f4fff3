/*
 * Loads a figure's point paths from JSON, builds its display objects and follows a finger along
 * the points. create reads and builds, init attaches the touch listeners and startTracing
 * activates the first point, in that order. Touches then reach three handlers: the active point's
 * advances the trace, the figure's draws marks and checks the heading, and the box's reports
 * leaving the figure. They share pCurrentPath, pCurrentPoint and pTracing, with paths and points
 * counted from 1. A mistake goes through wrongTrace, whose timer takes the marks and the active
 * point back to the last one reached. In authoring mode the figure's listener collects points
 * instead, and writeShapeFile saves them.
 */
#include "app/core/booksystem/sceneitems/games/language/traceshapes/traceableshape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/io/jsonfile.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "TRACEABLESHAPE";
const engine::Color kTraceColour{0, 0.5, 0.71, 1};
const engine::Color kDoneColour{29 / 255.0, 167 / 255.0, 11 / 255.0, 1};
const engine::Color kWrongColour{0.8, 0, 0, 1};

double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// A shape id names files, so it must be a bare file name.
bool isBareName(const std::string& id) {
  return !id.empty() && id != "." && id != ".." && id.find_first_of("/\\") == std::string::npos;
}

std::optional<engine::Point> readPoint(const nlohmann::ordered_json& p) {
  // The order matters: contains must have found both keys before the const operator[] reads them,
  // because that operator does not accept a missing key.
  if (!p.is_object() || !p.contains("x") || !p.contains("y") || !p["x"].is_number() || !p["y"].is_number()) {
    return std::nullopt;
  }
  return engine::Point{p["x"].get<double>(), p["y"].get<double>()};
}

}  // namespace

std::optional<ShapeData> readShapeData(const std::filesystem::path& file) {
  std::optional<nlohmann::ordered_json> json = engine::loadJsonFile(file);
  if (!json) return std::nullopt;
  if (!json->is_object() || !json->contains("paths") || !(*json)["paths"].is_array()) {
    engine::log::error(kTag, "the shape file " + file.string() + " has no paths");
    return std::nullopt;
  }
  ShapeData data;
  // A missing id or mask is no error and leaves the string empty; create replaces the id in any
  // case.
  if (json->contains("id") && (*json)["id"].is_string()) data.id = (*json)["id"].get<std::string>();
  if (json->contains("mask") && (*json)["mask"].is_string()) data.mask = (*json)["mask"].get<std::string>();
  for (const auto& path : (*json)["paths"]) {
    std::vector<engine::Point> points;
    if (path.is_array()) {
      for (const auto& p : path) {
        if (auto point = readPoint(p)) {
          points.push_back(*point);
        } else {
          engine::log::error(kTag, "a point of " + file.string() + " is not two numbers; left out");
        }
      }
    }
    // An entry that is not an array arrives here with no points too, so it is dropped like an
    // empty path. Every path returned therefore has at least one point.
    if (points.empty()) {
      engine::log::error(kTag, "a path of " + file.string() + " has no point; left out");
      continue;
    }
    data.paths.push_back(std::move(points));
  }
  if (data.paths.empty()) {
    engine::log::error(kTag, "the shape file " + file.string() + " has no path to trace");
    return std::nullopt;
  }
  return data;
}

// Writes the layout that readShapeData reads. The ordered type keeps the keys in the order id,
// mask, paths.
nlohmann::ordered_json shapeDataToJson(const ShapeData& data) {
  nlohmann::ordered_json paths = nlohmann::ordered_json::array();
  for (const auto& path : data.paths) {
    nlohmann::ordered_json points = nlohmann::ordered_json::array();
    for (const engine::Point& p : path) points.push_back({{"x", p.x}, {"y", p.y}});
    paths.push_back(std::move(points));
  }
  return {{"id", data.id}, {"mask", data.mask}, {"paths", std::move(paths)}};
}

TraceableShape::ReferencePoints TraceableShape::readReferencePoints(const XmlNodePtr& referencePoints) {
  ReferencePoints points;
  // Without the element both image names stay empty and the size stays 40 by 40; the shape can
  // still be built.
  if (!referencePoints) {
    engine::log::error(kTag, "no reference points: the points show nothing");
    return points;
  }
  if (XmlNodePtr progress = referencePoints->child("progresspoint")) {
    points.progressPoint = progress->value();
    points.width = toNumber(progress->attr("width")).value_or(points.width);
    points.height = toNumber(progress->attr("height")).value_or(points.height);
  }
  if (XmlNodePtr end = referencePoints->child("endpoint")) points.endPoint = end->value();
  return points;
}

std::unique_ptr<TraceableShape> TraceableShape::create(const XmlNode& shapeXML, const std::string& shapesFolder,
                                                       const ReferencePoints& points,
                                                       const std::string& resourcePath, engine::BaseFolder basePath,
                                                       bool authoring) {
  if (!gEngine) return nullptr;
  const std::string id = shapeXML.attr("id", "");
  if (!isBareName(id)) {
    engine::log::error(kTag, "the shape id \"" + id + "\" is not a file name");
    return nullptr;
  }
  std::unique_ptr<TraceableShape> shape(new TraceableShape());
  // The parts are joined as they stand, so resourcePath and shapesFolder must bring their own
  // trailing separators.
  shape->pShapesFolder = resourcePath + shapesFolder;
  shape->pPointsFolderPath = resourcePath;
  shape->pIsEditingPoints = authoring;
  shape->basePath_ = basePath;
  if (authoring) {
    // A shape is drawn afresh over its mask.
    shape->pShapeData = ShapeData{id, "mask" + id + ".png", {}};
  } else {
    auto file = gEngine->folders().resolve(shape->pShapesFolder + id + ".json", basePath);
    std::optional<ShapeData> data = file ? readShapeData(*file) : std::nullopt;
    if (!data) {
      engine::log::error(kTag, "the shape \"" + id + "\" cannot be made: its file cannot be read");
      return nullptr;
    }
    shape->pShapeData = std::move(*data);
    // The element's id wins over the one in the file, because the placeholder's file names and the
    // group's name are made from it.
    shape->pShapeData.id = id;
  }
  shape->build(shapeXML, points, basePath);
  return shape;
}

// destroy may have been called by hand already; its destroyed_ flag makes the second call do
// nothing.
TraceableShape::~TraceableShape() { destroy(); }

void TraceableShape::build(const XmlNode& shapeXML, const ReferencePoints& points, engine::BaseFolder basePath) {
  // A missing or unreadable size becomes 400, and the lower limit of 1 keeps zero or negative
  // sizes out of the mask scaling.
  const double width = std::max(1.0, toNumber(shapeXML.attr("width")).value_or(400));
  const double height = std::max(1.0, toNumber(shapeXML.attr("height")).value_or(400));
  pDisplayGroup = std::make_shared<engine::Group>();
  pDisplayGroup->name = "shape_" + pShapeData.id;
  // The box goes in before the figure and so lies under it: the figure takes the touches inside
  // its mask and the box gets those that fall outside.
  pBox = engine::make<engine::Rect>(pDisplayGroup.get(), 0, 0, width, height);
  pBox->name = "shapebox";
  pBox->isVisible = false;
  pBox->isHitTestable = true;
  pFigure = engine::make<engine::Rect>(pDisplayGroup.get(), 0, 0, width, height);
  pFigure->name = "shapefigure";
  pFigure->fill = engine::Color{0, 0, 0, 1};
  pFigure->isVisible = false;  // drawn by nobody, touched through its mask
  pFigure->isHitTestable = true;
  buildMask(basePath, width, height);

  const std::string placeholder = pShapesFolder + "placeholders/placeholder" + pShapeData.id;
  SpineParams spine;
  spine.skeletonFile = placeholder + ".json";
  spine.atlasFile = placeholder + ".atlas";
  spine.imagesPath = pShapesFolder + "placeholders/";
  spine.parent = pDisplayGroup.get();
  pPlaceHolder = newSpineObject(spine);
  pPlaceHolder->name = "placeholder";
  pPlaceHolder->setAnimation(0, "idle", true);
  pPlaceHolder->setMix("idle", "finish", 1);
  buildPoints(points, basePath);
}

void TraceableShape::buildMask(engine::BaseFolder basePath, double width, double height) {
  auto path = gEngine->folders().resolve(pShapesFolder + pShapeData.mask, basePath);
  auto image = path ? gEngine->masks().get(path->string()) : nullptr;
  if (!image) {
    // Without its mask the whole box counts as the figure, so the shape can
    // still be traced.
    engine::log::error(kTag, "the mask \"" + pShapeData.mask + "\" of the shape \"" + pShapeData.id +
                                 "\" cannot be read; the whole box is the figure");
    return;
  }
  pFigure->setMask(image);
  pFigure->isHitTestMasked = true;
  // Stretches the mask to the box: a mask 200 pixels wide on a box 400 wide gets a scale of 2. The
  // test avoids dividing by zero.
  if (image->width() > 0) pFigure->setProperty("maskScaleX", width / image->width());
  if (image->height() > 0) pFigure->setProperty("maskScaleY", height / image->height());
}

void TraceableShape::buildPoints(const ReferencePoints& points, engine::BaseFolder basePath) {
  // listening_ points straight into these vectors, so they must not be rebuilt or resized while a
  // point is active.
  pPaths.clear();
  for (std::size_t p = 0; p < pShapeData.paths.size(); ++p) {
    const std::vector<engine::Point>& path = pShapeData.paths[p];
    std::vector<ShapePoint> images;
    for (std::size_t i = 0; i < path.size(); ++i) {
      // The last point gets the end image and no rotation, as nothing follows it to aim at. A path
      // of one point therefore shows just the end image.
      const bool last = i + 1 == path.size();
      ShapePoint sp;
      sp.position = path[i];
      sp.image = newImage(pDisplayGroup.get(), pPointsFolderPath + (last ? points.endPoint : points.progressPoint),
                          basePath, points.width, points.height);
      sp.image->name = "point_" + std::to_string(p + 1) + "_" + std::to_string(i + 1);
      sp.image->x = path[i].x;
      sp.image->y = path[i].y;
      // Turns the image towards the next point: from (0, 0) to (10, 10) the angle is 45 degrees,
      // which points down and to the right since y grows downwards.
      if (!last) sp.image->rotation = degrees(std::atan2(path[i + 1].y - path[i].y, path[i + 1].x - path[i].x));
      sp.image->isVisible = false;
      images.push_back(std::move(sp));
    }
    pPaths.push_back(std::move(images));
  }
}

// Call once after create; another call would add a second set of listeners, and each move would
// then be handled twice.
void TraceableShape::init() {
  if (!pDisplayGroup) return;
  pBox->touch().add([this](const engine::TouchEvent& e) { return onBackgroundTouch(e); }, life_.watch());
  pFigure->touch().add([this](const engine::TouchEvent& e) { return onShapeTouch(e); }, life_.watch());
  if (pIsEditingPoints) buildAuthoringSquares();
}

void TraceableShape::startTracing() {
  if (pIsEditingPoints || pPaths.empty()) return;
  pCurrentPath = 1;
  // Zero is one before the first point; activateNextPoint steps forward before it looks the point
  // up.
  pCurrentPoint = 0;
  activateNextPoint();
}

// Ends the drawing of marks and the heading check, which both run from the figure's listener. The
// box and the active point keep theirs.
void TraceableShape::stopTracing() {
  if (pFigure) pFigure->touch().clear();
}

// Both numbers count from 1, so (2, 3) is pPaths[1][2]. Anything out of range gives null, which
// activateNextPoint takes as the end of a path and headingIsWrong as nothing to compare.
ShapePoint* TraceableShape::point(int path, int index) {
  if (path < 1 || path > static_cast<int>(pPaths.size())) return nullptr;
  auto& points = pPaths[static_cast<std::size_t>(path - 1)];
  if (index < 1 || index > static_cast<int>(points.size())) return nullptr;
  return &points[static_cast<std::size_t>(index - 1)];
}

// Null until the current path has had its first stroke, because onTouchPoint grows pKidLines only
// then.
std::vector<KidLine>* TraceableShape::currentLines() {
  if (pCurrentPath < 1 || pCurrentPath > static_cast<int>(pKidLines.size())) return nullptr;
  return &pKidLines[static_cast<std::size_t>(pCurrentPath - 1)];
}

// With two strokes, the second holding five samples, this gives {2, 5}; with no stroke it gives
// {0, 0}. trimMarksToLastPoint later cuts back to this state.
MarkCount TraceableShape::markCount() {
  std::vector<KidLine>* lines = currentLines();
  if (!lines || lines->empty()) return {};
  return {lines->size(), lines->back().points.size()};
}

void TraceableShape::deactivate(ShapePoint& p) {
  if (pointListener_) p.image->touch().remove(pointListener_);
  pointListener_ = 0;
  listening_ = nullptr;
  p.image->isVisible = false;
  p.image->isHitTestable = false;
  // fadePoint starts itself again whenever a fade completes, so the blink has to be cancelled
  // here.
  if (gEngine) gEngine->transitions().cancelTag(kFadeTag);
}

// Closes the point that was listening, steps to the next one and makes it blink. When the path has
// no further point, it finishes the path and goes on to the first point of the next, or reports
// the shape as completed.
void TraceableShape::activateNextPoint() {
  if (listening_) {
    // The point counts as reached now, so the marks drawn so far are stored with it for a later
    // restart. The path number tells trimMarksToLastPoint which path they belong to.
    listening_->pKidsPath = pCurrentPath;
    listening_->pKidsLinesNum = markCount();
    deactivate(*listening_);
  }
  ++pCurrentPoint;
  if (!point(pCurrentPath, pCurrentPoint)) {
    // Must come before pCurrentPath moves on, since colourLines works on the current path.
    colourLines(kDoneColour);
    pCurrentPoint = 1;
    ++pCurrentPath;
    // The next path needs a new press on its first point; a finger that just slides on does not
    // trace it.
    pTracing = false;
    // After the last path pCurrentPath stays one past the end, which restartShapeFromLastPoint
    // recognises as completed.
    if (pCurrentPath > static_cast<int>(pPaths.size())) {
      send("completed");
      return;
    }
    send("pathcompleted");
  }
  // The moves allowed before the heading is judged are counted afresh for each point, giving the
  // finger time to turn towards it.
  pDirectionSamples = 0;
  if (pCurrentPoint > 1) send("activatenextpoint");
  // The point is looked up only after the events are sent, because a handler may have destroyed or
  // restarted the shape meanwhile.
  ShapePoint* next = activePoint();
  if (!next || destroyed_) return;
  listening_ = next;
  pointListener_ = next->image->touch().add([this](const engine::TouchEvent& e) { return onTouchPoint(e); },
                                            life_.watch());
  next->image->isVisible = true;
  // Keeps the point touchable while the blink has it at alpha 0.
  next->image->isHitTestable = true;
  next->image->alpha = 0;
  next->image->toFront();
  fadePoint(next->image, 1);
}

// Each fade starts the opposite one when it completes, so at 500 ms a leg a full blink takes one
// second. The weak pointer and the life watch end the chain once the image or the shape is gone.
void TraceableShape::fadePoint(const std::shared_ptr<engine::Image>& image, double to) {
  if (!gEngine) return;
  engine::TransitionParams fade;
  fade.set("alpha", to);
  fade.time = kFadeMs;
  fade.tag = kFadeTag;
  std::weak_ptr<engine::Image> weak = image;
  fade.onComplete = [this, weak, to, alive = life_.watch()](engine::DisplayObject&) {
    if (auto img = weak.lock(); img && alive.alive()) fadePoint(img, to > 0.5 ? 0 : 1);
  };
  gEngine->transitions().to(image, std::move(fade));
}

bool TraceableShape::onTouchPoint(const engine::TouchEvent& event) {
  if (pIsEditingPoints) return false;
  if (event.phase == engine::TouchPhase::Began) {
    if (pTimer) {
      // The child goes on before the restart after a wrong stroke: the
      // restart's cleaning is done now and the pending one dropped, so it
      // cannot step back over what the resumed trace reaches.
      gEngine->timers().cancel(pTimer);
      pTimer = 0;
      trimMarksToLastPoint(std::max(1, pCurrentPoint - 1));
    }
    const engine::Point sample = toShape(event);
    // Set before activateNextPoint, which clears it again if this press finishes the path, as it
    // does on a path of one point.
    pTracing = true;
    // The stroke is kept twice: pKidPaths feeds the heading check and is never trimmed, while
    // pKidLines holds what is drawn and is cut back on a restart.
    pKidPaths.push_back({sample});
    if (pKidLines.size() < static_cast<std::size_t>(pCurrentPath)) pKidLines.resize(static_cast<std::size_t>(pCurrentPath));
    // The stroke has to be stored before activateNextPoint runs, so that the first point records
    // {1, 1} on a first try: one stroke with its opening sample.
    pKidLines[static_cast<std::size_t>(pCurrentPath - 1)].push_back(KidLine{{sample}, nullptr});
    send("startpath");
    activateNextPoint();
  } else if (event.phase == engine::TouchPhase::Moved && pTracing) {
    activateNextPoint();
  }
  // The touch is reported as not handled, so the figure under the point can still receive it and
  // draw the mark.
  return false;
}

// Screen positions become positions in the display group, the space the shape file's points are
// in, so samples and points compare directly wherever the group is placed.
engine::Point TraceableShape::toShape(const engine::TouchEvent& event) const {
  return pDisplayGroup->contentToLocal({event.x, event.y});
}

bool TraceableShape::onShapeTouch(const engine::TouchEvent& event) {
  if (pIsEditingPoints) {
    if (event.phase == engine::TouchPhase::Ended) addAuthoringPoint(toShape(event));
    return true;
  }
  // Only moves are judged. Lifting the finger on the figure is no mistake and leaves pTracing set.
  if (!pTracing || event.phase != engine::TouchPhase::Moved || pKidPaths.empty()) return true;
  std::vector<engine::Point>& stroke = pKidPaths.back();
  const engine::Point sample = toShape(event);
  // Copied rather than referenced, because the push_back below may move the vector's storage.
  const engine::Point previous = stroke.back();
  stroke.push_back(sample);
  addMark(previous, sample);
  // With a limit of 30, the 32nd move after a point became active is the first to be judged. The
  // size test also keeps the subtraction in headingIsWrong from going below zero.
  if (stroke.size() > kHeadingSamples && pDirectionSamples > kMovesBeforeHeading && headingIsWrong(stroke)) {
    wrongTrace(3);
    return true;
  }
  ++pDirectionSamples;
  return true;
}

// Compares the direction from the mean of the last ten samples to the newest with the direction
// from the reached point to the active one. With points at (0, 0) and (100, 0) and samples running
// from x = 50 down to 32 in steps of 2, the mean is 41 and the heading is (-9, 0): the cosine is
// -1, so it is wrong.
bool TraceableShape::headingIsWrong(const std::vector<engine::Point>& stroke) {
  const ShapePoint* reached = point(pCurrentPath, pCurrentPoint - 1);
  const ShapePoint* active = point(pCurrentPath, pCurrentPoint);
  // While the first point of a path is active there is no reached point, so nothing is judged.
  if (!reached || !active) return false;
  engine::Point mean;
  for (std::size_t i = stroke.size() - kHeadingSamples; i < stroke.size(); ++i) {
    mean.x += stroke[i].x / kHeadingSamples;
    mean.y += stroke[i].y / kHeadingSamples;
  }
  const double hx = stroke.back().x - mean.x, hy = stroke.back().y - mean.y;
  // A finger that stays put heads nowhere.
  if (std::hypot(hx, hy) < kStillDistance) return false;
  const double px = active->position.x - reached->position.x, py = active->position.y - reached->position.y;
  const double scale = std::hypot(hx, hy) * std::hypot(px, py);
  // Zero here means that the two points coincide and give no direction; the finger's own distance
  // was checked above.
  if (scale == 0) return false;
  // More than 90 degrees apart: the dot product is negative (exactly 90 is
  // not wrong).
  return (hx * px + hy * py) / scale < -1e-9;
}

// Both causes clear pTracing through wrongTrace, so one slip is reported once and the touches that
// follow it are ignored until the next press on the active point.
bool TraceableShape::onBackgroundTouch(const engine::TouchEvent& event) {
  if (!pTracing || pIsEditingPoints) return false;
  if (event.phase == engine::TouchPhase::Moved) {
    if (gEngine) gEngine->input().setFocus(nullptr, event.id);
    wrongTrace(2);
  } else if (event.phase == engine::TouchPhase::Ended) {
    wrongTrace(1);
  }
  return false;
}

// Adds a sample to the latest stroke. A line needs two points, so it is created with the first
// move and extended after that.
void TraceableShape::addMark(engine::Point from, engine::Point to) {
  std::vector<KidLine>* lines = currentLines();
  if (!lines || lines->empty()) return;
  KidLine& kid = lines->back();
  if (kid.points.empty()) kid.points.push_back(from);
  kid.points.push_back(to);
  if (kid.line && !kid.line->isRemoved()) {
    kid.line->append(to.x, to.y);
    return;
  }
  const engine::Point first = kid.points.front();
  kid.line = engine::make<engine::Line>(pDisplayGroup.get(), first.x, first.y, kid.points[1].x, kid.points[1].y);
  // There are more than two points here only if an earlier line was removed while its samples
  // stayed; the new line then catches up with them.
  for (std::size_t i = 2; i < kid.points.size(); ++i) kid.line->append(kid.points[i].x, kid.points[i].y);
  kid.line->name = "trace_" + std::to_string(pCurrentPath) + "_" + std::to_string(lines->size());
  kid.line->strokeWidth = kLineWidth;
  kid.line->stroke = kTraceColour;
  // The active point stays above the trace.
  if (listening_) listening_->image->toFront();
}

void TraceableShape::colourLines(const engine::Color& colour) {
  std::vector<KidLine>* lines = currentLines();
  if (!lines) return;
  for (KidLine& kid : *lines) {
    if (kid.line) kid.line->stroke = colour;
  }
}

// Shows the mistake at once but leaves the marks in place until the timer restarts from the last
// reached point.
void TraceableShape::wrongTrace(int cause) {
  colourLines(kWrongColour);
  pTracing = false;
  // A handler of the event may delete this shape. The watch is taken beforehand so that no member
  // is touched afterwards if it did.
  auto alive = life_.watch();
  send("wrong", {{"cause", cause}});
  if (!alive.alive() || !gEngine) return;
  // Keeps a single restart pending, counted from the latest mistake.
  if (pTimer) gEngine->timers().cancel(pTimer);
  pTimer = gEngine->timers().performWithDelay(
      kRestartMs,
      [this](const engine::Timer&) {
        pTimer = 0;
        restartShapeFromLastPoint();
      },
      1, life_.watch());
}

// If the point recorded {2, 5} and there are now three strokes, the third is removed and the
// second is cut to its first five samples.
void TraceableShape::trimMarksToLastPoint(int r) {
  if (gEngine) gEngine->transitions().cancelTag(kFadeTag);
  std::vector<KidLine>* lines = currentLines();
  if (!lines) return;
  // Falls back to no marks when the point was not reached in this path, as happens when r was
  // raised to 1.
  const ShapePoint* reached = point(pCurrentPath, r);
  // A point reached in another path recorded nothing of this one.
  MarkCount keep = reached && reached->pKidsPath == pCurrentPath && reached->pKidsLinesNum
                       ? *reached->pKidsLinesNum
                       : MarkCount{};
  // Without this limit the resize below could add empty strokes instead of removing some.
  keep.lines = std::min(keep.lines, lines->size());
  for (std::size_t i = keep.lines; i < lines->size(); ++i) {
    // Dropping the stroke from the vector would not take its line off the screen, so the line is
    // removed first.
    if ((*lines)[i].line) (*lines)[i].line->removeSelf();
  }
  lines->resize(keep.lines);
  if (!lines->empty() && lines->back().points.size() > keep.points) {
    KidLine& last = lines->back();
    last.points.resize(keep.points);
    // The line is thrown away and drawn again from the samples that stay. With a single sample
    // left, no line is made.
    if (last.line) last.line->removeSelf();
    last.line.reset();
    if (last.points.size() >= 2) {
      std::vector<engine::Point> points = std::move(last.points);
      // addMark appends to this same vector, so the samples are moved out and it starts again from
      // the first.
      last.points = {points.front()};
      for (std::size_t i = 1; i < points.size(); ++i) addMark(last.points.back(), points[i]);
    }
  }
  // Takes back the wrong colour that wrongTrace gave to the strokes that stay.
  colourLines(kTraceColour);
}

void TraceableShape::restartShapeFromLastPoint() {
  if (pTimer && gEngine) gEngine->timers().cancel(pTimer);
  pTimer = 0;
  // A completed shape has nothing to go back to.
  if (pCurrentPath < 1 || pCurrentPath > static_cast<int>(pPaths.size())) return;
  pDirectionSamples = 0;
  // Has to happen before activateNextPoint, which would otherwise take the still listening point
  // for one just reached and store marks with it.
  if (listening_) deactivate(*listening_);
  for (auto& path : pPaths) {
    for (ShapePoint& p : path) p.image->isVisible = false;
  }
  // With point 4 active, r is 3 and pCurrentPoint becomes 2, so activateNextPoint makes point 3
  // active again. With point 1 active, r stays at 1.
  const int r = std::max(1, pCurrentPoint - 1);
  trimMarksToLastPoint(r);
  pTracing = false;
  pCurrentPoint = r - 1;
  activateNextPoint();
}

// Takes the strokes of all paths off the screen. Until the next press, currentLines returns null
// and new moves leave no mark.
void TraceableShape::removeLines() {
  for (auto& lines : pKidLines) {
    for (KidLine& kid : lines) {
      if (kid.line) kid.line->removeSelf();
    }
  }
  pKidLines.clear();
}

// Adds the type to the extra fields, so a mistake goes out as {"cause": 2, "type": "wrong"}.
// Silent once destroy has begun.
void TraceableShape::send(const std::string& type, nlohmann::json extra) {
  if (!pDisplayGroup || destroyed_) return;
  extra["type"] = type;
  pDisplayGroup->dispatchEvent(kEvent, std::move(extra));
}

void TraceableShape::buildAuthoringSquares() {
  // Makes a button that runs the given member function when the finger lifts. It is kept in
  // authoring_ so that destroy can remove it.
  auto square = [this](double x, const engine::Color& colour, const std::string& name, auto action) {
    auto rect = engine::make<engine::Rect>(pDisplayGroup.get(), x, 0, kAuthoringSquare, kAuthoringSquare);
    rect->fill = colour;
    rect->name = name;
    rect->touch().add(
        [this, action](const engine::TouchEvent& e) {
          if (e.phase == engine::TouchPhase::Ended) (this->*action)();
          return true;
        },
        life_.watch());
    authoring_.push_back(rect);
  };
  square(-400, engine::Color{0, 0.7, 0, 1}, "nextpath", &TraceableShape::startAuthoringPath);
  square(-530, engine::Color{0.7, 0, 0, 1}, "writeshape", &TraceableShape::writeShapeFile);
}

void TraceableShape::startAuthoringPath() {
  // Pressing again while the newest path is still empty adds nothing, so empty paths do not pile
  // up.
  if (pShapeData.paths.empty() || !pShapeData.paths.back().empty()) pShapeData.paths.emplace_back();
}

void TraceableShape::addAuthoringPoint(engine::Point p) {
  // The first point opens a path by itself, without a press on the square.
  if (pShapeData.paths.empty()) pShapeData.paths.emplace_back();
  pShapeData.paths.back().push_back(p);
  auto mark = engine::make<engine::Circle>(pDisplayGroup.get(), p.x, p.y, kAuthoringMark);
  mark->fill = engine::Color{0, 0.5, 0.71, 0.5};
  mark->name = "authoredpoint";
  authoring_.push_back(mark);
}

void TraceableShape::writeShapeFile() {
  ShapeData data = pShapeData;
  // A path opened but not filled is left out of the file, where the reader would log it as an
  // error. Working on a copy keeps it open for further points.
  std::erase_if(data.paths, [](const auto& path) { return path.empty(); });
  // Shapes are written to the documents folder: the bundled assets are
  // never written by the app.
  auto file = gEngine ? gEngine->folders().resolve(data.id + ".json", engine::BaseFolder::Documents) : std::nullopt;
  if (!file || !engine::saveJsonFile(*file, shapeDataToJson(data))) {
    engine::log::error(kTag, "the shape file of \"" + data.id + "\" could not be written");
    return;
  }
  send("endediting");
}

void TraceableShape::destroy() {
  if (destroyed_) return;
  // Set first, so that send stays silent and a repeated call returns at once during the teardown.
  destroyed_ = true;
  if (gEngine) {
    if (pTimer) gEngine->timers().cancel(pTimer);
    gEngine->transitions().cancelTag(kFadeTag);
  }
  pTimer = 0;
  if (pPlaceHolder) pPlaceHolder->removeSelf();
  if (pBox) pBox->touch().clear();
  if (pFigure) pFigure->touch().clear();
  removeLines();
  listening_ = nullptr;
  for (auto& object : authoring_) object->removeSelf();
  authoring_.clear();
  if (pFigure) pFigure->removeSelf();
  if (pBox) pBox->removeSelf();
  // The group goes last, after the objects inside it that are removed one by one.
  if (pDisplayGroup) pDisplayGroup->removeSelf();
}

}  // namespace zendra
