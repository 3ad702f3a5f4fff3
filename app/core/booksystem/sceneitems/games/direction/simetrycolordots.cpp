/*
 * Shows a grid of coloured dots on the left and has it copied, mirrored, onto white dots on the
 * right. build() prepares sounds and check button, startGame() asks for a level, startGame2()
 * chooses the puzzles and nextIteration() lays out each board. Touching a menu dot makes a copy
 * that onObjectTouch() drags, snaps onto a white dot or sends home, and checkResult() compares the
 * outcome. A placed dot is recorded twice, as pPlacedInto in pCreatedDots and as pDot in
 * pWhiteDots, and both must change together. Events sent out may end the game, so the code tests a
 * life watch after them.
 */
#include "app/core/booksystem/sceneitems/games/direction/simetrycolordots.h"

#include "app/core/booksystem/sceneitems/games/direction/directionboard.h"

#include <cmath>
#include <limits>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/particledesigner.h"
#include "app/core/libs/tablehelper.h"
#include "app/scenes/choosegamelevel.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "MIRROR DOTS";
constexpr double kPopMs = 500;
constexpr double kFadeMs = 100;
constexpr double kSlideMs = 100;
constexpr double kHomeMs = 200;
constexpr double kShrinkMs = 200;
// A scale too small to see, from which the dots pop up and to which they shrink.
constexpr double kHidden = 0.0001;

double number(const XmlNodePtr& e, const char* name, double fallback) {
  return e ? toNumber(e->attr(name)).value_or(fallback) : fallback;
}

