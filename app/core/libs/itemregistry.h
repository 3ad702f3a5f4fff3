#pragma once
// The scene item interface and the registry that makes items from data.
// An `item` element names its module by `@type` ("image" is the module
// "core.booksystem.sceneitems.image") or, for `@type` "game", by
// `@gamemodule` ("maths.series" is "core.booksystem.sceneitems.games.maths.series").
// Item modules register a factory under their dotted name at start-up; the
// builders (the scene layer, newObjectFromXML) only ask the registry.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/core/libs/xmlnode.h"
#include "engine/display/group.h"
#include "engine/io/folders.h"

namespace zendra {

// What every scene item offers its builders.
class SceneItem {
 public:
  virtual ~SceneItem() = default;

  // Builds the item's display objects into its display group and returns
  // the group, or nullptr when the item cannot be built.
  virtual engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                 engine::BaseFolder basePath, SceneItem* parentItem) = 0;
  // Releases the item's display objects, listeners, timers, transitions and
  // sounds.
  virtual void destroy() = 0;

  std::string pId;
  std::string pType;
  XmlNodePtr pItemXML;
  engine::GroupPtr pDisplayGroup;
  std::string pResourcePath;
  engine::BaseFolder pBasePath = engine::BaseFolder::Resource;
  SceneItem* pParentItem = nullptr;
};

using SceneItemPtr = std::shared_ptr<SceneItem>;

class ItemRegistry {
 public:
  using Factory = std::function<SceneItemPtr()>;

  static inline const std::string kItemsModule = "core.booksystem.sceneitems.";
  static inline const std::string kGamesModule = "core.booksystem.sceneitems.games.";

  // A later registration of the same name replaces the earlier one.
  void add(const std::string& moduleName, Factory factory);
  void addItemType(const std::string& type, Factory factory) { add(kItemsModule + type, std::move(factory)); }
  void addGameModule(const std::string& gameModule, Factory factory) { add(kGamesModule + gameModule, std::move(factory)); }
  bool has(const std::string& moduleName) const { return factories_.count(moduleName) != 0; }
  void remove(const std::string& moduleName) { factories_.erase(moduleName); }

  // The dotted module name an item element asks for; empty when it names
  // none (no `@type`, or a game without `@gamemodule`).
  static std::string moduleFor(const XmlNode& item);
  // A new instance of the module, or nullptr (logged) when none is known.
  SceneItemPtr create(const std::string& moduleName) const;
  SceneItemPtr createFor(const XmlNode& item) const;

 private:
  std::map<std::string, Factory> factories_;
};

// The app's one registry of item modules.
ItemRegistry& itemRegistry();

}  // namespace zendra
