/*
 * Shows the map of one theme: book icons along a road, a car that drives between them, and a popup
 * for the tapped book. buildMap() turns the stored progress into a status per book, and the first
 * unfinished position decides which icons are finished, open or locked and where the car goes.
 * When gMenuState says a book was just finished, its stars turn into a cup while the next icon is
 * unlocked by a chain of timers, and taps wait in pTapsEnabled until that chain ends. Callbacks
 * hold references to icons kept in pIcons and are bound to life_, and the three timer slots let
 * hide() stop what is pending.
 */
#include "app/scenes/submenu.h"

#include <cmath>

#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/particledesigner.h"
#include "app/core/libs/xmlparser.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/scenes/submenupopup.h"
#include "engine/anim/easing.h"
#include "engine/anim/transitions.h"
#include "engine/core/log.h"
#include "engine/particles/emitter.h"
#include "engine/scene/scenemanager.h"
#include "engine/system/engine.h"

namespace zendra {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLayerWidth = 1332, kLayerHeight = 960;
constexpr double kStarW = 36, kStarH = 39;
constexpr double kCupW = 73, kCupH = 67;
constexpr double kCupDx = 50, kCupDy = -180;
// The zoomed view aims this far above an icon's origin, because the stars and the cup appear over
// the icon.
constexpr double kLookAbove = 100;

engine::TransitionParams move(double ms, engine::Easing easing, double delay = 0) {
  engine::TransitionParams p;
  p.time = ms;
  p.delay = delay;
  p.easing = easing;
  return p;
}

engine::Transitions* transitions() { return gEngine ? &gEngine->transitions() : nullptr; }

}  // namespace

BookStatus getBookStatus(const std::string& label, const std::vector<std::string>& gameNames) {
  BookStatus result;
  std::size_t completed = 0;
  for (const std::string& game : gameNames) {
    bool done = false;
    if (gProgressManager) {
      // A game without a progress record counts as not completed, and without a progress manager
      // all flags stay false.
      auto progress = gProgressManager->isGameCompleted(gProgressManager->pCurrentUser.id, label, game);
      done = progress && progress->completed;
    }
    result.flags.push_back(done);
    if (done) ++completed;
  }
  // The test for "finished" comes first, so a book without games counts as finished (0 of 0) and
  // does not hold up the books after it. With three games, one completed gives "notfinished".
  result.status = completed == gameNames.size() ? "finished" : completed == 0 ? "notstarted" : "notfinished";
  return result;
}

// The keys double as the list of themes create() accepts, and the values are the spoken
// introductions show() plays. A new theme needs an entry here as well as its books and map folder.
const std::map<std::string, std::string>& Submenu::themeTable() {
  static const std::map<std::string, std::string> table = {
      {"zendra_colours", "submenu_colours.mp3"},
      {"zendra_words", "submenu_words.mp3"},
      {"zendra_numbers", "submenu_numbers.mp3"},
      {"zendra_puzzles", "submenu_puzzles.mp3"},
  };
  return table;
}

// The third value is the position of the book whose icon stands there, or 0 for a mere bend in the
// road. The car passes the points in list order, so their order is the route: from the start to
// book 2 it goes through indexes 1 and 2 to index 3.
const std::vector<Submenu::RoadPoint>& Submenu::road() {
  static const std::vector<RoadPoint> points = {
      {1070, 560, 0}, {850, 480, 1}, {654, 467, 0}, {588, 475, 2}, {363, 502, 0}, {324, 573, 3},
      {299, 626, 0},  {174, 728, 0}, {299, 777, 4}, {408, 781, 0}, {635, 776, 0}, {740, 786, 5},
  };
  return points;
}

