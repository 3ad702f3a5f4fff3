#pragma once
// "core.libs.vectorimporter": the vector drawing importer as the colouring
// games use it. It is the paint canvas's importer with the shape records
// attached to every child (pShapeData), since the games judge an area by
// its `colorId` and repaint it; nothing here reads a file a second way.
#include <memory>
#include <optional>
#include <string>

#include "app/specialgames/paint/vectorimporter.h"

namespace zendra::vectorimporter {

// The options every game passes: 5 Bezier subdivisions, strokes twice as
// wide, open outlines kept as areas, the drawing centred on (x, y).
VectorImporterOptions gameDrawingOptions(const std::string& file, double x, double y, engine::Group* parent);

// Builds the drawing with its shape records; always a group, empty (logged)
// when the file is missing or not JSON.
std::shared_ptr<VectorDrawing> newGameDrawing(VectorImporterOptions options);

// The shape record of a drawing's child; null for any other object.
std::shared_ptr<VectorShapeRecord> shapeDataOf(engine::DisplayObject& object);

// A shape's `colorId`: whether the record has one and, when it is a whole
// number from 1, its value (a value of another form is logged).
struct ShapeColorId {
  bool present = false;
  std::optional<int> value;
};
ShapeColorId colorIdOf(const VectorShapeRecord& record);

}  // namespace zendra::vectorimporter
