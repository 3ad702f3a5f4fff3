/*
 * Builds one layer of a scene from XML and owns its items. parseItem creates an item through the
 * registry, stores it in pItems, descends into groups, then applies placement, actions and
 * transitions; build inserts the top-level results into the layer's group. pItems is flat and
 * lists a group before its children, which lookup, the onLoad pass and teardown rely on. move
 * scrolls the layer in proportion to its depth.
 */
#include "app/core/booksystem/scenelayer.h"

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/booksystem/sceneitems/animation.h"
#include "app/core/booksystem/sceneitems/button.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/sceneitems/emitter.h"
#include "app/core/booksystem/sceneitems/foldabletext.h"
#include "app/core/booksystem/sceneitems/group.h"
#include "app/core/booksystem/sceneitems/image.h"
#include "app/core/booksystem/sceneitems/progressbar.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/booksystem/sceneitems/speechbutton.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/booksystem/sceneitems/textfielditem.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

// Where the layer group stands. The design space is centred on the screen:
// (W - 1332) / 2 from the screen's left edge, W being the visible width.
// Content coordinates start at the content area's corner, which lies
// screenOriginX() to the right of the screen's edge (0 or negative), so
// that origin is added; with a 1332 x 960 content area the layer stands at
// 0, 0 and the letter-box does the centring.
engine::Point standardPlace() {
  if (!gEngine) return {0, 0};
  const engine::ContentArea& area = gEngine->stage().contentArea();
  // With a content area 1332 wide and 1600 visible, the origin is -134, so x is 268 / 2 - 134 = 0.
  return {(area.actualWidth() - SceneLayer::kDesignWidth) / 2 + area.screenOriginX(),
          (area.actualHeight() - SceneLayer::kDesignHeight) / 2 + area.screenOriginY()};
}

}  // namespace

SceneLayer::SceneLayer() : pDisplayGroup(std::make_shared<engine::Group>()) {}

// destroyed_ makes this harmless after an explicit destroy.
SceneLayer::~SceneLayer() { destroy(); }

engine::GroupPtr SceneLayer::build(const XmlNodePtr& layerXML, const std::string& sceneId,
                                   ActionsManager* actionsManager, const std::string& resourcesPath,
                                   engine::BaseFolder basePath) {
  pItemXML = layerXML;
  pActionsManager = actionsManager;
  pResourcesPath = resourcesPath;
  pResourcesBasePath = basePath;
  pSceneId = sceneId;
  if (layerXML) {
    pDeep = toNumber(layerXML->attr("deep"));
    pId = layerXML->attr("id", "");
    pYOffset = toNumber(layerXML->attr("yoffset"));
    for (const XmlNodePtr& itemXML : layerXML->childList("item")) {
      // Children of groups are inserted by buildGroupChildren, so just the top-level items are
      // added here.
      if (auto parsed = parseItem(itemXML, nullptr)) pDisplayGroup->insert(parsed->displayGroup);
    }
  }
  engine::Point place = standardPlace();
  // The real position holds the scroll without the tilt; move builds on it.
  pRealXPosition = place.x;
  pRealYPosition = place.y;
  pDisplayGroup->x = place.x;
  pDisplayGroup->y = place.y;
  return pDisplayGroup;
}

engine::GroupPtr SceneLayer::buildFromFile(const std::string& filePath, const std::string& resourcesPath) {
  auto document = xmlparser::newParser().loadFile(filePath, engine::BaseFolder::Resource);
  XmlNodePtr layer = document && document->root ? document->root->child("layer") : nullptr;
  // On failure the layer is left as it was and the caller gets null.
  if (!layer) {
    engine::log::error(kTag, "cannot build the layer file " + filePath);
    return nullptr;
  }
  // With no actions manager, the actions attributes of these items are not registered.
  return build(layer, "mainmenu", nullptr, resourcesPath, engine::BaseFolder::Resource);
}

std::optional<SceneLayer::ParsedItem> SceneLayer::parseItem(const XmlNodePtr& itemXML, SceneItem* parentItem) {
  if (!itemXML) return std::nullopt;
  const XmlNode& xml = *itemXML;
  ItemPlacement placement = readItemPlacement(xml);
  SceneItemPtr item = itemRegistry().createFor(xml);
  // The registry logs a type that names no module; nothing is built.
  if (!item) return std::nullopt;
  engine::GroupPtr group = item->build(xml.attr("id", ""), itemXML, pResourcesPath, pResourcesBasePath, parentItem);
  // Stored before the children are parsed, so a group precedes its children in pItems. An item
  // whose build returns no group is still stored, and so is still destroyed with the layer.
  pItems.push_back(item);
  if (xml.attr("type") == GroupItem::kType && item->pDisplayGroup) buildGroupChildren(xml, item);
  if (!group) return std::nullopt;

  applyItemPlacement(*group, placement);
  if (auto* placed = dynamic_cast<LayerItem*>(item.get())) {
    // Taken after the placement is applied, so it records where the item starts and not the
    // defaults of a new group.
    placed->pInitialTransformation = InitialTransformation{group->x,      group->y,        group->xScale,
                                                           group->yScale, group->rotation, group->alpha};
  }
  if (pActionsManager) registerActions(xml, item);
  readTransitions(xml, *item);
  return ParsedItem{group, item};
}

// Nested groups work by recursion, as parseItem calls this again for a child that is a group. Each
// child is held both by pItems and by the group's pChildren.
void SceneLayer::buildGroupChildren(const XmlNode& groupXML, const SceneItemPtr& groupItem) {
  auto* asGroup = dynamic_cast<GroupItem*>(groupItem.get());
  for (const XmlNodePtr& childXML : groupXML.childList("item")) {
    auto child = parseItem(childXML, groupItem.get());
    if (!child) continue;
    groupItem->pDisplayGroup->insert(child->displayGroup);
    if (asGroup) asGroup->pChildren.push_back(child->item);
  }
}

