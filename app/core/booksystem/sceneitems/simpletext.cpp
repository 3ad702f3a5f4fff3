/*
 * Builds a translated label from an XML element and keeps its parts in step when the label
 * changes. build reads the attributes into fields and fills pOptions, from which newText makes the
 * main text, the shadow and the outline copies, so all of them wrap and align alike. Insertion
 * order sets the layering: shadow at the back, outline next, main text last. changeText and
 * setTextColor edit the live objects, while rebuild tears everything down and builds again.
 */
#include "app/core/booksystem/sceneitems/simpletext.h"

#include <cmath>
#include <numbers>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/system/engine.h"

namespace zendra {

std::shared_ptr<engine::Text> SimpleText::newText(const engine::Color& color) const {
  auto text = std::make_shared<engine::Text>(gEngine ? gEngine->fonts() : nullptr, pOptions);
  text->fill = color;
  return text;
}

void SimpleText::rebuild() {
  // build takes references, so locals keep its arguments independent of the members, whatever the
  // teardown does to them. With an element present, a text set by changeText gives way to the
  // translation, but a colour set by setTextColor stays when the element has no color attribute.
  XmlNodePtr element = pItemXML;
  std::string id = pId, path = pResourcePath;
  engine::BaseFolder base = pBasePath;
  SceneItem* parent = pParentItem;
  destroy();
  build(id, element, path, base, parent);
}

engine::GroupPtr SimpleText::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                   engine::BaseFolder basePath, SceneItem* parentItem) {
  baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (itemXML) {
    const XmlNode& e = *itemXML;
    pFontSize = toNumber(e.attr("fontsize")).value_or(14);
    pFont = e.attr("font", "");
    pWidth = toNumber(e.attr("width")).value_or(500);
    pAlign = e.attr("align", "center");
    if (auto color = e.attr("color")) pColor = hex2rgb(*color);
    pShadow = e.attr("shadow") == "1";
    pShadowDistance = toNumber(e.attr("shadowdistance")).value_or(5);
    pShadowAngle = toNumber(e.attr("shadowangle")).value_or(45);
    pStroke = toNumber(e.attr("stroke")).value_or(0);
    pStrokeColor = hex2rgb(e.attr("strokecolor", "#000000"));
    pTextAsString = _ ? _->getTranslationFromXML(e).value_or("0") : "0";
  }
  pOptions = {};
  pOptions.text = pTextAsString;
  pOptions.width = pWidth;
  pOptions.font = pFont;
  pOptions.fontSize = pFontSize;
  pOptions.align = engine::textAlignFromName(pAlign);

  // Without a colour the text keeps the display's default look.
  pMultiLineText = newText(pColor.value_or(engine::Color{1, 1, 1, 1}));
  if (pShadow) {
    pMultiLineTextShadow = newText({0, 0, 0, 1});
    // The angle is in degrees. The defaults, distance 5 and angle 45, shift the shadow by about
    // 3.54 on both axes.
    const double radians = pShadowAngle * std::numbers::pi / 180;
    pMultiLineTextShadow->x = pShadowDistance * std::cos(radians);
    pMultiLineTextShadow->y = pShadowDistance * std::sin(radians);
    pMultiLineTextShadow->alpha = kShadowAlpha;
    pDisplayGroup->insert(0, pMultiLineTextShadow);
  }
  if (pStroke != 0) createStroke();
  pDisplayGroup->insert(pMultiLineText);
  afterBuild();
  return pDisplayGroup;
}

void SimpleText::createStroke() {
  if (pStroke == 0) return;
  // The old outline must go first, or each changeText would stack another four copies.
  if (pBorderGroup) pBorderGroup->removeSelf();
  pBorderGroup = std::make_shared<engine::Group>();
  // A stroke of 2 puts copies at (2, 0), (-2, 0), (0, 2) and (0, -2).
  const double offsets[4][2] = {{pStroke, 0}, {-pStroke, 0}, {0, pStroke}, {0, -pStroke}};
  for (const auto& offset : offsets) {
    auto copy = newText(pStrokeColor);
    copy->x = offset[0];
    copy->y = offset[1];
    pBorderGroup->insert(copy);
  }
  pBorderGroup->anchorChildren = true;
  // Inside the item's own group, also while it floats.
  engine::Group& owner = pChild ? *pChild : *pDisplayGroup;
  owner.insert(pBorderGroup);
}

void SimpleText::changeText(const std::optional<std::string>& text) {
  pTextAsString = text.value_or("");
  pOptions.text = pTextAsString;
  if (pStroke != 0 && pMultiLineText) {
    createStroke();
    // createStroke has just added the new outline on top, so the main text is inserted again to
    // come back in front.
    if (engine::Group* owner = pMultiLineText->parent()) owner->insert(pMultiLineText);
  }
  if (pMultiLineText) pMultiLineText->setText(pTextAsString);
  if (pMultiLineTextShadow) pMultiLineTextShadow->setText(pTextAsString);
}

void SimpleText::setTextColor(double red, double green, double blue) {
  const engine::Color color{red, green, blue, 1};
  pColor = color;
  if (pMultiLineText) pMultiLineText->fill = color;
  if (pMultiLineTextShadow) pMultiLineTextShadow->fill = color;
}

// With the pointers cleared, later calls to changeText or setTextColor change only the fields.
void SimpleText::destroy() {
  if (pMultiLineText) pMultiLineText->removeSelf();
  if (pMultiLineTextShadow) pMultiLineTextShadow->removeSelf();
  pMultiLineText.reset();
  pMultiLineTextShadow.reset();
  pBorderGroup.reset();
  baseClassDestroy();
}

void registerSimpleTextItem(ItemRegistry& registry) {
  registry.addItemType(SimpleText::kType, [] { return std::make_shared<SimpleText>(); });
}

}  // namespace zendra
