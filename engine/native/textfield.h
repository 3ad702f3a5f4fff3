#pragma once
// A single-line text input drawn by the engine: a box with the text, or the
// placeholder while the text is empty, and a caret while it has the keyboard
// focus. A tap on it takes the focus (see textinput.h); typing adds at the
// end of the text and Backspace removes its last letter.
//
// The field tells its listeners:
//   "began"      it took the focus
//   "editing"    its text changed by typing: the new text, where the change
//                starts (in letters), the letters added or how many were
//                deleted
//   "submitted"  Return was pressed
//   "ended"      it lost the focus
// Setting the text from code tells nobody.
//
// The box is placed by the field's anchor, like a container's, and clips
// what does not fit in it.
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/display/container.h"
#include "engine/display/fonts.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/native/textedit.h"

namespace engine {

class TextInputRouter;
class TextField;

struct TextFieldOptions {
  double x = 0, y = 0;
  double width = 200, height = 40;
  std::string text;
  std::string placeholder;
  std::string font;  // a font registry name; "" is the default font
  double fontSize = 18;
  TextAlign align = TextAlign::Left;
  Color textColor{0, 0, 0, 1};
  Color placeholderColor{0.6, 0.6, 0.6, 1};
  Color backgroundColor{1, 1, 1, 1};
  bool hasBackground = true;
  TextInputType inputType = TextInputType::Default;
};

struct TextFieldEvent {
  std::string phase;  // "began", "editing", "submitted", "ended"
  std::string text;   // the field's text, after the change
  std::string oldText;
  std::size_t startPosition = 0;  // letters before the change
  std::string newCharacters;      // added by the change
  std::size_t numDeleted = 0;     // letters taken away by the change
  TextField* target = nullptr;    // valid during the call only
};

class TextField : public Container {
 public:
  // Use create(): the field must be shared to take the focus.
  TextField(std::weak_ptr<TextInputRouter> router, std::shared_ptr<FontRegistry> fonts,
            const TextFieldOptions& options);
  static std::shared_ptr<TextField> create(const std::shared_ptr<TextInputRouter>& router,
                                           std::shared_ptr<FontRegistry> fonts, const TextFieldOptions& options,
                                           Group* parent = nullptr);

  std::string typeName() const override { return "textField"; }

  const std::string& text() const { return text_; }
  // Filtered like typed text: a number field keeps only digits.
  void setText(const std::string& text);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder);
  TextInputType inputType() const { return inputType_; }
  void setInputType(TextInputType type);
  void setFont(const std::string& font, double size);
  void setTextColor(Color c);
  void setPlaceholderColor(Color c);
  void setBackgroundColor(Color c);
  void setAlign(TextAlign align);

  // The keyboard focus, through the router.
  bool hasFocus() const { return focused_; }
  bool requestFocus();
  void releaseFocus();

  Signal<TextFieldEvent>& userInput() { return input_; }

  // The whole box takes touches, whatever it shows.
  bool hitTest(Point content) const override;
  // The label showing the text or the placeholder (for looks and tests).
  const Text& label() const { return *label_; }

 protected:
  void drawSelf(RenderContext& ctx, const Matrix& m, double alpha) override;

 private:
  friend class TextInputRouter;
  // Called by the router.
  void insertText(const std::string& typed);
  void deleteBack();
  void submit();
  void focusGained();
  void focusLost();

  void emit(TextFieldEvent ev);
  // An event that changes no text.
  void emitPhase(const char* phase);
  void refresh();
  void layout() const;

  std::weak_ptr<TextInputRouter> router_;
  std::shared_ptr<Rect> background_;
  std::shared_ptr<Text> label_;
  std::shared_ptr<Rect> caret_;
  std::string text_;
  std::string placeholder_;
  TextInputType inputType_;
  Color textColor_, placeholderColor_;
  bool focused_ = false;
  Signal<TextFieldEvent> input_;
};

}  // namespace engine
