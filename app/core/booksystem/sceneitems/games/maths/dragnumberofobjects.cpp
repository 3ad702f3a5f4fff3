/*
 * The round asks for a number, the child pulls that many copies off a source object into a target
 * circle, and the check compares the counts. A press on the source makes a copy and passes the
 * same event on, so one gesture both creates and drags it. A drop inside the circle takes the
 * first free slot; any other drop slides the copy back and destroys it. A slot and its copy refer
 * to each other through pObject and pPosition, and both sides must change together. pGameFinished
 * blocks new drags from a check until the retry callback or the next round clears it.
 */
#include "app/core/booksystem/sceneitems/games/maths/dragnumberofobjects.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/booksystem/sceneitems/games/maths/countingparts.h"
#include "app/core/booksystem/sceneitems/games/maths/dragoperationparts.h"
#include "app/core/booksystem/sceneitems/games/maths/operationgenerator.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/instructions/tap.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "DRAG NUMBER OF OBJECTS";
constexpr double kPulseMs = 500;

}  // namespace

DragNumberOfObjects::DragNumberOfObjects() { pGameModule = kGameModule; }

// Without item XML only the group comes back: no slots, no board and no listener are set up.
engine::GroupPtr DragNumberOfObjects::build(const std::string& id, const XmlNodePtr& itemXML,
                                            const std::string& resourcePath, engine::BaseFolder basePath,
                                            SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  if (XmlNodePtr spot = itemXML->child("solutionposition")) {
    pSolutionPosition.at = sorting::pointOf(*spot).value_or(engine::Point{});
    pSolutionPosition.radius = attrNumber(*spot, "radius");
  } else {
    engine::log::error(kTag, "the game \"" + pId + "\" has no solutionposition");
  }
  // Slots start empty and keep the order in which they are read, which is also the order in which
  // drops fill them.
  for (const engine::Point& at : sorting::readPositions(itemXML->child("finalpositions"), kTag)) {
    pFinalPositions.push_back({at, true, nullptr});
  }
  if (!pCheckButton) engine::log::error(kTag, "the game \"" + pId + "\" has no checkbutton: no round can be judged");
  buildBoard();
  // The test on pSoundManagerCallback keeps a repeated build from adding a second listener, which
  // would speak the number twice.
  if (gEngine && !pSoundManagerCallback) {
    pSoundManagerCallback = gEngine->runtime().events().app.addEventListener(
        "soundManager",
        [this](const engine::AppEvent& event) {
          onFinishSpeech(event.params);
          return false;
        },
        watch());
  }
  return group;
}

// Without a result element the number goes to half the width at height 0.
void DragNumberOfObjects::buildResultText() {
  XmlNodePtr result = pItemXML->child("result");
  const double left = result ? attrNumber(*result, "left") : pWidth / 2;
  const double top = result ? attrNumber(*result, "top") : 0;
  pResultText = newStyledText(result, "", *pGameGroup, left, top);
}

// The source itself is never dragged: its listener only makes copies. yShift is added to the
// height the object was built at.
void DragNumberOfObjects::buildSource(double yShift) {
  XmlNodePtr object = pItemXML->child("object");
  if (!object) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no object to drag");
    return;
  }
  pObject = newObjectFromXML(object, pResourcePath, pGameGroup.get());
  if (!pObject) return;
  pObject.displayGroup->name = "source";
  pObject.displayGroup->y += yShift;
  pObject.displayGroup->touch().add([this](const engine::TouchEvent& e) { return onCreateObject(e); }, watch());
}

void DragNumberOfObjects::buildBoard() {
  buildResultText();
  buildSource(0);
}

engine::Point DragNumberOfObjects::sourcePosition() const {
  return pObject ? engine::Point{pObject.displayGroup->x, pObject.displayGroup->y} : engine::Point{};
}

// Once the slots and pCopies have let go, the weak pointers held by touch listeners and homeward
// slides no longer lock, so late callbacks do nothing.
void DragNumberOfObjects::clearSlots() {
  for (Slot& slot : pFinalPositions) {
    slot.pEmpty = true;
    slot.pObject.reset();
  }
  for (auto& copy : pCopies) copy->built.destroy();
  pCopies.clear();
}

void DragNumberOfObjects::nextIteration() {
  beforeNextIteration();
  pGameFinished = false;
  clearSlots();
  // The lower limit of 1 keeps the shuffle from being empty, which the modulo below depends on.
  const int max = std::clamp(puzzleWhole(pCurrentPuzzle, "max", 1, kTag), 1, kLargestMax);
  // A puzzle with another range deals from a shuffle of its own, so no round
  // asks for a number outside it.
  if (pSolutions.empty() || max != pSolutionsMax) {
    pSolutions = tablehelper::unsortedTable(max, gameRandom());
    pSolutionsMax = max;
    pIndex = 0;
  }
  // pIndex is 1-based and wraps: with 5 numbers it runs 1 to 5, then 5 % 5 + 1 gives 1 again. No
  // number therefore returns before the whole shuffle has been asked, as long as the range stays
  // the same.
  pIndex = pIndex % pSolutions.size() + 1;
  pNumber = pSolutions[pIndex - 1];
  if (pResultText) {
    pResultText->changeText(std::to_string(pNumber));
    pResultText->pDisplayGroup->name = "number_" + std::to_string(pNumber);
  }
  speakRoundNumber();
  if (pIteration == 1 && pObject) {
    removeHint();
    instructions::DragParams params;
    params.from = {hintFrom().x, hintFrom().y};
    params.to = hintTo();
    params.parent = pGameGroup.get();
    pInstructions = std::make_unique<instructions::Drag>(params);
    pInstructions->startAnimation();
  }
}

