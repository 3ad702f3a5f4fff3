#pragma once
// A push button: a default and a pressed picture (or, without pictures, a
// rounded rectangle in a default and a pressed colour) and a label on top.
// A touch that begins on the button holds it: the pressed look shows while
// the finger stays over it, and lifting the finger over it is a press
// released (onRelease); lifting it elsewhere, or a cancelled touch, releases
// nothing. Every touch on the button is its own: nothing beneath hears it.
#include <functional>
#include <memory>
#include <string>

#include "engine/display/fonts.h"
#include "engine/display/group.h"
#include "engine/display/text.h"
#include "engine/input/inputsystem.h"

namespace engine {

class ButtonWidget;

struct ButtonEvent {
  std::string phase;  // "began", "moved", "ended", "cancelled"
  bool isOver = false;  // the finger is over the button
  TouchEvent touch;
  ButtonWidget* target = nullptr;  // valid during the call only
};

struct ButtonOptions {
  double x = 0, y = 0;
  double width = 200, height = 60;
  // Pictures; an empty or unreadable default picture gives the shape.
  std::string defaultFile, overFile;
  Color defaultColor{0.2, 0.45, 0.85, 1};
  Color overColor{0.12, 0.3, 0.6, 1};
  double cornerRadius = 12;
  std::string label;
  std::string font;
  double fontSize = 24;
  Color labelColor{1, 1, 1, 1};
  Color labelOverColor{1, 1, 1, 1};
  // Called for the touch's beginning, for a release over the button, and
  // for every touch phase.
  std::function<void(const ButtonEvent&)> onPress, onRelease, onEvent;
};

class ButtonWidget : public Group {
 public:
  // The input system must outlive the button's use.
  ButtonWidget(InputSystem& input, std::shared_ptr<FontRegistry> fonts, ButtonOptions options);
  static std::shared_ptr<ButtonWidget> create(InputSystem& input, std::shared_ptr<FontRegistry> fonts,
                                              ButtonOptions options, Group* parent = nullptr);

  std::string typeName() const override { return "button"; }

  bool isPressed() const { return pressed_; }
  bool usesPictures() const { return usesPictures_; }
  void setLabel(const std::string& text);
  const Text& label() const { return *label_; }
  // Whether the button takes touches at all.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

 private:
  bool onTouch(const TouchEvent& ev);
  void showPressed(bool pressed);
  void call(const std::function<void(const ButtonEvent&)>& fn, const ButtonEvent& ev);
  bool isOver(const TouchEvent& ev) const;

  InputSystem& input_;
  ButtonOptions options_;
  DisplayObjectPtr normal_, over_;
  std::shared_ptr<Text> label_;
  bool usesPictures_ = false;
  bool pressed_ = false;
  bool holding_ = false;
  TouchId holder_ = 0;
  bool enabled_ = true;
};

}  // namespace engine
