#pragma once
// The playing time of a sound file, read from its headers without decoding
// the audio or opening a device, so that the virtual backend can end sounds
// when a real device would.
//
//  - WAV: the "data" chunk's size over the "fmt " chunk's byte rate.
//  - MP3: the frame count from a Xing/Info tag when the first frame holds
//    one; else every frame header is walked (each frame says its own length,
//    so this is exact for constant and variable bit rates). ID3v2 tags in
//    front and ID3v1/APE tags behind are skipped.
//  - Ogg (Vorbis or Opus): the granule position of the last page over the
//    sample rate of the identification header.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

// Milliseconds, or nothing when the data is not a sound we can time.
std::optional<double> soundDurationOf(std::span<const std::uint8_t> data);

// As above for a file; nothing when it cannot be read.
std::optional<double> readSoundDuration(const std::string& path);

}  // namespace engine
