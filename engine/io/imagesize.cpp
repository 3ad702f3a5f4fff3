/*
 * Finds the pixel size of an image without decoding it. readImageSize looks at the first eight
 * bytes and hands the open stream to readPng or readJpeg, which seek to their own starting points
 * because those bytes are used up by then. A short read, a failed check or a size that is not
 * positive gives nothing.
 */
#include "engine/io/imagesize.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace engine {
namespace {

std::uint32_t be32(const unsigned char* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

std::optional<ImageSize> readPng(std::ifstream& in) {
  // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
  std::array<unsigned char, 24> h{};
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
  if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return std::nullopt;
  // A width or height of 2^31 or more turns negative in the cast and is refused by the next check.
  ImageSize s{static_cast<int>(be32(&h[16])), static_cast<int>(be32(&h[20]))};
  if (s.width <= 0 || s.height <= 0) return std::nullopt;
  return s;
}

std::optional<ImageSize> readJpeg(std::ifstream& in) {
  // Walk the segments up to a start-of-frame marker.
  in.seekg(2);
  for (int guard = 0; guard < 10000; ++guard) {
    int c = in.get();
    if (c == EOF) return std::nullopt;
    if (c != 0xFF) continue;
    int marker = in.get();
    while (marker == 0xFF) marker = in.get();
    if (marker == EOF) return std::nullopt;
    // These markers stand alone with no length after them; reading one would misread the bytes of
    // the next marker.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    unsigned char len[2];
    if (!in.read(reinterpret_cast<char*>(len), 2)) return std::nullopt;
    int length = (len[0] << 8) | len[1];
    if (length < 2) return std::nullopt;
    // 0xC4, 0xC8 and 0xCC lie within the range but do not start a frame.
    bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (isFrame) {
      unsigned char f[5];
      if (!in.read(reinterpret_cast<char*>(f), 5)) return std::nullopt;
      // f[0] is the sample precision, and height comes before width: bytes 04 38 07 80 in f[1] to
      // f[4] give height 1080 and width 1920.
      ImageSize s{(f[3] << 8) | f[4], (f[1] << 8) | f[2]};
      if (s.width <= 0 || s.height <= 0) return std::nullopt;
      return s;
    }
    // The length counts its own two bytes, which are already read: a length of 16 leaves 14 to
    // skip.
    in.seekg(length - 2, std::ios::cur);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageSize> readImageSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  unsigned char sig[8] = {};
  if (!in.read(reinterpret_cast<char*>(sig), 8)) return std::nullopt;
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (std::equal(sig, sig + 8, kPng)) return readPng(in);
  if (sig[0] == 0xFF && sig[1] == 0xD8) return readJpeg(in);
  return std::nullopt;
}

}  // namespace engine
