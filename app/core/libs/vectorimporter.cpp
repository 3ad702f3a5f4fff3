/*
 * Sets up the importer for the colouring games and reads back what it leaves on the children.
 * newGameDrawing turns on the shape records, which shapeDataOf and then colorIdOf need in order to
 * find a shape's colour.
 */
#include "app/core/libs/vectorimporter.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace zendra::vectorimporter {

namespace {
constexpr const char* kTag = "VECTOR IMPORTER";
}

VectorImporterOptions gameDrawingOptions(const std::string& file, double x, double y, engine::Group* parent) {
  VectorImporterOptions options;
  options.file = file;
  options.parent = parent;
  options.x = x;
  options.y = y;
  options.bezierSubdivisions = 5;
  options.strokeWidthScalar = 2;
  options.makeOpenShapesLines = false;
  options.autoCenter = true;
  return options;
}

std::shared_ptr<VectorDrawing> newGameDrawing(VectorImporterOptions options) {
  options.attachShapeData = true;
  return create(options);
}

std::shared_ptr<VectorShapeRecord> shapeDataOf(engine::DisplayObject& object) {
  VectorShapeFields* fields = vectorShapeFields(object);
  return fields ? fields->pShapeData : nullptr;
}

// Tells three cases apart: no key gives present false, 3 or 3.0 gives the value 3, and 0, 2.5 or
// "3" gives present true without a value.
ShapeColorId colorIdOf(const VectorShapeRecord& record) {
  auto it = record.properties.find("colorId");
  if (it == record.properties.end()) return {};
  if (it->is_number()) {
    const double value = it->get<double>();
    // The range is tested before the cast, because converting a double that int cannot hold is
    // undefined.
    if (std::isfinite(value) && value >= 1 && value <= std::numeric_limits<int>::max() &&
        value == std::floor(value)) {
      return {true, static_cast<int>(value)};
    }
  }
  engine::log::error(kTag, "a `colorId` must be a whole number from 1, not " + it->dump());
  return {true, std::nullopt};
}

}  // namespace zendra::vectorimporter
