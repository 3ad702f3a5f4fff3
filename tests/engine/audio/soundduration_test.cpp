#include "engine/audio/soundduration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

const std::string kFixtures = std::string(ZENDRA_FIXTURES_DIR) + "/audio/";

TEST(SoundDuration, FixtureFilesHaveTheirLengths) {
  struct Case {
    const char* file;
    double ms;
  };
  // The MP3 holds 13 frames of 576 samples at 8 kHz: the encoder pads the
  // 750 ms tone to whole frames and adds its delay.
  const Case cases[] = {{"beep500.wav", 500}, {"tone300.ogg", 300}, {"tone750.mp3", 936}};
  for (const auto& c : cases) {
    auto d = readSoundDuration(kFixtures + c.file);
    ASSERT_TRUE(d) << c.file;
    EXPECT_NEAR(*d, c.ms, 0.5) << c.file;
  }
}

TEST(SoundDuration, WhatIsNoSoundHasNoLength) {
  EXPECT_FALSE(readSoundDuration(kFixtures + "broken.mp3"));
  EXPECT_FALSE(readSoundDuration(kFixtures + "missing.mp3"));
  EXPECT_FALSE(soundDurationOf(Bytes{}));
  EXPECT_FALSE(soundDurationOf(Bytes(5000, 0xFF)));  // all sync bits, reserved fields
}

// One MPEG frame: header, then zeros up to its length.
void appendFrame(Bytes& out, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, int length) {
  std::size_t at = out.size();
  out.resize(at + static_cast<std::size_t>(length), 0);
  out[at] = 0xFF;
  out[at + 1] = b1;
  out[at + 2] = b2;
  out[at + 3] = b3;
}

Bytes frames(std::uint8_t b1, std::uint8_t b2, std::uint8_t b3, int length, int count) {
  Bytes out;
  for (int i = 0; i < count; ++i) appendFrame(out, b1, b2, b3, length);
  return out;
}

TEST(SoundDuration, Mp3FramesOfEachVersionAndLayer) {
  struct Case {
    const char* what;
    std::uint8_t b1, b2;
    int length;
    double msPerFrame;
  };
  const Case cases[] = {
      // MPEG-1 layer III, 128 kbit/s, 44.1 kHz: 417 bytes, 1152 samples.
      {"mpeg1 l3", 0xFB, 0x90, 417, 1152 * 1000.0 / 44100},
      // MPEG-2 layer III, 64 kbit/s, 22.05 kHz: 208 bytes, 576 samples.
      {"mpeg2 l3", 0xF3, 0x80, 208, 576 * 1000.0 / 22050},
      // MPEG-2.5 layer III, 8 kbit/s, 8 kHz: 72 bytes, 576 samples.
      {"mpeg2.5 l3", 0xE3, 0x18, 72, 576 * 1000.0 / 8000},
      // MPEG-1 layer II, 192 kbit/s, 48 kHz: 576 bytes, 1152 samples.
      {"mpeg1 l2", 0xFD, 0xA4, 576, 1152 * 1000.0 / 48000},
      // MPEG-1 layer I, 128 kbit/s, 32 kHz: 48 * 4 bytes, 384 samples.
      {"mpeg1 l1", 0xFF, 0x48, 192, 384 * 1000.0 / 32000},
  };
  for (const auto& c : cases) {
    auto d = soundDurationOf(frames(c.b1, c.b2, 0xC0, c.length, 10));
    ASSERT_TRUE(d) << c.what;
    EXPECT_NEAR(*d, 10 * c.msPerFrame, 1e-6) << c.what;
  }
}

TEST(SoundDuration, Mp3TagsAroundTheFramesAreSkipped) {
  const double frameMs = 1152 * 1000.0 / 44100;
  Bytes file = {'I', 'D', '3', 4, 0, 0, 0, 0, 1, 0};  // 128 bytes of tag follow
  Bytes tag(128, 0xFF);                               // sync-like bytes inside the tag
  file.insert(file.end(), tag.begin(), tag.end());
  Bytes audio = frames(0xFB, 0x90, 0xC0, 417, 7);
  file.insert(file.end(), audio.begin(), audio.end());
  Bytes id3v1(128, 0);
  id3v1[0] = 'T', id3v1[1] = 'A', id3v1[2] = 'G';
  file.insert(file.end(), id3v1.begin(), id3v1.end());
  auto d = soundDurationOf(file);
  ASSERT_TRUE(d);
  EXPECT_NEAR(*d, 7 * frameMs, 1e-6);
}

TEST(SoundDuration, Mp3XingFrameCountWins) {
  // A mono MPEG-1 first frame holds "Xing" after 17 bytes of side data.
  Bytes file = frames(0xFB, 0x90, 0xC0, 417, 3);
  const std::size_t xing = 4 + 17;
  const std::uint8_t tag[] = {'X', 'i', 'n', 'g', 0, 0, 0, 1, 0, 0, 0x01, 0x2C};  // 300 frames
  std::copy(std::begin(tag), std::end(tag), file.begin() + xing);
  auto d = soundDurationOf(file);
  ASSERT_TRUE(d);
  EXPECT_NEAR(*d, 300 * 1152 * 1000.0 / 44100, 1e-6);
}

TEST(SoundDuration, WavClaimingMoreThanItHoldsPlaysWhatItHolds) {
  // 8 kHz mono 8-bit: 8000 bytes a second; the header claims 0xFFFFFFF0.
  Bytes wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
               1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x40, 0x1F, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 0xF0, 0xFF, 0xFF, 0xFF};
  wav.resize(wav.size() + 4000, 0x80);
  auto d = soundDurationOf(wav);
  ASSERT_TRUE(d);
  EXPECT_NEAR(*d, 500, 1e-9);
  Bytes noFormat = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 2, 3, 4};
  EXPECT_FALSE(soundDurationOf(noFormat));
}

}  // namespace
}  // namespace engine
