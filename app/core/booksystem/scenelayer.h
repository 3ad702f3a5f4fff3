#pragma once
// "core.booksystem.scenelayer": the item builder of the whole app. A layer
// turns one `layer` element into a display group of scene items: it picks
// each item's module from `@type` (a game's from `@gamemodule`) through the
// item registry, lets the item build itself, places it by the common item
// attributes, builds the children of group items, reads the item's
// transitions and, when it has an actions manager, registers the item and
// its `@actions`. Book scenes build one layer per `layer` element; menus,
// popups and overlays build their screens from layer files the same way.
#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "app/core/libs/itemregistry.h"
#include "app/core/libs/xmlnode.h"
#include "engine/display/group.h"
#include "engine/io/folders.h"

namespace zendra {

class ActionsManager;

class SceneLayer {
 public:
  static inline const std::string kTag = "Scene Layer";
  static inline const std::string pType = "layer";
  static constexpr double kDesignWidth = 1332;
  static constexpr double kDesignHeight = 960;

  // What parseItem built: the item's display group and the item.
  struct ParsedItem {
    engine::GroupPtr displayGroup;
    SceneItemPtr item;
  };

  SceneLayer();
  ~SceneLayer();
  SceneLayer(const SceneLayer&) = delete;
  SceneLayer& operator=(const SceneLayer&) = delete;

  // Builds every `item` child in document order, places the layer group so
  // that the 1332 x 960 design space is centred on the screen, and returns
  // the group. Without an actions manager no `@actions` are read.
  engine::GroupPtr build(const XmlNodePtr& layerXML, const std::string& sceneId, ActionsManager* actionsManager,
                         const std::string& resourcesPath,
                         engine::BaseFolder basePath = engine::BaseFolder::Resource);
  // Reads a layer file from the resource folder and builds its `layer`
  // element as the scene "mainmenu", without actions. Nothing (logged) when
  // the file cannot be read or has no `layer`.
  engine::GroupPtr buildFromFile(const std::string& filePath, const std::string& resourcesPath);

  // Builds one item (and the children of a group item). Nothing when the
  // type names no module (logged) or the item's build gives nothing; in the
  // latter case the item is still kept in pItems.
  std::optional<ParsedItem> parseItem(const XmlNodePtr& itemXML, SceneItem* parentItem);
  static TransitionRecord createTransition(const XmlNode& transitionXML);

  // The parallax: a layer with `@deep` moves by delta x deep along the axis
  // (0: x), and shows the tilt offsets x deep on top. Without `@deep` it
  // never moves.
  void move(double delta, int axis, double tiltX, double tiltY);
  // "onLoad" on the layer group, then on each item's group in build order.
  void dispatchOnLoadEvent();

  // The first item with the id and its 0-based index in pItems.
  std::optional<std::pair<SceneItemPtr, std::size_t>> getItemById(const std::string& id) const;
  void destroyItemById(const std::string& id);
  // An editing aid: builds a second item from the element of the item with
  // the id (the element takes the new id), at x, y or where the first one
  // stands, into the layer group.
  std::optional<ParsedItem> clone(const std::string& id, const std::string& newId,
                                  std::optional<double> x = std::nullopt, std::optional<double> y = std::nullopt);
  const engine::GroupPtr& getDisplayGroup() const { return pDisplayGroup; }
  // Destroys the items, last first (children before their group), then
  // removes the layer group.
  void destroy();

  engine::GroupPtr pDisplayGroup;
  std::optional<double> pDeep;
  std::optional<double> pYOffset;
  std::string pId;
  std::string pSceneId;
  double pRealXPosition = 0, pRealYPosition = 0;
  ActionsManager* pActionsManager = nullptr;
  std::vector<SceneItemPtr> pItems;
  std::string pResourcesPath;
  engine::BaseFolder pResourcesBasePath = engine::BaseFolder::Resource;
  XmlNodePtr pItemXML;

 private:
  void buildGroupChildren(const XmlNode& groupXML, const SceneItemPtr& groupItem);
  void registerActions(const XmlNode& itemXML, const SceneItemPtr& item);
  void readTransitions(const XmlNode& itemXML, SceneItem& item);
  bool destroyed_ = false;
};

// Registers the item types of the core ("group", "image").
void registerCoreItems(ItemRegistry& registry);

}  // namespace zendra
