/*
 * Provides sound, touch and animation helpers as free functions that keep no state of their own.
 * What has to last lives with the caller: loaded effects go into the game's sound table, and the
 * press flag is passed in by reference.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/listenandtracesupport.h"

#include <utility>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "GAME";

}  // namespace

void loadCommonEffects(GameAbstract& game) {
  if (!gEngine) return;
  // The ids are held by reference, which works because both strings have static lifetime.
  const std::pair<const std::string&, const char*> effects[] = {
      {kEffectRight, "sound/gameok.mp3"},
      {kEffectWrong, "sound/gamewrong.mp3"},
  };
  for (const auto& [id, file] : effects) {
    // An effect already in the table is not loaded again. One that failed is never stored, so a
    // later call tries it again.
    if (game.pSoundHandlers.count(id)) continue;
    auto path = pathForFile(GameAbstract::kCommonResources + file);
    engine::SoundHandle handle = path ? gEngine->audio().loadSound(*path) : engine::SoundHandle{};
    if (!handle) {
      engine::log::error(kTag, std::string("the effect ") + file + " cannot be loaded");
      continue;
    }
    game.pSoundHandlers[id] = handle;
  }
}

void speakColourName(const std::string& file, bool common, const std::string& resourcePath) {
  // Checked before the stop, so an empty name leaves the current voice-over running.
  if (file.empty() || !gSoundManager) return;
  gSoundManager->stopVoiceOff();
  // The resource path has to end in a slash: "books/a/" gives "books/a/speech/".
  gSoundManager->directPlayVoiceOff(file, common ? "books/common/speech/" : resourcePath + "speech/");
}

std::shared_ptr<engine::Rect> newListeningSpot(engine::Group& parent, const XmlNode& element, bool debug) {
  auto spot = engine::make<engine::Rect>(&parent, toNumber(element.attr("left")).value_or(0),
                                         toNumber(element.attr("top")).value_or(0),
                                         toNumber(element.attr("width")).value_or(0),
                                         toNumber(element.attr("height")).value_or(0));
  spot->fill = engine::Color{0, 1, 1, 0.5};
  // Out of sight, yet touchable.
  if (!debug) spot->alpha = 0;
  spot->isHitTestable = true;
  return spot;
}

void listenTouch(const engine::TouchEvent& event, engine::DisplayObject& object, bool& focused,
                 const std::function<void()>& speak) {
  if (!gEngine) return;
  if (event.phase == engine::TouchPhase::Began) {
    gEngine->input().setFocus(&object, event.id);
    gEngine->transitions().cancel(&object);
    focused = true;
  } else if ((event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled) && focused) {
    // Cleared before speak runs, so a repeated end speaks only once; an end without a beginning
    // does nothing.
    focused = false;
    gEngine->input().setFocus(nullptr, event.id);
    speak();
  }
}

void playAndRest(const ColouringCharacter& character, const std::string& animation) {
  SpineObjectPtr spine = character.spine();
  if (spine && !animation.empty()) spine->setAnimation(0, animation, false);
}

}  // namespace zendra
