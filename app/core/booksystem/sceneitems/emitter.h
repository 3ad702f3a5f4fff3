#pragma once
// "core.booksystem.sceneitems.emitter" (`@type` "emitter"): a particle
// effect. The element's text, or its `file` child's, names the description
// below the item's resource path without its ".json". A bare texture name
// in it lies in the description's own folder; a name with a "/" is taken as
// it stands. Without a readable description the item has no emitter and
// start, pause and stop do nothing.
#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "engine/particles/emitter.h"

namespace zendra {

class EmitterItem : public SceneItemAbstract {
 public:
  static inline const std::string kType = "emitter";

  EmitterItem() { pType = kType; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  // The action callbacks "startEmitter", "stopEmitter" and "pauseEmitter".
  void start() override;
  void stop() override;
  void pause() override;
  void destroy() override;

  engine::EmitterPtr pEmitter;
};

void registerEmitterItem(ItemRegistry& registry);

}  // namespace zendra