std::map<std::string, std::vector<ThemeBook>> Submenu::ownBooks() {
  // Both ends are included: range("zendra_words1_", 4, 6) gives the games ending in 4, 5 and 6.
  auto range = [](const std::string& prefix, int from, int to) {
    std::vector<std::string> games;
    for (int k = from; k <= to; ++k) games.push_back(prefix + std::to_string(k));
    return games;
  };
  // The labels name the icons' skins drawn by tools/content/make_themes.py.
  return {
      {"zendra_colours",
       {{"colours1", range("zendra_paintarea1_", 1, 4)},
        {"colours2", range("zendra_paintarea2_", 1, 4)},
        {"colours3", range("zendra_paintarea3_", 1, 4)},
        {"colours4", range("zendra_trace1_", 1, 4)},
        {"colours5", range("zendra_paintarea4_", 1, 4)}}},
      {"zendra_words",
       {{"words1", range("zendra_words1_", 1, 3)},
        {"words2", range("zendra_words1_", 4, 6)},
        {"words3", range("zendra_words1_", 7, 9)}}},
      {"zendra_numbers",
       {{"numbers1", range("zendra_maths2_", 1, 3)},
        {"numbers2", range("zendra_maths3_", 1, 5)},
        {"numbers3", range("zendra_maths4_", 1, 5)},
        {"numbers4", range("zendra_direction1_", 1, 4)}}},
      {"zendra_puzzles",
       {{"puzzles1", range("zendra_drag1_", 1, 3)},
        {"puzzles2", range("zendra_drag2_", 1, 4)},
        {"puzzles3", range("zendra_drag3_", 1, 4)},
        {"puzzles4", {"zendra_words2_1"}},
        {"puzzles5", {"zendra_tellbasics1_1", "zendra_tellelementals1_1"}}}},
  };
}

// The theme outlives the scene, so opening the map again without a theme parameter shows the one
// seen last. It is returned by reference because create() also writes through it.
std::string& lastSubmenuTheme() {
  static std::string theme = Submenu::kDefaultTheme;
  return theme;
}

// Positions count from 1. Statuses finished, notstarted, finished give 2, since the first gap
// counts and not the number of finished books; three finished ones give 4, one past the end, which
// buildMap() reads as nothing left to unlock.
std::size_t Submenu::nextBookPosition(const std::vector<BookStatus>& statuses) {
  for (std::size_t k = 0; k < statuses.size(); ++k) {
    if (statuses[k].status != "finished") return k + 1;
  }
  return statuses.size() + 1;
}

void Submenu::create(const engine::SceneEvent& event) {
  if (event.params.is_object() && event.params.contains("theme") && event.params["theme"].is_string()) {
    // The theme names a folder of the map's files: only the theme table's
    // keys are taken, so no value can lead the reading elsewhere.
    const std::string theme = event.params["theme"].get<std::string>();
    if (themeTable().count(theme)) {
      lastSubmenuTheme() = theme;
    } else {
      engine::log::error(kTag, "no theme " + theme + "; the map of " + lastSubmenuTheme() + " shows");
    }
  }
  pTheme = lastSubmenuTheme();
  if (gSoundManager) gSoundManager->stopVoiceOff();
  if (_ && gConfig) _->setLanguage(gConfig->getLanguage());
  buildMap();
}