void DragNumberOfObjects::speakRoundNumber() { speakNumber(pNumber, false); }

void DragNumberOfObjects::speakNumber(int n, bool interrupt) {
  if (gSoundManager) gSoundManager->directPlayVoiceOff(numberVoice(n), kNumberVoices, interrupt);
}

engine::Point DragNumberOfObjects::hintFrom() const { return sourcePosition(); }
engine::Point DragNumberOfObjects::hintTo() const { return pSolutionPosition.at; }

// In the first round the number is spoken again after an event whose id is "speechbutton". The
// type checks come first because the parameters may be no object, or may carry no id or one that
// is not a string.
void DragNumberOfObjects::onFinishSpeech(const nlohmann::json& event) {
  if (pIteration != 1 || !event.is_object()) return;
  auto id = event.find("id");
  if (id == event.end() || !id->is_string() || *id != "speechbutton") return;
  speakNumber(pNumber, false);
}

// Only a press makes a copy; the later phases of a touch on the source are swallowed here.
bool DragNumberOfObjects::onCreateObject(const engine::TouchEvent& event) {
  if (pGameFinished || event.phase != engine::TouchPhase::Began || !pItemXML) return true;
  auto copy = std::make_shared<Copy>();
  copy->built = newObjectFromXML(pItemXML->child("object"), pResourcePath, pGameGroup.get());
  if (!copy->built) return true;
  copy->home = sourcePosition();
  copy->built.displayGroup->x = copy->home.x;
  copy->built.displayGroup->y = copy->home.y;
  copy->built.displayGroup->name = "copy";
  std::weak_ptr<Copy> weak = copy;
  copy->built.displayGroup->touch().add(
      [this, weak](const engine::TouchEvent& e) {
        if (auto held = weak.lock()) return onObjectTouch(held, e);
        return true;
      },
      watch());
  // pCopies owns the copy, while its listener holds only a weak pointer. Without this entry the
  // copy would be gone as soon as this call returned.
  pCopies.push_back(copy);
  return onObjectTouch(copy, event);
}

