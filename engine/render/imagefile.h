#pragma once
// Pictures written to PNG or JPEG files, whole: encoded in memory, then
// written through the atomic file writer, so a reader never sees half an
// image and a failed write leaves the old file as it was.
#include <SDL.h>

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

enum class ImageFormat { Png, Jpeg };

// By the path's ending: ".png", or ".jpg" / ".jpeg" (any case).
std::optional<ImageFormat> imageFormatOf(const std::filesystem::path& path);

// The encoded file; nothing (logged) on failure. JPEG keeps no alpha: the
// picture is laid over black first.
std::optional<std::string> encodeImage(const SDL_Surface& rgba, ImageFormat format, int jpegQuality = 90);

// Encodes by the path's ending and writes the file whole; false (logged).
bool saveImageFile(const SDL_Surface& rgba, const std::filesystem::path& path);

}  // namespace engine
