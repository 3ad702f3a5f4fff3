/*
 * Turns the text of a texture atlas into pages and regions, and maps points of a region's image to
 * coordinates on its page. loadAtlas hands a file's text to parseAtlas, which runs Parser over it
 * line by line. The parser keeps a current page and region: a name line starts a new one, and a
 * line with a colon fills in the region, or the page while no region is open. The first failure
 * ends parsing and is logged. atlasUV allows for the stripped margins, then leaves the turn to
 * atlasPackedUV.
 */
#include "engine/skeleton/atlas.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/skeleton/textfile.h"

namespace engine {
namespace {

constexpr const char* kTag = "Skeleton";

std::string_view trim(std::string_view s) {
  const char* space = " \t\r\n";
  auto first = s.find_first_not_of(space);
  if (first == std::string_view::npos) return {};
  auto last = s.find_last_not_of(space);
  return s.substr(first, last - first + 1);
}

// "a, b, c" as integers; nothing when a part is not a number or lies beyond
// what an int holds (NaN included). Fractions are accepted and truncated, as
// some packers write them.
std::optional<std::vector<int>> numbers(std::string_view text) {
  std::vector<int> out;
  while (true) {
    auto comma = text.find(',');
    std::string_view part = trim(text.substr(0, comma));
    double v = 0;
    auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
    // The number must use up the whole part, so "12px" is refused, and so is the empty part after
    // the comma in "1,2,".
    if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return std::nullopt;
    // This has to come before the cast, as converting a double that does not fit an int is
    // undefined.
    if (!fitsInt(v)) return std::nullopt;
    out.push_back(static_cast<int>(v));
    if (comma == std::string_view::npos) return out;
    text.remove_prefix(comma + 1);
  }
}

struct Parser {
  Atlas atlas;
  AtlasPage* page = nullptr;
  AtlasRegion* region = nullptr;
  std::string error;

  bool fail(std::string message) {
    error = std::move(message);
    return false;
  }

  bool want(std::string_view key, const std::optional<std::vector<int>>& v, std::size_t n) {
    if (!v || v->size() < n) return fail("bad value for '" + std::string(key) + "'");
    return true;
  }

  bool pageProperty(std::string_view key, std::string_view value) {
    if (key != "size") return true;  // format, filter, repeat, pma: the renderer decides
    auto v = numbers(value);
    if (!want(key, v, 2)) return false;
    page->width = (*v)[0];
    page->height = (*v)[1];
    return true;
  }

  bool rotate(std::string_view value) {
    if (value == "true") {
      region->degrees = 90;
    } else if (value == "false") {
      region->degrees = 0;
    } else {
      auto v = numbers(value);
      if (!want("rotate", v, 1)) return false;
      // % keeps the sign of its left side, so a full turn is added and reduced again: -90 becomes
      // 270 and 450 becomes 90. An angle such as 45 is then refused below.
      int d = ((*v)[0] % 360 + 360) % 360;
      if (d % 90 != 0) return fail("unsupported rotation " + std::string(value));
      region->degrees = d;
    }
    return true;
  }

  bool regionProperty(std::string_view key, std::string_view value) {
    if (key == "rotate") return rotate(value);
    struct Field {
      std::string_view key;
      std::vector<int AtlasRegion::*> members;
    };
    // Each key lists the members its numbers go to, in order: "bounds: 2, 3, 10, 20" sets x 2, y
    // 3, width 10 and height 20. The list's length is also the least count of numbers accepted.
    static const Field fields[] = {
        {"xy", {&AtlasRegion::x, &AtlasRegion::y}},
        {"size", {&AtlasRegion::width, &AtlasRegion::height}},
        {"orig", {&AtlasRegion::originalWidth, &AtlasRegion::originalHeight}},
        {"offset", {&AtlasRegion::offsetX, &AtlasRegion::offsetY}},
        {"bounds", {&AtlasRegion::x, &AtlasRegion::y, &AtlasRegion::width, &AtlasRegion::height}},
        {"offsets",
         {&AtlasRegion::offsetX, &AtlasRegion::offsetY, &AtlasRegion::originalWidth, &AtlasRegion::originalHeight}},
        {"index", {&AtlasRegion::index}},
    };
    for (const Field& f : fields) {
      if (f.key != key) continue;
      auto v = numbers(value);
      if (!want(key, v, f.members.size())) return false;
      for (std::size_t i = 0; i < f.members.size(); ++i) (*region).*(f.members[i]) = (*v)[i];
      return true;
    }
    return true;  // split, pad and others only matter to nine-patches
  }

