/*
 * Turns a decoded JSON frame table into a read-only sheet of checked frame rectangles. load()
 * reads the file and hands it to fromJson(), which settles the sheet size first, because each
 * frame is then tested against it. One bad frame rejects the whole table: the result is a sheet
 * with the image path and no frames, not null, so callers test empty().
 */
#include "engine/sprite/imagesheet.h"

#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/io/imagesize.h"
#include "engine/io/jsonfile.h"

namespace engine {
namespace {

constexpr const char* kTag = "Image Sheet";


using json = nlohmann::ordered_json;

// A reason why the table cannot be used; empty when it can.
using Problem = std::string;

// Reads a number member: absent gives the fallback (or a problem when the
// member is required); anything but a finite number is a problem.
Problem readNumber(const json& obj, const char* key, std::optional<double> fallback, double& out) {
  auto it = obj.find(key);
  if (it == obj.end()) {
    if (!fallback) return std::string("\"") + key + "\" is missing";
    out = *fallback;
    return {};
  }
  if (!it->is_number() || !std::isfinite(it->get<double>())) return std::string("\"") + key + "\" is not a number";
  out = it->get<double>();
  return {};
}

// Fills f and returns the first problem found, worded to follow "frame N" in the log message.
Problem readFrame(const json& item, SheetFrame& f) {
  if (!item.is_object()) return "is not an object";
  const std::pair<const char*, double*> required[] = {
      {"x", &f.x}, {"y", &f.y}, {"width", &f.width}, {"height", &f.height}};
  for (auto [key, field] : required) {
    if (Problem p = readNumber(item, key, std::nullopt, *field); !p.empty()) return p;
  }
  if (f.x < 0 || f.y < 0 || f.width <= 0 || f.height <= 0) return "has a negative place or an empty size";
  Problem p = readNumber(item, "sourceX", 0.0, f.sourceX);
  if (p.empty()) p = readNumber(item, "sourceY", 0.0, f.sourceY);
  // The fallback is the frame's own width, so this must come after the required members are read.
  // With sourceX 5, width 20 and no sourceWidth, the fit check below fails, as 25 is more than 20.
  if (p.empty()) p = readNumber(item, "sourceWidth", f.width, f.sourceWidth);
  if (p.empty()) p = readNumber(item, "sourceHeight", f.height, f.sourceHeight);
  if (!p.empty()) return p;
  // The stored rectangle must lie inside the untrimmed picture.
  if (f.sourceX < 0 || f.sourceY < 0 || f.sourceX + f.width > f.sourceWidth ||
      f.sourceY + f.height > f.sourceHeight) {
    return "does not fit inside its source size";
  }
  return {};
}

// A size of 0 is unknown and accepts everything on that axis. Touching the edge is allowed: on a
// sheet 128 wide, x 96 with width 32 fits and x 97 does not.
bool fitsSheet(const SheetFrame& f, double w, double h) {
  return (w <= 0 || f.x + f.width <= w) && (h <= 0 || f.y + f.height <= h);
}

}  // namespace

ImageSheet::ImageSheet(std::string imagePath) : imagePath_(std::move(imagePath)) {}

const SheetFrame* ImageSheet::frame(int n) const {
  if (n < 1 || n > frameCount()) return nullptr;
  // The pointer leads into this sheet's own list, so it is valid only while the sheet lives.
  return &frames_[static_cast<std::size_t>(n - 1)];
}

std::shared_ptr<const ImageSheet> ImageSheet::load(const std::string& imagePath, const std::string& dataPath) {
  // The JSON reader says what was wrong with the file; this says what it costs.
  std::optional<json> data = loadJsonFile(dataPath);
  if (!data) {
    log::error(kTag, "cannot read the sheet data " + dataPath + "; the sheet is empty");
    return std::make_shared<ImageSheet>(imagePath);
  }
  return fromJson(imagePath, *data, dataPath);
}

std::shared_ptr<const ImageSheet> ImageSheet::fromJson(const std::string& imagePath, const json& data,
                                                       const std::string& origin) {
  auto sheet = std::make_shared<ImageSheet>(imagePath);
  // Builds a new sheet instead of returning the one being filled, which may already hold a size
  // and some frames.
  auto fail = [&](const std::string& why) {
    log::error(kTag, "the sheet data " + origin + " " + why + "; the sheet is empty");
    return std::make_shared<ImageSheet>(imagePath);
  };
  if (!data.is_object()) return fail("is not a JSON object");
  auto frames = data.find("frames");
  if (frames == data.end() || !frames->is_array() || frames->empty()) return fail("has no list of frames");
  Problem p = readNumber(data, "width", 0.0, sheet->width_);
  if (p.empty()) p = readNumber(data, "height", 0.0, sheet->height_);
  if (!p.empty()) return fail(p);
  if (sheet->width_ < 0 || sheet->height_ < 0) return fail("gives a negative sheet size");
  // One missing side is enough to replace both with the header's values. If the header gives
  // nothing, a side left at 0 is not checked by fitsSheet().
  if (sheet->width_ == 0 || sheet->height_ == 0) {
    // Without a size in the table the image's header tells it.
    if (auto size = readImageSize(imagePath)) {
      sheet->width_ = size->width;
      sheet->height_ = size->height;
    }
  }
  sheet->frames_.reserve(frames->size());
  for (std::size_t i = 0; i < frames->size(); ++i) {
    SheetFrame f;
    std::string which = "frame " + std::to_string(i + 1);
    if (Problem fp = readFrame((*frames)[i], f); !fp.empty()) return fail(which + " " + fp);
    if (!fitsSheet(f, sheet->width_, sheet->height_)) return fail(which + " lies outside the sheet");
    sheet->frames_.push_back(f);
  }
  return sheet;
}

}  // namespace engine