// Serves a fresh copy, handed over by onCreateObject, as well as one picked up again later. The
// check on pGameFinished guards the press alone, so a drag already under way can still end
// properly.
bool DragNumberOfObjects::onObjectTouch(const CopyPtr& copy, const engine::TouchEvent& event) {
  if (!copy->built) return true;
  engine::Group& shown = *copy->built.displayGroup;
  if (event.phase == engine::TouchPhase::Began) {
    if (pGameFinished) return true;
    // Lifting a laid copy frees its slot at once, so it no longer counts while in the hand. Taken
    // from slot 0 with slots 1 and 2 full, it goes back to slot 0 when dropped in the circle.
    if (copy->pPosition) {
      Slot& slot = pFinalPositions[*copy->pPosition];
      slot.pEmpty = true;
      slot.pObject.reset();
      copy->pPosition.reset();
    }
    // A copy can be caught while it slides. The slide has to stop, or it would pull against the
    // finger and, on the way home, destroy the copy on arrival.
    gEngine->transitions().cancel(&shown);
    copy->drag.begin(shown, event);
    shown.toFront();
    return true;
  }
  if (!copy->drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    followFinger(copy->drag, shown, event);
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  copy->drag.end(event);
  dropCopy(copy);
  // Speaks the count after each drop, also after one outside the circle: with three laid, lifting
  // one out and dropping it elsewhere speaks 2. It interrupts, so quick drops do not leave old
  // counts waiting.
  speakNumber(static_cast<int>(copiesInSlots()), true);
  return true;
}

void DragNumberOfObjects::dropCopy(const CopyPtr& copy) {
  engine::GroupPtr shown = copy->built.displayGroup;
  std::optional<std::size_t> free = findFreePosition();
  // Both conditions are needed: with every slot taken, even a drop in the middle of the circle
  // goes home.
  if (insideTarget({shown->x, shown->y}) && free) {
    playSound("snap");
    Slot& slot = pFinalPositions[*free];
    // The slot is taken before the slide starts, so a second copy dropped meanwhile gets the next
    // one and the count is right at once.
    slot.pEmpty = false;
    slot.pObject = copy;
    copy->pPosition = *free;
    gEngine->transitions().to(shown, sorting::slideTo(slot.at, kSlideMs, engine::easing::linear, 1.0));
    onLanded(*copy);
    removeHint();
    // This follows removeHint, which would otherwise take away the tap hint just shown. The
    // equality means that a copy too many does not bring the hint up.
    if (pIteration == 1 && copiesInSlots() == static_cast<std::size_t>(pNumber)) showCheckHint();
    return;
  }
  engine::TransitionParams home = sorting::slideTo(copy->home, kSlideMs, engine::easing::linear, 1.0);
  std::weak_ptr<Copy> weak = copy;
  // The slide may finish after the round was cleared or the game ended, so both the game and the
  // copy must still exist before anything is touched. Until then the copy stays in pCopies but
  // fills no slot and is not counted.
  home.onComplete = [this, weak, alive = watch()](engine::DisplayObject&) {
    auto gone = weak.lock();
    if (!alive.alive() || !gone) return;
    destroyItem(gone);
    onCopyRemoved();
  };
  gEngine->transitions().to(shown, std::move(home));
}

void DragNumberOfObjects::showCheckHint() {
  if (!pCheckButton || !pCheckButton->pDisplayGroup) return;
  engine::GroupPtr button = pCheckButton->pDisplayGroup;
  instructions::TapParams params;
  params.position = {button->x, button->y};
  params.parent = pGameGroup.get();
  pInstructions = std::make_unique<instructions::Tap>(params);
  pInstructions->startAnimation();
  // The tap hint may be shown again after further drops, but a pulse already started is not
  // doubled. removeHint leaves the pulse running.
  if (pCheckPulse) return;
  engine::TransitionParams pulse = sorting::scaleTo(kPulseScale, kPulseMs, engine::easing::continuousLoop);
  pulse.iterations = kPulseRepeats;
  pCheckPulse = gEngine->transitions().to(button, std::move(pulse));
}

void DragNumberOfObjects::removeHint() {
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
}

// The caller must hold a pointer of its own, not pass an element of pCopies, since the erase below
// removes that element while still comparing against it. Resetting built makes onObjectTouch turn
// away any touch that still arrives.
void DragNumberOfObjects::destroyItem(const CopyPtr& copy) {
  if (copy->pPosition) {
    pFinalPositions[*copy->pPosition].pEmpty = true;
    pFinalPositions[*copy->pPosition].pObject.reset();
  }
  copy->built.destroy();
  copy->built = {};
  std::erase(pCopies, copy);
}

std::optional<std::size_t> DragNumberOfObjects::findFreePosition() const {
  for (std::size_t i = 0; i < pFinalPositions.size(); ++i) {
    if (pFinalPositions[i].pEmpty) return i;
  }
  return std::nullopt;
}

std::size_t DragNumberOfObjects::copiesInSlots() const {
  std::size_t n = 0;
  for (const Slot& slot : pFinalPositions) n += !slot.pEmpty;
  return n;
}

// The edge is outside: with a radius of 120, a centre 120 away misses. A radius of 0 accepts no
// drop at all.
bool DragNumberOfObjects::insideTarget(engine::Point centre) const {
  return std::hypot(centre.x - pSolutionPosition.at.x, centre.y - pSolutionPosition.at.y) < pSolutionPosition.radius;
}

void DragNumberOfObjects::checkResult() {
  if (pGameFinished) return;
  removeHint();
  // Set before the comparison so that neither outcome allows new drags or a second check. After a
  // wrong count the callback lifts the block, and this method leaves the copies in their slots for
  // the child to correct.
  pGameFinished = true;
  // Only the number of filled slots matters, not which ones: for 4, both 3 and 5 copies are wrong.
  if (copiesInSlots() != static_cast<std::size_t>(pNumber)) {
    badAnswer([this] { pGameFinished = false; }, kRetryDelayMs);
    return;
  }
  onRightCheck();
}

void DragNumberOfObjects::onRightCheck() {
  for (const Slot& slot : pFinalPositions) {
    if (!slot.pObject) continue;
    // A copy without a skeleton is passed over. The ending is drawn anew for each copy, so
    // neighbours may play different ones.
    if (SpineObject* skeleton = characterOf(slot.pObject->built)) {
      skeleton->setAnimation(0, "finish" + std::to_string(randomWhole(1, 3)), false);
    }
  }
  goodAnswer();
}

// The handle is reset along with the listener, which lets a later build register again. The copies
// go before the source, and the shared clean-up in afterDestroy comes last.
void DragNumberOfObjects::destroy() {
  if (pSoundManagerCallback && gEngine) {
    gEngine->runtime().events().app.removeEventListener("soundManager", *pSoundManagerCallback);
  }
  pSoundManagerCallback.reset();
  // The check button's pulse loops for a long while: it ends with the game.
  if (pCheckPulse && gEngine) gEngine->transitions().cancel(pCheckPulse);
  pCheckPulse = 0;
  clearSlots();
  pObject.destroy();
  afterDestroy();
}

}  // namespace zendra::maths
