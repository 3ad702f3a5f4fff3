/*
 * Runs a balance game: birds are dealt onto one pan, and the child drags copies from the creators
 * onto the other until the counts of each kind match. nextIteration draws the counts into
 * pSolution, and dealBirds turns them into landing birds. Dropping a bird on the right pan or
 * lifting it off keeps pCurrentSolution in step with the slots in pEndPositions, and checkResult
 * compares the two count lists. Birds on the pans are children of pScale and tilt with it, while
 * dragged ones belong to pGameGroup, so a change of parent needs a change of coordinates.
 * pGameFinished and pJudging hold back input while the beam moves or an answer is handled.
 */
#include "app/core/booksystem/sceneitems/games/maths/scalebalance.h"

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/booksystem/sceneitems/games/maths/countingparts.h"
#include "app/core/globals.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "SCALE BALANCE";
constexpr double kHintAbove = 70;
// The hint's drop point: over the right pan, this far above the pivot.
constexpr double kHintToX = 1000;
constexpr double kHintToAbovePivot = 80;

// Setting the id to 0 makes a second call harmless, and the test of gEngine lets birds be
// destroyed when there is no engine.
void cancel(engine::TimerId& id) {
  if (id && gEngine) gEngine->timers().cancel(id);
  id = 0;
}

void play(const ScaleBalance::Bird& bird, int track, const std::string& name, bool loop) {
  if (SpineObject* character = characterOf(bird.built)) character->setAnimation(track, name, loop);
}

// The slots of a position list read backwards from its n-th member: slot 1
// is member n.
std::vector<engine::Point> backwards(const std::vector<engine::Point>& list, std::size_t n) {
  // n must not exceed the size of the list, since reading starts at list[n - 1]. With members A,
  // B, C, D and n = 3 the slots are C, B, A.
  std::vector<engine::Point> slots;
  for (std::size_t j = 0; j < n && j < list.size(); ++j) slots.push_back(list[n - 1 - j]);
  return slots;
}

}  // namespace

ScaleBalance::ScaleBalance() { pGameModule = kGameModule; }

engine::GroupPtr ScaleBalance::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                     engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  if (XmlNodePtr scale = itemXML->child("scale")) {
    pPivot = {attrNumber(*scale, "left"), attrNumber(*scale, "top")};
    // Only the vertical limits of the drop area follow the pivot. They are in the coordinates of
    // the game group, where a dragged bird lives.
    pDestinationArea.top = pPivot.y - kDropAbove;
    pDestinationArea.bottom = pPivot.y - kDropGap;
  } else {
    engine::log::error(kTag, "the game \"" + pId + "\" has no scale");
  }
  const auto statement = sorting::readPositions(itemXML->child("statementpositions"), kTag);
  const auto solution = sorting::readPositions(itemXML->child("solutionpositions"), kTag);
  // Only as many birds as both pans have places for.
  std::size_t n = statement.size();
  if (solution.size() < n) {
    engine::log::error(kTag, "the game \"" + pId + "\" has fewer solution than statement positions");
    n = solution.size();
  }
  // The statement birds become children of pScale, which stands at the pivot, so their places are
  // stored relative to it: with the pivot at 640, 500 a place at 400, 450 becomes -240, -50.
  for (const engine::Point& at : backwards(statement, n)) pOriginalPositions.push_back({at.x - pPivot.x, at.y - pPivot.y});
  for (const engine::Point& at : backwards(solution, n)) pEndPositions.push_back({at, true, nullptr});
  return group;
}

// A kind that would pass the limit is emptied, not trimmed, and its count still stays in the
// running sum. With 5 slots, the counts 3, 4, 2 give sums of 3, 7 and 9, so the outcome is 3, 0,
// 0.
std::vector<int> ScaleBalance::capCounts(std::vector<int> drawn, int slots) {
  int running = 0;
  for (int& count : drawn) {
    running += count;
    if (running > slots) count = 0;
  }
  return drawn;
}

int ScaleBalance::total(const std::vector<int>& counts) const {
  int sum = 0;
  for (int n : counts) sum += n;
  return sum;
}

