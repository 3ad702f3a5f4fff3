#pragma once
// "core.booksystem.sceneitems.button" (`@type` "button"): a push button
// `@width` x `@height` centred on the item's origin, with a translated label
// (`btnlabel`) and optional normal and pressed images (`btnimage`,
// `btnimageover`) from the resources path and base folder the layer gives,
// whatever the item's own `@path`. Without `btnimage` it is its label only.
#include <memory>
#include <string>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "engine/native/buttonwidget.h"

namespace zendra {

class ButtonItem : public SceneItemAbstract {
 public:
  static inline const std::string kType = "button";

  ButtonItem() { pType = kType; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void setEnabled(bool enabled);
  void setLabel(const std::string& text);
  void destroy() override;

  std::shared_ptr<engine::ButtonWidget> pMainObj;
  bool pEnabled = true;
};

void registerButtonItem(ItemRegistry& registry);

}  // namespace zendra
