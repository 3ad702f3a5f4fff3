/*
 * Runs a round as a chain of shapes. nextIteration resets the board and the index, nextShape
 * builds one shape and listens to its events, and shapeCallback answers those events with sounds,
 * the removal of the hint or shapeCompleted. That last step moves pShapeIndex on before it
 * schedules nextShape or goodAnswer, as the choice depends on the new index. The hint, the finish
 * timer, the shape and the hidden layer live as long as one shape and go together in clearBoard,
 * while the reference picture stays for the whole round.
 */
#include "app/core/booksystem/sceneitems/games/language/traceshapes/traceshapes.h"

#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/instructions/drag.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "TRACESHAPES";

// A missing attribute and text that toNumber cannot read both end in the fallback.
double numberAttr(const XmlNode& node, const char* name, double fallback) {
  return toNumber(node.attr(name)).value_or(fallback);
}

}  // namespace

TraceShapes::~TraceShapes() = default;

engine::GroupPtr TraceShapes::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                    engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (itemXML) {
    pShapesPath = itemXML->attr("shapespath", "");
    pReferencePoints = TraceableShape::readReferencePoints(itemXML->child("referencepoints"));
  }
  return group;
}

int TraceShapes::shapeCount() const {
  // Counted afresh from the XML, and zero while no puzzle is set. pShapeIndex starts at 1, so the
  // round is over once the index is greater than this count.
  return pCurrentXMLSequence ? static_cast<int>(pCurrentXMLSequence->childList("shape").size()) : 0;
}

void TraceShapes::removeHint() {
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
}

void TraceShapes::clearBoard() {
  // Left running after a restart, the timer would play "finish" on whatever shape is current when
  // it fires.
  if (gEngine && pFinishTimer) gEngine->timers().cancel(pFinishTimer);
  pFinishTimer = 0;
  removeHint();
  if (pCurrentShape) pCurrentShape->destroy();
  pCurrentShape.reset();
  if (pHiddenLayer) pHiddenLayer->destroy();
  pHiddenLayer.reset();
}

void TraceShapes::nextIteration() {
  beforeNextIteration();
  // A game started again mid-round drops the step still pending from the
  // old round (a next shape or a win).
  cancelTimer();
  clearBoard();
  // clearBoard leaves the picture alone because it also runs between shapes, so a new round has to
  // take the old one down here.
  if (pReference) pReference->removeSelf();
  pReference.reset();
  pShapeIndex = 1;
  pCurrentXMLSequence = pCurrentPuzzle;
  if (!pCurrentXMLSequence || shapeCount() == 0) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no shapes to trace");
    // The board stays empty and no win is scheduled; pGameFinished keeps the value it had.
    return;
  }
  if (XmlNodePtr reference = pCurrentXMLSequence->child("reference")) {
    XmlNodePtr file = reference->child("file");
    pReference = newImage(pGameGroup.get(), pResourcePath + (file ? file->value() : reference->value()), pBasePath,
                          toNumber(reference->attr("width")), toNumber(reference->attr("height")));
    pReference->name = "reference";
    pReference->x = numberAttr(*reference, "left", 0);
    pReference->y = numberAttr(*reference, "top", 0);
  }
  pGameFinished = false;
  nextShape();
}

void TraceShapes::nextShape() {
  clearBoard();
  const std::vector<XmlNodePtr> shapes = pCurrentXMLSequence ? pCurrentXMLSequence->childList("shape")
                                                             : std::vector<XmlNodePtr>{};
  // A shape that cannot be made is left out, so the round goes on.
  while (pShapeIndex <= static_cast<int>(shapes.size())) {
    const XmlNode& shapeXML = *shapes[static_cast<std::size_t>(pShapeIndex - 1)];
    pCurrentShape =
        TraceableShape::create(shapeXML, pShapesPath, pReferencePoints, pResourcePath, pBasePath, pEditingMode);
    if (pCurrentShape) break;
    engine::log::error(kTag, "the shape " + std::to_string(pShapeIndex) + " of the game \"" + pId + "\" is left out");
    ++pShapeIndex;
  }
  if (!pCurrentShape) {
    schedule(kNextShapeMs, [this] { goodAnswer(); });
    return;
  }
  // Looked up again after the loop, since the index may have moved past shapes that were left out.
  const XmlNode& shapeXML = *shapes[static_cast<std::size_t>(pShapeIndex - 1)];
  engine::GroupPtr group = pCurrentShape->pDisplayGroup;
  // Attached before init and startTracing, so that an event sent by either of them already finds
  // its listener.
  group->events().addEventListener(
      TraceableShape::kEvent,
      [this](const engine::AppEvent& event) {
        shapeCallback(event);
        return true;
      },
      watch());
  group->x = numberAttr(shapeXML, "left", pWidth / 2);
  group->y = numberAttr(shapeXML, "top", pHeight / 2);
  // The group needs its place and its parent before showHint, which converts path points from the
  // group to the game area.
  pGameGroup->insert(group);
  pCurrentShape->init();
  pCurrentShape->startTracing();
  // The test is on the iteration, not on the shape, so every shape shown during iteration 1 asks
  // for a hint and later iterations show none.
  if (pIteration == 1) showHint(shapeXML);
}

