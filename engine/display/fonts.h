#pragma once
// Fonts by name. A FontRegistry maps the names that data uses to TrueType
// files and opens them at the sizes asked for; texts measure themselves with
// it, so their size is known without any renderer. The renderer keeps a
// FontCache of its own to rasterise the same files.
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace engine {

// Open TrueType fonts by file and pixel size. A file that cannot be opened
// is reported once and then answered with null.
class FontCache {
 public:
  FontCache();
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  TTF_Font* open(const std::string& file, int pixelSize);

 private:
  struct Closer {
    void operator()(TTF_Font* f) const;
  };
  bool ready_ = false;
  std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, Closer>> fonts_;
  std::set<std::string> failed_;
};

class FontRegistry {
 public:
  // The system's DejaVu Sans, registered as "default" when it is installed.
  static constexpr const char* kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* kDefaultName = "default";

  // Registers the system font as "default" unless told not to.
  explicit FontRegistry(bool withSystemFont = true);

  void add(const std::string& name, const std::string& file);
  // Registers every .ttf and .otf file of a folder under its name without
  // the extension; returns how many were found.
  int addFolder(const std::string& folder);
  // The font used when a text names none.
  void setDefault(const std::string& name) { defaultName_ = name; }

  // The file of a font name ("" is the default); nothing, reported once per
  // name, when it is not registered.
  std::optional<std::string> file(const std::string& name) const;
  // The font opened at a pixel size; null when unknown or unreadable.
  TTF_Font* open(const std::string& name, int pixelSize);

 private:
  std::map<std::string, std::string> files_;
  std::string defaultName_ = kDefaultName;
  mutable std::set<std::string> reported_;
  FontCache cache_;
};

// Font sizes are whole pixels, at least 1.
int fontPixelSize(double size);

}  // namespace engine
