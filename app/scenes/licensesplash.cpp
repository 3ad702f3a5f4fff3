/*
 * Runs the timed opening of the splash on top of a layer read from an XML layout. create builds
 * the layer, puts the characters, badges and play button in their starting state and starts the
 * decorations. show arms a short timer for activateButton, which schedules one enter per table
 * entry and then showPlayButton. Those timers carry the watch of shown_, which hide drops, while
 * life_ covers the whole scene. Buttons lead to the main menu, to the language overlay or, through
 * the gate, to the privacy page. The twinkle helpers hold no scene state, and the main menu uses
 * them too.
 */
#include "app/scenes/licensesplash.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/scenes/screenlayer.h"
#include "engine/anim/easing.h"
#include "engine/core/log.h"
#include "engine/native/urlopener.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

void setScale(engine::DisplayObject& object, double scale) {
  object.xScale = scale;
  object.yScale = scale;
}

// Animates the scale only, from whatever value the object has at that moment; alpha and visibility
// stay as they are, so callers set those themselves.
engine::TransitionParams growTo1(double ms) {
  engine::TransitionParams grow;
  grow.set("xScale", 1).set("yScale", 1);
  grow.time = ms;
  return grow;
}

// Declared ahead because popThenTwinkle and twinkleSplash call each other: together they form a
// loop that goes on by one timer per round.
void twinkleSplash(const engine::DisplayObjectPtr& object, const TwinkleTimes& times);

void twinkleFade(const engine::DisplayObjectPtr& object, const TwinkleTimes& times) {
  engine::TransitionParams fade;
  fade.set("alpha", 0.001);
  fade.time = kTwinkleFadeShare * times.period;
  // The pop changes only the scale, so without the alpha put back here the next one would grow an
  // object nobody can see.
  fade.onComplete = [](engine::DisplayObject& o) { o.alpha = 1; };
  gEngine->transitions().to(object, fade);
}

void popThenTwinkle(const engine::DisplayObjectPtr& object, const TwinkleTimes& times) {
  engine::TransitionParams grow = growTo1(kTwinklePopMs);
  std::weak_ptr<engine::DisplayObject> weak = object;
  // The next round and the fade both start when the pop ends. With a period of 8000 the fade takes
  // 3200 ms and the next pop begins 8000 ms after this one ended, so 8100 ms lie between two pops.
  // The weak pointer lets a removed decoration die instead of being kept by its own loop.
  grow.onComplete = [weak, times](engine::DisplayObject&) {
    auto o = weak.lock();
    if (!o || !gEngine) return;
    twinkleSplash(o, times);
    twinkleFade(o, times);
  };
  gEngine->transitions().to(object, grow);
}

void twinkleSplash(const engine::DisplayObjectPtr& object, const TwinkleTimes& times) {
  std::weak_ptr<engine::DisplayObject> weak = object;
  gEngine->timers().performWithDelay(
      times.period,
      [weak, times](const engine::Timer&) {
        auto o = weak.lock();
        if (!o || !gEngine) return;
        setScale(*o, kTwinkleHiddenScale);
        popThenTwinkle(o, times);
      },
      1, object->watch());
}

engine::SceneOptions fadeOptions(double ms, nlohmann::json params = nlohmann::json::object()) {
  engine::SceneOptions options;
  options.effect = "fade";
  options.time = ms;
  options.params = std::move(params);
  return options;
}

}  // namespace

TwinkleTimes drawTwinkleTimes(engine::Random& random) {
  // Braces evaluate from left to right, so the period is drawn first and a given random sequence
  // yields the same pair of times.
  return {double(random.range(7000, 9000)), double(random.range(1000, 15000))};
}

void startTwinkle(const engine::DisplayObjectPtr& object, const TwinkleTimes& times) {
  if (!object || !gEngine) return;
  // Hidden by scale at once, or the decoration would stand at its layout size until startDelay has
  // passed.
  setScale(*object, kTwinkleHiddenScale);
  std::weak_ptr<engine::DisplayObject> weak = object;
  gEngine->timers().performWithDelay(
      times.startDelay,
      [weak, times](const engine::Timer&) {
        if (auto o = weak.lock(); o && gEngine) popThenTwinkle(o, times);
      },
      1, object->watch());
}

