/*
 * Deals shuffled objects onto shuffled start points and lets a finger carry them to containers,
 * matched by numeric id. build reads the containers, item descriptions and start points once;
 * nextIteration then drops the previous deal and makes a new one from those lists. A touch runs
 * through onTouchObject, which on release flies the object home or passes it to rightDrop or
 * wrongDrop. After a right drop the count grows in objectInContainer, once the swallowing
 * transition is complete, and pGameFinished locks touches until then.
 */
#include "app/core/booksystem/sceneitems/games/sortandclassify/tidyup.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "TIDY UP";
// Near-zero scale that objects pop up from and shrink to. Exactly 0 would give a transform that
// cannot be inverted.
constexpr double kTiny = 0.00001;

// A missing or non-numeric id counts as 0 and a fraction is cut off, so "2.7" gives 2.
int idOf(const XmlNode& node) { return static_cast<int>(toNumber(node.attr("id")).value_or(0)); }

// An image of the element at its own `@left`, `@top` less the offset.
engine::DisplayObjectPtr lookOf(const XmlNodePtr& node, const std::string& folder, engine::BaseFolder base,
                                engine::Group& parent, engine::Point offset) {
  // An absent element gives null, so the callers test open and close before touching them.
  if (!node) return nullptr;
  auto image = newImageFromXML(*node, folder, &parent, base);
  // Turns board coordinates into group coordinates. For a container centred at (300, 200), a
  // picture at (320, 180) gets (20, -20), and the group's own position brings it back to (320,
  // 180).
  image->x -= offset.x;
  image->y -= offset.y;
  return image;
}

}  // namespace

engine::GroupPtr TidyUp::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                               engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!pItemXML) return group;
  buildContainers();
  if (XmlNodePtr objects = pItemXML->child("objects")) pObjectsXML = objects->childList("item");
  pInitialPositions = sorting::readPositions(pItemXML->child("initialpositions"), kTag);
  // Both ends are placeholders because nothing has been dealt yet; armHint fills in the real ones
  // in each iteration.
  instructions::DragParams hint;
  hint.from = instructions::HintPoint{0, 0};
  hint.to = {0, 0};
  hint.duration = kHintMs;
  hint.parent = pGameGroup.get();
  pInstructions = std::make_unique<instructions::Drag>(hint);
  return group;
}

void TidyUp::buildContainers() {
  XmlNodePtr containers = pItemXML->child("containers");
  if (!containers) return;
  for (const XmlNodePtr& node : containers->childList("container")) {
    TidyContainer container;
    container.id = idOf(*node);
    container.pCenterX = toNumber(node->attr("centerx")).value_or(0);
    container.pCenterY = toNumber(node->attr("centery")).value_or(0);
    // The group stands at the centre, so the looks keep their places.
    container.group = engine::make<engine::Group>(pGameGroup.get());
    container.group->name = "container_" + std::to_string(container.id);
    container.group->x = container.pCenterX;
    container.group->y = container.pCenterY;
    const engine::Point offset{container.pCenterX, container.pCenterY};
    container.open = lookOf(node->child("open"), pResourcePath, pBasePath, *container.group, offset);
    container.close = lookOf(node->child("closed"), pResourcePath, pBasePath, *container.group, offset);
    // A container starts closed; its open picture stays hidden until an object hovers over it.
    if (container.open) container.open->isVisible = false;
    pContainers.push_back(std::move(container));
  }
}

// Touch listeners address objects by index into pObjects, so the groups leave the display before
// the vector is emptied.
void TidyUp::removeObjects() {
  for (TidyObject& object : pObjects) {
    if (object.group) object.group->removeSelf();
  }
  pObjects.clear();
}