void ScaleBalance::nextIteration() {
  beforeNextIteration();
  destroyStatementItems();
  destroyFinalItems();
  for (Creator& creator : pCreators) creator.built.destroy();
  pCreators.clear();
  if (pScale) pScale->removeSelf();
  removeHint();
  // Touches and checks stay locked while the birds are dealt; the end of the first tilt, below,
  // opens the round.
  pGameFinished = true;
  pJudging = false;

  pScale = std::make_shared<engine::Group>();
  pScale->x = pPivot.x;
  pScale->y = pPivot.y;
  pGameGroup->insert(pScale);
  if (pItemXML) newElementImage(pItemXML->child("scale"), pResourcePath, pBasePath, *pScale, kTag);

  std::vector<int> drawn;
  const std::vector<XmlNodePtr> kinds = pCurrentPuzzle ? pCurrentPuzzle->childList("object") : std::vector<XmlNodePtr>{};
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const int min = static_cast<int>(attrNumber(*kinds[i], "min", 1));
    const int max = static_cast<int>(attrNumber(*kinds[i], "max", min));
    drawn.push_back(min >= max ? min : randomWhole(min, max));
    Creator creator{newObjectFromXML(kinds[i], pResourcePath, pGameGroup.get()), kinds[i], i};
    if (creator.built) {
      creator.built.displayGroup->touch().add(
          [this, i](const engine::TouchEvent& e) { return onCreateObject(i, e); }, watch());
    }
    // Added even when its picture could not be built, because the position in pCreators is the
    // kind number that pSolution, pCurrentSolution and the touch listener use.
    pCreators.push_back(std::move(creator));
  }
  if (kinds.empty()) engine::log::error(kTag, "the puzzle of the game \"" + pId + "\" has no kind of bird");
  // The counts are capped first and then shuffled among the kinds, so the kinds emptied by the cap
  // are not simply the last ones in the content, and a count may go to another kind than the one
  // it was drawn for.
  pSolution = tablehelper::unsortTable(capCounts(drawn, static_cast<int>(pOriginalPositions.size())), gameRandom());
  // Both lists need the same length, as checkResult compares them whole and pId indexes this one.
  pCurrentSolution.assign(pSolution.size(), 0);
  dealBirds();

  schedule(kTiltAfterDealMs, [this] { tiltTo(-kTilt, engine::easing::outBounce, [this] { pGameFinished = false; }); });

  if (pIteration == 1 && !pCreators.empty() && pCreators.front().built) {
    const engine::GroupPtr& source = pCreators.front().built.displayGroup;
    instructions::DragParams hint;
    hint.from = {source->x, source->y - kHintAbove};
    hint.to = {kHintToX, pPivot.y - kHintToAbovePivot};
    hint.parent = pGameGroup.get();
    pInstructions = std::make_unique<instructions::Drag>(hint);
    pInstructions->startAnimation();
  }
}

// Gives null when the description yields no object, so callers have to test the result before
// using it.
ScaleBalance::BirdPtr ScaleBalance::newBird(const XmlNodePtr& description, std::size_t kind, engine::Group& parent) {
  auto bird = std::make_shared<Bird>();
  bird->built = newObjectFromXML(description, pResourcePath, &parent);
  bird->pId = kind;
  if (!bird->built) return nullptr;
  bird->built.displayGroup->rotation = 0;
  return bird;
}

void ScaleBalance::dealBirds() {
  std::vector<std::size_t> kinds;
  for (std::size_t kind = 0; kind < pSolution.size(); ++kind) {
    // Spreads the counts into one entry per bird: 2, 0, 1 becomes the kinds 0, 0, 2, which are
    // then shuffled over the slots.
    for (int k = 0; k < pSolution[kind]; ++k) kinds.push_back(kind);
  }
  kinds = tablehelper::unsortTable(kinds, gameRandom());
  // From the last down, so that birds in lower slots are drawn in front.
  for (std::size_t j = kinds.size(); j-- > 0;) {
    if (j >= pOriginalPositions.size()) continue;
    BirdPtr bird = newBird(pCreators[kinds[j]].pItemXML, kinds[j], *pScale);
    if (!bird) continue;
    land(bird, pOriginalPositions[j]);
    pOriginalItems.push_back(bird);
  }
}