nlohmann::json textOrNull(const std::optional<std::string>& text) {
  return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace

SimetryColorDots::SimetryColorDots() {
  pType = "game";
  pDisplayGroup = std::make_shared<engine::Group>();
  pGameGroup = engine::make<engine::Group>(pDisplayGroup.get());
  // Shifted by half the area, so that positions inside pGameGroup count from the area's top left
  // corner while the display group's origin is its middle.
  pGameGroup->x = -kAreaWidth / 2;
  pGameGroup->y = -kAreaHeight / 2;
  auto area = engine::make<engine::Rect>(pGameGroup.get(), kAreaWidth / 2, kAreaHeight / 2, kAreaWidth, kAreaHeight);
  area->isVisible = false;
}

SimetryColorDots::~SimetryColorDots() = default;

XmlNodePtr SimetryColorDots::element(const char* name) const { return pItemXML ? pItemXML->child(name) : nullptr; }

std::vector<XmlNodePtr> SimetryColorDots::dotKinds() const {
  XmlNodePtr dots = element("dots");
  return dots ? dots->childList("dot") : std::vector<XmlNodePtr>{};
}

engine::GroupPtr SimetryColorDots::build(const std::string& id, const XmlNodePtr& itemXML,
                                         const std::string& resourcePath, engine::BaseFolder basePath,
                                         SceneItem* parentItem) {
  pId = id;
  pItemXML = itemXML;
  pResourcePath = resourcePath;
  pBasePath = basePath;
  pParentItem = parentItem;
  loadSounds();
  // A missing, unreadable or smaller number than 1 leaves pIterations as it was; a fraction is cut
  // off, so 2.9 gives 2.
  if (auto n = toNumber(itemXML ? itemXML->attr("iterations") : std::nullopt); n && *n >= 1) {
    pIterations = static_cast<int>(*n);
  }
  for (const char* needed : {"dots", "whitedot", "checkbutton", "puzzles"}) {
    if (!element(needed)) engine::log::error(kTag, "the game \"" + pId + "\" has no " + needed);
  }
  if (dotKinds().empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no dot kinds; nothing can be copied");
  if (XmlNodePtr check = element("checkbutton")) {
    auto button = std::make_shared<ElasticButtonItem>();
    if (engine::GroupPtr group = button->build("base", check, pResourcePath, pBasePath, nullptr)) {
      group->x = number(check, "left", 0);
      group->y = number(check, "top", 0);
      pGameGroup->insert(group);
      // The watch turns a press into nothing once the game is gone, as the callback itself would
      // not notice.
      button->setCallback([this, alive = life_.watch()] {
        if (alive.alive()) checkResult();
      });
      pCheckButton = std::move(button);
    }
  }
  return pDisplayGroup;
}

void SimetryColorDots::loadSounds() {
  XmlNodePtr sound = element("sound");
  if (!sound || !gEngine) return;
  for (const char* id : {"completed", "snap"}) {
    XmlNodePtr file = sound->child(id);
    if (!file) continue;
    // Like every game's sounds, one may come from the common resources.
    const std::string folder = file->attr("iscommonresource") == "1" ? "resource/common/" : pResourcePath;
    auto path = pathForFile(folder + file->value(), pBasePath);
    engine::SoundHandle handle = path ? gEngine->audio().loadSound(*path) : engine::SoundHandle{};
    if (!handle) {
      engine::log::error(kTag, std::string("the sound \"") + id + "\" cannot be loaded");
      // A sound that fails to load gets no entry, and playSound() passes over unknown ids, so the
      // game goes on without it.
      continue;
    }
    pSoundHandlers[id] = handle;
  }
}

void SimetryColorDots::playSound(const std::string& id) {
  auto it = pSoundHandlers.find(id);
  if (it != pSoundHandlers.end() && gEngine) gEngine->audio().play(it->second);
}

void SimetryColorDots::schedule(double ms, std::function<void()> fn) {
  if (!gEngine) return;
  // There is a single timer slot: scheduling again drops whatever was still waiting.
  if (pTimer) gEngine->timers().cancel(pTimer);
  pTimer = gEngine->timers().performWithDelay(
      ms,
      [this, fn = std::move(fn)](const engine::Timer&) {
        // Cleared before fn() runs, because fn() may schedule anew; clearing it afterwards would
        // wipe out the new timer's id, and destroy() could no longer cancel it.
        pTimer = 0;
        fn();
      },
      1, life_.watch());
}

void SimetryColorDots::startGame(std::optional<int>) {
  if (destroyed_ || !gEngine) return;
  ChooseGameLevelParams chooser;
  // The game goes on only from this callback, once a level has been chosen.
  chooser.callback = [this, alive = life_.watch()](int level) {
    if (alive.alive()) startGame2(level);
  };
  showChooseGameLevel(gEngine->scenes(), std::move(chooser));
}

void SimetryColorDots::startGame2(std::optional<int> level) {
  if (destroyed_) return;
  pLevel = level.value_or(1);
  nlohmann::json params = nlohmann::json::object();
  params["level"] = *pLevel;
  params["sceneName"] = textOrNull(gBookManager ? gBookManager->getCurrentSceneName() : std::nullopt);
  params["module"] = kModule;
  params["book"] = textOrNull(gBookManager ? gBookManager->pId : std::nullopt);
  // A listener of "startgame" may destroy the game, so the watch is taken before the event and
  // asked after it.
  const engine::LifeWatch alive = life_.watch();
  pDisplayGroup->dispatchEvent("startgame", std::move(params));
  if (!alive.alive() || destroyed_) return;

  XmlNodePtr puzzles = element("puzzles");
  std::vector<XmlNodePtr> all = puzzles ? puzzles->childList("puzzle") : std::vector<XmlNodePtr>{};
  pXMLPuzzles.clear();
  // A lone puzzle serves every level, whatever its own level says; otherwise the level must match
  // as text, so "01" is not level 1.
  if (all.size() == 1) {
    pXMLPuzzles = all;
  } else {
    for (const XmlNodePtr& p : all) {
      if (p->attr("level") == std::to_string(*pLevel)) pXMLPuzzles.push_back(p);
    }
    if (pItemXML->attr("random") == "1" && gEngine) {
      pXMLPuzzles = tablehelper::unsortTable(pXMLPuzzles, gEngine->runtime().random());
    }
  }
  // Falls back on the first puzzle in the file, which leaves the list empty only if the game has
  // no puzzles at all.
  if (pXMLPuzzles.empty() && !all.empty()) {
    engine::log::error(kTag, "no puzzle of level " + std::to_string(*pLevel) + "; the first puzzle is played");
    pXMLPuzzles.push_back(all.front());
  }
  pPuzzleIndex = 0;
  pIteration = 0;
  nextIteration();
}

void SimetryColorDots::clearBoard() {
  if (gEngine) {
    // The transitions are cancelled first, while the lists still lead to the images; a slide or
    // pop would otherwise go on with an image already taken off the board.
    for (const MadeDot& d : pCreatedDots) gEngine->transitions().cancel(d.image.get());
    for (const auto& d : pDots) gEngine->transitions().cancel(d.get());
  }
  for (const MadeDot& d : pCreatedDots) d.image->removeSelf();
  for (const auto& m : pMenu) m->removeSelf();
  // The two groups take their own dots with them. Made dots and menu dots hang directly on
  // pGameGroup and therefore had to be removed one by one.
  if (pLeftGroup) pLeftGroup->removeSelf();
  if (pRightGroup) pRightGroup->removeSelf();
  pCreatedDots.clear();
  pMenu.clear();
  pDots.clear();
  pWhiteDots.clear();
}

void SimetryColorDots::nextIteration() {
  if (destroyed_) return;
  ++pIteration;
  clearBoard();
  pLeftGroup = engine::make<engine::Group>(pGameGroup.get());
  pRightGroup = engine::make<engine::Group>(pGameGroup.get());
  pLeftGroup->anchorChildren = pRightGroup->anchorChildren = true;
  pGameFinished = false;
  if (!pXMLPuzzles.empty()) {
    // Steps the 1-based index round the list: two puzzles over three rounds give 1, 2, 1.
    pPuzzleIndex = pPuzzleIndex % pXMLPuzzles.size() + 1;
    createPuzzle(pXMLPuzzles[pPuzzleIndex - 1]);
  } else {
    engine::log::error(kTag, "the game \"" + pId + "\" has no puzzles");
  }
  // The new groups and menu dots were added after the button and would cover it where they
  // overlap.
  if (pCheckButton && pCheckButton->pDisplayGroup) pCheckButton->pDisplayGroup->toFront();
}

void SimetryColorDots::createPuzzle(const XmlNodePtr& puzzle) {
  if (!gEngine) return;
  const std::vector<XmlNodePtr> kinds = dotKinds();
  if (kinds.empty()) return;
  XmlNodePtr dots = element("dots");
  XmlNodePtr white = element("whitedot");
  // At least one row and one column, even where the attribute is missing, zero or negative.
  const int rows = std::max(1, static_cast<int>(number(puzzle, "rows", 1)));
  const int columns = std::max(1, static_cast<int>(number(puzzle, "columns", 1)));
  const double d = number(dots, "offset", 100);
  auto image = [this](engine::Group* parent, const XmlNodePtr& e) {
    return boardImage(parent, e, pResourcePath, pBasePath);
  };
  engine::Random& random = gEngine->runtime().random();
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      // Drawn anew for each cell, so a kind may come up several times and another not at all.
      const int k = static_cast<int>(random.range(1, static_cast<long long>(kinds.size())));
      auto dot = image(pLeftGroup.get(), kinds[static_cast<std::size_t>(k - 1)]);
      dot->x = (c - 1) * d;
      dot->y = (r - 1) * d;
      dot->name = "dot_" + std::to_string(r) + "_" + std::to_string(c) + "_" + std::to_string(k);
      pDots.push_back(dot);
      // The mirrored column: the right grid's first column is the left one's last.
      auto target = image(pRightGroup.get(), white);
      // Runs leftwards as the left grid runs rightwards. With three columns and an offset of 100,
      // the dot of column 1 at x = 0 has its target at 0, named column 3, and the dot of column 3
      // at 200 has its target at -200, named column 1.
      target->x = -(c - 1) * d;
      target->y = (r - 1) * d;
      target->name = "white_" + std::to_string(r) + "_" + std::to_string(columns + 1 - c);
      // Keeps the left dot's kind number as the solution, to be compared with the pId of the made
      // dot placed here.
      pWhiteDots.push_back({target, k, nullptr});
    }
  }
  pLeftGroup->x = number(dots, "leftgroupx", 0);
  pLeftGroup->y = number(dots, "leftgroupy", 0);
  pRightGroup->x = number(dots, "rightgroupx", 0);
  pRightGroup->y = number(dots, "rightgroupy", 0);
  // Measured while the dots still have their full size; after the shrinking at the end of this
  // method the bounds would be next to nothing.
  const engine::Bounds left = pLeftGroup->selfBounds();
  const double maxWidth = number(dots, "maxwidth", kAreaWidth);
  const double maxHeight = number(dots, "maxheight", kAreaHeight);
  pScale = 1;
  if (!left.empty() && left.width() > 0 && left.height() > 0) {
    // The side that is tighter decides. A grid of 600 x 300 in a box of 300 x 300 has a ratio of 2
    // against 1, so the width counts and the scale is 300 / 600 = 0.5. A result of 1 or more is
    // dropped: a small grid is not enlarged.
    const double s = left.width() / left.height() > maxWidth / maxHeight ? maxWidth / left.width()
                                                                         : maxHeight / left.height();
    if (s < 1) pScale = s;
  }
  pLeftGroup->xScale = pLeftGroup->yScale = pRightGroup->xScale = pRightGroup->yScale = pScale;

  for (std::size_t i = 0; i < kinds.size(); ++i) {
    auto menu = image(pGameGroup.get(), kinds[i]);
    menu->x = number(kinds[i], "left", 0);
    menu->y = number(kinds[i], "top", 0);
    // Menu dots, and the copies made from them, take the grids' scale, so that a dragged dot has
    // the size of the white dot it is meant for.
    menu->xScale = menu->yScale = pScale;
    menu->name = "menu_" + std::to_string(i + 1);
    const int kind = static_cast<int>(i + 1);
    menu->touch().add([this, kind](const engine::TouchEvent& e) { return onCreateObject(kind, e); }, menu->watch());
    pMenu.push_back(menu);
  }
  for (const auto& dot : pDots) {
    dot->xScale = dot->yScale = kHidden;
    engine::TransitionParams pop;
    pop.set("xScale", 1).set("yScale", 1);
    pop.time = kPopMs;
    pop.delay = 1;
    pop.easing = engine::easing::outElastic;
    gEngine->transitions().to(dot, std::move(pop));
  }
}