// Builds one object at its start point; number is its 1-based place in the deal and serves for the
// names, while id decides the matching container.
TidyObject TidyUp::makeObject(const XmlNode& item, int number, engine::Point at) {
  TidyObject object;
  object.id = idOf(item);
  object.group = engine::make<engine::Group>(pGameGroup.get());
  object.group->name = "object_" + std::to_string(object.id) + "_" + std::to_string(number);
  newImageFromXML(item, pResourcePath, object.group.get(), pBasePath);
  if (auto letter = item.attr("letter")) {
    // The style belongs to the game, not to the item, so lettered objects share it and differ by
    // the text set afterwards.
    XmlNodePtr style = pItemXML->child("textstyle");
    auto text = std::make_shared<SimpleText>();
    engine::GroupPtr shown =
        style ? text->build("text" + std::to_string(number), style, pResourcePath, pBasePath, this) : nullptr;
    if (shown) {
      text->changeText(*letter);
      shown->name = "text" + std::to_string(number);
      shown->x = 0;
      shown->y = kTextOffsetY;
      object.group->insert(shown);
    } else {
      engine::log::error(kTag, "an object with @letter but no textstyle shows no letter");
    }
  }
  // Centred on its content, at its start.
  object.group->anchorChildren = true;
  // The start point is also remembered as the home that a missed or wrong drop flies back to.
  object.group->x = object.pOriginalX = at.x;
  object.group->y = object.pOriginalY = at.y;
  object.group->xScale = object.group->yScale = kTiny;
  engine::TransitionParams pop = sorting::scaleTo(1, kPopMs, engine::easing::outElastic);
  // Objects appear at scattered moments. With the longest delay of 600 ms and a pop of 700 ms, the
  // last is at full size 1300 ms after the deal.
  pop.delay = static_cast<double>(gEngine->runtime().random().range(1, 600));
  gEngine->transitions().to(object.group, std::move(pop));
  return object;
}

void TidyUp::nextIteration() {
  beforeNextIteration();
  pCollectedObjects = 0;
  removeObjects();
  int count = pCurrentPuzzle ? static_cast<int>(toNumber(pCurrentPuzzle->attr("numobjects")).value_or(0)) : 0;
  if (count < 1) engine::log::error(kTag, "the puzzle has no @numobjects above 0; nothing to tidy");
  engine::Random& random = gEngine->runtime().random();
  const std::vector<XmlNodePtr> items = tablehelper::unsortTable(pObjectsXML, random);
  // The count is cut twice, here by items and below by start positions: a request for 6 with 5
  // items and 4 positions goes to 5, then to 4.
  count = std::min(count, static_cast<int>(items.size()));
  if (count > static_cast<int>(pInitialPositions.size())) {
    engine::log::error(kTag, "the puzzle deals " + std::to_string(count) + " objects but there are only " +
                                 std::to_string(pInitialPositions.size()) + " start positions; dealing as many");
    count = static_cast<int>(pInitialPositions.size());
  }
  // Items and positions are shuffled separately, and walking both by the same index gives each
  // object its own entry from either list.
  const std::vector<engine::Point> starts = tablehelper::unsortTable(pInitialPositions, random);
  for (int i = 0; i < count; ++i) {
    pObjects.push_back(makeObject(*items[static_cast<std::size_t>(i)], i + 1, starts[static_cast<std::size_t>(i)]));
  }
  // Listeners are added after the vector is filled and capture an index, since a reference taken
  // while it grows could be left dangling.
  for (std::size_t index = 0; index < pObjects.size(); ++index) {
    engine::Group& group = *pObjects[index].group;
    group.touch().add([this, index](const engine::TouchEvent& event) { return onTouchObject(index, event); },
                      group.watch());
  }
  // The reduced count is stored, not the requested one, because the iteration ends when this many
  // objects have been swallowed.
  pNumObjects = count;
  armHint();
  pGameFinished = false;
}

// The cast also yields null once rightDrop has discarded the hint, so after the first right drop
// later iterations show none.
void TidyUp::armHint() {
  auto* hint = dynamic_cast<instructions::Drag*>(pInstructions.get());
  if (!hint || pObjects.empty()) return;
  const TidyObject& first = pObjects.front();
  const TidyContainer* target = getContainerById(first.id);
  hint->pFrom = {first.pOriginalX, first.pOriginalY};
  // Without a matching container the hint would lead nowhere, so both ends coincide and nothing is
  // scheduled.
  hint->pTo = target ? engine::Point{target->pCenterX, target->pCenterY} : hint->pFrom;
  if (!target) return;
  schedule(kHintDelayMs, [this] {
    // A right drop within the one-second delay resets pInstructions, so it is tested again when
    // the timer fires.
    if (!pInstructions) return;
    pInstructions->startAnimation();
    if (pInstructions->pDisplayGroup) pInstructions->pDisplayGroup->toFront();
  });
}

