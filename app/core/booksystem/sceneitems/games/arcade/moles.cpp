/*
 * Runs a whack-a-mole board on small timers and the ends of sprite animations. The build reads
 * holes, levels, score layer and a hidden message once; a start then resets the board, and
 * nextLevel sets the pace and adds moles. From there a mole goes round through activateMole,
 * spriteEvent and placeMole, with onMoleTouch cutting in while it is exposed. Hits lead through
 * addScore to the next level, taken eggs through removeLive to endGame. Timers and listeners carry
 * a mole's number, not its address, because pMoles can grow while they wait.
 */
#include "app/core/booksystem/sceneitems/games/arcade/moles.h"

#include <algorithm>

#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/sceneitems/games/arcade/arcadedraws.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "MOLES";
constexpr double kLifeFrom = 0.7, kLifeGrow = 1.2, kLifeGrowMs = 500, kLifeShrinkMs = 300, kLifeGone = 0.0001;
constexpr double kMessageGrowMs = 500, kMessageFadeMs = 200, kHidden = 0.0001;

// Falls back to the text itself while no translator is set, so a message still shows.
std::string translated(const std::string& text) { return _ ? _->t(text) : text; }

engine::TransitionParams scaleTo(double scale, double ms, double delay, engine::Easing easing) {
  engine::TransitionParams t;
  t.set("xScale", scale).set("yScale", scale);
  t.time = ms;
  t.delay = delay;
  t.easing = easing;
  return t;
}

}  // namespace

// Holes and levels must be read before play, since nextLevel caps the moles by the number of holes
// and levelValues needs a nonempty list. No mole is built here: its node is kept, and addMole
// builds from it when a level calls for one more.
engine::GroupPtr Moles::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                              engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML || !gEngine) return group;
  if (!pPlayButton) engine::log::error(kTag, "the game \"" + pId + "\" has no play button: no mole will come out");
  buildHoles(itemXML->child("positions"));
  readLevels(itemXML->child("levels"));
  moleXML_ = itemXML->child("mole");
  if (!moleXML_) engine::log::error(kTag, "the game \"" + pId + "\" has no mole");
  buildScore(itemXML->child("score"));
  buildMessage(itemXML->child("message"));
  // The veil and its play button stay above the board.
  if (pBlackBg) pBlackBg->toFront();
  return group;
}

void Moles::buildHoles(const XmlNodePtr& positions) {
  for (const XmlNodePtr& position : positions ? positions->childList("position") : std::vector<XmlNodePtr>{}) {
    // With `@left` 200 and `@top` 400 the spot is (200, 310); placeMole then stands the mole at x
    // 230.
    pPositions.push_back(
        {arcade::numberAttr(position, "left", 0), arcade::numberAttr(position, "top", 0) - kHoleRaise, true});
  }
  if (pPositions.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no hole: no mole can come out");
}

void Moles::readLevels(const XmlNodePtr& levels) {
  lives_ = std::max(1, static_cast<int>(arcade::numberAttr(levels, "lives", 3)));
  for (const XmlNodePtr& level : levels ? levels->childList("level") : std::vector<XmlNodePtr>{}) {
    Level values;
    values.minAttack = arcade::numberAttr(level, "minattacktime", 1000);
    values.maxAttack = arcade::numberAttr(level, "maxattacktime", 3000);
    values.minExposed = arcade::numberAttr(level, "minexposedtime", 1000);
    values.maxExposed = arcade::numberAttr(level, "maxexposedtime", 2000);
    values.maxMoles = std::max(1, static_cast<int>(arcade::numberAttr(level, "maxmoles", 1)));
    // At least one hit per level keeps the running target ahead of the score. With 0 the next hit
    // would step past the target, and the equality test in addScore would not match again.
    values.molesToComplete = std::max(1, static_cast<int>(arcade::numberAttr(level, "molestocomplete", 5)));
    levels_.push_back(values);
  }
  // levelValues indexes this list without a check of its own, so it must not stay empty.
  if (levels_.empty()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no level: it plays one of its own");
    levels_.push_back({1000, 3000, 1000, 2000, 1, 5});
  }
}

void Moles::buildScore(const XmlNodePtr& score) {
  pSceneLayer = std::make_unique<SceneLayer>();
  if (!score) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no score layer");
    return;
  }
  // Kept for makeLives, which builds the icons anew at each start.
  liveXML_ = score->child("live");
  engine::GroupPtr layer = pSceneLayer->build(score, pId, nullptr, pResourcePath, pBasePath);
  if (!layer) return;
  // The layer build centres the design space on the screen; inside the
  // game area the layer stands at its origin.
  layer->x = 0;
  layer->y = 0;
  pGameGroup->insert(layer);
  if (auto found = pSceneLayer->getItemById("score")) pScore = std::dynamic_pointer_cast<SimpleText>(found->first);
  if (!pScore) engine::log::error(kTag, "the score layer of the game \"" + pId + "\" has no text item \"score\"");
}

