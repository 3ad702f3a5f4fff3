/*
 * Resolves font names to files and opens each file once per pixel size. FontRegistry::open() looks
 * the name up in file() and hands the path to its FontCache, which owns the opened fonts and
 * remembers files that failed. Unknown names and unreadable files give null or nothing and are
 * logged once rather than on every request.
 */
#include "engine/display/fonts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {
constexpr const char* kTag = "Fonts";
}

int fontPixelSize(double size) {
  // Infinity and NaN cannot be rounded to an integer. Otherwise 12.5 gives 13, 0.2 rounds to 0 and
  // is raised to 1, and 5000 is cut to 2000.
  if (!std::isfinite(size)) return 1;
  return std::clamp(static_cast<int>(std::lround(size)), 1, 2000);
}

FontCache::FontCache() {
  // TTF_Init counts its callers, so every cache may hold it.
  ready_ = TTF_Init() == 0;
  if (!ready_) log::error(kTag, std::string("cannot start the font library: ") + TTF_GetError());
}

FontCache::~FontCache() {
  // Fonts must close before the library shuts down; left to the member's own destructor, they
  // would close after TTF_Quit().
  fonts_.clear();
  if (ready_) TTF_Quit();
}

void FontCache::Closer::operator()(TTF_Font* f) const { TTF_CloseFont(f); }

TTF_Font* FontCache::open(const std::string& file, int pixelSize) {
  if (!ready_ || file.empty()) return nullptr;
  auto key = std::make_pair(file, pixelSize);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
  // Failure is kept per file, not per size, so one failed open also refuses other sizes that are
  // not yet open.
  if (failed_.count(file)) return nullptr;
  TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize);
  if (!font) {
    failed_.insert(file);
    log::error(kTag, "cannot open font file: " + file + " (" + TTF_GetError() + ")");
    return nullptr;
  }
  // The cache keeps ownership; the returned pointer is valid until the cache is destroyed.
  fonts_.emplace(key, std::unique_ptr<TTF_Font, Closer>(font));
  return font;
}

FontRegistry::FontRegistry(bool withSystemFont) {
  if (withSystemFont) add(kDefaultName, kSystemFont);
}

void FontRegistry::add(const std::string& name, const std::string& file) {
  files_[name] = file;
  reported_.erase(name);
}

int FontRegistry::addFolder(const std::string& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    log::error(kTag, "cannot list font folder: " + folder);
    return 0;
  }
  int found = 0;
  for (const auto& entry : it) {
    std::string ext = entry.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext != ".ttf" && ext != ".otf") continue;
    // Files that share a stem, such as a.ttf and a.otf, take the same name: the one listed last
    // wins, yet both are counted.
    add(entry.path().stem().string(), entry.path().string());
    ++found;
  }
  return found;
}

std::optional<std::string> FontRegistry::file(const std::string& name) const {
  const std::string& key = name.empty() ? defaultName_ : name;
  if (auto it = files_.find(key); it != files_.end()) return it->second;
  // insert() reports true only for a name not yet in the set, which limits the log to one line per
  // name.
  if (reported_.insert(key).second) log::error(kTag, "unknown font: " + key);
  return std::nullopt;
}

TTF_Font* FontRegistry::open(const std::string& name, int pixelSize) {
  auto f = file(name);
  return f ? cache_.open(*f, pixelSize) : nullptr;
}

}  // namespace engine
