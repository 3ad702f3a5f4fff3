#include "engine/render/pngfile.h"

#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Screenshot";
constexpr int kFastestLevel = 1;

struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct CompressorFree {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

void putBigEndian(std::string& out, std::uint32_t v) {
  const char bytes[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                         static_cast<char>(v)};
  out.append(bytes, 4);
}

// A chunk: its length, type, data and the CRC of type and data.
void putChunk(std::string& out, const char (&type)[5], const void* data, std::size_t size) {
  putBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.append(type, 4);
  out.append(static_cast<const char*>(data), size);
  putBigEndian(out, static_cast<std::uint32_t>(libdeflate_crc32(0, out.data() + start, size + 4)));
}

// Buffers of a few megabytes that are written whole before they are read:
// left uninitialised, so that no page is touched twice.
using Bytes = std::unique_ptr<std::uint8_t[]>;

std::size_t unfilteredSize(const SDL_Surface& image) {
  return (static_cast<std::size_t>(image.w) * 4 + 1) * static_cast<std::size_t>(image.h);
}

// The rows as PNG stores them unfiltered: a filter byte of 0, then the
// pixels in R, G, B, A order.
Bytes unfilteredRows(const SDL_Surface& image, bool bgra) {
  const auto rowBytes = static_cast<std::size_t>(image.w) * 4;
  Bytes raw = std::make_unique_for_overwrite<std::uint8_t[]>(unfilteredSize(image));
  for (int y = 0; y < image.h; ++y) {
    std::uint8_t* row = raw.get() + static_cast<std::size_t>(y) * (rowBytes + 1);
    const auto* src = static_cast<const std::uint8_t*>(image.pixels) + static_cast<std::ptrdiff_t>(y) * image.pitch;
    row[0] = 0;
    if (!bgra) {
      std::memcpy(row + 1, src, rowBytes);
      continue;
    }
    for (std::size_t x = 0; x < rowBytes; x += 4) {
      row[1 + x] = src[x + 2];
      row[2 + x] = src[x + 1];
      row[3 + x] = src[x];
      row[4 + x] = src[x + 3];
    }
  }
  return raw;
}

std::optional<std::string> encodeRgba(const SDL_Surface& image, bool bgra) {
  const Bytes raw = unfilteredRows(image, bgra);
  const std::size_t rawSize = unfilteredSize(image);
  std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(kFastestLevel));
  if (!compressor) return std::nullopt;
  const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rawSize);
  const Bytes packed = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
  const std::size_t packedSize = libdeflate_zlib_compress(compressor.get(), raw.get(), rawSize, packed.get(), bound);
  if (packedSize == 0) return std::nullopt;
  std::string png("\x89PNG\r\n\x1a\n", 8);
  png.reserve(packedSize + 64);
  std::string header;
  putBigEndian(header, static_cast<std::uint32_t>(image.w));
  putBigEndian(header, static_cast<std::uint32_t>(image.h));
  // 8 bits a channel, colour type 6 (RGBA), deflate, adaptive filtering,
  // not interlaced.
  header.append("\x08\x06\x00\x00\x00", 5);
  putChunk(png, "IHDR", header.data(), header.size());
  putChunk(png, "IDAT", packed.get(), packedSize);
  putChunk(png, "IEND", nullptr, 0);
  return png;
}

// Written to a temporary file beside it, then renamed: a reader sees the
// old file or the new one, whole. A screenshot is not synced to disk, which
// would cost more than encoding it; a crash may lose it, never half of it.
bool writeWhole(const std::string& path, const std::string& bytes) {
  const std::string temp = path + ".part";
  bool written = false;
  if (std::FILE* file = std::fopen(temp.c_str(), "wb")) {
    written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    written = std::fclose(file) == 0 && written;
  }
  std::error_code ec;
  if (written) std::filesystem::rename(temp, path, ec);
  if (written && !ec) return true;
  std::filesystem::remove(temp, ec);
  return false;
}

}  // namespace

std::optional<std::string> encodeFastPng(SDL_Surface* surface) {
  if (!surface || surface->w <= 0 || surface->h <= 0) {
    log::error(kTag, "no image to encode");
    return std::nullopt;
  }
  std::unique_ptr<SDL_Surface, SurfaceFree> converted;
  SDL_Surface* image = surface;
  const Uint32 format = surface->format->format;
  if (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_BGRA32) {
    converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!converted) {
      log::error(kTag, std::string("cannot convert an image to RGBA: ") + SDL_GetError());
      return std::nullopt;
    }
    image = converted.get();
  }
  if (SDL_MUSTLOCK(image) && SDL_LockSurface(image) != 0) {
    log::error(kTag, std::string("cannot read an image: ") + SDL_GetError());
    return std::nullopt;
  }
  auto png = encodeRgba(*image, image->format->format == SDL_PIXELFORMAT_BGRA32);
  if (SDL_MUSTLOCK(image)) SDL_UnlockSurface(image);
  if (!png) log::error(kTag, "cannot encode a PNG of " + std::to_string(image->w) + " x " + std::to_string(image->h));
  return png;
}

bool savePng(SDL_Surface* surface, const std::string& path) {
  if (!surface || path.empty()) {
    log::error(kTag, "nothing to save to: " + path);
    return false;
  }
  auto bytes = encodeFastPng(surface);
  if (bytes && writeWhole(path, *bytes)) return true;
  log::error(kTag, "cannot write " + path);
  return false;
}

}  // namespace engine
