/*
 * Lets the child copy items out of transparent source areas and drop them into one container until
 * every count on the dealt list has reached zero. A touch on an area creates an item and hands it
 * the finger's focus, so the rest of that same touch is handled by the item, and its end leads to
 * a drop that is either accepted or flown home. The areas' pItemsInContainer is the shared state:
 * nextIteration deals it, accept counts it down, and tick and isComplete act on the new value.
 * Transitions outlast single calls, so their callbacks check both a weak item and a watch on the
 * game.
 */
#include "app/core/booksystem/sceneitems/games/maths/fromlisttoonecontainer.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/particledesigner.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "FROM LIST TO ONE CONTAINER";

// A cancelled touch counts as an end too; otherwise the item would stay where the finger was lost,
// neither dropped nor sent home.
bool ends(const engine::TouchEvent& event) {
  return event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
}

}  // namespace

engine::GroupPtr FromListToOneContainer::build(const std::string& id, const XmlNodePtr& itemXML,
                                               const std::string& resourcePath, engine::BaseFolder basePath,
                                               SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  // Touches stay blocked until nextIteration has dealt the counts.
  pGameFinished = true;
  if (!itemXML) return group;
  std::vector<XmlNodePtr> objects;
  if (XmlNodePtr list = itemXML->child("objects")) objects = list->childList("object");
  if (objects.size() < 3) engine::log::error(kTag, "the game \"" + id + "\" needs three kinds or more");
  pAreas.reserve(objects.size());
  for (std::size_t i = 0; i < objects.size(); ++i) {
    CreationArea area;
    // Ids start at 1 and follow the list order, so the area at index i has id i + 1; the deal
    // relies on this when it turns an id back into an index.
    area.pId = static_cast<int>(i) + 1;
    area.pItemXML = objects[i]->child("image");
    XmlNodePtr areaXML = objects[i]->child("creationarea");
    area.image = areaXML ? newImageFromXML(*areaXML, pResourcePath, pGameGroup.get(), pBasePath)
                         : newImage(pGameGroup.get(), "", pBasePath, 0.0, 0.0);
    area.image->name = "area_" + std::to_string(area.pId);
    area.image->alpha = 0;
    // The area shows nothing itself but must catch the finger, hence the explicit flag next to
    // alpha 0.
    area.image->isHitTestable = true;
    pAreas.push_back(std::move(area));
  }
  // The handlers look their area up by index and pass on a reference into pAreas, so the vector
  // must keep its size and order once they are attached.
  for (std::size_t i = 0; i < pAreas.size(); ++i) {
    pAreas[i].image->touch().add(
        [this, i](const engine::TouchEvent& e) { return onTouchCreationArea(pAreas[i], e); }, watch());
  }
  XmlNodePtr container = itemXML->child("container");
  pContainer = std::make_shared<engine::Group>();
  pContainer->name = "container";
  pGameGroup->insert(pContainer);
  // A missing part is logged and replaced by an image without a file, so pDropArea can be used
  // later without a null check. The order of the three calls below is also the stacking order
  // inside the container.
  auto part = [&](const char* name) {
    XmlNodePtr node = container ? container->child(name) : nullptr;
    if (!node) engine::log::error(kTag, std::string("the container has no ") + name);
    return node ? newImageFromXML(*node, pResourcePath, pContainer.get(), pBasePath)
                : newImage(pContainer.get(), "", pBasePath, 0.0, 0.0);
  };
  pBackImage = part("backimage");
  pFrontImage = part("frontimage");
  pDropArea = part("droparea");
  pDropArea->alpha = 0;
  if (container) {
    pContainer->x = attrNumber(*container, "left");
    pContainer->y = attrNumber(*container, "top");
  }
  instructions::DragParams params;
  const engine::Point from = hintHome();
  params.from = {from.x, from.y};
  params.to = {pContainer->x, pContainer->y};
  params.duration = kHintMs;
  params.parent = pGameGroup.get();
  pDragInstructions = std::make_unique<instructions::Drag>(params);
  return group;
}

// The hint starts at the third area, index 2. With fewer than three areas it starts at half of
// pWidth and pHeight instead, which keeps the index in range.
engine::Point FromListToOneContainer::hintHome() const {
  if (pAreas.size() < 3) return {pWidth / 2, pHeight / 2};
  return {pAreas[2].image->x, pAreas[2].image->y};
}

