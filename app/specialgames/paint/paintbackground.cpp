/*
 * Reads a background option into a BackgroundChoice and builds the vector drawing such a choice
 * names. Each number is read on its own, so a bad attribute costs only its own value.
 */
#include "app/specialgames/paint/paintbackground.h"

#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"

namespace zendra {
namespace {

constexpr const char* kTag = "PaintCanvas";

double numberOr(const XmlNode& option, const char* name, double fallback) {
  const auto text = option.attr(name);
  // An absent attribute is normal and takes the fallback silently; only text that is no number is
  // logged.
  if (!text) return fallback;
  if (auto n = toNumber(text)) return *n;
  engine::log::error(kTag, std::string("the background option's @") + name + " is no number: \"" + *text + "\"");
  return fallback;
}

}  // namespace

BackgroundChoice backgroundChoiceFromOption(const XmlNode& option) {
  BackgroundChoice choice;
  choice.value = option.attr("value", "");
  choice.xOffset = numberOr(option, "xoffset", 0);
  choice.yOffset = numberOr(option, "yoffset", 0);
  choice.xScale = numberOr(option, "xscale", 1);
  choice.yScale = numberOr(option, "yscale", 1);
  // Only 1 counts as true; a value of 2 gives false.
  choice.isBackground = numberOr(option, "isbackground", 0) == 1;
  choice.color = option.attr("color", "");
  return choice;
}

namespace paintbackground {

std::string photoFileName(int index) { return "custom" + std::to_string(index) + ".jpg"; }

std::shared_ptr<VectorDrawing> importVectorBackground(const std::string& folder, const BackgroundChoice& choice,
                                                      double x, double y) {
  VectorImporterOptions options;
  options.file = folder + "vectorialbg/" + choice.value + ".json";
  options.bezierSubdivisions = 5;
  options.strokeWidthScalar = 2;
  options.makeOpenShapesLines = false;
  options.autoCenter = true;
  // The option's offset is added to the caller's centre: x 846 with an xoffset of -20 gives 826.
  options.x = x + choice.xOffset;
  options.y = y + choice.yOffset;
  auto drawing = vectorimporter::create(options);
  drawing->xScale = choice.xScale;
  drawing->yScale = choice.yScale;
  for (auto* area : areasOf(*drawing)) {
    // With alpha 0 alone an area would not be hit; this flag keeps unfilled areas reachable.
    area->isHitTestable = true;
    area->alpha = 0;
  }
  return drawing;
}

// The pointers own nothing and are valid only while the drawing keeps its children.
std::vector<engine::DisplayObject*> areasOf(VectorDrawing& drawing) {
  std::vector<engine::DisplayObject*> areas;
  for (const auto& child : drawing.children()) areas.push_back(child.get());
  return areas;
}

}  // namespace paintbackground
}  // namespace zendra
