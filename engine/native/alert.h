#pragma once
// An in-app modal message drawn by the engine on the stage's top layer: a
// veil over the whole screen that swallows every touch and tap beneath it, a
// rounded panel with a title, a message and one to three buttons in a row.
// Pressing a button closes the alert and calls back with the button's
// 1-based index; cancel() closes it and calls back with "cancelled". The
// callback runs once, after the alert has left the screen, so it may show
// another alert.
//
// The back key leaves alerts alone: key events reach every listener, so an
// alert that closed on it could not keep the app's own back handling (leaving
// a scene) from running as well. The app decides what back means meanwhile.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/display/fonts.h"
#include "engine/display/group.h"
#include "engine/display/stage.h"

namespace engine {

struct AlertOptions {
  std::string title;
  std::string message;
  // One to three labels; none gives a single "OK", more than three keep
  // the first three (logged).
  std::vector<std::string> buttons;
  std::string font;  // a font registry name; "" is the default font
};

struct AlertResult {
  std::string action;  // "clicked" or "cancelled"
  int index = 0;       // the button, 1-based; 0 when cancelled
};

using AlertListener = std::function<void(const AlertResult&)>;

class Alert : public Group {
 public:
  static constexpr int kMaxButtons = 3;
  static constexpr double kPanelWidth = 560;

  Alert(std::shared_ptr<FontRegistry> fonts, const ContentArea& area, AlertOptions options,
        AlertListener listener, LifeWatch owner);
  std::string typeName() const override { return "alert"; }

  const AlertOptions& options() const { return options_; }
  // Presses a button as a tap on it would (1-based); false when out of range
  // or the alert is closed.
  bool press(int index);
  // Closes the alert with "cancelled"; false when it was closed already.
  bool cancel();
  bool isOpen() const { return open_ && !isRemoved(); }

 private:
  void build(const ContentArea& area);
  double addTexts(double top);
  void addButtons(double top);
  void close(AlertResult result);

  std::shared_ptr<FontRegistry> fonts_;
  AlertOptions options_;
  AlertListener listener_;
  LifeWatch owner_;
  bool open_ = true;
};

// Shows an alert above everything on the stage. The listener is not called
// once owner has ended.
std::shared_ptr<Alert> showAlert(Stage& stage, std::shared_ptr<FontRegistry> fonts, AlertOptions options,
                                 AlertListener listener = {}, LifeWatch owner = {});

}  // namespace engine
