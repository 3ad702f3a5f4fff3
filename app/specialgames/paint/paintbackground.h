#pragma once
// The backgrounds a paint canvas offers, as a background option of the tool
// menu describes them: the photo ("custom"), a plain colour ("blank"), a
// picture (`@isbackground` 1) or a vector drawing whose areas the bucket
// fills, named by its base name in the canvas folder's "vectorialbg/".
#include <string>

#include "app/core/libs/xmlnode.h"
#include "app/specialgames/paint/vectorimporter.h"

namespace zendra {

struct BackgroundChoice {
  // "custom", "blank", a picture's file name in "backgrounds/" or a vector
  // background's base name.
  std::string value;
  // Shift and scale of a vector background's shapes.
  double xOffset = 0, yOffset = 0;
  double xScale = 1, yScale = 1;
  // A picture (or the photo) under a transparent sheet.
  bool isBackground = false;
  // The photo; only the canvas sets it, when a photo arrives.
  bool isCustom = false;
  // A plain colour's "#rrggbb" (the option's `@color`).
  std::string color;
};

// The choice an option element gives (`@value`, `@xoffset`, `@yoffset`,
// `@xscale`, `@yscale`, `@isbackground`, `@color`); numbers that do not
// read are logged and keep their defaults.
BackgroundChoice backgroundChoiceFromOption(const XmlNode& option);

namespace paintbackground {

// Where a vector background's outline and shapes go: right of the centre,
// clear of the tool menu.
inline constexpr double kVectorShiftX = 180;
inline constexpr double kOutlineWidth = 1024;
inline constexpr double kOutlineHeight = 750;

// The photo files, numbered from 0 for the life of a canvas.
std::string photoFileName(int index);

// Builds a vector background: the shapes of "vectorialbg/<value>.json"
// centred on (x, y), each area invisible but hit-testable. Always a group,
// empty (logged) when the file is missing or not a drawing.
std::shared_ptr<VectorDrawing> importVectorBackground(const std::string& folder, const BackgroundChoice& choice,
                                                      double x, double y);

// The display objects of a vector background's areas and lines.
std::vector<engine::DisplayObject*> areasOf(VectorDrawing& drawing);

}  // namespace paintbackground
}  // namespace zendra