void Moles::buildMessage(const XmlNodePtr& message) {
  pMessage = std::make_shared<SimpleText>();
  engine::GroupPtr group = pMessage->build("message", message, pResourcePath, pBasePath, nullptr);
  if (!group) return;
  group->name = "message";
  group->x = arcade::numberAttr(message, "left", pWidth / 2);
  group->y = arcade::numberAttr(message, "top", pHeight / 2);
  group->isVisible = false;
  pGameGroup->insert(group);
}

// Resets the board and leaves pLevel at 0, so the next call of nextLevel opens level 1. The moles
// go first because each holds an index into pPositions: shuffling the holes under a standing mole
// would make its index point at another hole.
bool Moles::customStartGame() {
  pGameFinished = false;
  ended_ = false;
  // A try-again voice still waiting from the last game must not speak into the new one.
  cancelTimer2();
  removeMoles();
  for (Hole& hole : pPositions) hole.pFree = true;
  makeLives();
  pIndex = lives_;
  pNumber = 0;
  if (pScore) pScore->changeText("0");
  pLevel = 0;
  pMolesToComplete = 0;
  if (gEngine) pPositions = tablehelper::unsortTable(pPositions, gEngine->runtime().random());
  return true;
}

// Rebuilds the full row of icons, dropping those left from the last game. The row hangs from the
// score text, or from the layer's origin when there is no such text.
void Moles::makeLives() {
  for (auto it = pLives.rbegin(); it != pLives.rend(); ++it) (*it)->removeSelf();
  pLives.clear();
  if (!pSceneLayer || !pSceneLayer->getDisplayGroup()) return;
  const engine::Point score = pScore && pScore->pDisplayGroup
                                  ? engine::Point{pScore->pDisplayGroup->x, pScore->pDisplayGroup->y}
                                  : engine::Point{};
  for (int i = 1; i <= lives_; ++i) {
    auto icon = newImage(pSceneLayer->getDisplayGroup().get(),
                         pResourcePath + (liveXML_ ? liveXML_->value() : std::string()), pBasePath,
                         liveXML_ ? toNumber(liveXML_->attr("width")) : std::nullopt,
                         liveXML_ ? toNumber(liveXML_->attr("height")) : std::nullopt);
    icon->name = "life_" + std::to_string(i);
    // With the score at x 100 and `@left` 20, three lives stand at 120, 190 and 260.
    icon->x = score.x + arcade::numberAttr(liveXML_, "left", 0) + (i - 1) * kLifeGap;
    icon->y = score.y + arcade::numberAttr(liveXML_, "top", 0);
    pLives.push_back(std::move(icon));
  }
}

void Moles::nextIteration() {
  customStartGame();
  nextLevel();
}

// With three levels, level 5 is clamped to 3 and reads levels_[2]. The clamp needs at least one
// level, or its upper bound would fall below its lower one.
Moles::Level Moles::levelValues(int level) const {
  const auto index = static_cast<std::size_t>(std::clamp(level, 1, static_cast<int>(levels_.size())));
  return levels_[index - 1];
}

// Raises the level while the moles already out carry on; they take the new times from pCurrent at
// their next draw. A level with a smaller `@maxmoles` takes no mole away.
void Moles::nextLevel() {
  if (pGameFinished || !gEngine) return;
  pLevel = pLevel.value_or(0) + 1;
  pCurrent = levelValues(*pLevel);
  // More moles than holes would leave some with nowhere to stand.
  pCurrent.maxMoles = std::min(pCurrent.maxMoles, static_cast<int>(pPositions.size()));
  // The target runs on over the whole game, as pNumber does: levels of 5 and 8 hits are passed at
  // 5 and 13.
  pMolesToComplete += pCurrent.molesToComplete;
  for (int number = static_cast<int>(pMoles.size()) + 1; number <= pCurrent.maxMoles; ++number) addMole(number);
  showMessage(translated("Level ") + std::to_string(*pLevel));
  playSound("levelup");
}

