/*
 * Turns a JSON array of shapes into display objects in two passes. readShapes first makes plain
 * records: it gathers points and properties entry by entry, closes each outline, unites the bounds
 * and centres the result if asked. buildShape then makes a polygon or a line from each record, and
 * loadInto inserts them in file order. Malformed entries are logged and left out one at a time, so
 * the rest of the drawing still appears. Colours stay 0-255 in the records until buildShape
 * converts them.
 */
#include "app/specialgames/paint/vectorimporter.h"

#include <algorithm>
#include <cmath>

#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/io/jsonfile.h"
#include "engine/system/engine.h"

namespace zendra {

namespace {

constexpr const char* kTag = "VECTOR IMPORTER";
using Json = nlohmann::ordered_json;

bool isFiniteNumber(const Json& value) { return value.is_number() && std::isfinite(value.get<double>()); }

// An array of exactly `count` finite numbers.
std::optional<std::vector<double>> numbers(const Json& value, std::size_t count) {
  if (!value.is_array() || value.size() != count) return std::nullopt;
  std::vector<double> out;
  out.reserve(count);
  for (const Json& n : value) {
    if (!isFiniteNumber(n)) return std::nullopt;
    out.push_back(n.get<double>());
  }
  return out;
}

// Values the importer itself reads must have their form; a bad one is left
// out (logged) so that it cannot turn into a wrong colour or a crash.
bool propertyIsUsable(const std::string& key, const Json& value) {
  // Keys not named here pass unchecked and are kept for other users of the record. The numbers
  // checked here are later read by buildShape without another test.
  if (key == "fill" || key == "stroke") return numbers(value, 3).has_value();
  if (key == "strokeWidth" || key == "opacity") return isFiniteNumber(value);
  return true;
}

struct ShapeInProgress {
  std::vector<engine::Point> points;
  Json properties = Json::object();
};

// The start point counts only for the first segment: (0,0)-(10,0) followed by (12,0)-(10,10) gives
// (0,0), (10,0), (10,10).
void addLine(ShapeInProgress& shape, const std::vector<double>& v) {
  if (shape.points.empty()) shape.points.push_back({v[0], v[1]});
  shape.points.push_back({v[2], v[3]});
}

// flattenBezier returns at least its two end points, so skipping the first one is valid for any
// subdivision count.
void addBezier(ShapeInProgress& shape, const std::vector<double>& v, int subdivisions) {
  auto flat = vectorimporter::flattenBezier({v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]}, {v[6], v[7]}, subdivisions);
  // Later segments start where the previous one ended, whatever they say.
  auto from = shape.points.empty() ? flat.begin() : flat.begin() + 1;
  shape.points.insert(shape.points.end(), from, flat.end());
}

// Segments are appended in the order of the file's keys, which ordered_json keeps. A property
// given again in a later entry replaces the earlier value.
void readEntry(ShapeInProgress& shape, const Json& entry, const VectorImporterOptions& options) {
  if (!entry.is_object()) {
    engine::log::error(kTag, "a shape entry is not an object; it is skipped");
    return;
  }
  for (const auto& [key, value] : entry.items()) {
    if (key == "line" || key == "bezier") {
      std::size_t count = key == "line" ? 4 : 8;
      auto v = numbers(value, count);
      if (!v) {
        engine::log::error(kTag, "a `" + key + "` segment needs " + std::to_string(count) + " numbers; it is skipped");
      } else if (key == "line") {
        addLine(shape, *v);
      } else {
        addBezier(shape, *v, options.bezierSubdivisions);
      }
    } else if (propertyIsUsable(key, value)) {
      shape.properties[key] = value;
    } else {
      engine::log::error(kTag, "the shape property `" + key + "` has a value of the wrong form; it is ignored");
    }
  }
}

std::optional<VectorShapeRecord> finishShape(ShapeInProgress shape, const VectorImporterOptions& options) {
  auto& pts = shape.points;
  if (pts.size() < 2) return std::nullopt;
  VectorShapeRecord record;
  // Decided before the closing point is removed: a filled triangle arrives with four points and
  // stays a polygon when three are left, while two points make a line even with a fill.
  record.isLine = !shape.properties.contains("fill") || pts.size() == 2;
  // A last point equal to the first is dropped, so a closed triangle's four points become three.
  if (pts.back() == pts.front()) {
    pts.pop_back();
  } else if (options.makeOpenShapesLines) {
    // The fill goes too, so the record does not name a colour that the line never shows.
    shape.properties.erase("fill");
    record.isLine = true;
  }
  for (const engine::Point& p : pts) {
    record.points.push_back(p.x);
    record.points.push_back(p.y);
    record.bounds.add(p);
  }
  record.properties = std::move(shape.properties);
  return record;
}

// Points and box move by the same offset, which keeps the box valid without measuring the points
// again.
void moveRecord(VectorShapeRecord& record, double dx, double dy) {
  for (std::size_t i = 0; i + 1 < record.points.size(); i += 2) {
    record.points[i] += dx;
    record.points[i + 1] += dy;
  }
  record.bounds = {record.bounds.xMin + dx, record.bounds.yMin + dy, record.bounds.xMax + dx, record.bounds.yMax + dy};
}

// A 0-255 colour as fractions, written back into the record so that later
// users (the games' colour checks) see the colour the screen shows.
engine::Color toFractions(Json& value) {
  auto v = numbers(value, 3).value_or(std::vector<double>{0, 0, 0});
  for (double& c : v) c = std::clamp(c / 255.0, 0.0, 1.0);
  value = Json::array({v[0], v[1], v[2]});
  return {v[0], v[1], v[2], 1};
}

// Needs at least one point, which finishShape ensures by refusing shapes with fewer than two
// before it removes at most one. It changes the record, whose colours become fractions.
std::shared_ptr<engine::Shape> buildShape(VectorShapeRecord& record, const VectorImporterOptions& options) {
  std::vector<engine::Point> pts;
  for (std::size_t i = 0; i + 1 < record.points.size(); i += 2) pts.push_back({record.points[i], record.points[i + 1]});
  std::shared_ptr<engine::Shape> shape;
  VectorShapeFields* fields = nullptr;
  if (record.isLine) {
    // A two-point line whose points coincide keeps one point after
    // closing; it is drawn as a zero-length line so that the children
    // still match the kept shapes one to one.
    engine::Point second = pts.size() > 1 ? pts[1] : pts[0];
    auto line = std::make_shared<VectorLine>(pts[0].x, pts[0].y, second.x, second.y);
    for (std::size_t i = 2; i < pts.size(); ++i) line->append(pts[i].x, pts[i].y);
    fields = line.get();
    shape = line;
  } else {
    engine::Point c = record.bounds.center();
    auto polygon = std::make_shared<VectorPolygon>(c.x, c.y, pts);
    // A record that is not a line has a fill, since finishShape makes a line of any shape without
    // one; the lookup therefore never adds an empty key.
    polygon->fill = toFractions(record.properties["fill"]);
    fields = polygon.get();
    shape = polygon;
  }
  auto& props = record.properties;
  if (props.contains("stroke")) {
    shape->stroke = toFractions(props["stroke"]);
    // The width counts only beside a stroke: 3 with a scalar of 0.5 gives 1.5, and a stroke
    // without a width gets 0.
    shape->strokeWidth = props.contains("strokeWidth") ? props["strokeWidth"].get<double>() * options.strokeWidthScalar : 0;
  }
  if (props.contains("opacity")) {
    // Opacity is a percentage, so 40 gives 0.4 and 150 is held at 1. The shape's own value wins
    // over options.alpha.
    shape->alpha = std::clamp(props["opacity"].get<double>() / 100.0, 0.0, 1.0);
  } else {
    shape->alpha = options.alpha.value_or(1);
  }
  fields->bounds = record.bounds;
  // Copied last, after the colours were converted, so the attached record holds the fractions on
  // the screen. Each child owns its own copy.
  if (options.attachShapeData) fields->pShapeData = std::make_shared<VectorShapeRecord>(record);
  return shape;
}

std::optional<Json> loadDocument(const std::string& file) {
  if (!gEngine) {
    engine::log::error(kTag, "no engine to find \"" + file + "\" with; the drawing stays empty");
    return std::nullopt;
  }
  auto path = gEngine->folders().resolve(file, engine::BaseFolder::Resource);
  if (!path) {
    engine::log::error(kTag, "the drawing file name \"" + file + "\" is not a safe resource name; the drawing stays empty");
    return std::nullopt;
  }
  auto document = engine::loadJsonFile(*path);
  if (!document) engine::log::error(kTag, "cannot read the drawing \"" + file + "\" as JSON; the drawing stays empty");
  return document;
}

// Bounds are set only once the document has been read, which is how getCenter and getSize tell a
// failed load from a finished one.
void loadInto(VectorDrawing& drawing, const std::string& file) {
  auto document = loadDocument(file);
  if (!document) return;
  auto read = vectorimporter::readShapes(*document, drawing.options);
  drawing.bounds = read.bounds;
  for (VectorShapeRecord& record : read.shapes) drawing.insert(buildShape(record, drawing.options));
}

}  // namespace