void SceneLayer::registerActions(const XmlNode& itemXML, const SceneItemPtr& item) {
  // The item is added before its actions, which are attached to it.
  pActionsManager->addItem(item);
  if (auto actions = itemXML.attr("actions")) pActionsManager->addActions(item, *actions);
}

void SceneLayer::readTransitions(const XmlNode& itemXML, SceneItem& item) {
  XmlNodePtr transitions = itemXML.child("transitions");
  if (!transitions) return;
  std::vector<XmlNodePtr> list = transitions->childList("transition");
  if (list.empty()) return;
  auto* placed = dynamic_cast<LayerItem*>(&item);
  if (!placed) {
    engine::log::error(kTag, "the item \"" + item.pId + "\" cannot keep transitions");
    return;
  }
  for (const XmlNodePtr& transition : list) {
    TransitionRecord record = createTransition(*transition);
    // Records are keyed by id, so a later transition with the same id replaces the earlier one.
    placed->pTransitions[record.id] = record;
  }
}

TransitionRecord SceneLayer::createTransition(const XmlNode& transitionXML) {
  return createTransitionRecord(transitionXML);
}

// A layer without a depth stays still. Scroll adds up from call to call, while tilt is applied
// afresh each time. With depth 0.5 and a real x of 0, delta 10 on axis 0 gives -5, and tiltX 4
// shows the layer at -3; a next call with zero delta and tilt shows it at -5.
void SceneLayer::move(double delta, int axis, double tiltX, double tiltY) {
  if (!pDeep) return;
  const double deep = *pDeep;
  if (axis == 0) {
    pRealXPosition -= delta * deep;
  } else {
    pRealYPosition -= delta * deep;
  }
  pDisplayGroup->x = pRealXPosition + tiltX * deep;
  pDisplayGroup->y = pRealYPosition + tiltY * deep;
}

void SceneLayer::dispatchOnLoadEvent() {
  pDisplayGroup->dispatchEvent("onLoad");
  // By index: an onLoad action may add or destroy items of this layer.
  for (std::size_t i = 0; i < pItems.size(); ++i) {
    // The local pointer keeps the group alive even if its own onLoad action destroys the item. The
    // size is read again each turn, so items added meanwhile get the event too.
    engine::GroupPtr group = pItems[i]->pDisplayGroup;
    if (group) group->dispatchEvent("onLoad");
  }
}

// The first match wins when ids repeat. The index holds only until pItems changes.
std::optional<std::pair<SceneItemPtr, std::size_t>> SceneLayer::getItemById(const std::string& id) const {
  for (std::size_t i = 0; i < pItems.size(); ++i) {
    if (pItems[i]->pId == id) return std::make_pair(pItems[i], i);
  }
  return std::nullopt;
}

void SceneLayer::destroyItemById(const std::string& id) {
  auto found = getItemById(id);
  if (!found) return;
  // Removed from the list before it is destroyed, so a lookup made during destroy no longer finds
  // it. found keeps the item alive until the call ends.
  pItems.erase(pItems.begin() + static_cast<std::ptrdiff_t>(found->second));
  found->first->destroy();
}

std::optional<SceneLayer::ParsedItem> SceneLayer::clone(const std::string& id, const std::string& newId,
                                                        std::optional<double> x, std::optional<double> y) {
  auto found = getItemById(id);
  if (!found || !found->first->pItemXML) return std::nullopt;
  // Refers to the pointer inside found and not to pItems, so it stays valid when parseItem appends
  // to the vector.
  const SceneItemPtr& original = found->first;
  // The copy is built from the same element, so the new id is written there first and remains. The
  // original is still found under its own pId.
  original->pItemXML->setAttr("id", newId);
  auto copy = parseItem(original->pItemXML, nullptr);
  if (!copy) return std::nullopt;
  const engine::GroupPtr& from = original->pDisplayGroup;
  // A given coordinate wins, then the original's current place. With the original moved to x 300,
  // no x and a y of 50, the copy stands at 300, 50.
  copy->displayGroup->x = x.value_or(from ? from->x : copy->displayGroup->x);
  copy->displayGroup->y = y.value_or(from ? from->y : copy->displayGroup->y);
  pDisplayGroup->insert(copy->displayGroup);
  return copy;
}

void SceneLayer::destroy() {
  if (destroyed_) return;
  // Set before any teardown, so a call that comes back in during an item's destroy returns at
  // once.
  destroyed_ = true;
  // Taken out first, so that an item's destroy cannot upset the walk.
  std::vector<SceneItemPtr> items = std::move(pItems);
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  pItems.clear();
  // Backwards, so children go before the group that holds them.
  for (auto it = items.rbegin(); it != items.rend(); ++it) (*it)->destroy();
  if (pDisplayGroup) pDisplayGroup->removeSelf();
}

// parseItem builds nothing for a type its registry does not know, so registration has to come
// before the first layer is built. A new item type needs its own line here.
void registerCoreItems(ItemRegistry& registry) {
  registerGroupItem(registry);
  registerImageItem(registry);
  registerSimpleTextItem(registry);
  registerFoldableTextItem(registry);
  registerTextFieldItem(registry);
  registerButtonItem(registry);
  registerElasticButtonItem(registry);
  registerSpeechButtonItem(registry);
  registerAnimationItem(registry);
  registerSpineObjectItem(registry);
  registerEmitterItem(registry);
  registerProgressBarItem(registry);
}

}  // namespace zendra
