/*
 * Swaps a paused and a playing icon as a narration starts and ends. build listens for sound
 * manager events, creates the icons, preloads the narration and calls play once, so the narration
 * starts without a tap; later taps call play again. play shows the playing icon through a short
 * timer, and soundManagerCallback brings the paused icon back when an event carries this button's
 * own handle. The callbacks capture the item, so they are tied to life_ and destroy also takes
 * them down.
 */
#include "app/core/booksystem/sceneitems/speechbutton.h"

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

std::shared_ptr<engine::Image> icon(engine::Group* parent, const XmlNodePtr& node, const std::string& resourcePath,
                                    engine::BaseFolder base) {
  ImageArgs args;
  args.parent = parent;
  args.base = base;
  if (node) {
    args.path = resourcePath + node->value();
    args.width = toNumber(node->attr("width"));
    args.height = toNumber(node->attr("height"));
  }
  return newImage(args);
}

}  // namespace

// Covers an item that is dropped without a call to destroy.
SpeechButtonItem::~SpeechButtonItem() { cancelTimer(); }

engine::GroupPtr SpeechButtonItem::build(const std::string& id, const XmlNodePtr& itemXML,
                                         const std::string& resourcePath, engine::BaseFolder basePath,
                                         SceneItem* parentItem) {
  baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (gEngine) {
    // The listener id is kept so that destroy can remove this one listener.
    pSoundManagerCallback = gEngine->runtime().events().app.addEventListener(
        "soundManager",
        [this](const engine::AppEvent& event) {
          soundManagerCallback(event.params);
          return false;
        },
        life_.watch());
  }
  if (itemXML) createButton(*itemXML, pResourcePath);
  pDisplayGroup->tap().add(
      [this](const engine::TapEvent&) {
        play();
        return true;
      },
      life_.watch());
  play();
  afterBuild();
  return pDisplayGroup;
}

void SpeechButtonItem::createButton(const XmlNode& itemXML, const std::string& resourcePath) {
  pButton.paused = icon(pDisplayGroup.get(), itemXML.child("pausedicon"), resourcePath, pBasePath);
  pButton.playing = icon(pDisplayGroup.get(), itemXML.child("playingicon"), resourcePath, pBasePath);
  XmlNodePtr speech = itemXML.child("speech");
  // The icons exist by now, but pSpeech stays empty, which turns play into a no-op.
  if (!speech || !gSoundManager) return;
  pSpeech = speech->value();
  // The folder must bring its own trailing slash. With "books/a/", language "en" and the value
  // "intro.mp3" the path is "books/a/speech/en/intro.mp3".
  const std::string folder =
      speech->attr("custompath").value_or(gBookManager ? gBookManager->pResourcesPath : std::string{});
  const std::string language = gConfig ? gConfig->getLanguage() : std::string("en");
  pSoundHandler = gSoundManager->preload(kSoundId, folder + "speech/" + language + "/" + *pSpeech, pBasePath);
}

void SpeechButtonItem::play() {
  if (!pSpeech || !gSoundManager || !gEngine) return;
  gSoundManager->playVoiceOff(kSoundId, true);
  // At most one switch is pending: a second tap within the delay starts the wait afresh.
  cancelTimer();
  pTimer = gEngine->timers().performWithDelay(
      kIconSwitchMs,
      [this](const engine::Timer&) {
        // The timer has fired, so its id is dropped before a later cancelTimer could use it.
        pTimer.reset();
        showPlaying(true);
      },
      1, life_.watch());
}

void SpeechButtonItem::soundManagerCallback(const nlohmann::json& event) {
  auto handler = event.find("handler");
  if (handler == event.end() || !handler->is_number_integer() || !pSoundHandler) return;
  // The handle tells the buttons apart, since they share one sound id: a button holding handle 7
  // ignores an event for handle 8.
  if (handler->get<std::int64_t>() != static_cast<std::int64_t>(pSoundHandler.id)) return;
  showPlaying(false);
}

void SpeechButtonItem::showPlaying(bool playing) {
  if (pButton.paused) pButton.paused->isVisible = !playing;
  if (pButton.playing) pButton.playing->isVisible = playing;
}

void SpeechButtonItem::cancelTimer() {
  if (pTimer && gEngine) gEngine->timers().cancel(*pTimer);
  pTimer.reset();
}

void SpeechButtonItem::destroy() {
  cancelTimer();
  // An empty handle makes soundManagerCallback return early from here on.
  pSoundHandler = {};
  if (pSoundManagerCallback && gEngine) {
    gEngine->runtime().events().app.removeEventListener("soundManager", *pSoundManagerCallback);
  }
  pSoundManagerCallback.reset();
  baseClassDestroy();
}

void registerSpeechButtonItem(ItemRegistry& registry) {
  registry.addItemType(SpeechButtonItem::kType, [] { return std::make_shared<SpeechButtonItem>(); });
}

}  // namespace zendra
