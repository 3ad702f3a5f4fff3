/*
 * Sets the configured language and only then builds a screen's layer, so that texts read during
 * the build come in that language.
 */
#include "app/scenes/screenlayer.h"

#include "app/core/booksystem/libs/localize.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "engine/core/log.h"

namespace zendra {

engine::GroupPtr buildScreenLayer(std::unique_ptr<SceneLayer>& layer, const std::string& layoutFile,
                                  const std::string& resourcePath, const std::string& tag) {
  if (_ && gConfig) _->setLanguage(gConfig->getLanguage());
  layer = std::make_unique<SceneLayer>();
  engine::GroupPtr group = layer->buildFromFile(layoutFile, resourcePath);
  if (!group) {
    engine::log::info(tag, "Error: Login XML file doesn't exist");
    // Without a group the caller's layer is null too, so testing either one is enough.
    layer.reset();
  }
  return group;
}

}  // namespace zendra