// Builds one mole, puts it on a hole and starts its first wait. The wait runs alongside the
// fade-in and is not held back by it.
void Moles::addMole(int number) {
  auto item = std::make_shared<AnimationItem>();
  engine::GroupPtr group = item->build("mole", moleXML_, pResourcePath, pBasePath, nullptr);
  if (!group) return;
  group->name = "mole_" + std::to_string(number);
  pGameGroup->insert(group);
  // A mole added later would otherwise cover the message, and the veil has to stay above both.
  if (pMessage && pMessage->pDisplayGroup) pMessage->pDisplayGroup->toFront();
  if (pBlackBg) pBlackBg->toFront();
  group->touch().add([this, number](const engine::TouchEvent& e) { return onMoleTouch(e, number); }, watch());
  if (item->pMainSprite) {
    item->pMainSprite->events().addEventListener(
        "sprite",
        [this, number](const engine::AppEvent& e) {
          spriteEvent(e, number);
          return false;
        },
        watch());
  }
  pMoles.push_back({item, 0, number, false, 0});
  // This reference holds only until pMoles next grows or is cleared; nothing below does either.
  Mole& mole = pMoles.back();
  placeMole(mole, arcade::drawAbove(gEngine->runtime().random(), 0, kFirstFadeDelayMs));
  item->startAnimation("idle");
  activateMole(number);
}

// Claims a hole for the mole, but does not release the old one: a caller that moves a mole must
// free its hole first. Without a free hole it logs and returns, and done is not run.
void Moles::placeMole(Mole& mole, double delay, std::function<void()> done) {
  const std::optional<std::size_t> hole = giveFreePosition();
  engine::GroupPtr group = mole.item->pDisplayGroup;
  if (!hole || !group) {
    engine::log::error(kTag, "no free hole for mole " + std::to_string(mole.pId));
    return;
  }
  mole.pPosition = *hole;
  pPositions[*hole].pFree = false;
  group->x = pPositions[*hole].x + kMoleRight;
  group->y = pPositions[*hole].y;
  group->alpha = 0;
  engine::TransitionParams fade;
  fade.set("alpha", 1);
  fade.time = kFadeInMs;
  fade.delay = delay;
  if (done) {
    // The fade can outlast the game object, so done runs only while the game is alive.
    fade.onComplete = [alive = watch(), done = std::move(done)](engine::DisplayObject&) {
      if (alive.alive()) done();
    };
  }
  gEngine->transitions().to(group, std::move(fade));
}

Moles::Mole* Moles::moleNumber(int number) {
  for (Mole& mole : pMoles) {
    if (mole.pId == number) return &mole;
  }
  return nullptr;
}

// Keeps at most one timer in the slot, where 0 means none is pending. The callback holds the slot
// by reference, so the slot has to be a member and not a local variable.
void Moles::after(engine::TimerId& slot, double ms, std::function<void()> fn) {
  if (!gEngine) return;
  if (slot) gEngine->timers().cancel(slot);
  slot = gEngine->timers().performWithDelay(
      ms,
      [&slot, fn = std::move(fn)](const engine::Timer&) {
        // Cleared before fn runs, so that a new timer set by fn is not wiped out afterwards.
        slot = 0;
        fn();
      },
      1, watch());
}

void Moles::moleTimer(Mole& mole, double ms, std::function<void()> fn) {
  if (mole.pTimer) gEngine->timers().cancel(mole.pTimer);
  const int number = mole.pId;
  mole.pTimer = gEngine->timers().performWithDelay(
      ms,
      [this, number, fn = std::move(fn)](const engine::Timer&) {
        // The mole is looked up again by number, as its address may have changed since the timer
        // was set. Its timer is cleared before fn, which may set the next one.
        if (Mole* m = moleNumber(number)) m->pTimer = 0;
        fn();
      },
      1, watch());
}

// Draws a wait within the current level's attack times, then plays "coming"; the end of that
// animation is what exposes the mole, in spriteEvent.
void Moles::activateMole(int number) {
  Mole* mole = moleNumber(number);
  if (pGameFinished || !mole || !gEngine) return;
  const double wait = arcade::drawAbove(gEngine->runtime().random(), pCurrent.minAttack, pCurrent.maxAttack);
  moleTimer(*mole, wait, [this, number] {
    if (Mole* m = moleNumber(number)) m->item->startAnimation("coming");
  });
}