void SimetryColorDots::slide(const std::shared_ptr<engine::Image>& image, double x, double y, double ms,
                             std::function<void()> done) {
  engine::TransitionParams move;
  // Alpha goes back to 1 on the way, which undoes the fade of dragging whether the dot snaps or
  // goes home.
  move.set("x", x).set("y", y).set("alpha", 1);
  move.time = ms;
  move.easing = engine::easing::outQuad;
  if (done) {
    move.onComplete = [alive = life_.watch(), done = std::move(done)](engine::DisplayObject&) {
      if (alive.alive()) done();
    };
  }
  gEngine->transitions().to(image, std::move(move));
}

bool SimetryColorDots::onCreateObject(int kind, const engine::TouchEvent& event) {
  // Only the start of a touch makes a dot; its later phases reach the new image through the focus
  // set below.
  if (pGameFinished || !gEngine || event.phase != engine::TouchPhase::Began) return true;
  const std::vector<XmlNodePtr> kinds = dotKinds();
  const auto& menu = pMenu[static_cast<std::size_t>(kind - 1)];
  const XmlNodePtr& e = kinds[static_cast<std::size_t>(kind - 1)];
  MadeDot made;
  made.image = boardImage(pGameGroup.get(), e, pResourcePath, pBasePath);
  // The menu dot's place is remembered as the copy's home, to which sendHome() slides it.
  made.image->x = made.pOriginalX = menu->x;
  made.image->y = made.pOriginalY = menu->y;
  made.image->xScale = made.image->yScale = pScale;
  made.image->name = "made_" + std::to_string(kind);
  made.pId = kind;
  const engine::Point finger = pGameGroup->contentToLocal({event.x, event.y});
  // Keeps the touched point under the finger: with the finger at 120 and the dot at 100 the grab
  // is 20, so moving the finger to 150 puts the dot at 130 instead of jumping to its centre.
  made.grabX = finger.x - made.image->x;
  made.grabY = finger.y - made.image->y;
  // The listener carries an index, since pCreatedDots may move its elements as it grows. The index
  // stays right because entries are not erased one at a time, only all together in clearBoard().
  const std::size_t index = pCreatedDots.size();
  made.image->touch().add([this, index](const engine::TouchEvent& t) { return onObjectTouch(index, t); },
                          made.image->watch());
  engine::TransitionParams fade;
  fade.set("alpha", kDraggedAlpha);
  fade.time = kFadeMs;
  gEngine->transitions().to(made.image, std::move(fade));
  // The touch began on the menu dot; with the focus moved, its moves and its end go to the copy
  // and so to onObjectTouch().
  gEngine->input().setFocus(made.image.get(), event.id);
  made.image->toFront();
  pCreatedDots.push_back(std::move(made));
  return true;
}

