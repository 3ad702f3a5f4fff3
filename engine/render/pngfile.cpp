#include "engine/render/pngfile.h"

#include <SDL_image.h>

#include <filesystem>
#include <system_error>

#include "engine/core/log.h"

namespace engine {

bool savePng(SDL_Surface* surface, const std::string& path) {
  if (!surface || path.empty()) {
    log::error("Screenshot", "nothing to save to: " + path);
    return false;
  }
  std::string temp = path + ".part";
  std::error_code ec;
  if (IMG_SavePNG(surface, temp.c_str()) != 0) {
    log::error("Screenshot", "cannot write " + path + " (" + IMG_GetError() + ")");
    std::filesystem::remove(temp, ec);
    return false;
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    log::error("Screenshot", "cannot write " + path + " (" + ec.message() + ")");
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
