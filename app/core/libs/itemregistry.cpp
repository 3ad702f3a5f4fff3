/*
 * Turns an item element into a scene item in two stages: moduleFor() derives a dotted module name
 * from its attributes, and create() looks that name up and calls the factory stored under it.
 */
#include "app/core/libs/itemregistry.h"

#include "engine/core/log.h"

namespace zendra {
namespace {
constexpr const char* kTag = "ITEM REGISTRY";
}  // namespace

void ItemRegistry::add(const std::string& moduleName, Factory factory) {
  // An empty function would throw when create() calls it, so registering one removes the name
  // instead.
  if (!factory) {
    factories_.erase(moduleName);
    return;
  }
  factories_[moduleName] = std::move(factory);
}

std::string ItemRegistry::moduleFor(const XmlNode& item) {
  auto type = item.attr("type");
  if (!type || type->empty()) return {};
  if (*type == "game") {
    auto game = item.attr("gamemodule");
    return game && !game->empty() ? kGamesModule + *game : std::string();
  }
  return kItemsModule + *type;
}

SceneItemPtr ItemRegistry::create(const std::string& moduleName) const {
  auto it = factories_.find(moduleName);
  if (it == factories_.end()) {
    engine::log::error(kTag, "no item module \"" + moduleName + "\"");
    return nullptr;
  }
  SceneItemPtr item = it->second();
  // A null item is logged but still returned, so a caller tests one result for both failures.
  if (!item) engine::log::error(kTag, "the module \"" + moduleName + "\" made no item");
  return item;
}

SceneItemPtr ItemRegistry::createFor(const XmlNode& item) const {
  std::string module = moduleFor(item);
  if (module.empty()) {
    engine::log::error(kTag, "an item without @type (or a game without @gamemodule) builds nothing");
    return nullptr;
  }
  return create(module);
}

ItemRegistry& itemRegistry() {
  // Built on the first call, so a module that registers during static initialisation finds it
  // ready.
  static ItemRegistry registry;
  return registry;
}

}  // namespace zendra
