/*
 * Runs the celebration as a chain of timers. create lays the backdrop, the first confetti and a
 * hidden character over each other and picks pMode. show starts one timer for the character and
 * the fall of the confetti, and a later one for the voice, which in turn starts the timer back to
 * the main menu. hide stops the frame listener, the transitions and the timers, and destroy ends
 * life_, which the delayed steps watch, before it frees what they use.
 */
#include "app/scenes/gamecompleted.h"

#include "app/core/ads/adsmanagerinterface.h"
#include "app/core/booksysteminit.h"
#include "app/core/booksystem/actionsmanager.h"
#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/xmlparser.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/scenes/activitystart.h"
#include "app/scenes/mainmenu.h"
#include "app/scenes/overlaybackdrop.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {

// Missing data, null, 0 or the text "false" all count as a promise, because only a JSON boolean
// can say no.
bool promisesReward(const nlohmann::json& data) {
  if (!data.is_object() || !data.contains("hasReward")) return true;
  const nlohmann::json& flag = data["hasReward"];
  return !(flag.is_boolean() && !flag.get<bool>());
}

void GameCompleted::create(const engine::SceneEvent& event) {
  if (!gEngine) return;
  // value throws on JSON that is not an object, hence the check before it.
  const nlohmann::json data = event.params.is_object() ? event.params.value("data", nlohmann::json()) : nlohmann::json();
  pHasReward = promisesReward(data);
  addOverlayBackdrop(view(), kBackdropAlpha);
  pConfettiGroup = engine::make<engine::Group>(&view());
  // Confetti keeps a reference to this group, so the group has to exist first. Being added before
  // the character's group, it starts out behind it.
  pConfetti = std::make_unique<Confetti>(*pConfettiGroup);
  for (int i = 0; i < kFirstConfetti; ++i) pConfetti->createConfetti();
  stopMainMusic();
  buildCharacter();
  decideMode();
}

// Leaves pLayer null when the layout cannot be read or built. character and characterGroup then
// return null, and their callers skip the character while confetti, voice and return go on.
void GameCompleted::buildCharacter() {
  auto document = xmlparser::newParser().loadFile(kLayoutFile, engine::BaseFolder::Resource);
  XmlNodePtr scene = document && document->root ? document->root->child("scene") : nullptr;
  XmlNodePtr layer = scene ? scene->child("layer") : nullptr;
  if (!layer) {
    engine::log::error(kTag, "cannot read " + kLayoutFile + "; the celebration goes on without its character");
    return;
  }
  pLayer = std::make_unique<SceneLayer>();
  engine::GroupPtr group = pLayer->build(layer, scene->attr("id", ""), nullptr, kResourcePath);
  if (!group) {
    pLayer.reset();
    return;
  }
  view().insert(group);
  if (auto body = characterGroup()) body->isVisible = false;
  if (SpineObject* c = character()) {
    c->setAnimation(0, "outsidepose", true);
    // Blends the entrance into the idle loop for 0.3 seconds when enterCharacter queues the two.
    // The cup's pair gets no mix here.
    c->setMix("winenter", "winidle", kMixSeconds);
  }
}

// The cup is the default, so it also stands when a manager is absent or there is no progress
// record. A game without a reward never reaches the lookup.
void GameCompleted::decideMode() {
  pMode = Mode::GiveCup;
  if (!pHasReward) {
    pMode = Mode::Win;
    return;
  }
  if (!gProgressManager || !gBookManager) return;
  auto progress = gProgressManager->isGameCompleted(gProgressManager->pCurrentUser.id, gBookManager->pId,
                                                    gBookManager->getCurrentSceneName());
  if (progress && progress->completed) pMode = Mode::Win;
}

SpineObject* GameCompleted::character() const {
  if (!pLayer) return nullptr;
  auto found = pLayer->getItemById(kCharacter);
  auto* item = found ? dynamic_cast<SpineObjectItem*>(found->first.get()) : nullptr;
  return item ? item->pSpineObject.get() : nullptr;
}

engine::DisplayObjectPtr GameCompleted::characterGroup() const {
  if (!pLayer) return nullptr;
  auto found = pLayer->getItemById(kCharacter);
  return found ? found->first->pDisplayGroup : nullptr;
}

// Runs the step once. The steps capture this, so the timer is given the watch on life_ to tie it
// to the scene.
engine::TimerId GameCompleted::after(double ms, std::function<void()> step) {
  return gEngine->timers().performWithDelay(ms, [step = std::move(step)](const engine::Timer&) { step(); }, 1,
                                            life_.watch());
}