const std::vector<LicenseSplash::Entrance>& LicenseSplash::entrances() {
  // Static because the timers of activateButton keep references to these entries. The times count
  // from activateButton, itself kStartMs after the show: the cat comes in at 200 + 600 = 800 ms.
  static const std::vector<Entrance> table = {
      {600, "number1", "cat", "ES_08_09.mp3", false},
      {2000, "number2", "mibbet", "ES_08_11.mp3", true},
      {3400, "number3", "dog", "ES_08_04.mp3", false},
  };
  return table;
}

engine::DisplayObjectPtr LicenseSplash::itemGroup(const std::string& id) const {
  if (!pLayer) return nullptr;
  auto found = pLayer->getItemById(id);
  return found ? found->first->pDisplayGroup : nullptr;
}

// The pointer belongs to the layer's item, so it must not be kept past destroy. Null when the id
// is unknown or names an item of another type.
SpineObject* LicenseSplash::character(const std::string& id) const {
  if (!pLayer) return nullptr;
  auto found = pLayer->getItemById(id);
  auto* item = found ? dynamic_cast<SpineObjectItem*>(found->first.get()) : nullptr;
  return item ? item->pSpineObject.get() : nullptr;
}

void LicenseSplash::create(const engine::SceneEvent&) {
  engine::GroupPtr group = buildScreenLayer(pLayer, kLayoutFile, kResourcePath, kTag);
  // Without a layer the scene stays empty, and the return also keeps prepareButtons from using a
  // null pLayer.
  if (!group) return;
  prepareCharacters();
  prepareButtons();
  for (int n = 1; n <= kDecorations; ++n) {
    if (auto decoration = itemGroup("splash" + std::to_string(n)))
      startTwinkle(decoration, drawTwinkleTimes(gEngine->runtime().random()));
  }
  playMainMusic("maintheme");
  view().insert(group);
  if (gBackButton && gBackButton->pDisplayGroup) gBackButton->pDisplayGroup->isVisible = false;
}

void LicenseSplash::prepareCharacters() {
  for (const char* id : {"cat", "dog", "mibbet"}) {
    SpineObject* c = character(id);
    if (!c) continue;
    c->setMix("entersplash", "idlesplash", kMixSeconds);
    if (std::string(id) != "cat") c->setAnimation(0, "outsidepose", true);
  }
}

void LicenseSplash::prepareButtons() {
  auto button = [this](const std::string& id) -> ElasticButtonItem* {
    auto found = pLayer->getItemById(id);
    return found ? dynamic_cast<ElasticButtonItem*>(found->first.get()) : nullptr;
  };
  if (ElasticButtonItem* play = button("buttonplay")) {
    // The tiny scale is where the spring of showPlayButton begins, and isVisible doubles as the
    // flag by which activateButton knows that the entrance has already finished.
    setScale(*play->pDisplayGroup, 0.001);
    play->pDisplayGroup->isVisible = false;
    play->setCallback([this] { goToMainMenu(); });
  }
  for (const char* badge : {"number1", "number2", "number3"}) {
    if (auto group = itemGroup(badge)) setScale(*group, 0.0001);
  }
  if (ElasticButtonItem* language = button("buttonlanguage")) {
    language->setCallback([] {
      engine::OverlayOptions options;
      options.effect = "fade";
      options.time = kFadeMs;
      options.params = {{"scene", "scenes.licensesplash"}};
      gEngine->scenes().showOverlay(kLanguageChooser, options);
    });
  }
  if (ElasticButtonItem* privacy = button("privacypolicy")) {
    if (gConfig && gConfig->pPlatform == "OEM") {
      privacy->pDisplayGroup->isVisible = false;
    } else {
      privacy->setCallback([this] { onPrivacyPolicy(); });
    }
  }
}

void LicenseSplash::onPrivacyPolicy() {
  // The page leaves the app, so it opens only behind the parental gate. The
  // gate is built when first asked for: most visits never open it, and its
  // panel is the largest picture of the screen.
  if (!pGate && pLayer && pLayer->getDisplayGroup()) pGate = ParentalGate::create(*pLayer->getDisplayGroup());
  // Still null when there is no layer or the gate could not be built; a later tap then tries
  // again. A gate once built is reused.
  if (!pGate || !pGate->pDisplayGroup) {
    engine::log::error(kTag, "no parental gate: the privacy page stays closed");
    return;
  }
  pGate->pDisplayGroup->toFront();
  pGate->show([this] { openPrivacyPage(); });
}

