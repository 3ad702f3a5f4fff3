#pragma once
// What the item tests share: an app environment reading its resources from
// the items fixtures, elements from XML text, and items made through the
// registry as the scene layer makes them.
#include <memory>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/itemregistry.h"
#include "app/core/libs/xmlparser.h"
#include "support/appenvironment.h"

namespace zendra::testing {

inline engine::EngineSettings itemFixtures() {
  engine::EngineSettings settings;
  settings.resourceFolder = std::string(ZENDRA_FIXTURES_DIR) + "/items";
  return settings;
}

inline XmlNodePtr element(const std::string& text) {
  XmlDocument document = xmlparser::newParser().ParseXmlText(text);
  if (!document.root || document.root->children().empty()) return nullptr;
  return document.root->children().front();
}

// The item of the element's `@type`, built on the stage from the resource
// folder's top.
template <class T>
std::shared_ptr<T> buildItem(engine::Engine& e, const std::string& xml, const std::string& id = "item") {
  ItemRegistry registry;
  registerCoreItems(registry);
  XmlNodePtr node = element(xml);
  auto item = std::dynamic_pointer_cast<T>(registry.createFor(*node));
  if (!item) return nullptr;
  auto group = item->build(id, node, "", engine::BaseFolder::Resource, nullptr);
  if (group) e.stage().insert(group);
  return item;
}

}  // namespace zendra::testing
