#pragma once
// "core.booksystem.sceneitems.simpletext" (`@type` "simpletext"): a
// translated text in a box `@width` wide whose height follows the text,
// with an optional shadow copy behind it (`@shadow` 1) and an optional
// outline of four offset copies (`@stroke` a width other than 0). Without
// `translation` children the text is "0". The games build these for their
// labels and numbers and change them with changeText and setTextColor.
#include <memory>
#include <optional>
#include <string>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "engine/display/color.h"
#include "engine/display/text.h"

namespace zendra {

class SimpleText : public SceneItemAbstract {
 public:
  static inline const std::string kType = "simpletext";
  static constexpr double kShadowAlpha = 0.3;

  SimpleText() { pType = kType; }

  // Removes the display objects and builds again from the same element.
  void rebuild();
  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  // The four outline copies, made again from the current text.
  void createStroke();
  // No text counts as the empty text.
  void changeText(const std::optional<std::string>& text);
  // The main text and the shadow copy.
  void setTextColor(double red, double green, double blue);
  void destroy() override;

  std::shared_ptr<engine::Text> pMultiLineText;
  std::shared_ptr<engine::Text> pMultiLineTextShadow;
  engine::GroupPtr pBorderGroup;
  engine::TextOptions pOptions;
  std::string pTextAsString;
  double pFontSize = 14;
  std::string pFont;
  double pWidth = 500;
  std::string pAlign = "center";
  std::optional<engine::Color> pColor;
  bool pShadow = false;
  double pShadowDistance = 5;
  double pShadowAngle = 45;
  double pStroke = 0;
  engine::Color pStrokeColor{0, 0, 0, 1};

 private:
  std::shared_ptr<engine::Text> newText(const engine::Color& color) const;
};

void registerSimpleTextItem(ItemRegistry& registry);

}  // namespace zendra