bool SimetryColorDots::onObjectTouch(std::size_t index, const engine::TouchEvent& event) {
  if (pGameFinished || !gEngine || index >= pCreatedDots.size()) return true;
  MadeDot& dot = pCreatedDots[index];
  const engine::Point finger = pGameGroup->contentToLocal({event.x, event.y});
  switch (event.phase) {
    case engine::TouchPhase::Began: {
      gEngine->input().setFocus(dot.image.get(), event.id);
      dot.grabX = finger.x - dot.image->x;
      dot.grabY = finger.y - dot.image->y;
      dot.image->toFront();
      engine::TransitionParams fade;
      fade.set("alpha", kDraggedAlpha);
      fade.time = kFadeMs;
      gEngine->transitions().to(dot.image, std::move(fade));
      // Lifting a placed dot frees its white dot on both sides of the record; otherwise the place
      // would count as taken and refuse the next dot.
      if (dot.pPlacedInto >= 0) pWhiteDots[static_cast<std::size_t>(dot.pPlacedInto)].pDot.reset();
      dot.pPlacedInto = -1;
      break;
    }
    case engine::TouchPhase::Moved:
      dot.image->x = finger.x - dot.grabX;
      dot.image->y = finger.y - dot.grabY;
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      gEngine->input().setFocus(nullptr, event.id);
      // The dragged dot lies in pGameGroup and the white dots in the scaled right group, so
      // distances are measured in content coordinates, common to both.
      const engine::Point at = pGameGroup->localToContent({dot.image->x, dot.image->y});
      int nearest = -1;
      double best = std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i < pWhiteDots.size(); ++i) {
        const auto& w = *pWhiteDots[i].image;
        const engine::Point p = w.parent()->localToContent({w.x, w.y});
        const double distance = std::hypot(p.x - at.x, p.y - at.y);
        // A strict comparison: of two white dots equally far away, the earlier one in the list is
        // kept.
        if (distance < best) {
          best = distance;
          nearest = static_cast<int>(i);
        }
      }
      // Only the nearest white dot is considered. If it is taken, or not closer than
      // kSnapDistance, the dot goes home, even if a free one further off is within reach.
      if (nearest >= 0 && best < kSnapDistance && !pWhiteDots[static_cast<std::size_t>(nearest)].pDot) {
        WhiteDot& target = pWhiteDots[static_cast<std::size_t>(nearest)];
        // The target's place goes from its own group to content and from there into pGameGroup,
        // where the sliding dot lives.
        const engine::Point p = pGameGroup->contentToLocal(target.image->parent()->localToContent({target.image->x, target.image->y}));
        slide(dot.image, p.x, p.y, kSlideMs);
        playSound("snap");
        target.pDot = dot.image;
        dot.pPlacedInto = nearest;
      } else {
        sendHome(index);
      }
      break;
    }
  }
  return true;
}

