/*
 * Gives a game its board, buttons, sounds and round loop, leaving the rounds themselves to the
 * methods it calls, such as nextIteration and checkResult. beforeBuild must come first, since it
 * makes the groups the rest draws into and sends events on. startGame then picks the puzzles for
 * the level and leads to the first round, through the play button if there is one. Each answer
 * goes through goodAnswer or badAnswer, which announce it on pDisplayGroup and queue what follows
 * on one shared timer. afterDestroy ends timers, sounds and the life that callbacks watch, so late
 * events find nothing to run on.
 */
#include "app/core/booksystem/sceneitems/games/gameabstract.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"


namespace zendra {
namespace {

constexpr const char* kTag = "GAME";
// Far beyond any game; keeps a wild `@iterations` a whole number.
constexpr double kMaxIterations = 1e6;

// A rectangle covering the area, its top-left corner at area (0, 0).
std::shared_ptr<engine::Rect> areaRect(engine::Group& parent, double width, double height) {
  // The rectangle is placed by its centre, so a 1000 by 600 area sits at (500, 300).
  return engine::make<engine::Rect>(&parent, width / 2, height / 2, width, height);
}

nlohmann::json textOrNull(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace

GameAbstract::GameAbstract() {
  pType = kType;
  pId = "0";
}

GameAbstract::~GameAbstract() = default;

// The order matters: the size is read before buildArea uses it, and the groups exist before the
// buttons are inserted. The play button's veil goes into pDisplayGroup after the game group and so
// lies over the board. Without itemXML the sizes and round count keep the values they had.
engine::GroupPtr GameAbstract::beforeBuild(const std::string& id, const XmlNodePtr& itemXML,
                                           const std::string& resourcePath, engine::BaseFolder basePath,
                                           SceneItem* parentItem) {
  pId = id;
  pItemXML = itemXML;
  pParentItem = parentItem;
  pResourcePath = resourcePath;
  pBasePath = basePath;
  if (itemXML) {
    pWidth = toNumber(itemXML->attr("width")).value_or(kDefaultWidth);
    pHeight = toNumber(itemXML->attr("height")).value_or(kDefaultHeight);
  }
  buildArea();
  if (itemXML) {
    if (XmlNodePtr checkButton = itemXML->child("checkbutton")) buildCheckButton(checkButton);
    if (XmlNodePtr playButton = itemXML->child("playbutton")) buildPlayButton(playButton);
  }
  loadSoundHandlers();
  if (itemXML) {
    if (auto iterations = toNumber(itemXML->attr("iterations"))) {
      // The clamp comes before the cast, so a huge number cannot overflow the int. The cast drops
      // the fraction: "2.9" gives 2 rounds and "-3" gives 0. With 0, the first good answer already
      // completes the game.
      pIterations = static_cast<int>(std::clamp(*iterations, 0.0, kMaxIterations));
    }
  }
  return pDisplayGroup;
}

void GameAbstract::buildArea() {
  pDisplayGroup = std::make_shared<engine::Group>();
  pGameGroup = std::make_shared<engine::Group>();
  // Placed by the area alone, not by its content: a piece dragged past the
  // edge or a character standing outside must not shift the whole board.
  pGameGroup->x = -pWidth / 2;
  pGameGroup->y = -pHeight / 2;
  // Invisible, but it gives the group the extent of the full area even while the board is empty.
  auto area = areaRect(*pGameGroup, pWidth, pHeight);
  area->isVisible = false;
  pDisplayGroup->insert(pGameGroup);
}

void GameAbstract::buildCheckButton(const XmlNodePtr& checkButtonXML) {
  auto button = std::make_shared<ElasticButtonItem>();
  engine::GroupPtr group = button->build("checkbutton", checkButtonXML, kCommonResources, pBasePath, nullptr);
  if (!group) {
    engine::log::error(kTag, "the check button of the game \"" + pId + "\" cannot be built");
    return;
  }
  group->x = toNumber(checkButtonXML->attr("left")).value_or(0);
  group->y = toNumber(checkButtonXML->attr("top")).value_or(0);
  // The distances from the device's edges are applied after left and top, so they work on a group
  // that already has its plain position.
  if (auto d = toNumber(checkButtonXML->attr("fromdeviceleft"))) fromDeviceLeft(*group, *d);
  if (auto d = toNumber(checkButtonXML->attr("fromdeviceright"))) fromDeviceRight(*group, *d);
  if (auto d = toNumber(checkButtonXML->attr("fromdevicetop"))) fromDeviceTop(*group, *d);
  if (auto d = toNumber(checkButtonXML->attr("fromdevicebottom"))) fromDeviceBottom(*group, *d);
  pGameGroup->insert(group);
  // The watch is tested before `this` is touched, because the button is a shared object and its
  // callback could outlast the game.
  button->setCallback([alive = watch(), this] {
    if (alive.alive()) checkResult();
  });
  pCheckButton = std::move(button);
}

void GameAbstract::buildPlayButton(const XmlNodePtr& playButtonXML) {
  pBlackBg = std::make_shared<engine::Group>();
  pBlackBg->anchorChildren = true;
  auto veil = engine::make<engine::Rect>(pBlackBg.get(), pWidth / 2, pHeight / 2, pWidth + 2, pHeight);
  veil->fill = engine::Color{0, 0, 0, kVeilAlpha};
  // The veil keeps the area below it out of reach until the game starts.
  veil->touch().add([](const engine::TouchEvent&) { return true; }, veil->watch());
  veil->tap().add([](const engine::TapEvent&) { return true; }, veil->watch());

  ImageArgs image;
  image.parent = pBlackBg.get();
  image.path = kCommonResources + playButtonXML->value();
  image.base = pBasePath;
  image.width = toNumber(playButtonXML->attr("width"));
  image.height = toNumber(playButtonXML->attr("height"));
  pPlayButton = newImage(image);
  pPlayButton->x = toNumber(playButtonXML->attr("left")).value_or(0);
  pPlayButton->y = toNumber(playButtonXML->attr("top")).value_or(0);
  // Bound to the game's life rather than the button's, since the handler uses the game's members.
  pPlayButton->touch().add([this](const engine::TouchEvent& event) { return onTouchPlayButton(event); }, watch());
  pPlayButton->tap().add([](const engine::TapEvent&) { return true; }, pPlayButton->watch());
  pDisplayGroup->insert(pBlackBg);
}

void GameAbstract::loadSoundHandlers() {
  if (!pItemXML || !gEngine) return;
  XmlNodePtr sound = pItemXML->child("sound");
  if (!sound) return;
  for (const XmlNodePtr& file : sound->childList("file")) {
    // A file with a path attribute is looked up in the game's own resource folder even when it is
    // marked as common.
    const bool common = file->attr("iscommonresource") == "1" && !file->hasAttr("path");
    const std::string folder = common ? kCommonResources : pResourcePath;
    const std::string id = file->attr("id", "");
    auto path = pathForFile(folder + file->value(), pBasePath);
    engine::SoundHandle handle = path ? gEngine->audio().loadSound(*path) : engine::SoundHandle{};
    if (!handle) {
      engine::log::error(kTag, "the sound \"" + id + "\" (" + folder + file->value() + ") cannot be loaded");
      continue;
    }
    // When an id occurs twice the later file wins, and the earlier handle is disposed first or it
    // would leak. A later file that fails to load never gets here, so the earlier sound stays.
    auto earlier = pSoundHandlers.find(id);
    if (earlier != pSoundHandlers.end()) gEngine->audio().dispose(earlier->second);
    pSoundHandlers[id] = handle;
  }
}

// An id without a loaded sound is silently skipped, so a game need not supply "gameok",
// "gamecompleted" or "wrong".
void GameAbstract::playSound(const std::string& id) {
  auto it = pSoundHandlers.find(id);
  if (it == pSoundHandlers.end() || !gEngine) return;
  gEngine->audio().play(it->second);
}

void GameAbstract::setLevel(std::optional<int> level) { pLevel = level.value_or(1); }

// A single puzzle serves every level, whatever its own level says. With several, those of the
// current level are kept, and a missing level counts as 1: for levels none, 1 and 2, level 1 keeps
// the first two. No match leaves the list empty, which beforeNextIteration turns into a null
// puzzle.
void GameAbstract::getXMLPuzzles() {
  pXMLPuzzles = XMLPuzzles{};
  XmlNodePtr puzzles = pItemXML ? pItemXML->child("puzzles") : nullptr;
  if (!puzzles) return;
  std::vector<XmlNodePtr> all = puzzles->childList("puzzle");
  if (all.size() == 1) {
    pXMLPuzzles.nodes = all;
  } else {
    const int level = pLevel.value_or(1);
    for (const XmlNodePtr& puzzle : all) {
      if (toNumber(puzzle->attr("level")).value_or(1) == level) pXMLPuzzles.nodes.push_back(puzzle);
    }
  }
  if (pItemXML->attr("random") == "1" && pXMLPuzzles.size() > 1 && gEngine) {
    pXMLPuzzles.nodes = tablehelper::unsortTable(pXMLPuzzles.nodes, gEngine->runtime().random());
  }
}

void GameAbstract::dispatchStartGameEvent() {
  if (!pDisplayGroup) return;
  nlohmann::json params = nlohmann::json::object();
  params["level"] = pLevel ? nlohmann::json(*pLevel) : nlohmann::json(nullptr);
  params["sceneName"] = textOrNull(gBookManager ? gBookManager->getCurrentSceneName() : std::nullopt);
  params["module"] = pGameModule;
  params["book"] = textOrNull(gBookManager ? gBookManager->pId : std::nullopt);
  pDisplayGroup->dispatchEvent("startgame", std::move(params));
}

void GameAbstract::startGame(std::optional<int> level) {
  if (destroyed_) return;
  setLevel(level);
  getXMLPuzzles();
  // Taken before the event goes out, because a listener may delete this object; alive must then be
  // tested before destroyed_ can be read.
  const engine::LifeWatch alive = watch();
  dispatchStartGameEvent();
  // A listener of "startgame" may have ended the game.
  if (!alive.alive() || destroyed_) return;
  pIteration = 0;
  if (pPlayButton) {
    popPlayButtonIn();
  } else if (!customStartGame()) {
    nextIteration();
  }
}

void GameAbstract::popPlayButtonIn() {
  if (pBlackBg) pBlackBg->isVisible = true;
  if (!gEngine) return;
  // A grow or spring still running on the button would fight over the same scale values.
  gEngine->transitions().cancel(pPlayButton.get());
  pPlayButton->xScale = pPlayButton->yScale = 0.0001;
  engine::TransitionParams grow;
  grow.set("xScale", 1).set("yScale", 1);
  grow.time = kPlayButtonGrowMs;
  grow.delay = kPlayButtonDelayMs;
  grow.easing = engine::easing::outElastic;
  gEngine->transitions().to(pPlayButton, std::move(grow));
}

// The release counts only after a press that began on the button, which playButtonFocused_
// records. Thanks to the focus, letting go elsewhere still starts the game, and so does a
// cancelled touch.
bool GameAbstract::onTouchPlayButton(const engine::TouchEvent& event) {
  if (!pPlayButton || !gEngine) return true;
  if (event.phase == engine::TouchPhase::Began) {
    gEngine->input().setFocus(pPlayButton.get(), event.id);
    playButtonFocused_ = true;
    // A second press drops a first round still waiting from an earlier release.
    cancelTimer();
    elasticpress::squash(pPlayButton);
  } else if ((event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled) &&
             playButtonFocused_) {
    playButtonFocused_ = false;
    gEngine->input().setFocus(nullptr, event.id);
    elasticpress::springBack(pPlayButton, kPlayButtonSpringMs);
    if (pBlackBg) pBlackBg->isVisible = false;
    if (gSoundManager) gSoundManager->stopVoiceOff();
    schedule(kFirstIterationDelayMs, [this] { nextIteration(); });
  }
  return true;
}

void GameAbstract::beforeNextIteration() {
  ++pIteration;
  if (pXMLPuzzles.empty()) {
    pCurrentPuzzle = nullptr;
    return;
  }
  // pIndex counts from 1 and wraps round: with 3 puzzles it goes 1, 2, 3, 1, so a game may have
  // more rounds than puzzles.
  pXMLPuzzles.pIndex = pXMLPuzzles.pIndex % pXMLPuzzles.size() + 1;
  pCurrentPuzzle = pXMLPuzzles.nodes[pXMLPuzzles.pIndex - 1];
}

// pIteration was already raised when the round began, so with 5 rounds the answers in rounds 1 to
// 4 lead on and the fifth completes the game. "gameCompleted" waits for the delay, whereas
// "gameIterationOK" goes out at once.
void GameAbstract::goodAnswer(double delay, bool silent) {
  if (destroyed_) return;
  pGameFinished = true;
  const engine::LifeWatch alive = watch();
  if (pDisplayGroup) {
    pDisplayGroup->dispatchEvent("gameIterationOK", {{"iteration", pIteration}, {"maxiterations", pIterations}});
  }
  if (!alive.alive() || destroyed_) return;
  if (pIteration < pIterations) {
    if (!silent) playSound("gameok");
    schedule(delay, [this] { nextIteration(); });
  } else {
    if (!silent) playSound("gamecompleted");
    schedule(delay, [this] {
      if (pDisplayGroup) pDisplayGroup->dispatchEvent("gameCompleted");
    });
  }
}

// The round count is untouched, so a wrong answer costs no round; what happens next is up to the
// callback, and without one nothing is scheduled.
void GameAbstract::badAnswer(std::function<void()> callback, double delay) {
  if (destroyed_) return;
  pGameFinished = true;
  playSound("wrong");
  const engine::LifeWatch alive = watch();
  if (pDisplayGroup) pDisplayGroup->dispatchEvent("gameKO");
  if (!alive.alive() || destroyed_) return;
  if (gSoundManager) gSoundManager->stopVoiceOff();
  if (gEngine) {
    // Wrong answers in quick succession restart the wait, so one voice is heard rather than
    // several.
    gEngine->timers().cancel(wrongVoiceTimer_);
    // Its own timer: a game that is destroyed meanwhile says nothing.
    wrongVoiceTimer_ = gEngine->timers().performWithDelay(
        kWrongVoiceDelayMs,
        [](const engine::Timer&) {
          if (!gSoundManager || !gEngine || gGameWrongAudios.empty()) return;
          const auto count = static_cast<long long>(gGameWrongAudios.size());
          // The range starts at 1, so 3 recordings give 1 to 3, and taking 1 off gives the indexes
          // 0 to 2. The check for an empty list above keeps the range valid.
          const auto pick = static_cast<std::size_t>(gEngine->runtime().random().range(1, count) - 1);
          gSoundManager->directPlayVoiceOff(gGameWrongAudios[pick]);
        },
        1, watch());
  }
  if (callback) schedule(delay, std::move(callback));
}

// Holds one pending action at a time: a new call replaces the one still waiting. The timer is tied
// to the game's life, so fn may use `this` freely.
void GameAbstract::schedule(double ms, std::function<void()> fn) {
  if (!gEngine) return;
  cancelTimer();
  pTimer = gEngine->timers().performWithDelay(
      ms,
      [this, fn = std::move(fn)](const engine::Timer&) {
        // Cleared before fn runs, because fn may schedule again; clearing afterwards would wipe
        // the new timer's id and leave it impossible to cancel.
        pTimer = 0;
        fn();
      },
      1, watch());
}

void GameAbstract::cancelTimer() {
  if (pTimer && gEngine) gEngine->timers().cancel(pTimer);
  pTimer = 0;
}

void GameAbstract::disposeSounds() {
  if (gEngine) {
    for (const auto& [id, handle] : pSoundHandlers) gEngine->audio().dispose(handle);
  }
  pSoundHandlers.clear();
}

void GameAbstract::afterDestroy() {
  if (destroyed_) return;
  // Set before anything is torn down, so a nested call returns at once and startGame or an answer
  // arriving meanwhile does nothing.
  destroyed_ = true;
  // Only the app's transitions: the scene manager runs its effects on a set
  // of its own, so a game that goes with its scene leaves the scene change
  // running.
  if (gEngine) gEngine->transitions().cancelAll();
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
  cancelTimer();
  if (gEngine) gEngine->timers().cancel(wrongVoiceTimer_);
  wrongVoiceTimer_ = 0;
  if (pCheckButton) pCheckButton->destroy();
  pCheckButton.reset();
  disposeSounds();
  // Ended before the group is removed, so listeners and timers bound to watch() are cut off first.
  life_.end();
  if (pDisplayGroup) pDisplayGroup->removeSelf();
  pPlayButton.reset();
  pBlackBg.reset();
}

}  // namespace zendra
