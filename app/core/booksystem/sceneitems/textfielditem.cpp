/*
 * Pairs a visible text with a hidden input field that opens on a tap. build creates both with the
 * same font, width and placeholder; onEditText reveals and focuses the field, and
 * onChangeTextField then filters the input, copies it to the visible text and dispatches it from
 * the group. The visible text is what getText and getNumber read, so each change to the field has
 * to be mirrored there.
 */
#include "app/core/booksystem/sceneitems/textfielditem.h"

#include <algorithm>
#include <cctype>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/numbers.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

// An empty text counts as blank too. The unsigned char parameter matters because isspace is
// undefined for negative values, which UTF-8 bytes can give as plain char.
bool isBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The longest prefix of at most maxBytes bytes that ends at a whole UTF-8
// letter: a cut never leaves half a letter behind.
std::string cutAtLetter(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  // The text is longer than maxBytes here, so text[cut] exists. For "aé", the bytes 61 C3 A9, and
  // a limit of 2, text[2] is a continuation byte, so cut drops to 1 and "a" remains.
  std::size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return text.substr(0, cut);
}

}  // namespace

TextFieldItem::TextFieldItem() {
  pType = kType;
  // build does not call a base build, so the group has to exist from the start.
  pDisplayGroup = std::make_shared<engine::Group>();
}

double TextFieldItem::deviceFontFactor(const std::string& platform, const std::string& model, double widthInches,
                                       double heightInches) {
  if (model == "iPhone") return 0.5;
  if (model == "iPad") return 1;
  // One side above 5 inches is enough: 4 by 7 gives 1, while 3 by 5 gives 0.5 because exactly 5 is
  // still small.
  if (platform == "Android") return widthInches > 5 || heightInches > 5 ? 1 : 0.5;
  return 1;
}

std::string TextFieldItem::filterEdited(const std::string& text, std::size_t maxChars, bool numeric) {
  // The cut comes first, so the number check sees just what will be kept. In a numeric field with
  // a limit of 3, "12ab" becomes "12a" and then "12". Other characters stay: "12-3x" under a
  // larger limit becomes "12-3".
  std::string kept = cutAtLetter(text, maxChars);
  if (numeric && !toNumber(kept)) std::erase_if(kept, isAsciiLetter);
  return kept;
}

engine::GroupPtr TextFieldItem::build(const std::string& id, const XmlNodePtr& itemXML,
                                      const std::string& resourcePath, engine::BaseFolder basePath,
                                      SceneItem* parentItem) {
  pId = id;
  pItemXML = itemXML;
  pResourcePath = resourcePath;
  pBasePath = basePath;
  pParentItem = parentItem;
  // Without an element or an engine the group stays empty and both text objects stay null, which
  // is why the other methods check them.
  if (!itemXML || !gEngine) return pDisplayGroup;
  const XmlNode& e = *itemXML;
  // The app runs on desktops, where the size stays as written.
  const double factor = deviceFontFactor("Linux", "Desktop", 0, 0);
  const double width = toNumber(e.attr("width")).value_or(100);
  const double height = toNumber(e.attr("height")).value_or(20);
  const double fontSize = toNumber(e.attr("fontsize")).value_or(12) * factor;
  const engine::TextAlign align = engine::textAlignFromName(e.attr("align", "left"));
  const std::string font = e.attr("font", "Arial");
  // A missing, unreadable or negative limit leaves kDefaultMaxChars in force.
  if (auto maxChars = toNumber(e.attr("maxchars")); maxChars && *maxChars >= 0) {
    pMaxChars = static_cast<std::size_t>(engine::clampToInt(*maxChars));
  }
  pNumeric = e.attr("numeric") == "1";
  XmlNodePtr wildCard = e.child("default");
  pWildCard = wildCard && _ ? _->getTranslationFromXML(*wildCard).value_or("") : "";

  engine::TextOptions shown;
  shown.text = pWildCard;
  shown.width = width;
  shown.font = font;
  shown.fontSize = fontSize;
  shown.align = align;
  pText = std::make_shared<engine::Text>(gEngine->fonts(), shown);
  pText->fill = hex2rgb(e.attr("color", "#000000"));
  pDisplayGroup->insert(pText);
  pText->tap().add([this](const engine::TapEvent&) { return onEditText(); }, life_.watch());

  engine::TextFieldOptions field;
  field.width = width;
  field.height = height;
  field.font = font;
  field.fontSize = fontSize;
  field.align = align;
  field.text = pWildCard;
  pTextField = engine::TextField::create(gEngine->textInputPtr(), gEngine->fonts(), field, pDisplayGroup.get());
  pTextField->isVisible = false;
  pTextField->userInput().add([this](const engine::TextFieldEvent& event) { return onChangeTextField(event); },
                              life_.watch());
  return pDisplayGroup;
}

bool TextFieldItem::onChangeTextField(const engine::TextFieldEvent& event) {
  if (!pTextField) return true;
  if (event.phase == "began") {
    // Just the placeholder is cleared; text entered earlier stays for further editing.
    if (pTextField->text() == pWildCard) pTextField->setText("");
  } else if (event.phase == "editing") {
    std::string kept = filterEdited(pTextField->text(), pMaxChars, pNumeric);
    if (kept != pTextField->text()) pTextField->setText(kept);
  } else if (event.phase == "ended" || event.phase == "submitted") {
    // The placeholder goes back in before the text is copied below, so the visible text and the
    // event carry it as well.
    if (isBlank(pTextField->text())) pTextField->setText(pWildCard);
    pTextField->isVisible = false;
  }
  // Copied after the branches above, so the visible text gets the filtered form and listeners that
  // call getText see the same text as in the event.
  if (pText) pText->setText(pTextField->text());
  if (pDisplayGroup) pDisplayGroup->dispatchEvent("userInput", {{"phase", event.phase}, {"text", pTextField->text()}});
  return true;
}

bool TextFieldItem::onEditText() {
  if (!pTextField) return true;
  pTextField->isVisible = true;
  pTextField->requestFocus();
  return true;
}

// Sets both texts directly, without the length limit or the numeric filter.
void TextFieldItem::setText(const std::string& value) {
  if (pText) pText->setText(value);
  if (pTextField) pTextField->setText(value);
}

// Returns the placeholder while nothing has been entered.
std::string TextFieldItem::getText() const { return pText ? pText->text() : std::string{}; }

std::optional<double> TextFieldItem::getNumber() const { return pNumeric ? toNumber(getText()) : std::nullopt; }

void TextFieldItem::destroy() {
  // Focus is released while the field still exists; once the pointers are null, late events return
  // early.
  if (pTextField) pTextField->releaseFocus();
  if (pDisplayGroup) pDisplayGroup->removeSelf();
  pText.reset();
  pTextField.reset();
}

void registerTextFieldItem(ItemRegistry& registry) {
  registry.addItemType(TextFieldItem::kModule, [] { return std::make_shared<TextFieldItem>(); });
}

}  // namespace zendra