void FromListToOneContainer::nextIteration() {
  beforeNextIteration();
  pGameFinished = false;
  // Only build creates the hint and the first accepted drop deletes it, so it plays again in later
  // iterations only while nothing has been accepted yet.
  if (pDragInstructions) pDragInstructions->startAnimation();
  if (pList) pList->removeSelf();
  pItems.clear();
  // Kinds that get no row below keep this zero: drop then refuses their items, and isComplete does
  // not wait for them.
  for (CreationArea& area : pAreas) area.pItemsInContainer = 0;
  XmlNodePtr listXML = pItemXML ? pItemXML->child("list") : nullptr;
  pList = std::make_shared<engine::Group>();
  pList->name = "list";
  pGameGroup->insert(pList);
  if (!listXML) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no list");
    return;
  }
  const XmlNode& list = *listXML;
  pList->x = attrNumber(list, "left");
  pList->y = attrNumber(list, "top");
  auto frame = engine::make<engine::Rect>(pList.get(), 0, 0, attrNumber(list, "width"), attrNumber(list, "height"));
  frame->anchorX = frame->anchorY = 0;
  frame->isVisible = false;
  const int kinds = static_cast<int>(pAreas.size());
  // With four areas, a listitems of 6 gives 4 rows and 0 gives 1. The lower bound is itself
  // limited by kinds because std::clamp needs low <= high: without areas the range is 0 to 0, not
  // 1 to 0.
  const int rows = std::clamp(puzzleWhole(pCurrentPuzzle, "listitems", 1, kTag), std::min(kinds, 1), kinds);
  const int maxnum = std::max(1, puzzleWhole(pCurrentPuzzle, "maxnum", 1, kTag));
  // The shuffled ids count from 1, hence the minus 1 where a row picks its area. Each row takes
  // the next entry, so the listed kinds change from one iteration to the next.
  const std::vector<int> order = tablehelper::unsortedTable(kinds, gameRandom());
  const double scale = attrNumber(list, "scale", 1);
  for (int row = 0; row < rows; ++row) {
    const int count = randomWhole(1, maxnum);
    const double rowY = attrNumber(list, "yoffset") * row;
    auto number = newStyledText(list.child("textstyle"), std::to_string(count), *pList, attrNumber(list, "textx"),
                                attrNumber(list, "texty") + rowY);
    CreationArea& area = pAreas[static_cast<std::size_t>(order[static_cast<std::size_t>(row)] - 1)];
    area.pItemsInContainer = count;
    number->pDisplayGroup->name = "row_" + std::to_string(area.pId) + "_" + std::to_string(count);
    for (int j = 0; j < count; ++j) {
      auto icon = newElementImage(area.pItemXML, pResourcePath, pBasePath, *pList, kTag);
      // Icons run on from startx in steps of xoffset: with 40 and 30, the third icon (j = 2)
      // stands at 100. Their order in pItems is the order in which tick marks them.
      icon->x = attrNumber(list, "startx") + attrNumber(list, "xoffset") * j;
      icon->y = attrNumber(list, "starty") + rowY;
      icon->xScale = icon->yScale = scale;
      pItems[area.pId].push_back(std::move(icon));
    }
  }
  // The list was inserted after the hint and would otherwise cover it.
  hintToFront();
}

void FromListToOneContainer::hintToFront() {
  if (pDragInstructions && pDragInstructions->pDisplayGroup) pDragInstructions->pDisplayGroup->toFront();
}

CreationArea* FromListToOneContainer::getAreaById(int id) {
  for (CreationArea& area : pAreas) {
    if (area.pId == id) return &area;
  }
  return nullptr;
}

// Items are children of the game group until they are accepted, so fingers are converted from
// screen to that group's coordinates.
engine::Point FromListToOneContainer::toArea(const engine::TouchEvent& event) const {
  return pGameGroup->contentToLocal({event.x, event.y});
}