void ScaleBalance::land(const BirdPtr& bird, engine::Point slot) {
  engine::GroupPtr shown = bird->built.displayGroup;
  shown->x = slot.x - randomWhole(100, 500);
  shown->y = kFallFrom;
  engine::TransitionParams flight;
  flight.set("x", slot.x).set("y", slot.y);
  flight.time = kLandingMs;
  flight.delay = randomWhole(1, 500);
  // The callbacks hold the bird weakly, so a flight does not keep it alive once pOriginalItems has
  // dropped it.
  std::weak_ptr<Bird> weak = bird;
  flight.onStart = [weak](engine::DisplayObject&) {
    if (auto b = weak.lock()) {
      play(*b, 0, "landing", false);
      play(*b, 1, "wings", true);
    }
  };
  flight.onComplete = [this, weak, alive = watch()](engine::DisplayObject&) {
    auto b = weak.lock();
    if (!b || !alive.alive()) return;
    play(*b, 0, "idle", true);
    play(*b, 1, "idle", true);
    idleAnimations(b);
  };
  gEngine->transitions().to(shown, std::move(flight));
}

// A tilt still running is cancelled first, or two transitions would both drive the rotation. done
// runs only if the game is still alive when the beam comes to rest.
void ScaleBalance::tiltTo(double angle, engine::Easing easing, std::function<void()> done) {
  engine::TransitionParams tilt;
  tilt.set("rotation", angle);
  tilt.time = kTiltMs;
  tilt.easing = easing;
  tilt.onComplete = [alive = watch(), done = std::move(done)](engine::DisplayObject&) {
    if (alive.alive() && done) done();
  };
  gEngine->transitions().cancel(pScale.get());
  gEngine->transitions().to(pScale, std::move(tilt));
}

// Each run sets a single timer that plays one random idle and then calls this again, so the chain
// goes on until the timer is cancelled or the bird is gone. Cancelling first keeps a bird from
// having two chains.
void ScaleBalance::idleAnimations(const BirdPtr& bird) {
  cancel(bird->pTimer);
  std::weak_ptr<Bird> weak = bird;
  bird->pTimer = gEngine->timers().performWithDelay(
      randomWhole(2000, 5000),
      [this, weak](const engine::Timer&) {
        auto b = weak.lock();
        if (!b) return;
        // The timer has fired, so its id is forgotten before the next one is set.
        b->pTimer = 0;
        play(*b, 1, "idle" + std::to_string(randomWhole(1, 3)), false);
        idleAnimations(b);
      },
      1, watch());
}

bool ScaleBalance::onCreateObject(std::size_t kind, const engine::TouchEvent& event) {
  if (pGameFinished || event.phase != engine::TouchPhase::Began || kind >= pCreators.size()) return true;
  const Creator& creator = pCreators[kind];
  if (!creator.built) return true;
  BirdPtr bird = newBird(creator.pItemXML, kind, *pGameGroup);
  if (!bird) return true;
  engine::GroupPtr shown = bird->built.displayGroup;
  shown->x = creator.built.displayGroup->x;
  shown->y = creator.built.displayGroup->y;
  bird->pOriginal = {shown->x, shown->y};
  play(*bird, 0, "wings", true);
  gEngine->transitions().to(shown, sorting::scaleTo(kGrabScale, kSnapMs, engine::easing::linear));
  shown->touch().add([this, weak = std::weak_ptr<Bird>(bird)](const engine::TouchEvent& e) {
    auto b = weak.lock();
    return b ? onObjectTouch(b, e) : true;
  }, watch());
  // The new bird takes over the touch that began on the creator, so a single gesture both makes
  // and drags it.
  bird->drag.begin(*shown, event);
  shown->toFront();
  // This list owns the bird while it is off the pan; its touch listener holds only a weak pointer
  // and would not keep it alive.
  pLooseItems.push_back(bird);
  return true;
}