// Moves a mole to its next state when an animation ends. After the game is over these ends are
// ignored, so nothing new is set off.
void Moles::spriteEvent(const engine::AppEvent& event, int number) {
  Mole* mole = moleNumber(number);
  if (pGameFinished || !mole || event.params.value("phase", "") != "ended") return;
  const std::string sequence = event.params.value("sequence", "");
  if (sequence == "coming") {
    mole->pExposed = true;
    const double out = arcade::drawAbove(gEngine->runtime().random(), pCurrent.minExposed, pCurrent.maxExposed);
    // The time left for a tap. onMoleTouch cancels this timer, so a mole is either hit or takes an
    // egg, not both.
    moleTimer(*mole, out, [this, number] {
      Mole* m = moleNumber(number);
      if (!m || pGameFinished) return;
      // From here a tap no longer scores, though the mole is still seen taking the egg.
      m->pExposed = false;
      m->item->startAnimation("takeegg");
      playSound("takeegg");
      // removeLive can end the game, and the object may be gone before the event is sent, hence
      // the watch. "gameKO" is sent for the last life too.
      const engine::LifeWatch alive = watch();
      removeLive();
      if (alive.alive() && pDisplayGroup) pDisplayGroup->dispatchEvent("gameKO");
    });
  } else if (sequence == "takeegg") {
    mole->item->startAnimation("idle");
    // Its own hole is freed before the draw, so even a board with as many moles as holes has one
    // to give; the mole may land on the same hole again.
    pPositions[mole->pPosition].pFree = true;
    placeMole(*mole, arcade::drawAbove(gEngine->runtime().random(), kMoveDelayMs, kMoveDelayMs + kMoveDelaySpreadMs),
              [this, number] { activateMole(number); });
  } else if (sequence == "hit") {
    mole->item->startAnimation("idle");
    activateMole(number);
  }
}

// Takes the touch in every case, so it does not go on to what lies beneath. Only the start of a
// touch on an exposed mole counts, and clearing pExposed makes a second tap on the same mole worth
// nothing.
bool Moles::onMoleTouch(const engine::TouchEvent& event, int number) {
  if (pGameFinished) return true;
  if (gSoundManager) gSoundManager->stopVoiceOff();
  Mole* mole = moleNumber(number);
  if (event.phase != engine::TouchPhase::Began || !mole || !mole->pExposed) return true;
  if (mole->pTimer && gEngine) gEngine->timers().cancel(mole->pTimer);
  mole->pTimer = 0;
  mole->pExposed = false;
  mole->item->startAnimation("hit");
  playSound("hit");
  // Kept last: it may open a level and add moles, and the growing vector would leave the mole
  // pointer above dangling.
  addScore();
  return true;
}

void Moles::addScore() {
  if (pGameFinished || !gEngine) return;
  ++pNumber;
  if (pScore) {
    pScore->changeText(std::to_string(pNumber));
    if (engine::GroupPtr group = pScore->pDisplayGroup) {
      // Quick hits would otherwise leave two springs pulling at the same scale.
      gEngine->transitions().cancel(group.get());
      group->xScale = group->yScale = kScoreSpringFrom;
      gEngine->transitions().to(group, scaleTo(1, kScoreSpringMs, 0, engine::easing::outElastic));
    }
  }
  // Equality is enough, as the score rises by one and nextLevel lifts the target at once. The
  // level is opened before "gameOK" goes out, so listeners already see the new one.
  if (pNumber != pMolesToComplete) return;
  nextLevel();
  if (pDisplayGroup) pDisplayGroup->dispatchEvent("gameOK");
}

void Moles::removeLive() {
  if (!pLives.empty() && gEngine) {
    std::shared_ptr<engine::Image> icon = pLives.back();
    // Taken off the list before it animates, as it removes itself at the end; makeLives must not
    // remove it again.
    pLives.pop_back();
    // The icon drops to 0.7, springs to 1.2 in 500 ms, then shrinks away in the next 300 ms, so it
    // is gone after about 800 ms.
    icon->xScale = icon->yScale = kLifeFrom;
    gEngine->transitions().to(icon, scaleTo(kLifeGrow, kLifeGrowMs, 0, engine::easing::outElastic));
    engine::TransitionParams shrink = scaleTo(kLifeGone, kLifeShrinkMs, kLifeGrowMs, engine::easing::inQuad);
    shrink.onComplete = [](engine::DisplayObject& object) { object.removeSelf(); };
    gEngine->transitions().to(icon, std::move(shrink));
  }
  // Lives are counted apart from the icons, so the game still ends when no icon could be shown.
  --pIndex;
  if (pIndex <= 0) endGame();
}

