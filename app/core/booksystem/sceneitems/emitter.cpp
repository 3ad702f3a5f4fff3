/*
 * Shows a particle emitter described by a JSON file and passes start, stop and pause on to it.
 * build() reads the description, adjusts its texture path and inserts the emitter into the item's
 * group. If the description cannot be read, pEmitter stays null and the controls do nothing.
 */
#include "app/core/booksystem/sceneitems/emitter.h"

#include "app/core/booksystem/sceneitems/image.h"
#include "app/core/libs/particledesigner.h"

namespace zendra {

engine::GroupPtr EmitterItem::build(const std::string& id, const XmlNodePtr& itemXML,
                                    const std::string& resourcePath, engine::BaseFolder basePath,
                                    SceneItem* parentItem) {
  baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (itemXML) {
    const std::string name = pResourcePath + ImageItem::fileName(*itemXML) + ".json";
    if (auto description = particledesigner::readDescription(name, pBasePath)) {
      auto texture = description->find("textureFileName");
      if (texture != description->end() && texture->is_string() &&
          texture->get<std::string>().find('/') == std::string::npos) {
        *texture = particledesigner::folderOf(name) + texture->get<std::string>();
      }
      pEmitter = particledesigner::emitterFromDescription(std::move(*description), pBasePath, name);
      pDisplayGroup->insert(pEmitter);
    }
  }
  pDisplayGroup->anchorChildren = true;
  afterBuild();
  return pDisplayGroup;
}

void EmitterItem::start() {
  if (pEmitter) pEmitter->start();
}

void EmitterItem::stop() {
  if (pEmitter) pEmitter->stop();
}

void EmitterItem::pause() {
  if (pEmitter) pEmitter->pause();
}

void EmitterItem::destroy() {
  if (pEmitter) pEmitter->removeSelf();
  pEmitter.reset();
  baseClassDestroy();
}

void registerEmitterItem(ItemRegistry& registry) {
  registry.addItemType(EmitterItem::kType, [] { return std::make_shared<EmitterItem>(); });
}

}  // namespace zendra
