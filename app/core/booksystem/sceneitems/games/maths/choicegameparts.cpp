/*
 * Reads game content and turns it into display objects and plain values for the maths games.
 * Missing or malformed puzzle attributes are logged and replaced by the caller's fallback, so a
 * game can go on with incomplete content. Random draws go through gameRandom, which keeps them on
 * one generator.
 */
#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"

#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {

engine::Random& gameRandom() {
  // Only a game without an engine (which cannot run) reaches the fallback.
  static engine::Random fallback(1);
  return gEngine ? gEngine->runtime().random() : fallback;
}

int randomWhole(int a, int b) {
  // Covers one-value and empty ranges before the generator sees them: a draw from 1 to 1 gives 1.
  if (b <= a) return a;
  return static_cast<int>(gameRandom().range(a, b));
}

std::shared_ptr<SimpleText> newStyledText(const XmlNodePtr& style, const std::string& text, engine::Group& parent,
                                          double x, double y) {
  auto item = std::make_shared<SimpleText>();
  engine::GroupPtr group = item->build("text", style, "", engine::BaseFolder::Resource, nullptr);
  // Replaces whatever text the style element brought along; only its look is kept.
  item->changeText(text);
  group->x = x;
  group->y = y;
  parent.insert(group);
  return item;
}

std::shared_ptr<engine::Image> newElementImage(const XmlNodePtr& element, const std::string& folder,
                                               engine::BaseFolder base, engine::Group& parent, const char* tag) {
  if (!element) {
    engine::log::error(tag, "an image element is missing");
    return newImage(&parent, "", base, 0.0, 0.0);
  }
  auto image = newImageFromXML(*element, folder, &parent, base);
  // The element's @left and @top place what holds the image, not the image.
  image->x = image->y = 0;
  return image;
}

std::vector<std::string> styleColours(const XmlNodePtr& style) {
  if (!style) return {};
  std::vector<std::string> colours = tablehelper::explode(style->attr("colors", ""), ",").value_or(
      std::vector<std::string>{});
  std::erase(colours, std::string());
  return colours;
}

std::string spacedOperation(int a, const std::string& sign, int b) {
  return std::to_string(a) + " " + sign + " " + std::to_string(b);
}

std::string puzzleText(const XmlNodePtr& puzzle, const std::string& name, const std::string& fallback,
                       const char* tag) {
  if (puzzle) {
    if (auto value = puzzle->attr(name)) return *value;
  }
  engine::log::error(tag, "the puzzle has no @" + name + ", using \"" + fallback + "\"");
  return fallback;
}

int puzzleWhole(const XmlNodePtr& puzzle, const std::string& name, int fallback, const char* tag) {
  // The fallback travels as text, so a missing attribute passes through the same parsing as a
  // present one.
  const std::string text = puzzleText(puzzle, name, std::to_string(fallback), tag);
  std::optional<double> value = toNumber(text);
  if (!value || std::abs(*value) > 1e9) {
    engine::log::error(tag, "the puzzle's @" + name + " \"" + text + "\" is not a whole number, using " +
                                std::to_string(fallback));
    return fallback;
  }
  // Rounds to the nearest whole number, so 4.6 becomes 5. The 1e9 limit above keeps the result
  // within an int.
  return static_cast<int>(std::lround(*value));
}

double attrNumber(const XmlNode& element, const std::string& name, double fallback) {
  // A value that does not parse as a number also gives the fallback, without a log entry.
  return toNumber(element.attr(name)).value_or(fallback);
}

}  // namespace zendra::maths