void Submenu::buildMap() {
  const std::string file = kResourcePath + pTheme + "/submenu.xml";
  auto document = xmlparser::newParser().loadFile(file, engine::BaseFolder::Resource);
  XmlNodePtr root = document ? document->root : nullptr;
  // The layer may be the root element itself or a child of it; both forms of the file are
  // accepted.
  XmlNodePtr layer = root ? (root->name() == "layer" ? root : root->child("layer")) : nullptr;
  if (!layer) {
    engine::log::error(kTag, "cannot read the map " + file);
    return;
  }
  pLayer = std::make_unique<SceneLayer>();
  pLayerGroup = pLayer->build(layer, "mainmenu", nullptr, kResourcePath);
  if (!pLayerGroup) {
    pLayer.reset();
    return;
  }
  view().insert(pLayerGroup);
  pLayerGroup->anchorChildren = true;
  // This is the resting place of the map; resetBackground() brings it back here after a zoom.
  pLayerGroup->x = pCentreX;
  pLayerGroup->y = pCentreY;

  const auto found = gBooks.find(pTheme);
  const std::vector<ThemeBook> books = found != gBooks.end() ? found->second : std::vector<ThemeBook>{};
  if (found == gBooks.end()) engine::log::error(kTag, "gBooks holds no books of the theme " + pTheme);
  std::vector<BookStatus> statuses;
  for (const ThemeBook& book : books) statuses.push_back(getBookStatus(book.label, book.gamenames));
  const std::size_t next = nextBookPosition(statuses);
  // The flag stays set until destroy() clears it, so the celebration belongs to this one showing
  // of the map.
  const bool justFinished = gMenuState == kJustFinished;

  // With five books, the first two finished and the second one just now, next is 3: icon 1 gets
  // its cup at once, icon 2 plays the star and cup animation, icon 3 starts locked and is unlocked
  // later, and 4 and 5 are locked unless they are finished themselves.
  for (std::size_t k = 0; k < books.size(); ++k) {
    const int position = int(k) + 1;
    Icon* icon = iconFor(books[k], position);
    if (!icon) continue;
    if (std::size_t(position) < next) {
      // Every book before the next one is finished; the one just before it
      // may be the book the child has just finished.
      const bool animate = justFinished && std::size_t(position) + 1 == next;
      // The animated icon gets neither cup nor tap link here, because vanishStars2() adds both at
      // the end of its animation.
      showFinished(*icon, !animate);
      if (animate) {
        createStars(*icon, statuses[k].flags, true);
        vanishStars1(*icon);
      }
    } else if (std::size_t(position) == next) {
      if (justFinished) {
        if (icon->spine) icon->spine->setSkin("lock");
        const std::vector<bool> flags = statuses[k].flags;
        // Taps stay off until the last step of unlockIcon(). The flags are copied, as statuses is
        // gone by the time the timer fires.
        replace(pUnlockTimer, kUnlockAfterMs, [this, icon, flags] { unlockIcon(*icon, flags); });
      } else {
        if (icon->spine) icon->spine->setSkin(icon->pBookId);
        makeJumpingButton(*icon, statuses[k].flags);
        pTapsEnabled = true;
      }
    } else if (statuses[k].status == "finished") {
      // A finished book further on is drawn finished too: each book shows
      // its own progress.
      showFinished(*icon, true);
    } else if (icon->spine) {
      icon->spine->setSkin("lock");
    }
  }
  // With no next icon there is no unlocking that could turn the taps on, so it is done here. A
  // theme without books ends here as well, since next is then 1.
  if (next > books.size()) {
    resetBackground();
    pTapsEnabled = true;
  }

  if (auto car = pLayer->getItemById("car")) {
    pCar = car->first->pDisplayGroup;
    if (auto* item = dynamic_cast<SpineObjectItem*>(car->first.get())) pCarSpine = item->pSpineObject.get();
  }
  if (pCar) {
    pCar->name = "car";  // for dumps
    pCar->toFront();
    if (pCarSpine) pCarSpine->setAnimation(0, "idle", true);
    pPoints = road();
    pCurrentPoint = 0;
    pCar->x = pPoints[0].x;
    pCar->y = pPoints[0].y;
    // The car starts at the first road point and drives to the next book; if the road has no stop
    // of that number, it stays at the start.
    moveCar(int(next));
  }
  // Raised after the car, so the house is drawn over it.
  if (auto house = pLayer->getItemById("house")) house->first->pDisplayGroup->toFront();
}

Submenu::Icon* Submenu::iconFor(const ThemeBook& book, int position) {
  auto found = pLayer->getItemById("icon" + book.label);
  if (!found) {
    engine::log::error(kTag, "the map has no icon for the book " + book.label);
    return nullptr;
  }
  auto icon = std::make_unique<Icon>();
  icon->pBookId = book.label;
  icon->pBookIndex = position;
  icon->pGameNames = book.gamenames;
  icon->group = found->first->pDisplayGroup;
  icon->group->name = "icon" + book.label;  // for dumps
  if (auto* item = dynamic_cast<SpineObjectItem*>(found->first.get())) icon->spine = item->pSpineObject.get();
  if (icon->spine) icon->spine->setAnimation(0, "idle", true);
  // Each icon is allocated on its own, so the pointers and references that callbacks hold stay
  // valid while pIcons grows. They end when destroy() clears the list.
  pIcons.push_back(std::move(icon));
  return pIcons.back().get();
}

