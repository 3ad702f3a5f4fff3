#include "engine/audio/soundduration.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/io/files.h"

namespace engine {
namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint32_t be32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}
std::uint64_t le64(const std::uint8_t* p) { return std::uint64_t(le32(p)) | (std::uint64_t(le32(p + 4)) << 32); }

bool startsWith(Bytes data, std::size_t at, const char* text) {
  std::size_t n = std::strlen(text);
  return at + n <= data.size() && std::memcmp(data.data() + at, text, n) == 0;
}

// --- WAV --------------------------------------------------------------------

std::optional<double> wavDuration(Bytes data) {
  std::uint32_t byteRate = 0;
  std::size_t at = 12;
  while (at + 8 <= data.size()) {
    std::uint64_t size = le32(&data[at + 4]);
    std::size_t body = at + 8;
    if (startsWith(data, at, "fmt ") && size >= 16 && body + 16 <= data.size()) byteRate = le32(&data[body + 8]);
    if (startsWith(data, at, "data")) {
      if (byteRate == 0) return std::nullopt;
      // A header written before the length was known may claim more than
      // the file holds; what is there is what plays.
      std::uint64_t held = std::min<std::uint64_t>(size, data.size() - body);
      return double(held) * 1000.0 / byteRate;
    }
    at = body + size + (size & 1);
  }
  return std::nullopt;
}

// --- MP3 --------------------------------------------------------------------

struct Mp3Frame {
  int length = 0;
  int samples = 0;
  int sampleRate = 0;
  bool mpeg1 = false;
  bool mono = false;
};

constexpr std::array<std::array<int, 15>, 5> kBitrates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG-1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG-1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG-1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG-2/2.5 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG-2/2.5 layers II, III
}};

std::optional<Mp3Frame> mp3Frame(Bytes data, std::size_t at) {
  if (at + 4 > data.size()) return std::nullopt;
  const std::uint8_t* p = &data[at];
  if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
  int version = (p[1] >> 3) & 3;  // 0: MPEG-2.5, 2: MPEG-2, 3: MPEG-1
  int layer = 4 - ((p[1] >> 1) & 3);
  int bitrateIndex = p[2] >> 4;
  int rateIndex = (p[2] >> 2) & 3;
  // Reserved values, and the "free" bit rate whose frames say no length.
  if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
  Mp3Frame f;
  f.mpeg1 = version == 3;
  f.mono = (p[3] >> 6) == 3;
  const int table = f.mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
  const int bitrate = kBitrates[table][bitrateIndex] * 1000;
  f.sampleRate = std::array{44100, 48000, 32000}[rateIndex] >> (f.mpeg1 ? 0 : version == 2 ? 1 : 2);
  const int padding = (p[2] >> 1) & 1;
  f.samples = layer == 1 ? 384 : (layer == 3 && !f.mpeg1 ? 576 : 1152);
  f.length = layer == 1 ? (12 * bitrate / f.sampleRate + padding) * 4 : f.samples / 8 * bitrate / f.sampleRate + padding;
  return f;
}

std::size_t afterId3v2(Bytes data) {
  if (!startsWith(data, 0, "ID3") || data.size() < 10) return 0;
  std::size_t size = (std::size_t(data[6] & 0x7F) << 21) | (std::size_t(data[7] & 0x7F) << 14) |
                     (std::size_t(data[8] & 0x7F) << 7) | std::size_t(data[9] & 0x7F);
  bool footer = (data[5] & 0x10) != 0;
  return 10 + size + (footer ? 10 : 0);
}

// The first frame whose successor also starts where it says, so that stray
// 0xFF bytes in a tag are not taken for audio.
std::optional<std::size_t> firstMp3Frame(Bytes data, std::size_t from) {
  const std::size_t limit = std::min(data.size(), from + 65536);
  for (std::size_t at = from; at + 4 <= limit; ++at) {
    auto f = mp3Frame(data, at);
    if (!f) continue;
    std::size_t next = at + f->length;
    if (next == data.size()) return at;
    auto g = mp3Frame(data, next);
    if (g && g->sampleRate == f->sampleRate) return at;
  }
  return std::nullopt;
}

