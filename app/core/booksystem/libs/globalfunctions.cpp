/*
 * Helpers that turn book data into images, colours and number texts, test screen bounds, copy and
 * probe files, and pass music requests on. Colour reading and writing work in opposite directions
 * between two-digit hexadecimal pairs and fractions of 255. Bad input mostly ends in a fallback
 * value or false, in some cases with a log entry. The music shortcuts depend on the global engine
 * and sound manager and skip whichever is not there.
 */
#include "app/core/booksystem/libs/globalfunctions.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "GLOBAL FUNCTIONS";

// Gives -1 for anything that is not a hexadecimal digit, which hexPair uses to reject the pair.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number of the pair at pos, or nothing when it is not two digits.
std::optional<int> hexPair(const std::string& digits, std::size_t pos) {
  // Guards the second digit too: with five digits, position 4 has no partner and gives nothing.
  if (pos + 1 >= digits.size()) return std::nullopt;
  int hi = hexDigit(digits[pos]), lo = hexDigit(digits[pos + 1]);
  if (hi < 0 || lo < 0) return std::nullopt;
  return hi * 16 + lo;
}

// Rounds down: 0.5 is 127.5, then 127, "7F". A fraction of 2 is 510 and gives "1FE", since the two
// digits are a minimum.
std::string channelHex(double fraction) {
  double v = std::floor(fraction * 255);
  if (!(v > 0)) return "00";  // NaN too
  // Only positive values get here. Converting a double too large for the integer type is
  // undefined, so infinity and huge values are capped first.
  if (!std::isfinite(v) || v > 9.0e15) v = 9.0e15;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02llX", static_cast<unsigned long long>(v));
  return buf;
}

// The number as text the way the data shows it: whole numbers without a
// fraction, others with up to 14 significant digits.
std::string numberText(double number) {
  char buf[64];
  // From 1e15 on, whole numbers take the other branch too and come out with an exponent, such as
  // "1e+15".
  if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", number);
  } else {
    std::snprintf(buf, sizeof buf, "%.14g", number);
  }
  return buf;
}

}  // namespace

std::shared_ptr<engine::Image> newImageFromXML(const XmlNode& node, const std::string& folder, engine::Group* parent,
                                               engine::BaseFolder base) {
  ImageArgs args;
  args.parent = parent;
  // Joined without a separator, so folder must bring its own trailing "/".
  args.path = folder + node.value();
  args.base = base;
  args.width = toNumber(node.attr("width"));
  args.height = toNumber(node.attr("height"));
  auto image = newImage(args);
  image->x = toNumber(node.attr("left")).value_or(0);
  image->y = toNumber(node.attr("top")).value_or(0);
  return image;
}

engine::Color hex2rgb(std::optional<std::string_view> text) {
  // No text differs from empty text: empty text has no readable pairs and gives opaque black with
  // a log entry.
  if (!text) return {0, 0, 0, 0};
  std::string digits;
  for (char c : *text) {
    if (c != '#') digits += c;
  }
  double channels[3] = {0, 0, 0};
  bool readable = true;
  // Goes on after a bad pair so the others still count: "#FF8000" gives 255, 128 and 0 over 255,
  // while "#12" keeps its red of 18 and leaves green and blue at 0. Digits after the sixth are
  // ignored.
  for (std::size_t i = 0; i < 3; ++i) {
    if (auto v = hexPair(digits, i * 2)) {
      channels[i] = *v / 255.0;
    } else {
      readable = false;
    }
  }
  if (!readable) engine::log::error(kTag, "not a colour \"#RRGGBB\": \"" + std::string(*text) + "\"; unread pairs are 0");
  return {channels[0], channels[1], channels[2], 1};
}

std::string rgb2hex(double r, double g, double b) { return "#" + channelHex(r) + channelHex(g) + channelHex(b); }

std::string formatNumber(double number) {
  std::string text = numberText(number);
  // Skips the sign, otherwise "-123" would become "-.123".
  std::size_t start = (!text.empty() && text[0] == '-') ? 1 : 0;
  std::size_t end = start;
  while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
  // Points go in from the right of the whole part, every three digits.
  for (std::size_t pos = end; pos > start + 3; pos -= 3) text.insert(pos - 3, ".");
  return text;
}

bool objectsOverlap(const engine::DisplayObject* a, const engine::DisplayObject* b) {
  if (!a || !b) return false;
  engine::Bounds p = a->contentBounds(), q = b->contentBounds();
  if (p.empty() || q.empty()) return false;
  // Two ranges meet when either one starts inside the other, so both directions are tested. 0 to
  // 10 and 10 to 20 meet at 10.
  bool across = (q.xMin >= p.xMin && q.xMin <= p.xMax) || (p.xMin >= q.xMin && p.xMin <= q.xMax);
  bool down = (q.yMin >= p.yMin && q.yMin <= p.yMax) || (p.yMin >= q.yMin && p.yMin <= q.yMax);
  return across && down;
}

bool isPointInside(engine::Point point, const engine::DisplayObject* object) {
  if (!object) return false;
  engine::Bounds b = object->contentBounds();
  // Strict on all four sides: with bounds from 0 to 10, x = 10 is outside, unlike in
  // objectsOverlap.
  return point.x > b.xMin && point.x < b.xMax && point.y > b.yMin && point.y < b.yMax;
}

bool copyFile(const std::string& sourceName, engine::BaseFolder sourceFolder, const std::string& targetName,
              engine::BaseFolder targetFolder) {
  auto source = pathForFile(sourceName, sourceFolder);
  auto target = pathForFile(targetName, targetFolder);
  // The target is checked before anything is read, and its parent folder must already exist; it is
  // not created here.
  if (!target || targetName.empty() || engine::files::isFolder(*target) ||
      !engine::files::isFolder(std::filesystem::path(*target).parent_path())) {
    engine::log::error(kTag, "writeFileName open error!");
    return false;
  }
  std::optional<std::vector<std::uint8_t>> bytes;
  if (source && !engine::files::isFolder(*source)) bytes = engine::files::readBytes(*source);
  // Still empty for an unresolved source, a folder or a failed read, so one message covers all
  // three.
  if (!bytes) {
    engine::log::error(kTag, "read error!");
    return false;
  }
  if (!engine::files::writeBytes(*target, *bytes)) {
    engine::log::error(kTag, "write error!");
    return false;
  }
  return true;
}

bool fileExists(const std::string& name, engine::BaseFolder folder) {
  if (name.empty()) return false;
  auto path = pathForFile(name, folder);
  if (!path || !engine::files::exists(*path) || engine::files::isFolder(*path)) return false;
  // Existing is not enough, as permissions may forbid reading; only opening the file shows that.
  std::ifstream in(*path, std::ios::binary);
  return in.is_open();
}

void playMainMusic(const std::string& id, int loops) {
  // Set before playing, so the music starts at this level.
  if (gEngine) gEngine->audio().setVolume(SoundManager::pMusicChannel, 0.3);
  if (gSoundManager) gSoundManager->playMusic(id, loops);
}

// Like the two below, does nothing without a sound manager.
void pauseMainMusic() {
  if (gSoundManager) gSoundManager->pauseMusic();
}

void resumeMainMusic() {
  if (gSoundManager) gSoundManager->resumeMusic();
}

void stopMainMusic() {
  if (gSoundManager) gSoundManager->stopMusic();
}

}  // namespace zendra