void Submenu::showFinished(Icon& icon, bool withCup) {
  if (icon.spine) icon.spine->setSkin(icon.pBookId);
  if (!withCup) return;
  addCup(icon);
  createButtonLink(icon);
}

void Submenu::addCup(Icon& icon) {
  // The cup goes into the map's group and not into the icon's, so its place is the icon's position
  // plus an offset: 50 to the right and 180 up.
  auto cup = newImage(pLayerGroup.get(), kResourcePath + "cup.png", kCupW, kCupH);
  cup->x = icon.group->x + kCupDx;
  cup->y = icon.group->y + kCupDy;
  cup->name = "cup" + icon.pBookId;
}

void Submenu::show(const engine::SceneEvent& event) {
  if (!gEngine) return;
  if (event.phase == "will") {
    gEngine->scenes().removeHidden();
    return;
  }
  // The introduction is spoken once per theme for as long as gSoundInstructions remembers it, so
  // coming back to the same map is silent.
  if (event.phase != "did" || gSoundInstructions.count(pTheme)) return;
  auto intro = themeTable().find(pTheme);
  if (intro == themeTable().end()) return;
  if (gSoundManager) gSoundManager->directPlayVoiceOff(intro->second);
  gSoundInstructions.insert(pTheme);
}

void Submenu::hide(const engine::SceneEvent& event) {
  if (event.phase != "will") return;
  // A pending popup timer would otherwise open its overlay after the map has been left.
  cancel(pCarTimer);
  cancel(pUnlockTimer);
  cancel(pPopupTimer);
}

void Submenu::destroy(const engine::SceneEvent&) {
  if (pCar) pCar->removeSelf();
  pCar.reset();
  pCarSpine = nullptr;
  if (gSoundManager) gSoundManager->stopVoiceOff();
  cancel(pCarTimer);
  cancel(pUnlockTimer);
  cancel(pPopupTimer);
  // The icons go before the layer, since their spine pointers are borrowed from the layer's items.
  for (auto it = pIcons.rbegin(); it != pIcons.rend(); ++it) {
    if ((*it)->group) (*it)->group->removeSelf();
  }
  pIcons.clear();
  pLayer.reset();
  if (pLayerGroup) pLayerGroup->removeSelf();
  pLayerGroup.reset();
  // Cleared so that the next map does not play the same celebration again.
  gMenuState.clear();
  life_.end();
}

// Runs the step once after the delay and drops whatever was waiting in the slot. The callback
// keeps a reference to the slot, so the slot must be a member of the scene and not a local
// variable. Without an engine the step is never run.
void Submenu::replace(std::optional<engine::TimerId>& slot, double ms, std::function<void()> step) {
  if (!gEngine) return;
  cancel(slot);
  slot = gEngine->timers().performWithDelay(
      ms,
      [&slot, step = std::move(step)](const engine::Timer&) {
        // Emptied before the step runs, because the step may put a new timer in the same slot, as
        // unlockIcon() does. Emptying it afterwards would lose the new id, and cancel() could no
        // longer stop that timer.
        slot.reset();
        step();
      },
      1, life_.watch());
}

void Submenu::cancel(std::optional<engine::TimerId>& slot) {
  if (slot && gEngine) gEngine->timers().cancel(*slot);
  slot.reset();
}

