#pragma once
// Keyboard text for the engine's text fields. One field at a time has the
// keyboard focus; the router sends it what is typed, and tells the old and
// the new field when the focus moves ("ended", then "began").
//
// In a window the engine passes every SDL event to handleSdlEvent() before
// the input system. The router takes SDL_TEXTINPUT and, while a field has the
// focus, the keys that edit text (Backspace, Return, Ctrl+V): those are
// consumed, so that the app never hears them as keys, and queued in their
// order until the frame's input step. The runtime's "deleteBack" and "enter"
// key events (scripts and injected keys) edit the focused field too.
//
// Return submits: the field says "submitted", then loses the focus ("ended").
// SDL's text input (the on-screen keyboard, input methods) is started while
// a field has the focus, and stopped after, whenever SDL's video is up;
// headless nothing is started.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/lifetime.h"
#include "engine/core/runtime.h"

union SDL_Event;

namespace engine {

class TextField;

enum class EditKey { Backspace, Return };

class TextInputRouter {
 public:
  // Shared, so that fields can hold it weakly: a field outliving its router
  // does nothing instead of reaching it.
  static std::shared_ptr<TextInputRouter> create(Runtime& runtime);
  explicit TextInputRouter(Runtime& runtime);
  ~TextInputRouter();
  TextInputRouter(const TextInputRouter&) = delete;
  TextInputRouter& operator=(const TextInputRouter&) = delete;

  // True when the event was text input for a field, consumed.
  bool handleSdlEvent(const SDL_Event& ev);

  // Queued like SDL's input, for the next input step.
  void typeText(std::string text);
  void pressKey(EditKey key);
  // Sends the queue to the focused field now.
  void flush();

  // Gives the keyboard focus to field; nullptr takes it away. A removed
  // field is refused (false).
  bool setFocus(const std::shared_ptr<TextField>& field);
  std::shared_ptr<TextField> focus() const;
  // Whether SDL's text input was started by the router.
  bool textInputStarted() const { return started_; }

 private:
  using Edit = std::variant<std::string, EditKey>;
  void apply(const Edit& edit);
  void startTextInput();
  void stopTextInput();
  static bool sdlVideoUp();

  Runtime& runtime_;
  LifeGuard life_;
  ListenerId step_ = 0;
  ListenerId keys_ = 0;
  std::weak_ptr<TextField> focus_;
  std::vector<Edit> queue_;
  bool started_ = false;
};

}  // namespace engine