  bool property(std::string_view line) {
    auto colon = line.find(':');
    std::string_view key = trim(line.substr(0, colon));
    std::string_view value = trim(line.substr(colon + 1));
    if (region) return regionProperty(key, value);
    if (page) return pageProperty(key, value);
    return fail("property before the first page: " + std::string(line));
  }

  void startPage(std::string_view name) {
    // With no region open, the property lines after the page name go to the page.
    region = nullptr;
    atlas.pages.push_back(AtlasPage{std::string(name)});
    page = &atlas.pages.back();
  }

  void startRegion(std::string_view name) {
    AtlasRegion r;
    r.name = std::string(name);
    r.page = static_cast<int>(atlas.pages.size()) - 1;
    atlas.regions.push_back(std::move(r));
    region = &atlas.regions.back();
  }

  bool finish() {
    for (AtlasRegion& r : atlas.regions) {
      if (r.width < 0 || r.height < 0) return fail("negative size of region " + r.name);
      // Without an original size the packed size stands in, so that atlasUV has something to scale
      // by. This waits until the end because the size line comes after the region's name.
      if (r.originalWidth == 0 && r.originalHeight == 0) {
        r.originalWidth = r.width;
        r.originalHeight = r.height;
      }
    }
    return true;
  }

  bool run(std::string_view text) {
    bool pageNameNext = true;
    while (!text.empty()) {
      auto nl = text.find('\n');
      std::string_view line = trim(text.substr(0, nl));
      text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
      // After a blank line the next line without a colon names a page; otherwise such a line names
      // a region of the current page.
      if (line.empty()) {
        pageNameNext = true;
        continue;
      }
      if (line.find(':') != std::string_view::npos) {
        if (!property(line)) return false;
      } else if (pageNameNext || !page) {
        startPage(line);
        pageNameNext = false;
      } else {
        startRegion(line);
      }
    }
    if (atlas.pages.empty()) return fail("no pages");
    return finish();
  }
};

}  // namespace

const AtlasRegion* Atlas::findRegion(const std::string& name) const {
  for (const AtlasRegion& r : regions) {
    if (r.name == name) return &r;
  }
  return nullptr;
}

std::optional<Atlas> parseAtlas(const std::string& text, const std::string& source) {
  Parser p;
  // Pages and regions are reached through pointers while parsing: reserve
  // one per line so that neither list ever moves.
  std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  p.atlas.pages.reserve(lines);
  p.atlas.regions.reserve(lines);
  if (!p.run(text)) {
    log::error(kTag, "malformed atlas " + source + ": " + p.error);
    return std::nullopt;
  }
  return std::move(p.atlas);
}

std::optional<Atlas> loadAtlas(const std::string& path) {
  auto text = skeletonio::readTextFile(path);
  if (!text) {
    log::error(kTag, "cannot read atlas " + path);
    return std::nullopt;
  }
  return parseAtlas(*text, path);
}

Point atlasUV(const AtlasRegion& r, const AtlasPage& page, double s, double t) {
  // From the original image to the packed part (both y down).
  double px = s * r.originalWidth - r.offsetX;
  // offsetY counts from the bottom, so the gap above the packed part is what remains. With an
  // original height of 100, a packed height of 60 and offsetY 10 the gap is 30: t = 0.3 gives 0
  // and t = 0.9 gives 1. Points in the stripped margin fall outside 0..1.
  double py = t * r.originalHeight - (r.originalHeight - r.height - r.offsetY);
  return atlasPackedUV(r, page, r.width > 0 ? px / r.width : 0, r.height > 0 ? py / r.height : 0);
}

Point atlasPackedUV(const AtlasRegion& r, const AtlasPage& page, double ps, double pt) {
  // The packed image turned counter-clockwise onto the page.
  double pu = ps, pv = pt;
  double fw = r.width, fh = r.height;
  switch (r.degrees) {
    // The packed top-left corner lands at the bottom left of the turned area. A 30 x 40 region at
    // (10, 20) covers 40 x 30 on the page, so its corner (0, 0) goes to pixel (10, 50) and (1, 0)
    // to (10, 20).
    case 90: pu = pt; pv = 1 - ps; std::swap(fw, fh); break;
    case 180: pu = 1 - ps; pv = 1 - pt; break;
    case 270: pu = 1 - pt; pv = ps; std::swap(fw, fh); break;
    default: break;
  }
  double w = page.width > 0 ? page.width : 1;
  double h = page.height > 0 ? page.height : 1;
  return {(r.x + pu * fw) / w, (r.y + pv * fh) / h};
}

}  // namespace engine
