/*
 * Builds a train scene on the drag-the-number game and keeps it moving. buildBoard stacks the
 * board and sets a one-shot timer; when it fires, every frame passes through getDeltaTime into
 * moveBg, which scrolls the layers. The right check of the last round stops that scrolling and
 * sends the train and its load away. The timer and the frame listener use the landscape images, so
 * destroy ends both before it removes them.
 */
#include "app/core/booksystem/sceneitems/games/maths/dragnumberofobjectstrain.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/booksystem/sceneitems/games/maths/countingparts.h"
#include "app/core/booksystem/sceneitems/games/maths/dragoperationparts.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "DRAG NUMBER OF OBJECTS TRAIN";
const engine::Color kSky{0.67, 0.88, 0.98, 1};
constexpr double kDiscAlpha = 0.5;


void whiteDisc(engine::Group& parent, engine::Point at, double radius) {
  auto disc = engine::make<engine::Circle>(&parent, at.x, at.y, radius);
  disc->fill = engine::Color{1, 1, 1, 1};
  disc->alpha = kDiscAlpha;
}

}  // namespace

void DragNumberOfObjectsTrain::buildBoard() {
  // Later children are drawn over earlier ones, so the order of the calls is the depth: sky at the
  // back, then the landscape, and each disc before the text or object that stands on it.
  auto sky = engine::make<engine::Rect>(pGameGroup.get(), pWidth / 2, pHeight / 2, 1400, pHeight);
  sky->fill = kSky;
  buildLandscape();
  XmlNodePtr result = pItemXML->child("result");
  if (result) whiteDisc(*pGameGroup, {attrNumber(*result, "left"), attrNumber(*result, "top")}, kDiscRadius);
  buildResultText();
  if (XmlNodePtr object = pItemXML->child("object")) {
    whiteDisc(*pGameGroup, {attrNumber(*object, "left"), attrNumber(*object, "top")}, kDiscRadius);
  }
  buildSource(kSourceDrop);
  if (SpineObject* source = characterOf(pObject)) source->setAnimation(0, "stop", false);
  XmlNodePtr train = pItemXML->child("train");
  XmlNodePtr trainObject = train ? train->child("object") : nullptr;
  // The round can go on without a train: insideTarget compares a height with kTrackEdge and does
  // not look at the train's picture.
  if (trainObject) {
    pTrain = newObjectFromXML(trainObject, pResourcePath, pGameGroup.get());
    if (pTrain) pTrain.displayGroup->name = "train";
  } else {
    engine::log::error(kTag, "the game \"" + pId + "\" has no train/object");
  }
  if (pCheckButton && pCheckButton->pDisplayGroup) pCheckButton->pDisplayGroup->toFront();
  // A timer of its own: the rounds' timer of the base is replaced by every
  // answer and would otherwise keep the landscape still.
  pStartTimer = gEngine->timers().performWithDelay(kStartMs, [this](const engine::Timer&) { startLandscape(); }, 1, watch());
}

void DragNumberOfObjectsTrain::buildLandscape() {
  std::vector<XmlNodePtr> items;
  if (XmlNodePtr list = pItemXML->child("backgrounds")) items = list->childList("item");
  if (items.size() < pLayers.size()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has " + std::to_string(items.size()) +
                                 " landscape layers instead of 3");
  }
  const double y = items.empty() ? pHeight / 2 : attrNumber(*items[0], "height") / 2;
  // With fewer than three items the remaining layers keep null images, which moveBg skips.
  for (std::size_t k = 0; k < pLayers.size() && k < items.size(); ++k) {
    Layer& layer = pLayers[k];
    layer.speed = kLayerSpeeds[k];
    const double width = attrNumber(*items[k], "width");
    for (std::size_t i = 0; i < 2; ++i) {
      layer.images[i] = newImageFromXML(*items[k], pResourcePath, pGameGroup.get(), pBasePath);
      // The two images lie side by side, centred on 0 and on the width, so the second begins where
      // the first ends.
      layer.images[i]->x = i == 0 ? 0 : width;
      layer.images[i]->y = y;
    }
  }
}

void DragNumberOfObjectsTrain::startLandscape() {
  pStartTimer = 0;
  pLayersActive = true;
  // With no last frame time the first frame moves nothing, instead of jumping by an old interval.
  pRunTime.reset();
  gEngine->runtime().events().enterFrame.add(
      [this](const engine::FrameEvent& frame) {
        if (pLayersActive) moveBg(getDeltaTime(frame.time));
        return false;
      },
      frameLife_.watch());
}

