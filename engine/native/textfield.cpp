/*
 * Keeps a line of filtered text and shows it through three children: a background, one label
 * shared by text and placeholder, and a caret. Changes to the text, focus or label's look go
 * through refresh(), which picks what the label shows and then calls layout() to place everything.
 * Focus is asked of the router, which calls back into focusGained(), focusLost() and the editing
 * methods; those update the field first and tell the listeners last.
 */
#include "engine/native/textfield.h"

#include "engine/native/textinput.h"
#include "engine/native/widgetbox.h"

namespace engine {
namespace {

constexpr double kPadding = 6;  // between the box's edge and the text
constexpr double kCaretWidth = 2;

}  // namespace

TextField::TextField(std::weak_ptr<TextInputRouter> router, std::shared_ptr<FontRegistry> fonts,
                     const TextFieldOptions& options)
    : Container(options.width, options.height),
      router_(std::move(router)),
      placeholder_(options.placeholder),
      inputType_(options.inputType),
      textColor_(options.textColor),
      placeholderColor_(options.placeholderColor) {
  x = options.x;
  y = options.y;
  background_ = make<Rect>(this, 0, 0, options.width, options.height);
  background_->fill = options.backgroundColor;
  // A field without a background still takes taps over its whole box.
  background_->isVisible = options.hasBackground;
  background_->isHitTestable = true;
  TextOptions textOptions;
  textOptions.font = options.font;
  textOptions.fontSize = options.fontSize;
  textOptions.align = options.align;
  label_ = make<Text>(this, std::move(fonts), textOptions);
  caret_ = make<Rect>(this, 0, 0, kCaretWidth, options.fontSize);
  caret_->fill = options.textColor;
  caret_->isVisible = false;
  // The starting text passes the typing filter, so "a1b2" in a number field starts as "12". The
  // placeholder is not filtered.
  text_ = filterTextInput(options.text, inputType_);
  // A field is a control: what touches it is its own, not for what lies below.
  touch().add([](const TouchEvent&) { return true; }, watch());
  tap().add(
      [this](const TapEvent&) {
        requestFocus();
        return true;
      },
      watch());
  // Needs the label, the caret and the background to exist, since it writes to all three.
  refresh();
}

std::shared_ptr<TextField> TextField::create(const std::shared_ptr<TextInputRouter>& router,
                                             std::shared_ptr<FontRegistry> fonts, const TextFieldOptions& options,
                                             Group* parent) {
  return make<TextField>(parent, router, std::move(fonts), options);
}

void TextField::setText(const std::string& text) {
  text_ = filterTextInput(text, inputType_);
  refresh();
}

void TextField::setPlaceholder(std::string placeholder) {
  placeholder_ = std::move(placeholder);
  refresh();
}

void TextField::setInputType(TextInputType type) {
  inputType_ = type;
  // Switching to Number strips other letters from the present text for good: "a1" becomes "1" and
  // stays so after switching back to Default.
  text_ = filterTextInput(text_, inputType_);
  refresh();
}

void TextField::setFont(const std::string& font, double size) {
  label_->setFont(font);
  label_->setFontSize(size);
  // The caret is as tall as the font size, so both must change together.
  caret_->setHeight(size);
  refresh();
}

void TextField::setTextColor(Color c) {
  textColor_ = c;
  caret_->fill = c;
  refresh();
}

void TextField::setPlaceholderColor(Color c) {
  placeholderColor_ = c;
  refresh();
}

void TextField::setBackgroundColor(Color c) { background_->fill = c; }

void TextField::setAlign(TextAlign align) {
  label_->setAlign(align);
  refresh();
}

bool TextField::requestFocus() {
  auto router = router_.lock();
  // The router is held weakly; once it is gone the request just fails.
  if (!router) return false;
  return router->setFocus(std::static_pointer_cast<TextField>(self()));
}

void TextField::releaseFocus() {
  auto router = router_.lock();
  // Without the focused_ check, this call would take the focus away from whichever other field
  // holds it.
  if (router && focused_) router->setFocus(nullptr);
}

bool TextField::hitTest(Point content) const {
  layout();
  return contentBounds().contains(content);
}

void TextField::drawSelf(RenderContext& ctx, const Matrix& m, double alpha) {
  layout();
  Container::drawSelf(ctx, m, alpha);
}

void TextField::insertText(const std::string& typed) {
  std::string added = filterTextInput(typed, inputType_);
  // Input that filters down to nothing, such as a lone line break, changes nothing and sends no
  // event.
  if (added.empty()) return;
  TextFieldEvent ev;
  ev.phase = "editing";
  ev.oldText = text_;
  // Counted before the append, in letters and not bytes: typing "c" after "ab" gives startPosition
  // 2, newCharacters "c" and text "abc".
  ev.startPosition = letterCount(text_);
  ev.newCharacters = added;
  text_ += added;
  ev.text = text_;
  refresh();
  // Sent last, so a listener that calls text() or setText() meets a field already up to date; the
  // event carries its own copies of the strings.
  emit(std::move(ev));
}

void TextField::deleteBack() {
  if (text_.empty()) return;
  TextFieldEvent ev;
  ev.phase = "editing";
  ev.oldText = text_;
  eraseLastLetter(text_);
  // Counted after the erase, which gives the place where the deleted letter stood: "abc" becomes
  // "ab" with startPosition 2 and numDeleted 1.
  ev.startPosition = letterCount(text_);
  ev.numDeleted = 1;
  ev.text = text_;
  refresh();
  emit(std::move(ev));
}

void TextField::submit() { emitPhase("submitted"); }

void TextField::focusGained() {
  // Set before the event goes out, so hasFocus() is already true inside a "began" listener.
  focused_ = true;
  refresh();
  emitPhase("began");
}

void TextField::focusLost() {
  focused_ = false;
  refresh();
  emitPhase("ended");
}

void TextField::emitPhase(const char* phase) {
  TextFieldEvent ev;
  ev.phase = phase;
  ev.text = ev.oldText = text_;
  emit(std::move(ev));
}

void TextField::emit(TextFieldEvent ev) {
  // A removed field stays silent, whichever path led here.
  if (isRemoved()) return;
  ev.target = this;
  input_.dispatch(ev);
}

void TextField::refresh() {
  const bool showPlaceholder = text_.empty();
  // While the text is empty the label holds the placeholder, so the field's content must be read
  // from text_, not from the label.
  label_->setText(showPlaceholder ? placeholder_ : text_);
  label_->fill = showPlaceholder ? placeholderColor_ : textColor_;
  caret_->isVisible = focused_;
  layout();
}

// Children are placed from the box, which follows the anchor; run before
// every use, since the anchor or size may have changed in between.
void TextField::layout() const {
  const Bounds box = selfBounds();
  fitToBox(*background_, box);

  const double room = box.width() - 2 * kPadding;
  // An empty text counts as width 0 because the label then measures the placeholder, which must
  // neither trigger the overflow case nor push the caret along.
  const double textWidth = text_.empty() ? 0 : label_->width();
  label_->anchorY = 0.5;
  label_->y = box.center().y;
  // Text wider than the box shows its end, where the typing goes.
  const bool overflows = textWidth > room;
  // Overflow overrides the chosen alignment for placing only. In a box from 0 to 200 the room is
  // 188; a text 250 wide gets its right edge at 194 and its left edge at -56, so its beginning is
  // what gets cut off.
  switch (overflows ? TextAlign::Right : label_->align()) {
    case TextAlign::Left:
      label_->anchorX = 0;
      label_->x = box.xMin + kPadding;
      break;
    case TextAlign::Center:
      label_->anchorX = 0.5;
      label_->x = box.center().x;
      break;
    case TextAlign::Right:
      label_->anchorX = 1;
      label_->x = box.xMax - kPadding;
      break;
  }
  // The caret stands after the text (at the text's place when it is empty).
  const double textLeft = label_->x - label_->anchorX * textWidth;
  caret_->anchorX = 0;
  caret_->anchorY = 0.5;
  // A centred text 80 wide in a box from 0 to 200 starts at 100 - 0.5 * 80 = 60, which puts the
  // caret at 140.
  caret_->x = std::min(textLeft + textWidth, box.xMax - kCaretWidth);
  caret_->y = box.center().y;
}

}  // namespace engine