void SimetryColorDots::sendHome(std::size_t index) {
  MadeDot& dot = pCreatedDots[index];
  if (dot.pPlacedInto >= 0) pWhiteDots[static_cast<std::size_t>(dot.pPlacedInto)].pDot.reset();
  dot.pPlacedInto = -1;
  // The image is removed once it is home, but its entry stays in pCreatedDots with pPlacedInto at
  // -1, so the other dots keep their indices and checkResult() passes over it.
  std::weak_ptr<engine::Image> gone = dot.image;
  slide(dot.image, dot.pOriginalX, dot.pOriginalY, kHomeMs, [gone] {
    if (auto image = gone.lock()) image->removeSelf();
  });
}

void SimetryColorDots::checkResult() {
  if (pGameFinished || destroyed_ || !gEngine) return;
  // A board without white dots can never count as solved.
  bool right = !pWhiteDots.empty();
  for (std::size_t i = 0; i < pWhiteDots.size(); ++i) {
    WhiteDot& w = pWhiteDots[i];
    if (!w.pDot) {
      right = false;
      // An empty place already makes the answer wrong, yet the loop goes on, so that every wrongly
      // placed dot is sent home in the same check.
      continue;
    }
    for (std::size_t m = 0; m < pCreatedDots.size(); ++m) {
      if (pCreatedDots[m].pPlacedInto == static_cast<int>(i) && pCreatedDots[m].pId != w.pSolution) {
        right = false;
        // Changes the records of this dot only and leaves the list's length alone, so the loop can
        // continue; dots of the right kind stay where they are.
        sendHome(m);
      }
    }
  }
  const engine::LifeWatch alive = life_.watch();
  if (!right) {
    pDisplayGroup->dispatchEvent("gameKO");
    if (!alive.alive()) return;
    if (gSoundManager) gSoundManager->stopVoiceOff();
    const std::string language = gConfig ? gConfig->getLanguage() : "en";
    // Picks one of two spoken prompts at random, "gamerepeat1" or "gamerepeat2".
    const std::string id = "gamerepeat" + std::to_string(gEngine->runtime().random().range(1, 2));
    if (!pSoundHandlers.count(id)) {
      // Loaded once, on the first failed check, and released with the game.
      auto path = pathForFile("resource/sound/speech/" + language + "/" + id + ".mp3", engine::BaseFolder::Resource);
      // A failed load is not stored: nothing is heard this time, and the load is tried again when
      // the same id next comes up.
      if (engine::SoundHandle h = path ? gEngine->audio().loadSound(*path) : engine::SoundHandle{}) pSoundHandlers[id] = h;
    }
    playSound(id);
    return;
  }
  playSound("completed");
  // Set before the event goes out, so that touches and further checks are refused from here until
  // nextIteration() clears it.
  pGameFinished = true;
  nlohmann::json progress = {{"iteration", pIteration}, {"maxiterations", pIterations}};
  pDisplayGroup->dispatchEvent("gameIterationOK", progress);
  if (!alive.alive() || destroyed_) return;
  // With five iterations, rounds 1 to 4 lead to a new board and round 5 to "gameCompleted", each
  // after the same wait, during which the stars and the shrinking below are seen.
  if (pIteration < pIterations) {
    schedule(kNextIterationMs, [this] { nextIteration(); });
  } else {
    schedule(kNextIterationMs, [this] { pDisplayGroup->dispatchEvent("gameCompleted"); });
  }
  for (const WhiteDot& w : pWhiteDots) {
    if (engine::EmitterPtr stars = particledesigner::newEmitter(kStars)) {
      const engine::Point p = pGameGroup->contentToLocal(w.image->parent()->localToContent({w.image->x, w.image->y}));
      stars->x = p.x;
      stars->y = p.y;
      // Put into pGameGroup and not into the right grid, so the grid's scale does not apply to
      // them and their place has to be converted first.
      pGameGroup->insert(stars);
    }
  }
  for (const auto& dot : pDots) {
    engine::TransitionParams shrink;
    shrink.set("xScale", kHidden).set("yScale", kHidden);
    shrink.time = kShrinkMs;
    gEngine->transitions().to(dot, std::move(shrink));
  }
}

void SimetryColorDots::destroy() {
  // A second call does nothing, and the same flag makes startGame(), startGame2(), nextIteration()
  // and checkResult() return at once.
  if (destroyed_) return;
  destroyed_ = true;
  if (gEngine) {
    if (pTimer) gEngine->timers().cancel(pTimer);
    // clearBoard() cancels the transitions of the made and left dots but not those of the menu, so
    // these are handled here, while pMenu is still filled.
    for (const auto& m : pMenu) gEngine->transitions().cancel(m.get());
  }
  pTimer = 0;
  clearBoard();
  if (pCheckButton) pCheckButton->destroy();
  pCheckButton.reset();
  if (gEngine) {
    // Releases the prompts loaded by checkResult() as well, since they are kept in the same map;
    // clearing it keeps a released handle from being played.
    for (const auto& [id, handle] : pSoundHandlers) gEngine->audio().dispose(handle);
  }
  pSoundHandlers.clear();
  if (pDisplayGroup) pDisplayGroup->removeSelf();
}

void registerSimetryColorDots(ItemRegistry& registry) {
  registerGameModule<SimetryColorDots>(registry, SimetryColorDots::kModule);
}

}  // namespace zendra