void DragNumberOfObjectsTrain::stopLandscape() {
  pLayersActive = false;
  frameLife_.end();
}

double DragNumberOfObjectsTrain::getDeltaTime(double now) {
  // A frame 33.3 ms after the last gives 2, so the layer speeds are distances per sixtieth of a
  // second, whatever the frame rate.
  const double delta = pRunTime ? (now - *pRunTime) / kFrameUnitMs : 0;
  pRunTime = now;
  return delta;
}

void DragNumberOfObjectsTrain::moveBg(double factor) {
  // Both images move before either wraps, because the wrap reads the other's x; a position from
  // before the step would leave a gap.
  for (Layer& layer : pLayers) {
    for (auto& image : layer.images) {
      if (image) image->x -= layer.speed * factor;
    }
    for (std::size_t i = 0; i < 2; ++i) {
      auto& image = layer.images[i];
      auto& other = layer.images[1 - i];
      if (!image || !other) continue;
      // With width 1400, an image at -718 has its right edge at -18, past kWrapEdge; its partner
      // stands at 682, so it goes to 2082, directly behind.
      if (image->x + image->width() / 2 < kWrapEdge) image->x = image->width() + other->x;
    }
  }
}

void DragNumberOfObjectsTrain::onLanded(Copy& copy) {
  if (SpineObject* skeleton = characterOf(copy.built)) skeleton->setAnimation(0, "idle", true);
}

void DragNumberOfObjectsTrain::closeUp() {
  // Going upwards lets one gap travel to the end: with slot 0 free and 1 and 2 taken, 1 moves to
  // 0, then 2 to 1. Of two neighbouring gaps a single pass closes one.
  for (std::size_t i = 0; i + 1 < pFinalPositions.size(); ++i) {
    Slot& slot = pFinalPositions[i];
    Slot& next = pFinalPositions[i + 1];
    if (!slot.pEmpty || next.pEmpty || !next.pObject) continue;
    CopyPtr copy = next.pObject;
    slot.pEmpty = false;
    slot.pObject = copy;
    copy->pPosition = i;
    next.pEmpty = true;
    next.pObject.reset();
    engine::TransitionParams forward;
    // Only x glides and y stays as it was, so the slots are taken to lie in one row.
    forward.set("x", slot.at.x);
    forward.time = kSlideMs;
    gEngine->transitions().to(copy->built.displayGroup, std::move(forward));
  }
}

void DragNumberOfObjectsTrain::speakRoundNumber() {
  // The first number waits for the spoken instructions (onFinishSpeech).
  if (pIteration >= 2) speakNumber(pNumber, true);
}

engine::Point DragNumberOfObjectsTrain::hintFrom() const {
  const engine::Point source = sourcePosition();
  return {source.x, source.y - 50};
}

engine::Point DragNumberOfObjectsTrain::hintTo() const {
  return {pSolutionPosition.at.x, pSolutionPosition.at.y + 150};
}

void DragNumberOfObjectsTrain::onRightCheck() {
  if (pIteration == pIterations) endAnimations();
  playSound("whistle");
  goodAnswer(kAnswerDelayMs, true);
}

void DragNumberOfObjectsTrain::endAnimations() {
  stopLandscape();
  auto leave = [](const engine::GroupPtr& object) {
    engine::TransitionParams away;
    // Each object goes the same distance in the same time, so the load stays in its wagons: a
    // train at 500 and a copy at 650 end at 2200 and 2350.
    away.set("x", object->x + kLeaveDistance);
    away.time = kLeaveMs;
    gEngine->transitions().to(object, std::move(away));
  };
  for (const Slot& slot : pFinalPositions) {
    if (slot.pObject && slot.pObject->built) leave(slot.pObject->built.displayGroup);
  }
  if (pTrain) leave(pTrain.displayGroup);
}

void DragNumberOfObjectsTrain::destroy() {
  if (gSoundManager) gSoundManager->stopFX();
  if (pStartTimer && gEngine) gEngine->timers().cancel(pStartTimer);
  pStartTimer = 0;
  stopLandscape();
  for (Layer& layer : pLayers) {
    for (auto& image : layer.images) {
      if (image) image->removeSelf();
      image.reset();
    }
  }
  pTrain.destroy();
  DragNumberOfObjects::destroy();
}

}  // namespace zendra::maths
