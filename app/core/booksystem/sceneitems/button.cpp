/*
 * Builds a push button from an item's XML and passes later changes on to the widget. build()
 * collects size, label, colours and image files into one options record, then creates the widget
 * inside the item's group. setEnabled() and setLabel() act on that widget and leave it alone when
 * there is none, as before build() or after destroy().
 */
#include "app/core/booksystem/sceneitems/button.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

// Returns an empty name both when the child is absent and when its file cannot be resolved.
std::string imageFile(const XmlNode& item, const char* child, const std::string& resourcePath,
                      engine::BaseFolder base) {
  XmlNodePtr node = item.child(child);
  if (!node) return {};
  return pathForFile(resourcePath + node->value(), base).value_or("");
}

}  // namespace

engine::GroupPtr ButtonItem::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                   engine::BaseFolder basePath, SceneItem* parentItem) {
  baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML || !gEngine) {
    afterBuild();
    return pDisplayGroup;
  }
  const XmlNode& e = *itemXML;
  engine::ButtonOptions options;
  options.width = toNumber(e.attr("width")).value_or(0);
  options.height = toNumber(e.attr("height")).value_or(0);
  // Half the size back from the origin: a 200 x 80 button starts at -100, -40.
  options.x = -options.width / 2;
  options.y = -options.height / 2;
  options.fontSize = 12;
  if (XmlNodePtr label = e.child("btnlabel")) {
    // Translated once, at build time; a later language change does not reach the label. Without
    // the global table object, or without a translation child, the label is empty.
    options.label = _ ? _->getTranslationFromXML(*label).value_or("") : "";
    options.font = label->attr("font", "");
    options.fontSize = toNumber(label->attr("fontsize")).value_or(12);
    options.labelColor = hex2rgb(label->attr("color", "#FFFFFF"));
    options.labelOverColor = hex2rgb(label->attr("colorover", "#FFFFFF"));
  }
  // The layer's folder, not the item's own path.
  options.defaultFile = imageFile(e, "btnimage", resourcePath, basePath);
  options.overFile = imageFile(e, "btnimageover", resourcePath, basePath);
  // Tests for the element, not for a file that was found. A button that has only btnimageover
  // therefore gets the transparent colours as well.
  if (!e.child("btnimage")) {
    // Text only: no shape behind the label.
    options.defaultColor = options.overColor = {0, 0, 0, 0};
  }
  pMainObj = engine::ButtonWidget::create(gEngine->input(), gEngine->fonts(), options, pDisplayGroup.get());
  pMainObj->name = e.attr("id", "");
  afterBuild();
  return pDisplayGroup;
}

void ButtonItem::setEnabled(bool enabled) {
  // The flag is stored even when there is no widget to pass it to.
  pEnabled = enabled;
  if (pMainObj) pMainObj->setEnabled(enabled);
}

// Shows the text as given; translating it is up to the caller.
void ButtonItem::setLabel(const std::string& text) {
  if (pMainObj) pMainObj->setLabel(text);
}

void ButtonItem::destroy() {
  if (pMainObj) pMainObj->removeSelf();
  pMainObj.reset();
  baseClassDestroy();
}

void registerButtonItem(ItemRegistry& registry) {
  registry.addItemType(ButtonItem::kType, [] { return std::make_shared<ButtonItem>(); });
}

}  // namespace zendra