void Moles::stopMole(Mole& mole) {
  if (!gEngine) return;
  if (mole.pTimer) gEngine->timers().cancel(mole.pTimer);
  mole.pTimer = 0;
  if (mole.item && mole.item->pDisplayGroup) gEngine->transitions().cancel(mole.item->pDisplayGroup.get());
}

// Runs once per game, guarded by ended_ until the next reset. The moles' timers and fades are
// stopped here, because a waiting mole would otherwise still come out.
void Moles::endGame() {
  if (ended_ || !gEngine) return;
  ended_ = true;
  pGameFinished = true;
  for (Mole& mole : pMoles) stopMole(mole);
  showMessage(translated("Game Over\nScore: ") + std::to_string(pNumber), kGameOverShownMs, kGameOverDelayMs);
  const int level = pLevel.value_or(0);
  // pLevel above 1 means that at least level 1 was passed.
  if (level > 1) {
    schedule(kCompletedMs, [this] {
      if (pDisplayGroup) {
        pDisplayGroup->dispatchEvent("gameCompleted", {{"score", pNumber}, {"hasSticker", false}, {"hasLevels", false}});
      }
    });
    return;
  }
  // The voice has a slot of its own, apart from the restart scheduled below, so cancelTimer2 can
  // drop it alone. It speaks at 4 s, and the restart follows at 7 s, just as the message starts to
  // fade.
  after(pTimer2, kTryAgainVoiceMs, [] {
    if (gSoundManager) gSoundManager->directPlayVoiceOff("gamebetter.mp3");
  });
  schedule(kRestartMs, [this] {
    // The music plays only where the scene loaded it.
    if (gSoundManager && gSoundManager->getHandlerById("gamemusic")) gSoundManager->playMusic("gamemusic");
    startGame();
  });
}

void Moles::showMessage(const std::string& text, double duration, double delay) {
  if (!pMessage || !pMessage->pDisplayGroup || !gEngine) return;
  engine::GroupPtr group = pMessage->pDisplayGroup;
  pMessage->changeText(wordtext::toUpper(text));
  // The fade still pending from an earlier message would hide the new one too soon.
  gEngine->transitions().cancel(group.get());
  group->alpha = 0;
  group->xScale = group->yScale = kHidden;
  group->isVisible = true;
  engine::TransitionParams grow = scaleTo(1, kMessageGrowMs, delay, engine::easing::outQuad);
  grow.set("alpha", 1);
  // Only the game-over message comes with a delay, so its start is also the moment to stop the
  // music and play "gameover".
  if (delay > 0) {
    grow.onStart = [this, alive = watch()](engine::DisplayObject&) {
      if (!alive.alive()) return;
      if (gSoundManager) gSoundManager->stopMusic();
      playSound("gameover");
    };
  }
  gEngine->transitions().to(group, std::move(grow));
  engine::TransitionParams fade;
  fade.set("alpha", 0);
  fade.time = kMessageFadeMs;
  // Counted from the call: a level message fades at 2000 ms, the game-over one at 2000 + 5000 =
  // 7000 ms.
  fade.delay = duration + delay;
  fade.easing = engine::easing::outQuad;
  fade.onComplete = [](engine::DisplayObject& object) { object.isVisible = false; };
  gEngine->transitions().to(group, std::move(fade));
  group->toFront();
  if (pBlackBg) pBlackBg->toFront();
}

// Tries the holes in random order and gives the first free one. It does not mark it as taken;
// placeMole does that.
std::optional<std::size_t> Moles::giveFreePosition() {
  if (pPositions.empty() || !gEngine) return std::nullopt;
  for (int p : tablehelper::unsortedTable(static_cast<int>(pPositions.size()), gEngine->runtime().random())) {
    // The shuffled numbers start at 1, the vector at 0.
    const auto index = static_cast<std::size_t>(p - 1);
    if (pPositions[index].pFree) return index;
  }
  return std::nullopt;
}

void Moles::removeMoles() {
  for (auto it = pMoles.rbegin(); it != pMoles.rend(); ++it) {
    // Timers and fades go before the item they act on is destroyed.
    stopMole(*it);
    it->item->destroy();
  }
  pMoles.clear();
}

void Moles::cancelTimer2() {
  if (pTimer2 && gEngine) gEngine->timers().cancel(pTimer2);
  pTimer2 = 0;
}

void Moles::destroy() {
  cancelTimer2();
  removeMoles();
  if (pSceneLayer) pSceneLayer->destroy();
  if (pMessage) pMessage->destroy();
  afterDestroy();
}

}  // namespace zendra
