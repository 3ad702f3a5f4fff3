/*
 * Shows a random number of prebuilt objects and lets the child tap the matching number picture.
 * build creates the objects hidden; nextIteration shuffles the possible counts, shows as many
 * objects as the first one says and offers the leading counts as choices. onTouchButton turns a
 * press and release into choose, which locks the board through pGameFinished, gives the feedback
 * and schedules the judgement. A wrong choice unlocks the same round again.
 */
#include "app/core/booksystem/sceneitems/games/maths/countitems.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/booksystem/sceneitems/games/maths/countingparts.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/instructions/tap.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "COUNT ITEMS";
constexpr double kAppearScale = 0.001;

}  // namespace

CountItems::CountItems() { pGameModule = kGameModule; }

engine::GroupPtr CountItems::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                   engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  if (XmlNodePtr objects = itemXML->child("objects")) {
    for (const XmlNodePtr& description : objects->childList("object")) {
      ObjectFromXML built = newObjectFromXML(description, pResourcePath, pGameGroup.get());
      // A description that builds nothing is dropped, so the size of pObjects is the number of
      // objects that can really be shown.
      if (!built) continue;
      built.displayGroup->isVisible = false;
      pObjects.push_back(std::move(built));
    }
  }
  // Objects grow into view each round unless the description has a `static` child, in which case
  // they appear at once.
  pAppear = itemXML->child("static") == nullptr;
  pNumbersPositions = sorting::readPositions(itemXML->child("numberspositions"), kTag);
  if (XmlNodePtr numbers = itemXML->child("numbers")) numberElements_ = numbers->childList("number");
  // A round needs an object to count, a choice per place and a picture for
  // every count that may be dealt; content short of them deals less.
  if (pObjects.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no objects to count");
  if (numberElements_.size() < pObjects.size()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has fewer numbers than objects; only counts up to " +
                                 std::to_string(numberElements_.size()) + " are dealt");
  }
  if (pNumbersPositions.size() > pObjects.size()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has more number places than objects; the extra are unused");
  }
  return group;
}

int CountItems::shownCount() const {
  int n = 0;
  for (const ObjectFromXML& object : pObjects) n += object.displayGroup->isVisible;
  return n;
}

void CountItems::nextIteration() {
  beforeNextIteration();
  // The objects live on from round to round, but the choices are rebuilt, so their pictures are
  // taken off first.
  for (auto& choice : pNumbers) choice->image->removeSelf();
  pNumbers.clear();
  // Only counts that have a picture can be asked for.
  const int n = static_cast<int>(std::min(pObjects.size(), numberElements_.size()));
  if (n == 0) {
    pGameFinished = false;
    return;
  }
  // A shuffle of 1..n gives the answer and the wrong choices together, without duplicates. With n
  // = 4, counts 3, 1, 4, 2 and three places, 3 objects are shown and the choices are 3, 1 and 4.
  const std::vector<int> counts = tablehelper::unsortedTable(n, gameRandom());
  // Shuffled over all the objects, even those beyond n, so which objects appear varies as well as
  // how many.
  const std::vector<int> order = tablehelper::unsortedTable(static_cast<int>(pObjects.size()), gameRandom());
  const int shown = counts.front();
  for (std::size_t i = 0; i < order.size(); ++i) {
    ObjectFromXML& object = pObjects[static_cast<std::size_t>(order[i] - 1)];
    SpineObject* character = characterOf(object);
    // Looping idle replaces the finish animation left from the last right answer. It is set on
    // hidden characters too, which are then paused until a later round shows them.
    if (character) character->setAnimation(0, "idle", true);
    const bool show = static_cast<int>(i) < shown;
    object.displayGroup->isVisible = show;
    if (!show) {
      if (character) character->pause();
      continue;
    }
    if (character) character->resume();
    if (pAppear) {
      object.displayGroup->xScale = object.displayGroup->yScale = kAppearScale;
      gEngine->transitions().to(object.displayGroup, sorting::scaleTo(1, kGrowMs, engine::easing::outQuad));
    }
  }

  // The right choice is built first and takes the first place, so it is this shuffle that hides
  // where it lies.
  pNumbersPositions = tablehelper::unsortTable(pNumbersPositions, gameRandom());
  const bool turn = pItemXML && pItemXML->child("numbers") && pItemXML->child("numbers")->attr("randomrotation", "") == "1";
  const std::size_t k = std::min(pNumbersPositions.size(), counts.size());
  for (std::size_t i = 0; i < k; ++i) {
    const XmlNodePtr& element = numberElements_[static_cast<std::size_t>(counts[i] - 1)];
    auto choice = std::make_shared<NumberChoice>();
    choice->image = newImageFromXML(*element, pResourcePath, pGameGroup.get(), pBasePath);
    if (!choice->image) continue;
    choice->number = counts[i];
    choice->pAudioFile = element->attr("audiofile", "");
    choice->pIsSolution = i == 0;
    choice->image->x = pNumbersPositions[i].x;
    choice->image->y = pNumbersPositions[i].y;
    choice->image->name = choice->pIsSolution ? "number_right" : "number_" + std::to_string(choice->number);
    if (turn) choice->image->rotation = randomWhole(-9, 10);
    // Taken from pNumbers and not from i, because a picture that fails to load is skipped and
    // later choices move up by one.
    const std::size_t index = pNumbers.size();
    choice->image->touch().add([this, index](const engine::TouchEvent& e) { return onTouchButton(index, e); },
                               watch());
    pNumbers.push_back(std::move(choice));
  }

  // The hint points at the first choice built, which is the right one as long as its picture
  // loaded.
  if (pIteration == 1 && !pNumbers.empty()) {
    instructions::TapParams hint;
    hint.position = {pNumbers.front()->image->x, pNumbers.front()->image->y + kHintBelow};
    hint.parent = pGameGroup.get();
    pInstructions = std::make_unique<instructions::Tap>(hint);
    pInstructions->startAnimation();
  }
  pGameFinished = false;
}

