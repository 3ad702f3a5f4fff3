/*
 * Builds the dimmed popup screen from an XML layer, then lets callers wire its close button and
 * slip a masked picture into it. The overlay builder wraps the plain builder and attaches the
 * close action, to the button or, when building fails, to the whole view. The caller owns the
 * layer through the unique_ptr it passes in. Later steps look items up in that layer, so it has to
 * be built before a banner is placed.
 */
#include "app/core/libs/crossselling/marketinglayout.h"

#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/xmlparser.h"
#include "app/scenes/overlaybackdrop.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

engine::GroupPtr buildMarketingLayout(engine::Group& into, std::unique_ptr<SceneLayer>& layer,
                                      const std::string& tag) {
  // The backdrop goes in before the layer's group, and it stays in `into` even when the layout
  // then fails to load.
  addOverlayBackdrop(into, kMarketingBackdropAlpha);
  auto document = xmlparser::newParser().loadFile(kMarketingLayoutFile, engine::BaseFolder::Resource);
  XmlNodePtr layerXml = document && document->root ? document->root->child("layer") : nullptr;
  if (!layerXml) {
    engine::log::error(tag, "the marketing layout " + kMarketingLayoutFile + " cannot be read");
    return nullptr;
  }
  layer = std::make_unique<SceneLayer>();
  engine::GroupPtr group = layer->build(layerXml, kMarketingSceneId, nullptr, kMarketingResourcePath);
  if (!group) {
    // A layer whose build failed is dropped, so the caller is not left holding one without a
    // group.
    layer.reset();
    return nullptr;
  }
  into.insert(group);
  return group;
}

engine::GroupPtr buildMarketingOverlay(engine::Group& view, std::unique_ptr<SceneLayer>& layer, const std::string& tag,
                                       std::function<void()> close) {
  engine::GroupPtr group = buildMarketingLayout(view, layer, tag);
  if (!group) {
    view.tap().add([close](const engine::TapEvent&) {
      if (close) close();
      return true;
    });
    return nullptr;
  }
  onMarketingClose(*layer, std::move(close));
  return group;
}

bool onMarketingClose(SceneLayer& layer, std::function<void()> action) {
  auto found = layer.getItemById("closebutton");
  auto* button = found ? dynamic_cast<ElasticButtonItem*>(found->first.get()) : nullptr;
  if (!button) return false;
  button->setCallback(std::move(action));
  return true;
}

void placeBehindItems(SceneLayer& layer, const engine::DisplayObjectPtr& object) {
  const engine::GroupPtr& group = layer.getDisplayGroup();
  if (!group || !object) return;
  // Order matters: the object first goes beneath the items, background included, and only then
  // does the background move beneath the object. The other way round, the object would end up
  // under the background.
  group->insert(0, object);
  auto background = layer.getItemById("background");
  if (background && background->first->pDisplayGroup) background->first->pDisplayGroup->toBack();
}

void maskImage(engine::Image& image, const std::string& maskFile, double width, double height,
               const std::string& tag) {
  if (!gEngine) return;
  auto maskPath = gEngine->folders().resolve(maskFile, engine::BaseFolder::Resource);
  auto mask = maskPath ? gEngine->masks().get(maskPath->string()) : nullptr;
  if (!mask) {
    engine::log::error(tag, "the mask " + maskFile + " cannot be read; the picture shows unmasked");
    return;
  }
  image.setMask(mask);
  // The scale is target size over mask size: a mask 476 wide on a banner 952 wide gives 952 / 476
  // = 2. An axis on which the mask measures 0 is left alone, which avoids a division by zero.
  if (mask->width() > 0) image.setProperty("maskScaleX", width / mask->width());
  if (mask->height() > 0) image.setProperty("maskScaleY", height / mask->height());
}

std::shared_ptr<engine::Image> placeBannerImage(SceneLayer& layer, const std::string& name, engine::BaseFolder base) {
  if (!layer.getDisplayGroup()) return nullptr;
  auto image = newImage(nullptr, name, base, kBannerWidth, kBannerHeight);
  image->x = kBannerX;
  image->y = kBannerY;
  image->name = "banner";
  maskImage(*image, kBannerMask, kBannerWidth, kBannerHeight, "MARKETING");
  placeBehindItems(layer, image);
  return image;
}

}  // namespace zendra
