#pragma once
// "core.booksystem.sceneitems.group" (`@type` "group"): an item that holds
// other items. The scene layer builds the children after the group itself
// and keeps them in pChildren; they are items of the layer, which destroys
// them before the group. With both `@width` and `@height` an invisible area
// of that size, centred on the group's origin, gives the group its size for
// anchoring.
#include <vector>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"

namespace zendra {

class GroupItem : public SceneItemAbstract {
 public:
  static inline const std::string kType = "group";

  GroupItem() { pType = kType; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;

  // Child items in document order (set by the scene layer).
  std::vector<SceneItemPtr> pChildren;
};

void registerGroupItem(ItemRegistry& registry);

}  // namespace zendra