void TraceShapes::showHint(const XmlNode& shapeXML) {
  const auto& paths = pCurrentShape->pPaths;
  // A first path of one point has nowhere to drag to.
  if (paths.empty() || paths.front().size() < 2) {
    engine::log::error(kTag, "the shape \"" + shapeXML.attr("id", "") + "\" has a first path of one point: no hint");
    return;
  }
  // Path points are in the shape's own coordinates, but the hint is drawn in the game area. Going
  // through content coordinates accounts for the shape's position: with the group at x 666,
  // unscaled and unrotated, a point at x 10 comes out at x 676.
  auto toArea = [this](const ShapePoint& p) {
    return pGameGroup->contentToLocal(pCurrentShape->pDisplayGroup->localToContent(p.position));
  };
  instructions::DragParams params;
  const engine::Point from = toArea(paths.front()[0]);
  params.from = {from.x, from.y};
  params.to = toArea(paths.front()[1]);
  params.duration = kHintMs;
  params.parent = pGameGroup.get();
  pInstructions = std::make_unique<instructions::Drag>(params);
  pInstructions->startAnimation();
}

void TraceShapes::shapeCallback(const engine::AppEvent& event) {
  const std::string type = event.params.value("type", "");
  // Starting a path leaves the hint up; it goes when a further point is reached, a path is
  // completed or the shape is done.
  if (type == "startpath") {
    playSound("progressok");
  } else if (type == "activatenextpoint" || type == "pathcompleted") {
    playSound("progressok");
    removeHint();
  } else if (type == "wrong") {
    pDisplayGroup->dispatchEvent("gameKO");
    playSound("wrong");
    if (pCurrentShape && pCurrentShape->pPlaceHolder) {
      pCurrentShape->pPlaceHolder->setAnimation(0, "wrong", false);
      // Queued behind "wrong" on the same track and looping, so the placeholder returns to idle by
      // itself.
      pCurrentShape->pPlaceHolder->addAnimation(0, "idle", true, 0);
    }
  } else if (type == "completed") {
    shapeCompleted();
  }
}

void TraceShapes::shapeCompleted() {
  if (!pCurrentShape || !pCurrentXMLSequence) return;
  removeHint();
  const std::vector<XmlNodePtr> shapes = pCurrentXMLSequence->childList("shape");
  // Read before the index moves on, because afterwards it names the next shape.
  XmlNodePtr hidden = pShapeIndex <= static_cast<int>(shapes.size())
                          ? shapes[static_cast<std::size_t>(pShapeIndex - 1)]->child("hiddenitems")
                          : nullptr;
  ++pShapeIndex;
  // The hidden items' own voice, when they have one, is the only one heard.
  std::string voice = pCurrentXMLSequence->attr("audiofile", "");
  if (hidden && hidden->attr("audio")) voice = *hidden->attr("audio");
  if (voice.empty()) {
    engine::log::error(kTag, "the puzzle of the game \"" + pId + "\" has no audiofile");
  } else if (gSoundManager) {
    gSoundManager->directPlayVoiceOff(voice, kVoiceFolder);
  }
  // In a puzzle of two shapes, finishing the first makes the index 2 and nextShape follows;
  // finishing the second makes it 3, which is past the count, and the round is won. Both steps
  // wait, so the shape is not destroyed while its own event is still being handled.
  if (pShapeIndex > shapeCount()) {
    schedule(kNextShapeMs, [this] { goodAnswer(); });
  } else {
    schedule(kNextShapeMs, [this] { nextShape(); });
  }
  if (hidden) {
    showHiddenItems(hidden);
  } else if (gEngine) {
    // kFinishMs is 1000 and kNextShapeMs 2000, so the animation starts halfway through the wait,
    // while the shape is still on the board.
    pFinishTimer = gEngine->timers().performWithDelay(
        kFinishMs,
        [this](const engine::Timer&) {
          pFinishTimer = 0;
          if (pCurrentShape && pCurrentShape->pPlaceHolder) pCurrentShape->pPlaceHolder->setAnimation(0, "finish", false);
        },
        1, watch());
  }
  pCurrentShape->removeLines();
}

void TraceShapes::showHiddenItems(const XmlNodePtr& hidden) {
  pHiddenLayer = std::make_unique<SceneLayer>();
  engine::GroupPtr layer = pHiddenLayer->build(hidden, pId, nullptr, pResourcePath, pBasePath);
  // Without a group to show, the traced shape stays visible instead of leaving an empty place.
  if (!layer) return;
  // The layer build centres the design space on the screen; inside the game
  // area its items stand at their own coordinates.
  layer->x = 0;
  layer->y = 0;
  layer->name = "hiddenitems";
  pGameGroup->insert(layer);
  // Hidden rather than destroyed: shapeCompleted still uses the shape after this call, and
  // clearBoard disposes of it later.
  pCurrentShape->pDisplayGroup->isVisible = false;
}

void TraceShapes::destroy() {
  // Drops the scheduled next shape or win, which clearBoard does not touch.
  cancelTimer();
  clearBoard();
  afterDestroy();
}

}  // namespace zendra