// With duplicate ids the first container wins. The pointer leads into pContainers and holds as
// long as that vector is not changed.
TidyContainer* TidyUp::getContainerById(int id) {
  auto it = std::find_if(pContainers.begin(), pContainers.end(), [id](const TidyContainer& c) { return c.id == id; });
  return it == pContainers.end() ? nullptr : &*it;
}

void TidyUp::closeContainers() {
  for (TidyContainer& container : pContainers) {
    if (container.open) container.open->isVisible = false;
    if (container.close) container.close->isVisible = true;
  }
}

TidyContainer* TidyUp::containerUnder(const TidyObject& object) {
  for (TidyContainer& container : pContainers) {
    if (objectsOverlap(object.group.get(), container.group.get())) return &container;
  }
  return nullptr;
}

bool TidyUp::onTouchObject(std::size_t index, const engine::TouchEvent& event) {
  if (index >= pObjects.size()) return false;
  TidyObject& object = pObjects[index];
  if (object.swallowed) return false;
  // This test has to come before the cancel below: a touch on the object being swallowed would
  // otherwise stop the transition that leads to objectInContainer, which lifts the lock.
  if (pGameFinished) return true;
  engine::Group& group = *object.group;
  gEngine->transitions().cancel(&group);
  if (event.phase == engine::TouchPhase::Began) {
    // The cancel may have stopped the pop-up halfway, so a grabbed object is brought to full size
    // at once.
    group.xScale = group.yScale = 1;
    object.drag.begin(group, event);
    group.toFront();
    return true;
  }
  // Moves and releases with no drag begun on this object are consumed without effect.
  if (!object.drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    const engine::Point to = object.drag.follow(group, event);
    group.x = to.x;
    group.y = to.y;
    // Closing everything before opening the hovered container makes the one just left shut again.
    closeContainers();
    if (TidyContainer* over = containerUnder(object)) {
      // The closed picture is hidden if there is an open one to replace it; otherwise the
      // container would vanish.
      if (over->close && over->open) over->close->isVisible = false;
      if (over->open) over->open->isVisible = true;
    }
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  object.drag.end(event);
  // The drop is judged by the overlap at release, not by which container happens to be showing its
  // open picture.
  TidyContainer* target = containerUnder(object);
  if (!target) {
    closeContainers();
    gEngine->transitions().to(object.group, sorting::slideTo({object.pOriginalX, object.pOriginalY}, kHomeMs));
  } else if (target->id == object.id) {
    rightDrop(index, *target);
  } else {
    wrongDrop(object);
  }
  return true;
}

void TidyUp::rightDrop(std::size_t index, const TidyContainer& container) {
  playSound("gameok");
  // Locks the other objects until the swallowing transition has ended, so two right drops cannot
  // overlap.
  pGameFinished = true;
  const engine::Point centre{container.pCenterX, container.pCenterY};
  sorting::burstStars(*pGameGroup, centre);
  engine::TransitionParams swallow = sorting::slideTo(centre, kSwallowMs, engine::easing::outQuad, kTiny);
  swallow.onComplete = [this, index](engine::DisplayObject&) { objectInContainer(index); };
  gEngine->transitions().to(pObjects[index].group, std::move(swallow));
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
}

void TidyUp::wrongDrop(TidyObject& object) {
  closeContainers();
  gEngine->transitions().to(object.group, sorting::slideTo({object.pOriginalX, object.pOriginalY}, kHomeMs));
  badAnswer();
  // A wrong container costs the answer, not the turn.
  pGameFinished = false;
}

void TidyUp::objectInContainer(std::size_t index) {
  closeContainers();
  pGameFinished = false;
  if (index < pObjects.size()) {
    // The object is hidden but stays in pObjects, because erasing it would shift the indices held
    // by the other listeners.
    pObjects[index].swallowed = true;
    pObjects[index].group->isVisible = false;
  }
  // The lock was lifted above, before goodAnswer, so any state goodAnswer sets is not overwritten
  // here.
  if (++pCollectedObjects == pNumObjects) goodAnswer();
}

void registerTidyUp(ItemRegistry& registry) { registerGameModule<TidyUp>(registry, TidyUp::kModule); }

}  // namespace zendra