bool CountItems::onTouchButton(std::size_t index, const engine::TouchEvent& event) {
  if (pGameFinished || index >= pNumbers.size()) return true;
  NumberChoice& choice = *pNumbers[index];
  engine::Image& image = *choice.image;
  if (event.phase == engine::TouchPhase::Began) {
    gEngine->input().setFocus(&image, event.id);
    choice.pressed = true;
    image.xScale = image.yScale = kPressScale;
    return true;
  }
  // A release counts only after a press on this choice, so one whose press came while the board
  // was locked is ignored.
  if (!choice.pressed || !sorting::touchEnds(event)) return true;
  // Released with the focus, wherever the finger is now: the number is chosen.
  choice.pressed = false;
  gEngine->input().setFocus(nullptr, event.id);
  gEngine->transitions().to(pNumbers[index]->image, sorting::scaleTo(1, kSpringMs, engine::easing::outElastic));
  choose(choice);
  return true;
}

void CountItems::choose(const NumberChoice& choice) {
  if (!choice.pAudioFile.empty() && gSoundManager) {
    gSoundManager->directPlayVoiceOff(choice.pAudioFile, kNumberVoices);
  }
  // Locks the board at once, since the judgement comes only after kJudgeDelayMs and a second tap
  // in between would be judged as well.
  pGameFinished = true;
  if (!choice.pIsSolution) {
    // The round is not dealt again: the same objects and choices stay, and the callback only lifts
    // the lock.
    schedule(kJudgeDelayMs, [this] { badAnswer([this] { pGameFinished = false; }, kRetryDelayMs); });
    return;
  }
  playSound("iterationok");
  sorting::burstStars(*pGameGroup, {choice.image->x, choice.image->y - kStarsAbove});
  playFinish(pObjects);
  // The hint goes only on a right answer, so it still helps after a wrong one.
  removeHint();
  schedule(kJudgeDelayMs, [this] { goodAnswer(); });
}

void CountItems::destroy() {
  // The built objects have a destroy of their own, which runs before afterDestroy.
  for (ObjectFromXML& object : pObjects) object.destroy();
  pObjects.clear();
  pNumbers.clear();
  afterDestroy();
}

void CountItems::removeHint() {
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
}

}  // namespace zendra::maths
