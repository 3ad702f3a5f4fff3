#pragma once
// "core.booksystem.sceneitems.speechbutton" (`@type` "speechbutton"): an
// icon that plays a narration and shows the playing icon while it plays.
// Every speech button preloads its narration under the one sound id
// "speechbutton", so the one built last is the one every button plays; a
// button switches back to its paused icon only when its own narration ends.
#include <memory>
#include <optional>
#include <string>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/display/image.h"

namespace zendra {

class SpeechButtonItem : public SceneItemAbstract {
 public:
  static inline const std::string kType = "speechbutton";
  static inline const std::string kSoundId = "speechbutton";
  static constexpr double kIconSwitchMs = 100;

  SpeechButtonItem() { pType = kType; }
  ~SpeechButtonItem() override;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void createButton(const XmlNode& itemXML, const std::string& resourcePath);
  // Nothing without a narration.
  void play();
  void soundManagerCallback(const nlohmann::json& event);
  void destroy() override;

  struct Icons {
    std::shared_ptr<engine::Image> paused, playing;
  };
  Icons pButton;
  std::optional<std::string> pSpeech;
  engine::SoundHandle pSoundHandler;
  std::optional<engine::ListenerId> pSoundManagerCallback;
  std::optional<engine::TimerId> pTimer;

 private:
  void showPlaying(bool playing);
  void cancelTimer();

  engine::LifeGuard life_;
};

void registerSpeechButtonItem(ItemRegistry& registry);

}  // namespace zendra