// Spreads the stars over an arc above the icon, one per game and yellow when that game is
// completed. Still stars stand at their places at once; the others fade in while moving to an
// outer arc of 190 and come back to the inner one of 150 a second after the start. If the icon's
// object is not a group, pStars stays empty, which the later steps allow for.
void Submenu::createStars(Icon& icon, const std::vector<bool>& flags, bool still) {
  auto* parent = dynamic_cast<engine::Group*>(icon.group.get());
  if (!parent) return;
  const std::size_t n = flags.size();
  for (std::size_t k = 0; k < n; ++k) {
    // The arc runs from 150 degrees on the left to 30 on the right: four stars stand at 150, 110,
    // 70 and 30. A single star needs its own case, as n - 1 would be zero in the division.
    const double degrees = n == 1 ? 150 : 150 - double(k) * 120.0 / double(n - 1);
    const double a = degrees * kPi / 180;
    auto star = newImage(parent, kResourcePath + (flags[k] ? "yellowstar.png" : "graystar.png"), kStarW, kStarH);
    star->name = "star" + std::to_string(k + 1);
    // Dividing by 1.29 narrows the arc, and y is negated because it grows downwards. The first
    // star, at 150 degrees, stands at about (-101, -175) from the icon's origin.
    star->x = 150 / 1.29 * std::cos(a);
    star->y = -150 * std::sin(a) - 100;
    star->alpha = still ? 1 : 0;
    icon.pStars.push_back(star);
    if (still || !transitions()) continue;
    const double outerX = 190 / 1.29 * std::cos(a), outerY = -190 * std::sin(a) - 100;
    transitions()->to(star, move(500, engine::easing::inOutQuad).set("x", outerX).set("y", outerY).set("alpha", 1));
    transitions()->to(star, move(500, engine::easing::inOutQuad, 1000).set("x", star->x).set("y", star->y));
  }
}

void Submenu::makeJumpingButton(Icon& icon, const std::vector<bool>& flags) {
  if (icon.spine) icon.spine->setAnimation(0, "jump", true);
  createStars(icon, flags, false);
  // The stars keep time with the icon: a "jump" event inside the spine animation starts their
  // movement anew, so no separate timer can drift away from it.
  icon.group->events().addEventListener(
      "spine",
      [this, &icon](const engine::AppEvent& e) {
        if (!e.params.is_object()) return false;
        if (e.params.value("phase", "") != "animationEvent") return false;
        const nlohmann::json data = e.params.value("data", nlohmann::json::object());
        if (data.is_object() && data.value("name", "") == "jump") onJumpButton(icon);
        return false;
      },
      life_.watch());
  createButtonLink(icon);
}

void Submenu::onJumpButton(Icon& icon) {
  auto* tr = transitions();
  if (!tr) return;
  const std::size_t n = icon.pStars.size();
  for (std::size_t k = 0; k < n; ++k) {
    const auto& star = icon.pStars[k];
    const double degrees = n == 1 ? 150 : 150 - double(k) * 120.0 / double(n - 1);
    const double a = degrees * kPi / 180;
    // The movement of the previous jump may still be running or waiting; left alone, it would pull
    // the star to other coordinates at the same time.
    tr->cancel(star.get());
    // The angles repeat the formula of createStars(), so a change to the arc has to be made in
    // both places. Here the star goes to the inner arc first and moves outwards after a second.
    tr->to(star, move(500, engine::easing::inOutQuad)
                     .set("x", 150 / 1.29 * std::cos(a))
                     .set("y", -150 * std::sin(a) - 100)
                     .set("alpha", 1));
    tr->to(star, move(500, engine::easing::inOutQuad, 1000)
                     .set("x", 190 / 1.29 * std::cos(a))
                     .set("y", -190 * std::sin(a) - 100));
  }
}

void Submenu::createButtonLink(Icon& icon) {
  icon.group->tap().add(
      [this, &icon](const engine::TapEvent&) {
        // Checked at the moment of the tap, so a link may be attached while an unlocking still
        // runs and becomes active when that ends.
        if (pTapsEnabled) tapIcon(icon);
        return true;
      },
      life_.watch());
}

void Submenu::tapIcon(Icon& icon) {
  // A second tap within the delay drops the first popup, so only the book tapped last opens.
  cancel(pPopupTimer);
  if (icon.spine) {
    icon.spine->setAnimation(0, "tap", false);
    icon.spine->addAnimation(0, icon.pStars.empty() ? "idle" : "jump", true, 0);
  }
  moveCar(icon.pBookIndex);
  if (gSoundHandlers) gSoundHandlers->play("tap");
  // Copied into the callback, so the popup does not depend on the icon when the delay is over.
  nlohmann::json params = {{"bookId", icon.pBookId}, {"gameNames", icon.pGameNames}};
  replace(pPopupTimer, kPopupMs, [params] {
    if (gEngine) gEngine->scenes().showOverlay(SubmenuPopup::kName, true, "", 0, params);
  });
}

