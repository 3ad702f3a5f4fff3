/*
 * Builds a picture item by composing a file path and size from its element, and removes the
 * picture ahead of its group on destroy.
 */
#include "app/core/booksystem/sceneitems/image.h"

#include "app/core/libs/displayextensions.h"
#include "engine/display/color.h"

namespace zendra {

std::string ImageItem::fileName(const XmlNode& itemXML) {
  if (XmlNodePtr file = itemXML.child("file")) return file->value();
  return itemXML.value();
}

engine::GroupPtr ImageItem::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                  engine::BaseFolder basePath, SceneItem* parentItem) {
  baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
  ImageArgs args;
  args.parent = pDisplayGroup.get();
  args.base = pBasePath;
  if (itemXML) {
    // The two parts are joined as they are, so "book/" and "cat.png" give "book/cat.png" and the
    // slash has to come from the path.
    args.path = pResourcePath + fileName(*itemXML);
    args.width = toNumber(itemXML->attr("width"));
    args.height = toNumber(itemXML->attr("height"));
  }
  pMainImage = newImage(args);
  pMainImage->blendMode = engine::blendModeFromName(itemXML ? itemXML->attr("blend", "normal") : "normal");
  afterBuild();
  // Read after afterBuild, which puts a floating item into a new outer group.
  return pDisplayGroup;
}

void ImageItem::destroy() {
  if (pMainImage) pMainImage->removeSelf();
  pMainImage.reset();
  baseClassDestroy();
}

void registerImageItem(ItemRegistry& registry) {
  registry.addItemType(ImageItem::kType, [] { return std::make_shared<ImageItem>(); });
}

}  // namespace zendra
