/*
 * Encodes a surface to PNG or JPEG in memory and passes the bytes on to be written. encodeImage
 * gives SDL_image a stream whose callbacks reach a Sink on its own stack, so the stream has to be
 * closed before it returns. saveImageFile settles the format from the path before it encodes.
 */
#include "engine/render/imagefile.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/log.h"
#include "engine/io/atomicwrite.h"
#include "engine/render/surface.h"

namespace engine {
namespace {

constexpr const char* kTag = "Image File";

// An SDL stream that grows a string: the encoders write through it.
struct Sink {
  std::string bytes;
  std::size_t pos = 0;
};

Sink& sinkOf(SDL_RWops* rw) { return *static_cast<Sink*>(rw->hidden.unknown.data1); }

size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  Sink& s = sinkOf(rw);
  std::size_t n = size * count;
  // Grows only when the write runs past the end; after a seek back, bytes are overwritten in
  // place. With 100 bytes held and pos 10, writing 4 keeps the size at 100 and moves pos to 14.
  if (s.pos + n > s.bytes.size()) s.bytes.resize(s.pos + n);
  std::memcpy(s.bytes.data() + s.pos, data, n);
  s.pos += n;
  return count;
}

size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }

Sint64 sinkSize(SDL_RWops* rw) { return static_cast<Sint64>(sinkOf(rw).bytes.size()); }

Sint64 sinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  Sink& s = sinkOf(rw);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(s.pos)
                                                                   : static_cast<Sint64>(s.bytes.size());
  Sint64 to = base + offset;
  // A negative target leaves pos alone. One past the end is accepted, and the next write fills the
  // gap with zeros.
  if (to < 0) return -1;
  s.pos = static_cast<std::size_t>(to);
  return to;
}

int sinkClose(SDL_RWops* rw) {
  // Frees the stream alone: the Sink is encodeImage's local, read after the close.
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

std::optional<ImageFormat> imageFormatOf(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".png") return ImageFormat::Png;
  if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
  return std::nullopt;
}

std::optional<std::string> encodeImage(const SDL_Surface& rgba, ImageFormat format, int jpegQuality) {
  Sink sink;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    log::error(kTag, std::string("cannot encode an image: ") + SDL_GetError());
    return std::nullopt;
  }
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  rw->write = sinkWrite;
  rw->read = sinkRead;
  rw->size = sinkSize;
  rw->seek = sinkSeek;
  rw->close = sinkClose;
  // Stays -1 when flattening fails, so the check below reports that case too.
  int rc = -1;
  // The encoders take a mutable surface but only read it.
  auto* surface = const_cast<SDL_Surface*>(&rgba);
  if (format == ImageFormat::Png) {
    // The 1 has SDL_image close the stream, so rw must not be used afterwards.
    rc = IMG_SavePNG_RW(surface, rw, 1);
  } else if (SurfacePtr flat = flattenOverBlack(rgba)) {
    rc = IMG_SaveJPG_RW(flat.get(), rw, 1, std::clamp(jpegQuality, 1, 100));
  } else {
    // No encoder took the stream, so it is closed here.
    SDL_RWclose(rw);
  }
  if (rc != 0 || sink.bytes.empty()) {
    log::error(kTag, std::string("cannot encode an image: ") + IMG_GetError());
    return std::nullopt;
  }
  return std::move(sink.bytes);
}

bool saveImageFile(const SDL_Surface& rgba, const std::filesystem::path& path) {
  auto format = imageFormatOf(path);
  if (!format) {
    log::error(kTag, "not a PNG or JPEG file name: " + path.string());
    return false;
  }
  auto bytes = encodeImage(rgba, *format);
  return bytes && writeFileAtomically(path, *bytes);
}

}  // namespace engine