void Submenu::turnCar(double targetX) {
  // The scale is mirrored for driving to the right, so the unmirrored car is the one that drives
  // left.
  if (pCar) pCar->xScale = pCar->x < targetX ? -kCarScale : kCarScale;
}

void Submenu::moveCar(int stop) {
  if (!pCar) return;
  std::optional<std::size_t> target;
  for (std::size_t k = 0; k < pPoints.size(); ++k) {
    if (pPoints[k].stop == stop) {
      target = k;
      break;
    }
  }
  if (!target || *target == pCurrentPoint) return;
  // The car may be between two points. Its current drive is stopped where it is, and the next one
  // starts from that place.
  if (transitions()) transitions()->cancel(pCar.get());
  turnCar(pPoints[*target].x);
  if (pCarSpine) {
    pCarSpine->setAnimation(0, "accelerate", false);
    pCarSpine->addAnimation(0, "run", true, 0);
  }
  const std::size_t goal = *target;
  replace(pCarTimer, kCarStartMs, [this, goal] { nextCarTransition(goal); });
}

// Drives one stretch towards the target, and the completion callback calls it again until the
// target is reached. It steps the index up or down by one, so the car follows the bends in both
// directions.
void Submenu::nextCarTransition(std::size_t target) {
  if (!pCar || !transitions() || pCurrentPoint == target) return;
  const std::size_t next = target > pCurrentPoint ? pCurrentPoint + 1 : pCurrentPoint - 1;
  const RoadPoint& point = pPoints[next];
  // The length is used as the time in milliseconds, which keeps the speed the same on long and
  // short stretches. From (1070, 560) to (850, 480) it is about 234, so that stretch takes 234 ms.
  const double d = std::hypot(point.x - pCar->x, point.y - pCar->y);
  // Set when the stretch begins, not when it ends: pCurrentPoint is the point the car is heading
  // for or standing at.
  pCurrentPoint = next;
  turnCar(point.x);
  // Braking begins with the last stretch, and the idle animation is queued behind it.
  if (next == target && pCarSpine) {
    pCarSpine->setAnimation(0, "break", false);
    pCarSpine->addAnimation(0, "idle", true, 0);
  }
  engine::TransitionParams p = move(d, engine::easing::linear).set("x", point.x).set("y", point.y);
  p.onComplete = [this, target](engine::DisplayObject&) {
    if (pCurrentPoint != target) nextCarTransition(target);
  };
  transitions()->to(pCar, std::move(p));
}

void Submenu::moveBackground(double x, double y) {
  if (!pLayerGroup || !transitions()) return;
  // Shifts the zoomed map so that the given point comes to the centre: a point 200 right of the
  // layer's middle moves the map left by 200 times kZoom. The upper limit keeps the map's left
  // edge from moving right of x = 0; the vertical shift has no such limit.
  const double tx = std::min(pCentreX + (kLayerWidth / 2 - x) * kZoom, kLayerWidth / 2 * kZoom);
  const double ty = pCentreY + (kLayerHeight / 2 - y) * kZoom;
  transitions()->to(
      pLayerGroup,
      move(500, engine::easing::inOutQuad).set("x", tx).set("y", ty).set("xScale", kZoom).set("yScale", kZoom));
}

void Submenu::resetBackground() {
  if (!pLayerGroup || !transitions()) return;
  transitions()->to(
      pLayerGroup,
      move(500, engine::easing::inOutQuad).set("x", pCentreX).set("y", pCentreY).set("xScale", 1).set("yScale", 1));
}

void Submenu::playSound(const std::string& id, const std::string& file) {
  if (!gSoundManager) return;
  gSoundManager->preload(id, file, engine::BaseFolder::Resource);
  gSoundManager->playFX(id);
}