// The frame count of a Xing/Info or VBRI tag in the first frame, if any.
std::optional<std::uint32_t> taggedFrameCount(Bytes data, std::size_t at, const Mp3Frame& f) {
  std::size_t xing = at + 4 + (f.mpeg1 ? (f.mono ? 17 : 32) : (f.mono ? 9 : 17));
  if ((startsWith(data, xing, "Xing") || startsWith(data, xing, "Info")) && xing + 12 <= data.size()) {
    std::uint32_t flags = be32(&data[xing + 4]);
    if (flags & 1) return be32(&data[xing + 8]);
    return std::nullopt;
  }
  std::size_t vbri = at + 4 + 32;
  if (startsWith(data, vbri, "VBRI") && vbri + 18 <= data.size()) return be32(&data[vbri + 14]);
  return std::nullopt;
}

std::optional<double> mp3Duration(Bytes data) {
  auto first = firstMp3Frame(data, afterId3v2(data));
  if (!first) return std::nullopt;
  auto head = mp3Frame(data, *first);
  if (auto frames = taggedFrameCount(data, *first, *head); frames && *frames > 0) {
    return double(*frames) * head->samples * 1000.0 / head->sampleRate;
  }
  std::uint64_t samples = 0;
  std::size_t at = *first;
  // Frames are walked while they follow each other whole; a tag or junk at
  // the end stops the walk.
  while (auto f = mp3Frame(data, at)) {
    if (f->sampleRate != head->sampleRate || at + f->length > data.size()) break;
    samples += f->samples;
    at += f->length;
  }
  return double(samples) * 1000.0 / head->sampleRate;
}

// --- Ogg --------------------------------------------------------------------

struct OggStream {
  std::uint32_t serial = 0;
  double granuleRate = 0;
  std::uint64_t preSkip = 0;
};

std::optional<OggStream> oggStream(Bytes data) {
  if (data.size() < 27 || data[4] != 0) return std::nullopt;
  std::size_t packet = 27 + data[26];
  OggStream s;
  s.serial = le32(&data[14]);
  if (startsWith(data, packet, "\x01vorbis") && packet + 16 <= data.size()) {
    s.granuleRate = le32(&data[packet + 12]);
  } else if (startsWith(data, packet, "OpusHead") && packet + 12 <= data.size()) {
    s.granuleRate = 48000;  // Opus granules always count 48 kHz samples.
    s.preSkip = std::uint64_t(data[packet + 10]) | (std::uint64_t(data[packet + 11]) << 8);
  }
  if (s.granuleRate <= 0) return std::nullopt;
  return s;
}

std::optional<double> oggDuration(Bytes data) {
  auto stream = oggStream(data);
  if (!stream) return std::nullopt;
  // The last page of the stream holds the position of its last sample.
  for (std::size_t at = data.size() >= 27 ? data.size() - 27 : 0; at > 0; --at) {
    if (!startsWith(data, at, "OggS") || data[at + 4] != 0 || le32(&data[at + 14]) != stream->serial) continue;
    std::uint64_t granule = le64(&data[at + 6]);
    if (granule == ~std::uint64_t(0)) continue;  // a page on which no packet ends
    granule = granule > stream->preSkip ? granule - stream->preSkip : 0;
    return double(granule) * 1000.0 / stream->granuleRate;
  }
  return std::nullopt;
}

}  // namespace

std::optional<double> soundDurationOf(std::span<const std::uint8_t> data) {
  if (startsWith(data, 0, "RIFF") && startsWith(data, 8, "WAVE")) return wavDuration(data);
  if (startsWith(data, 0, "OggS")) return oggDuration(data);
  return mp3Duration(data);
}

std::optional<double> readSoundDuration(const std::string& path) {
  if (!files::exists(path)) return std::nullopt;
  auto bytes = files::readBytes(path);
  if (!bytes) return std::nullopt;
  return soundDurationOf(*bytes);
}

}  // namespace engine