// A cross-cast from the display side of the object to its fields side. The pointer leads into the
// object itself and is valid only as long as the object lives.
VectorShapeFields* vectorShapeFields(engine::DisplayObject& object) { return dynamic_cast<VectorShapeFields*>(&object); }

std::optional<engine::Point> VectorDrawing::getCenter() const {
  if (!bounds) return std::nullopt;
  return engine::Point{(bounds->xMin + bounds->xMax) / 2, (bounds->yMin + bounds->yMax) / 2};
}

std::optional<engine::Point> VectorDrawing::getSize() const {
  if (!bounds) return std::nullopt;
  return engine::Point{bounds->xMax - bounds->xMin, bounds->yMax - bounds->yMin};
}

namespace vectorimporter {

std::vector<engine::Point> flattenBezier(engine::Point p0, engine::Point p1, engine::Point p2, engine::Point p3,
                                         int subdivisions) {
  // A negative count is taken as 0, which leaves the straight line from p0 to p3.
  int n = std::max(0, subdivisions);
  std::vector<engine::Point> out;
  out.reserve(static_cast<std::size_t>(n) + 2);
  out.push_back(p0);
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / (n + 1);
    double u = 1 - t;
    // With one subdivision t is 0.5 and the weights are 0.125, 0.375, 0.375, 0.125: (0,0), (0,10),
    // (10,10), (10,0) give the inner point (5, 7.5).
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
  // The end is added as given, not computed, so rounding cannot spoil the comparison of first and
  // last point in finishShape.
  out.push_back(p3);
  return out;
}

VectorShapes readShapes(const nlohmann::ordered_json& document, const VectorImporterOptions& options) {
  VectorShapes result;
  // The box starts inside out, so the first kept shape replaces all four sides. With no shape its
  // centre is 0 and centring moves nothing.
  result.bounds = {kVectorBoundsStart, kVectorBoundsStart, -kVectorBoundsStart, -kVectorBoundsStart};
  if (!document.is_array()) {
    engine::log::error(kTag, "a drawing must be an array of shapes; it has none");
    return result;
  }
  for (const Json& shapeJson : document) {
    if (!shapeJson.is_array()) {
      engine::log::error(kTag, "a shape is not an array of entries; it is skipped");
      continue;
    }
    ShapeInProgress shape;
    for (const Json& entry : shapeJson) readEntry(shape, entry, options);
    auto record = finishShape(std::move(shape), options);
    if (!record) continue;  // fewer than two points: nothing to draw
    auto& b = result.bounds;
    b = {std::min(b.xMin, record->bounds.xMin), std::min(b.yMin, record->bounds.yMin),
         std::max(b.xMax, record->bounds.xMax), std::max(b.yMax, record->bounds.yMax)};
    result.shapes.push_back(std::move(*record));
  }
  // Bounds from (10, 20) to (30, 60) give the offset (-20, -40) and end as (-10, -20) to (10, 20).
  // One offset serves all the records, so the shapes keep their places relative to each other.
  if (options.autoCenter) {
    double dx = -(result.bounds.xMin + result.bounds.xMax) / 2;
    double dy = -(result.bounds.yMin + result.bounds.yMax) / 2;
    for (VectorShapeRecord& record : result.shapes) moveRecord(record, dx, dy);
    auto& b = result.bounds;
    b = {b.xMin + dx, b.yMin + dy, b.xMax + dx, b.yMax + dy};
  }
  return result;
}

std::shared_ptr<VectorDrawing> create(const VectorImporterOptions& options) {
  auto drawing = std::make_shared<VectorDrawing>();
  drawing->options = options;
  // The stored copy drops the raw parent pointer, which could outlive the group it points to.
  drawing->options.parent = nullptr;
  if (options.parent) options.parent->insert(drawing);
  drawing->x = options.x;
  drawing->y = options.y;
  drawing->rotation = options.rotation;
  drawing->xScale = options.scale;
  drawing->yScale = options.scale;
  // Without a file, or after a failed load, the group is still placed and returned, only without
  // children.
  if (options.file) loadInto(*drawing, *options.file);
  return drawing;
}

}  // namespace vectorimporter
}  // namespace zendra