void Submenu::startEmitter(const std::string& file, double x, double y) {
  if (!pLayerGroup) return;
  engine::EmitterPtr emitter = particledesigner::newEmitter(file);
  if (!emitter) return;
  emitter->x = x;
  emitter->y = y;
  // Being part of the map's group, the emitter takes map coordinates and moves along with the
  // zoom.
  pLayerGroup->insert(emitter);
  emitter->start();
}

// Counted from this call, the map zooms in during the first 500 ms, particles and sound start at
// 700, the real skin replaces the lock at 1450, and at 2700 the map zooms out and taps are
// allowed. All steps share pUnlockTimer, so a single cancel stops the chain wherever it stands.
void Submenu::unlockIcon(Icon& icon, const std::vector<bool>& flags) {
  moveBackground(icon.group->x, icon.group->y - kLookAbove);
  replace(pUnlockTimer, 700, [this, &icon, flags] {
    startEmitter("resource/particles/unlock.json", icon.group->x, icon.group->y - 140);
    playSound("submenu_magicspell", "resource/common/sound/magicspell.mp3");
    replace(pUnlockTimer, 750, [this, &icon, flags] {
      if (icon.spine) icon.spine->setSkin(icon.pBookId);
      replace(pUnlockTimer, 1250, [this, &icon, flags] {
        resetBackground();
        pTapsEnabled = true;
        makeJumpingButton(icon, flags);
      });
    });
  });
}

void Submenu::vanishStars1(Icon& icon) {
  moveBackground(icon.group->x, icon.group->y - kLookAbove);
  auto* tr = transitions();
  if (!tr) return;
  bool first = true;
  for (const auto& star : icon.pStars) {
    // The stars gather at (0, -250), the top of the arc that createStars() uses. x and y move in
    // separate transitions with different easing, so the path is curved.
    engine::TransitionParams across = move(500, engine::easing::linear, 700).set("x", 0);
    tr->to(star, std::move(across));
    engine::TransitionParams up = move(500, engine::easing::outQuad, 700).set("y", -250);
    // All stars arrive together, so only the first one reports it; otherwise there would be a cup
    // for every star.
    if (first) up.onComplete = [this, &icon](engine::DisplayObject&) { vanishStars2(icon); };
    first = false;
    tr->to(star, std::move(up));
  }
  if (icon.pStars.empty()) vanishStars2(icon);
}

void Submenu::vanishStars2(Icon& icon) {
  // Star coordinates are relative to the icon, while cup and particles live in the map's group, so
  // the icon's position is added below. Without stars the same top point is used.
  const double sx = icon.pStars.empty() ? 0 : icon.pStars.front()->x;
  const double sy = icon.pStars.empty() ? -250 : icon.pStars.front()->y;
  auto cup = newImage(pLayerGroup.get(), kResourcePath + "cup.png", kCupW, kCupH);
  cup->name = "cup" + icon.pBookId;
  cup->x = icon.group->x;
  cup->y = icon.group->y + sy;
  cup->xScale = cup->yScale = 0.00001;
  playSound("submenu_gameok", "resource/common/sound/gameok.mp3");
  startEmitter("resource/particles/stars.json", icon.group->x + sx, icon.group->y + sy);
  for (const auto& star : icon.pStars) star->isVisible = false;
  if (auto* tr = transitions()) {
    // The cup grows out of the meeting point to 1.3 times its size, and from 1200 ms on it shrinks
    // to normal size while sliding to the place addCup() would have given it.
    tr->to(cup, move(700, engine::easing::outElastic).set("xScale", 1.3).set("yScale", 1.3).set("alpha", 1));
    tr->to(cup, move(500, engine::easing::outQuad, 1200)
                    .set("x", icon.group->x + kCupDx)
                    .set("y", icon.group->y + kCupDy)
                    .set("xScale", 1)
                    .set("yScale", 1));
  }
  // showFinished() left this link out for the animated icon, so it is attached now.
  createButtonLink(icon);
}

void registerSubmenu(engine::SceneManager& scenes) {
  scenes.registerScene(Submenu::kName, [] { return std::make_unique<Submenu>(); });
}

}  // namespace zendra
