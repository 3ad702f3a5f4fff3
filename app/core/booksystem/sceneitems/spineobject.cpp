/*
 * Wraps a skeletal character as a scene item. build creates the character from paths below the
 * resource path, puts it in place of the base's group and sets the cross-fades, all before
 * afterBuild runs. The animation methods pass straight through to track 0 and do nothing while
 * there is no character, that is, before build and after destroy.
 */
#include "app/core/booksystem/sceneitems/spineobject.h"

#include "app/core/libs/displayextensions.h"

namespace zendra {

engine::GroupPtr SpineObjectItem::build(const std::string& id, const XmlNodePtr& itemXML,
                                        const std::string& resourcePath, engine::BaseFolder basePath,
                                        SceneItem* parentItem) {
  baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
  SpineParams params;
  if (itemXML) {
    // A missing file attribute leaves just the resource path, not an empty string.
    params.skeletonFile = pResourcePath + itemXML->attr("skeletonfile", "");
    params.atlasFile = pResourcePath + itemXML->attr("atlasfile", "");
    params.imagesPath = pResourcePath + itemXML->attr("imagespath", "");
    params.skin = itemXML->attr("skin", "");
  }
  // The character itself stands in for the base's plain group.
  pSpineObject = newSpineObject(params);
  // The swap has to come before afterBuild, so that the base finishes its work on the character
  // and not on the plain group.
  pDisplayGroup = pSpineObject;
  if (itemXML) {
    if (XmlNodePtr mixes = itemXML->child("mixes")) {
      for (const XmlNodePtr& mix : mixes->childList("mix")) createMix(*mix);
    }
  }
  afterBuild();
  return pDisplayGroup;
}

void SpineObjectItem::createMix(const XmlNode& mix) {
  if (!pSpineObject) return;
  // A missing or unreadable duration becomes 0, a switch without a fade.
  pSpineObject->setMix(mix.attr("from", ""), mix.attr("to", ""), toNumber(mix.attr("duration")).value_or(0));
}

void SpineObjectItem::setAnimation(const std::string& name, bool loop) {
  if (pSpineObject) pSpineObject->setAnimation(0, name, loop);
}

void SpineObjectItem::addAnimation(const std::string& name, bool loop, double delay) {
  // Unlike setAnimation, which replaces what the track is playing, this queues the animation
  // behind it.
  if (pSpineObject) pSpineObject->addAnimation(0, name, loop, delay);
}

void SpineObjectItem::destroy() {
  // The character's own removal ends its per-frame update, also inside a
  // floating wrapper.
  if (pSpineObject) pSpineObject->removeSelf();
  pSpineObject.reset();
  baseClassDestroy();
}

void registerSpineObjectItem(ItemRegistry& registry) {
  registry.addItemType(SpineObjectItem::kType, [] { return std::make_shared<SpineObjectItem>(); });
}

}  // namespace zendra
