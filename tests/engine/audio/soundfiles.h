#pragma once
// The sound files the audio tests load, in tests/fixtures/audio.
#include <string>

namespace engine::soundfiles {

inline const std::string kFolder = std::string(ZENDRA_FIXTURES_DIR) + "/audio/";
inline const std::string kBeep = kFolder + "beep500.wav";  // 500 ms
inline const std::string kTone = kFolder + "tone300.ogg";  // 300 ms
inline const std::string kBroken = kFolder + "broken.mp3";  // not a sound

}  // namespace engine::soundfiles
