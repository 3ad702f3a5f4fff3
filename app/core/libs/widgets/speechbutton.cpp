/*
 * Plays a list of voice files one after another and keeps the two images in step with the sound.
 * playFile starts a file and remembers its handle; the sound manager's event for that handle then
 * either starts the next file or shows the paused image. listen must have been called for those
 * events to arrive, which newSpeechButton does once the button is built.
 */
#include "app/core/libs/widgets/speechbutton.h"

#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "SPEECH BUTTON";

std::string currentLanguage() { return gConfig ? gConfig->getLanguage() : std::string("en"); }

}  // namespace

SpeechButton::SpeechButton(const SpeechButtonParams& params) {
  paused_ = newImage(this, params.pausedImage.file, params.pausedImage.width, params.pausedImage.height);
  playing_ = newImage(this, params.playingImage.file, params.playingImage.width, params.playingImage.height);
  playing_->isVisible = false;
  changeAudioFile(params.audio.directory, params.audio.file);
  tap().add(
      [this](const engine::TapEvent&) {
        playSpeech();
        return true;
      },
      watch());
}

void SpeechButton::listen() {
  if (!gEngine) return;
  gEngine->runtime().events().app.addEventListener(
      "soundManager",
      [this](const engine::AppEvent& ev) {
        onSoundManager(ev.params);
        return false;
      },
      watch());
}

// The directory needs its own trailing slash: "voice/" with language "en" and file "a.mp3" loads
// "voice/en/a.mp3". The language is read here, so a change of language takes effect with the next
// call. The bare file name becomes the sound's id, by which playFile finds it.
void SpeechButton::changeAudioFile(const std::string& directory, std::vector<std::string> files) {
  files_ = std::move(files);
  current_ = 0;
  if (!gSoundManager) return;
  std::string folder = directory + currentLanguage() + "/";
  for (const std::string& file : files_) {
    gSoundManager->preload(file, folder + file, engine::BaseFolder::Resource);
  }
}

void SpeechButton::playSpeech() { playFile(0); }

void SpeechButton::playFile(std::size_t index) {
  if (!gSoundManager || !gEngine) return;
  // A file that could not be loaded would never report its end and leave
  // the button showing "playing": it is passed over.
  while (index < files_.size() && !gSoundManager->getHandlerById(files_[index])) {
    engine::log::error(kTag, "no sound for " + files_[index] + "; it is skipped");
    ++index;
  }
  // Also reached with an empty list, or when none of the remaining files has a sound.
  if (index >= files_.size()) {
    showPaused();
    return;
  }
  // Interrupting announces the stop of the voice that played; it must not
  // count against the new one, which becomes current only afterwards.
  gSoundManager->playVoiceOff(files_[index], true);
  current_ = index;
  currentHandle_ = gSoundManager->getHandlerById(files_[index]);
  // At most one image switch is waiting at a time; 0 in switchTimer_ means none.
  if (switchTimer_) gEngine->timers().cancel(switchTimer_);
  switchTimer_ = gEngine->timers().performWithDelay(
      kImageSwitchMs,
      [this](const engine::Timer&) {
        switchTimer_ = 0;
        paused_->isVisible = false;
        playing_->isVisible = true;
      },
      1, watch());
}

void SpeechButton::showPaused() {
  // A voice that ends within the 100 ms delay would otherwise have the playing image appear after
  // it had finished.
  if (switchTimer_ && gEngine) gEngine->timers().cancel(switchTimer_);
  switchTimer_ = 0;
  currentHandle_ = {};
  paused_->isVisible = true;
  playing_->isVisible = false;
}

void SpeechButton::onSoundManager(const nlohmann::json& params) {
  if (!currentHandle_) return;
  auto handler = params.find("handler");
  // Events of other sounds pass through here too; only the one whose id matches the current handle
  // may change the state.
  if (handler == params.end() || !handler->is_number_integer() ||
      handler->get<std::int64_t>() != static_cast<std::int64_t>(currentHandle_.id)) {
    return;
  }
  bool completed = params.value("completed", false);
  // With two files, the end of the first has current_ 0 and 1 < 2, so the second plays; its end
  // gives 2 < 2, which is false, and the button pauses. A stop without completion drops the files
  // still to come.
  if (completed && current_ + 1 < files_.size()) {
    playFile(current_ + 1);
  } else {
    showPaused();
  }
}

std::shared_ptr<SpeechButton> newSpeechButton(const SpeechButtonParams& params) {
  auto button = std::make_shared<SpeechButton>(params);
  button->listen();
  if (params.parent) params.parent->insert(button);
  return button;
}

}  // namespace zendra