// Only the first phase matters here. The new item is placed right under the finger, so its offset
// is zero, while its home is the area's position, where a refused item flies back to.
bool FromListToOneContainer::onTouchCreationArea(CreationArea& area, const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Began) return true;
  if (pGameFinished || !gEngine) return true;
  auto item = std::make_shared<ContainerItem>();
  item->pId = area.pId;
  item->home = {area.image->x, area.image->y};
  item->image = newElementImage(area.pItemXML, pResourcePath, pBasePath, *pGameGroup, kTag);
  item->image->name = "item_" + std::to_string(area.pId);
  const engine::Point finger = toArea(event);
  item->image->x = finger.x;
  item->image->y = finger.y;
  item->offset = {0, 0};
  engine::TransitionParams grow;
  grow.set("xScale", 1).set("yScale", 1).set("alpha", 1);
  grow.time = kGrabMs;
  gEngine->transitions().to(item->image, std::move(grow));
  // The item owns its image and the image holds this handler, so capturing the item strongly would
  // make a cycle that keeps both alive. pObjects is the lasting owner.
  item->image->touch().add(
      [this, weak = std::weak_ptr<ContainerItem>(item)](const engine::TouchEvent& e) {
        ContainerItemPtr touched = weak.lock();
        return touched ? onObjectTouch(touched, e) : false;
      },
      watch());
  pObjects.push_back(item);
  // The touch began on the area; moving the focus makes its Moved and Ended phases arrive at
  // onObjectTouch, which acts on them only when they are focused.
  gEngine->input().setFocus(item->image.get(), event.id);
  item->image->toFront();
  hintToFront();
  startContainerAnimation();
  return true;
}

// An accepted item ignores fingers: it already lives in the container's coordinates and is on its
// way to being removed.
bool FromListToOneContainer::onObjectTouch(const ContainerItemPtr& item, const engine::TouchEvent& event) {
  if (pGameFinished || item->accepted || !gEngine) return true;
  engine::Image& image = *item->image;
  const engine::Point finger = toArea(event);
  if (event.phase == engine::TouchPhase::Began) {
    // Caught again, on its way home for instance: its flight stops there.
    gEngine->input().setFocus(&image, event.id);
    // Keeps the grip point: with the image at x 300 and the finger at 310 the offset is -10, so a
    // finger at 350 puts the image at 340 instead of making it jump.
    item->offset = {image.x - finger.x, image.y - finger.y};
    image.toFront();
    // The cancel has to precede the new alpha and the grow transition; the flight home would go on
    // fading the item, and a later cancel would stop the grow as well.
    gEngine->transitions().cancel(&image);
    image.alpha = 1;
    hintToFront();
    engine::TransitionParams grow;
    grow.set("xScale", 1).set("yScale", 1);
    grow.time = kGrabMs;
    gEngine->transitions().to(item->image, std::move(grow));
    startContainerAnimation();
  } else if (event.phase == engine::TouchPhase::Moved && event.isFocused) {
    image.x = finger.x + item->offset.x;
    image.y = finger.y + item->offset.y;
    // The hint demonstrates the drag from wherever the item is now; the end of the touch sets it
    // back to its usual start.
    if (pDragInstructions) pDragInstructions->pFrom = {image.x, image.y};
  } else if (ends(event) && event.isFocused) {
    stopContainerAnimation();
    gEngine->input().setFocus(nullptr, event.id);
    if (pDragInstructions) pDragInstructions->pFrom = hintHome();
    drop(item);
  }
  return true;
}

// An item is accepted only if its kind still has a count left and it overlaps the drop area. With
// a row of 2, a third item of that kind is refused even right above the container. A refused item
// fades out on its way and is removed on arrival, unless it is caught before.
void FromListToOneContainer::drop(const ContainerItemPtr& item) {
  CreationArea* area = getAreaById(item->pId);
  if (area && area->pItemsInContainer > 0 && objectsOverlap(item->image.get(), pDropArea.get())) {
    accept(item, *area);
    return;
  }
  playSound("wrong");
  engine::TransitionParams home;
  home.set("x", item->home.x).set("y", item->home.y).set("xScale", 1).set("yScale", 1).set("alpha", 0);
  home.time = kHomeMs;
  home.easing = engine::easing::outQuad;
  home.onComplete = [this, alive = watch(), weak = std::weak_ptr<ContainerItem>(item)](engine::DisplayObject&) {
    if (ContainerItemPtr gone = weak.lock(); gone && alive.alive()) destroyItem(gone);
  };
  gEngine->transitions().to(item->image, std::move(home));
}

