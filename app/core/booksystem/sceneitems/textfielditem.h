#pragma once
// "core.booksystem.sceneitems.textfielditem" (`@type` "textfielditem",
// pType "textfield"): a text that opens a keyboard field when tapped. The
// field starts with the placeholder (the translation of the `default`
// child), is emptied when editing begins, and gives the placeholder back
// when it ends blank. Every input event of the field is dispatched again on
// the item's group as "userInput" with { phase, text }.
#include <memory>
#include <optional>
#include <string>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "engine/display/text.h"
#include "engine/native/textfield.h"

namespace zendra {

class TextFieldItem : public LayerItem {
 public:
  static inline const std::string kType = "textfield";
  static inline const std::string kModule = "textfielditem";
  static constexpr std::size_t kDefaultMaxChars = 1000;

  TextFieldItem();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  // Always handled: the field's events are the item's own.
  bool onChangeTextField(const engine::TextFieldEvent& event);
  // Opens the field with the keyboard focus.
  bool onEditText();
  void setText(const std::string& value);
  // The shown text.
  std::string getText() const;
  // The shown text as a number, for a numeric field; nothing for another
  // field or a text that does not read as one.
  std::optional<double> getNumber() const;
  void destroy() override;

  // What typing leaves of a text: at most maxChars bytes, cut at a whole
  // letter; in a numeric field, a text that does not read as a number loses
  // its letters A to Z and a to z.
  static std::string filterEdited(const std::string& text, std::size_t maxChars, bool numeric);
  // The font size factor of a device: 0.5 on phones and small screens.
  static double deviceFontFactor(const std::string& platform, const std::string& model, double widthInches,
                                 double heightInches);

  std::string pWildCard;
  std::size_t pMaxChars = kDefaultMaxChars;
  bool pNumeric = false;
  std::shared_ptr<engine::Text> pText;
  std::shared_ptr<engine::TextField> pTextField;

 private:
  engine::LifeGuard life_;
};

void registerTextFieldItem(ItemRegistry& registry);

}  // namespace zendra
