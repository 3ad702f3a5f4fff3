#pragma once
// A button that speaks one or more voice-over files of the current
// language in turn, showing its "playing" image meanwhile and its "paused"
// image again after the last file, or at once when the voice is stopped
// (another voice-over took the channel).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/display/group.h"
#include "engine/display/image.h"

namespace zendra {

struct SpeechButtonImage {
  std::string file;
  std::optional<double> width, height;
};

struct SpeechButtonAudio {
  std::vector<std::string> file;  // one file name or several
  std::string directory;          // folder prefix; the language follows it
};

struct SpeechButtonParams {
  SpeechButtonImage pausedImage;
  SpeechButtonImage playingImage;
  engine::Group* parent = nullptr;
  SpeechButtonAudio audio;
};

class SpeechButton : public engine::Group {
 public:
  static constexpr double kImageSwitchMs = 100;

  explicit SpeechButton(const SpeechButtonParams& params);

  // Plays from the first file.
  void playSpeech();
  // Replaces the files (preloading each from directory + language + "/" +
  // file); the next play starts at the first of them.
  void changeAudioFile(const std::string& directory, std::vector<std::string> files);

  engine::Image& pausedImage() { return *paused_; }
  engine::Image& playingImage() { return *playing_; }
  const std::vector<std::string>& files() const { return files_; }

  // Starts listening to the sound manager; newSpeechButton calls it.
  void listen();

 private:
  void playFile(std::size_t index);
  void showPaused();
  void onSoundManager(const nlohmann::json& params);

  std::shared_ptr<engine::Image> paused_;
  std::shared_ptr<engine::Image> playing_;
  std::vector<std::string> files_;
  std::size_t current_ = 0;
  engine::SoundHandle currentHandle_;
  engine::TimerId switchTimer_ = 0;
};

std::shared_ptr<SpeechButton> newSpeechButton(const SpeechButtonParams& params);

}  // namespace zendra