void FromListToOneContainer::accept(const ContainerItemPtr& item, CreationArea& area) {
  // The count goes down first because tick and isComplete below both work with what remains after
  // this drop.
  --area.pItemsInContainer;
  playSound("gameok");
  if (engine::EmitterPtr stars = particledesigner::newEmitter(kStarsFile)) {
    stars->x = pDropArea->x;
    stars->y = pDropArea->y;
    pContainer->insert(stars);
  }
  // Must be set before isComplete runs, which destroys items that are not accepted; the winning
  // item would vanish instead of finishing its flight.
  item->accepted = true;
  // Into the container where it stands on screen, above its pictures.
  const engine::Point onScreen = pGameGroup->localToContent({item->image->x, item->image->y});
  const engine::Point inside = pContainer->contentToLocal(onScreen);
  pContainer->insert(item->image);
  item->image->x = inside.x;
  item->image->y = inside.y;
  engine::TransitionParams in;
  in.set("x", pDropArea->x).set("y", pDropArea->y).set("xScale", 0.00001).set("yScale", 0.00001);
  in.time = kIntoContainerMs;
  in.onComplete = [this, alive = watch(), weak = std::weak_ptr<ContainerItem>(item)](engine::DisplayObject&) {
    if (ContainerItemPtr gone = weak.lock(); gone && alive.alive()) destroyItem(gone);
  };
  gEngine->transitions().to(item->image, std::move(in));
  tick(area.pId, area.pItemsInContainer);
  pDragInstructions.reset();
  isComplete();
}

// The icon to mark follows from the count: in a row of 5 with 4 remaining it is 5 - 4 = 1, the
// first icon, and with 0 remaining the fifth. A kind without a row or an index outside the row is
// ignored.
void FromListToOneContainer::tick(int kind, int remaining) {
  auto row = pItems.find(kind);
  if (row == pItems.end()) return;
  const int index = static_cast<int>(row->second.size()) - remaining;
  if (index < 1 || index > static_cast<int>(row->second.size())) return;
  const auto& icon = row->second[static_cast<std::size_t>(index - 1)];
  auto check = newImage(pList.get(), pResourcePath + kTick, pBasePath, 50.0, 53.0);
  check->name = "tick_" + std::to_string(kind);
  check->x = icon->x;
  check->y = icon->y;
  // Each icon is ticked once, so its current scale is its resting scale: from 0.8 it drops to 0.4
  // and springs back to 0.8.
  const double scale = icon->xScale;
  icon->xScale = icon->yScale = scale / 2;
  engine::TransitionParams spring;
  spring.set("xScale", scale).set("yScale", scale);
  spring.time = kTickSpringMs;
  spring.easing = engine::easing::outElastic;
  gEngine->transitions().to(icon, std::move(spring));
}

bool FromListToOneContainer::isComplete() {
  for (const CreationArea& area : pAreas) {
    if (area.pItemsInContainer != 0) return false;
  }
  // Items still under other fingers go with the rest of the iteration.
  for (const ContainerItemPtr& item : std::vector<ContainerItemPtr>(pObjects)) {
    if (!item->accepted) destroyItem(item);
  }
  stopContainerAnimation();
  goodAnswer();
  return true;
}

// Pass a pointer of your own, not a reference to an element of pObjects: the erase shifts the
// elements, and the item is still used afterwards.
void FromListToOneContainer::destroyItem(const ContainerItemPtr& item) {
  std::erase(pObjects, item);
  if (item->image) item->image->removeSelf();
}

// Stopping first cancels a pulse already running, so a second finger does not start a second chain
// of pulses.
void FromListToOneContainer::startContainerAnimation() {
  stopContainerAnimation();
  pulsing_ = true;
  pulse();
}

// One beat grows for 500 ms, holds until 1000 ms, shrinks until 1500 ms and then calls pulse
// again, so the beat repeats until pulsing_ is cleared.
void FromListToOneContainer::pulse() {
  if (!pulsing_ || !gEngine) return;
  engine::TransitionParams out;
  out.set("xScale", kPulseScale).set("yScale", kPulseScale);
  out.time = kPulseMs;
  gEngine->transitions().to(pContainer, std::move(out));
  engine::TransitionParams back;
  back.set("xScale", 1).set("yScale", 1);
  back.time = kPulseMs;
  back.delay = kPulseMs * 2;
  back.onComplete = [this, alive = watch()](engine::DisplayObject&) {
    if (alive.alive()) pulse();
  };
  gEngine->transitions().to(pContainer, std::move(back));
}

void FromListToOneContainer::stopContainerAnimation() {
  // Cleared before the cancel, so that a pulse call that still comes through ends at its first
  // check.
  pulsing_ = false;
  if (!gEngine || !pContainer) return;
  gEngine->transitions().cancel(pContainer.get());
  engine::TransitionParams rest;
  rest.set("xScale", 1).set("yScale", 1);
  rest.time = kPulseStopMs;
  gEngine->transitions().to(pContainer, std::move(rest));
}

void FromListToOneContainer::destroy() {
  pDragInstructions.reset();
  // Dropping the items here leaves the weak pointers in pending callbacks empty, so these do
  // nothing if they still fire.
  pObjects.clear();
  afterDestroy();
}

}  // namespace zendra::maths
