#pragma once
// What the memory games call a picture in the display tree: its file name
// without folder and extension ("memory/cards/sun.png" -> "sun"), so that a
// dump of a round shows which card or spot holds which picture.
#include <string>

namespace zendra {

inline std::string pictureName(const std::string& file) {
  const auto slash = file.find_last_of('/');
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace zendra