bool ScaleBalance::onObjectTouch(const BirdPtr& bird, const engine::TouchEvent& event) {
  if (pGameFinished) return true;
  engine::GroupPtr shown = bird->built.displayGroup;
  if (event.phase == engine::TouchPhase::Began) {
    // A set pPos means the bird sits on the pan, so what dropOnPan did is undone: count, slot,
    // owner and parent. The caller's shared pointer keeps the bird alive between leaving the slot
    // and joining pLooseItems.
    if (bird->pPos) {
      // Off the right pan: back into the game area where it is seen.
      --pCurrentSolution[bird->pId];
      Slot& slot = pEndPositions[*bird->pPos];
      slot.isFree = true;
      slot.pItem.reset();
      bird->pPos.reset();
      // Must be worked out before the insert, while x and y are still pan coordinates. Going
      // through content coordinates takes in the offset and the tilt of pScale, so the bird does
      // not jump.
      const engine::Point at = pGameGroup->contentToLocal(pScale->localToContent({shown->x, shown->y}));
      pGameGroup->insert(shown);
      shown->x = at.x;
      shown->y = at.y;
      pLooseItems.push_back(bird);
    }
    bird->drag.begin(*shown, event);
    shown->toFront();
    // This also stops a flight back to the creator, which would destroy the bird on arrival.
    gEngine->transitions().cancel(shown.get());
    gEngine->transitions().to(shown, sorting::scaleTo(kGrabScale, kSnapMs, engine::easing::linear));
    return true;
  }
  if (!bird->drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    const engine::Point at = bird->drag.follow(*shown, event);
    shown->x = at.x;
    shown->y = at.y;
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  bird->drag.end(event);
  // A full pan is treated like a miss, which also ensures that dropOnPan finds a slot.
  if (pDestinationArea.contains({shown->x, shown->y}) && findEmptyPos()) {
    dropOnPan(bird);
  } else {
    flyBack(bird);
  }
  return true;
}

// Takes the lowest free slot, so a gap left by a lifted bird is filled before the slots after it.
std::optional<std::size_t> ScaleBalance::findEmptyPos() const {
  for (std::size_t i = 0; i < pEndPositions.size(); ++i) {
    if (pEndPositions[i].isFree) return i;
  }
  return std::nullopt;
}

// Call only when findEmptyPos has a slot, as its result is used unchecked. Afterwards the slot
// owns the bird in place of pLooseItems, and pPos leads back to that slot.
void ScaleBalance::dropOnPan(const BirdPtr& bird) {
  const std::size_t index = *findEmptyPos();
  Slot& slot = pEndPositions[index];
  engine::GroupPtr shown = bird->built.displayGroup;
  playSound("snap");
  const engine::Point at = pScale->contentToLocal(pGameGroup->localToContent({shown->x, shown->y}));
  removeLoose(bird);
  pScale->insert(shown);
  shown->x = at.x;
  shown->y = at.y;
  gEngine->transitions().to(shown, sorting::slideTo(slot.at, kSnapMs, engine::easing::outQuad, kPanScale));
  slot.isFree = false;
  slot.pItem = bird;
  bird->pPos = index;
  ++pCurrentSolution[bird->pId];
  // Bringing the birds forward from the last slot to the first leaves slot 0 in front, the same
  // order as dealBirds uses.
  for (std::size_t i = pEndPositions.size(); i-- > 0;) {
    if (pEndPositions[i].pItem) pEndPositions[i].pItem->built.displayGroup->toFront();
  }
  play(*bird, 0, "idle", true);
  idleAnimations(bird);
  removeHint();
  // Only the totals are compared here, so the pointer appears for a wrong mix too: with 2, 1 asked
  // for and 1, 2 on the pan, both come to 3.
  if (pIteration == 1 && total(pCurrentSolution) == total(pSolution)) pointAtCheckButton(*this);
}

// A bird that misses the pan is not kept: it returns to where it was made and is destroyed there.
// The local pointer b holds it until it has also left pLooseItems.
void ScaleBalance::flyBack(const BirdPtr& bird) {
  engine::TransitionParams back = sorting::slideTo(bird->pOriginal, kBackMs, engine::easing::outQuad, kPanScale);
  back.onComplete = [this, weak = std::weak_ptr<Bird>(bird), alive = watch()](engine::DisplayObject&) {
    auto b = weak.lock();
    if (!b || !alive.alive()) return;
    destroyItem(*b);
    removeLoose(b);
  };
  gEngine->transitions().to(bird->built.displayGroup, std::move(back));
}

// Do not pass a reference to an element of pLooseItems itself, because std::remove moves elements
// while it is still comparing with it.
void ScaleBalance::removeLoose(const BirdPtr& bird) {
  pLooseItems.erase(std::remove(pLooseItems.begin(), pLooseItems.end(), bird), pLooseItems.end());
}

void ScaleBalance::checkResult() {
  // One judgement at a time: a check while the beam still tips is ignored.
  if (pGameFinished || pJudging) return;
  pJudging = true;
  removeHint();
  // The lists are compared kind by kind, so the right number of birds with the wrong mix fails. On
  // success pJudging stays set until nextIteration clears it.
  if (pCurrentSolution == pSolution) {
    pGameFinished = true;
    tiltTo(0, engine::easing::outQuad, [this] { goodAnswer(kRightDelayMs); });
    std::vector<BirdPtr> birds = pOriginalItems;
    for (const Slot& slot : pEndPositions) {
      if (slot.pItem) birds.push_back(slot.pItem);
    }
    takeOff(birds);
    return;
  }
  // Too many birds tip the beam to kTilt. Too few, or an equal number of the wrong kinds, give
  // -kTilt, the angle the round started with.
  const double angle = total(pCurrentSolution) > total(pSolution) ? kTilt : -kTilt;
  tiltTo(angle, engine::easing::outBounce, [this] {
    badAnswer(
        [this] {
          pGameFinished = false;
          pJudging = false;
        },
        kRetryDelayMs);
  });
}

void ScaleBalance::takeOff(const std::vector<BirdPtr>& birds) {
  for (const BirdPtr& bird : birds) {
    // Without this the next idle would replace the wings animation on track 1 during the flight.
    cancel(bird->pTimer);
    engine::GroupPtr shown = bird->built.displayGroup;
    engine::TransitionParams off;
    off.set("x", shown->x + randomWhole(1, 200)).set("y", kFallFrom);
    off.time = kFlyOffMs;
    // The birds leave between 1001 and 1500 ms later, each at its own moment, rather than as one
    // block.
    off.delay = 1000 + randomWhole(1, 500);
    off.onStart = [weak = std::weak_ptr<Bird>(bird)](engine::DisplayObject&) {
      if (auto b = weak.lock()) {
        play(*b, 0, "finish", false);
        play(*b, 1, "wings", true);
      }
    };
    gEngine->transitions().to(shown, std::move(off));
  }
}

// The timer and the transitions are stopped before the object they act on is destroyed.
void ScaleBalance::destroyItem(Bird& bird) {
  cancel(bird.pTimer);
  if (bird.built.displayGroup && gEngine) gEngine->transitions().cancel(bird.built.displayGroup.get());
  bird.built.destroy();
}

void ScaleBalance::destroyStatementItems() {
  for (BirdPtr& bird : pOriginalItems) destroyItem(*bird);
  pOriginalItems.clear();
}

// Covers birds on the pan as well as loose ones, including any still in flight, and leaves the
// slots free. pCurrentSolution is not touched here; nextIteration sets it to zeros again.
void ScaleBalance::destroyFinalItems() {
  for (Slot& slot : pEndPositions) {
    if (slot.pItem) destroyItem(*slot.pItem);
    slot.pItem.reset();
    slot.isFree = true;
  }
  for (BirdPtr& bird : pLooseItems) destroyItem(*bird);
  pLooseItems.clear();
}

void ScaleBalance::removeHint() {
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
}

// Birds, creators and hint are taken down before afterDestroy ends the game itself.
void ScaleBalance::destroy() {
  removeHint();
  destroyStatementItems();
  destroyFinalItems();
  for (Creator& creator : pCreators) creator.built.destroy();
  pCreators.clear();
  afterDestroy();
}

}  // namespace zendra::maths
