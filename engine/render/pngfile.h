#pragma once
// PNG files written whole: to a temporary file first, then renamed, so a
// reader never sees half an image.
#include <SDL.h>

#include <string>

namespace engine {

bool savePng(SDL_Surface* surface, const std::string& path);

}  // namespace engine