void LicenseSplash::openPrivacyPage() {
  if (!privacy_.urls || privacy_.address.empty()) {
    engine::log::info(kTag, "no way to open the privacy page on this device");
    return;
  }
  privacy_.urls->openUrl(privacy_.address);
}

void LicenseSplash::goToMainMenu() { zendra::gotoScene(kNextScene, fadeOptions(kFadeMs)); }

void LicenseSplash::show(const engine::SceneEvent& event) {
  if (!gEngine) return;
  if (event.phase == "will") {
    gEngine->scenes().removeHidden();
    return;
  }
  if (event.phase != "did") return;
  // A new guard for each showing, made before the timer because entranceWatch reads it.
  shown_ = std::make_unique<engine::LifeGuard>();
  gEngine->timers().performWithDelay(kStartMs, [this](const engine::Timer&) { activateButton(); }, 1,
                                     entranceWatch());
}

void LicenseSplash::hide(const engine::SceneEvent& event) {
  // Entrance timers that have not fired end here. If the play button had not yet appeared, the
  // next show runs the entrance again from its first character.
  if (event.phase == "will") shown_.reset();
}

engine::LifeWatch LicenseSplash::entranceWatch() const {
  // After destroy this hands out the ended watch of life_, so a late call gets no live timers.
  // Otherwise the guard of the showing decides, with life_ as the fallback while the scene is not
  // shown.
  if (!life_.alive()) return life_.watch();
  return shown_ ? shown_->watch() : life_.watch();
}

void LicenseSplash::activateButton() {
  auto play = itemGroup("buttonplay");
  // A visible play button means the entrance has run, so coming back to a splash that was only
  // hidden does not replay it.
  if (!gEngine || (play && play->isVisible)) return;
  for (const Entrance& entrance : entrances()) {
    gEngine->timers().performWithDelay(
        entrance.at, [this, &entrance](const engine::Timer&) { enter(entrance); }, 1, entranceWatch());
  }
  gEngine->timers().performWithDelay(kPlayButtonMs, [this](const engine::Timer&) { showPlayButton(); }, 1,
                                     entranceWatch());
}

void LicenseSplash::enter(const Entrance& entrance) {
  if (auto badge = itemGroup(entrance.badge)) gEngine->transitions().to(badge, growTo1(kBadgeGrowMs));
  if (SpineObject* c = character(entrance.character)) {
    // The entry plays once with the idle loop queued behind it; the mix set in prepareCharacters
    // blends the two over 0.3 s.
    c->setAnimation(0, "entersplash", false);
    c->addAnimation(0, "idlesplash", true, 0);
    if (entrance.toFront) c->toFront();
  }
  if (gSoundManager) gSoundManager->directPlayVoiceOff(entrance.voice, kCharacterVoices);
}

void LicenseSplash::showPlayButton() {
  if (gSoundManager) gSoundManager->directPlayVoiceOff("C_0.mp3", kAppVoices);
  auto play = itemGroup("buttonplay");
  if (!play) return;
  // A transition still running on the button would fight the spring over the same scale values.
  gEngine->transitions().cancel(play.get());
  play->isVisible = true;
  engine::TransitionParams spring = growTo1(kPlayButtonSpringMs);
  spring.easing = engine::easing::outElastic;
  gEngine->transitions().to(play, spring);
}

void LicenseSplash::destroy(const engine::SceneEvent&) {
  // Transitions stop first, while their objects still exist, and the guards end the timers that
  // capture this. The gate goes before the layer because it was inserted into the layer's group.
  if (gEngine) gEngine->transitions().cancelAll();
  life_.end();
  shown_.reset();
  if (pGate) pGate->destroy();
  pGate.reset();
  // The layer releases its items, the three characters among them.
  if (pLayer) pLayer->destroy();
  pLayer.reset();
}

}  // namespace zendra
