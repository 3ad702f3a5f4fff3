#pragma once
// "core.booksystem.sceneitems.spineobject" (`@type` "spineobject"): a
// skeletal character whose display object is the character itself. Its
// files lie below the item's resource path: `@skeletonfile`, `@atlasfile`,
// the atlas images in `@imagespath`; `@skin` picks a skin, and each
// `mixes/mix` sets a cross-fade (`@from`, `@to`, `@duration` in seconds).
// When the item floats, the wrapper group passes "setAnimation" and
// "addAnimation" on to the character.
#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "app/core/libs/spineobject.h"

namespace zendra {

class SpineObjectItem : public SceneItemAbstract {
 public:
  static inline const std::string kType = "spineobject";

  SpineObjectItem() { pType = kType; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void createMix(const XmlNode& mix);
  // Track 0 of the character, for a floating item.
  void setAnimation(const std::string& name, bool loop) override;
  void addAnimation(const std::string& name, bool loop, double delay) override;
  void destroy() override;

  SpineObjectPtr pSpineObject;
};

void registerSpineObjectItem(ItemRegistry& registry);

}  // namespace zendra
