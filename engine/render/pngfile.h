#pragma once
// PNG files written whole: to a temporary file first, then renamed, so a
// reader never sees half an image.
//
// Screenshots are written at every checkpoint of a scripted run and read by
// tools, so they are encoded for speed rather than size: rows unfiltered,
// deflated at the fastest level in one pass. They stay ordinary 8-bit RGBA
// PNGs with the same pixels.
#include <SDL.h>

#include <optional>
#include <string>

namespace engine {

// The PNG bytes of an image. RGBA32 and BGRA32 pixels are taken as they
// are, any other format is converted first; nothing, logged, when the image
// cannot be encoded.
std::optional<std::string> encodeFastPng(SDL_Surface* surface);

bool savePng(SDL_Surface* surface, const std::string& path);

}  // namespace engine
