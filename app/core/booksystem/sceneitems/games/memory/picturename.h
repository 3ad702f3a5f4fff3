#pragma once
// The pictures of the memory games: an element naming a picture file, and
// what a picture is called in the display tree: its file name without
// folder and extension ("memory/cards/sun.png" -> "sun"), so that a dump of
// a round shows which card or spot holds which picture.
#include <optional>
#include <string>

#include "app/core/libs/displayextensions.h"
#include "app/core/libs/xmlnode.h"

namespace zendra {

inline std::string pictureName(const std::string& file) {
  const auto slash = file.find_last_of('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// A picture element: the file its text names, at `@width` x `@height`
// (the file's own size where one is missing). A missing element names no file.
struct PictureElement {
  std::string file;
  std::optional<double> width, height;
};

inline PictureElement pictureElementOf(const XmlNodePtr& node) {
  if (!node) return {};
  return {node->value(), toNumber(node->attr("width")), toNumber(node->attr("height"))};
}

}  // namespace zendra
