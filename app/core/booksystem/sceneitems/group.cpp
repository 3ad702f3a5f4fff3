/*
 * Builds an item that is just a display group with an optional sizing area, and registers its
 * type.
 */
#include "app/core/booksystem/sceneitems/group.h"

#include "app/core/libs/displayextensions.h"
#include "engine/display/shapes.h"

namespace zendra {

engine::GroupPtr GroupItem::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                  engine::BaseFolder basePath, SceneItem* parentItem) {
  baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
  auto width = itemXML ? toNumber(itemXML->attr("width")) : std::nullopt;
  auto height = itemXML ? toNumber(itemXML->attr("height")) : std::nullopt;
  if (width && height) {
    auto area = engine::make<engine::Rect>(pDisplayGroup.get(), 0, 0, *width, *height);
    area->alpha = 0;
  }
  // Has to follow the area: a floating item gets a new outer pDisplayGroup here, and the return
  // below must hand out that one.
  afterBuild();
  return pDisplayGroup;
}

void registerGroupItem(ItemRegistry& registry) {
  registry.addItemType(GroupItem::kType, [] { return std::make_shared<GroupItem>(); });
}

}  // namespace zendra