void GameCompleted::show(const engine::SceneEvent& event) {
  if (!gEngine || event.phase != "did") return;
  if (gSoundHandlers) gSoundHandlers->play("crowd");
  if (pMode == Mode::Win) {
    pCharacterTimer = after(kCharacterMs, [this] { enterCharacter("winenter", "winidle"); });
    pVoiceTimer = after(kVoiceMs, [this] {
      // The return is timed from here, not from the end of the voice: 2000 + 3000 ms after the
      // show, even when no voice is played.
      returnMenu(kReturnAfterVoiceMs);
      playProgressVoice();
    });
    return;
  }
  // Only the cup moves and shrinks the character; for a plain win it stays where the layout put
  // it.
  if (auto body = characterGroup()) {
    fromDeviceBottom(*body, 0);
    body->x = kCupX;
    body->xScale = body->yScale = kCupScale;
  }
  pCharacterTimer = after(kCharacterMs, [this] { enterCharacter("wincup", "wincupidle"); });
  pVoiceTimer = after(kVoiceMs, [this] {
    showReward();
    returnMenu(kReturnAfterVoiceMs);
  });
}

void GameCompleted::enterCharacter(const std::string& enter, const std::string& idle) {
  // Comes before the character is looked up, so the confetti falls even without one.
  startStarBomb();
  if (SpineObject* c = character()) {
    // The entrance plays once and replaces the current pose; the idle is queued behind it and
    // loops.
    c->setAnimation(0, enter, false);
    c->addAnimation(0, idle, true, 0);
  }
  if (auto body = characterGroup()) body->isVisible = true;
}

void GameCompleted::startStarBomb() {
  // A second listener would move every piece twice a frame, so the stored id also serves as the
  // mark that the fall has begun.
  if (pEnterFrame || !gEngine) return;
  pEnterFrame = gEngine->runtime().events().enterFrame.add(
      [this](const engine::FrameEvent&) {
        if (pConfetti) pConfetti->onEnterFrame();
        if (pLayer && pLayer->getDisplayGroup()) pLayer->getDisplayGroup()->toFront();
        return false;
      },
      life_.watch());
}

void GameCompleted::playProgressVoice() {
  if (gSoundManager && !gGameProgressAudios.empty()) {
    // Draws from 1 and takes one off for the index: three audios give 0 to 2. The check for an
    // empty list above keeps the range valid.
    const auto n = gEngine->runtime().random().range(1, static_cast<long long>(gGameProgressAudios.size()));
    gSoundManager->directPlayVoiceOff(gGameProgressAudios[std::size_t(n - 1)]);
  }
}

void GameCompleted::showReward() {
  if (!gSoundManager) return;
  const auto n = gEngine->runtime().random().range(40, 41);
  gSoundManager->directPlayVoiceOff("G_" + std::to_string(n) + ".mp3");
}

void GameCompleted::returnMenu(double delayMs) {
  // Replaces a return already waiting, so at most one is pending and the latest delay counts.
  if (pReturnTimer && gEngine) gEngine->timers().cancel(*pReturnTimer);
  pReturnTimer = after(delayMs, [this] { goToMenu(); });
}

void GameCompleted::goToMenu() {
  // This timer has just fired, so its id is dropped before the scene change can lead to
  // cancelTimers.
  pReturnTimer.reset();
  zendra::gotoScene(MainMenu::kName);
}

void GameCompleted::restartGame(std::optional<int> level, const SceneItemPtr& gameItem) {
  if (!gAdsManager) return;
  // The ad's callback may come after the game item or this scene is gone. It therefore holds the
  // item weakly and captures the watch instead of this.
  std::weak_ptr<SceneItem> weak = gameItem;
  const engine::LifeWatch alive = life_.watch();
  gAdsManager->show("interstitial", kStartGamePlacement, [weak, level, alive] {
    if (alive.alive() && gEngine && gEngine->scenes().overlaySceneName() == kName)
      gEngine->scenes().hideOverlay("fade", kFadeMs);
    if (auto* game = dynamic_cast<ActionTarget*>(weak.lock().get())) game->startGame(level);
  });
}

void GameCompleted::cancelTimers() {
  for (auto* timer : {&pCharacterTimer, &pVoiceTimer, &pReturnTimer}) {
    if (*timer && gEngine) gEngine->timers().cancel(**timer);
    timer->reset();
  }
}

// Acts in the "will" phase alone, so the teardown and the music's start happen once for each
// hiding.
void GameCompleted::hide(const engine::SceneEvent& event) {
  if (!gEngine || event.phase != "will") return;
  if (pEnterFrame) gEngine->runtime().events().enterFrame.remove(*pEnterFrame);
  pEnterFrame.reset();
  // The confetti's flips are among the app's transitions; the scene
  // manager's own effects run on.
  gEngine->transitions().cancelAll();
  cancelTimers();
  if (gSoundManager) gSoundManager->setMusicVolume();
  playMainMusic("gamemusic");
}

void GameCompleted::destroy(const engine::SceneEvent&) {
  // Ended first, because the timers and the frame listener reach pLayer and pConfetti through
  // this.
  life_.end();
  if (pLayer) pLayer->destroy();
  pLayer.reset();
  pConfetti.reset();
}

}  // namespace zendra
