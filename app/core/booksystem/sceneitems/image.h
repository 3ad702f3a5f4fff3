#pragma once
// "core.booksystem.sceneitems.image" (`@type` "image"): one picture. The
// file is the text of the `file` child, or the element's own text without
// one, below the item's resource path; `@width` x `@height` is its size (the
// file's own size when either is missing) and `@blend` the picture's blend
// mode.
#include <memory>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "engine/display/image.h"

namespace zendra {

class ImageItem : public SceneItemAbstract {
 public:
  static inline const std::string kType = "image";

  ImageItem() { pType = kType; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void destroy() override;

  // The file name the element gives.
  static std::string fileName(const XmlNode& itemXML);

  std::shared_ptr<engine::Image> pMainImage;
};

void registerImageItem(ItemRegistry& registry);

}  // namespace zendra
