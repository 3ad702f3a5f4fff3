#pragma once
// "core.booksystem.libs.globalfunctions": the free helpers every screen and
// game calls by name: an image placed from an XML element, clearing a list
// of display objects, colour texts, overlap tests, file tests and the
// shortcuts for the background music. They keep no state.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/libs/xmlnode.h"
#include "engine/display/color.h"
#include "engine/display/geometry.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/io/folders.h"

namespace zendra {

// An image of folder + the element's text, `@width` x
// `@height` (the file's own size when either is missing), centred at
// (`@left`, `@top`), 0 for a missing or non-numeric value; read from the
// base folder.
std::shared_ptr<engine::Image> newImageFromXML(const XmlNode& node, const std::string& folder, engine::Group* parent,
                                               engine::BaseFolder base = engine::BaseFolder::Resource);

// Removes every object of the list from the screen, last first, and gives a
// new empty list.
template <class T>
std::vector<std::shared_ptr<T>> resetDisplayObjectsTable(const std::vector<std::shared_ptr<T>>& list = {}) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (*it) (*it)->removeSelf();
  }
  return {};
}

// Red, green and blue of "#RRGGBB" (the "#" may be left out, digits of
// either case) with alpha 1; no text gives 0, 0, 0, 0, a fully transparent
// colour. A pair that is not two hexadecimal digits reads as 0 and is
// logged.
engine::Color hex2rgb(std::optional<std::string_view> text);
// "#RRGGBB" from fractions: each times 255, the fraction dropped, upper-case
// hexadecimal with at least two digits; 0 or less gives "00", values above
// 1 more than two digits.
std::string rgb2hex(double r, double g, double b);

// The number's text with "." between the groups of three digits of its
// whole part: 1234567 gives "1.234.567", -1234.5 gives "-1.234.5".
std::string formatNumber(double number);

// Whether the screen bounds of the two objects meet; edges that only touch
// count. False when either is missing.
bool objectsOverlap(const engine::DisplayObject* a, const engine::DisplayObject* b);
// Whether the point lies strictly inside the object's screen bounds.
bool isPointInside(engine::Point point, const engine::DisplayObject* object);

// The key itself when the record holds nothing under it; else the key
// followed by the smallest n >= 1 whose joined key is free. Works with any
// record that answers contains() (maps, sets, JSON objects).
template <class Record>
std::string getValidKey(const Record& record, const std::string& key) {
  auto holds = [&record](const std::string& k) {
    if constexpr (requires { record.is_object(); }) {
      return record.is_object() && record.contains(k) && !record.at(k).is_null();
    } else {
      return record.contains(k);
    }
  };
  if (!holds(key)) return key;
  for (std::size_t n = 1;; ++n) {
    std::string candidate = key + std::to_string(n);
    if (!holds(candidate)) return candidate;
  }
}

// Copies a file's bytes from one folder to another (the copy is written
// whole or not at all). False, with "writeFileName open error!",
// "read error!" or "write error!" in the log, when it fails.
bool copyFile(const std::string& sourceName, engine::BaseFolder sourceFolder, const std::string& targetName,
              engine::BaseFolder targetFolder);
// Whether the file exists and can be opened for reading.
bool fileExists(const std::string& name, engine::BaseFolder folder = engine::BaseFolder::Resource);

// The background music: playMainMusic sets the music channel to 0.3 and
// asks the sound manager to play the id (endless by default).
void playMainMusic(const std::string& id, int loops = -1);
void pauseMainMusic();
void resumeMainMusic();
void stopMainMusic();

}  // namespace zendra
