/*
 * Carries keyboard input to the one field that holds the focus. SDL events become edits in a queue
 * that flush() empties in the input step, while the runtime's key events are applied at once; both
 * end in apply(), which looks the focus up anew for each edit. setFocus() moves the focus and
 * starts or stops SDL's text input along with it.
 */
#include "engine/native/textinput.h"

#include <SDL.h>

#include "engine/native/textfield.h"

namespace engine {

std::shared_ptr<TextInputRouter> TextInputRouter::create(Runtime& runtime) {
  return std::make_shared<TextInputRouter>(runtime);
}

TextInputRouter::TextInputRouter(Runtime& runtime) : runtime_(runtime) {
  step_ = runtime_.addFrameStep(FramePhase::Input, [this](const FrameEvent&) { flush(); }, life_.watch());
  keys_ = runtime_.events().key.add(
      [this](const KeyEvent& ev) {
        // Reacting to "down" alone keeps a key's release from editing a second time.
        if (ev.phase != "down" || !focus()) return false;
        if (ev.keyName == "deleteBack") apply(EditKey::Backspace);
        else if (ev.keyName == "enter") apply(EditKey::Return);
        else return false;
        return true;
      },
      life_.watch());
}

TextInputRouter::~TextInputRouter() {
  runtime_.removeFrameStep(step_);
  runtime_.events().key.remove(keys_);
  stopTextInput();
}

bool TextInputRouter::sdlVideoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

bool TextInputRouter::handleSdlEvent(const SDL_Event& ev) {
  if (ev.type == SDL_TEXTINPUT) {
    if (!focus()) return false;
    typeText(ev.text.text);
    return true;
  }
  if (ev.type != SDL_KEYDOWN || !focus()) return false;
  const SDL_Keycode key = ev.key.keysym.sym;
  if (key == SDLK_BACKSPACE) {
    pressKey(EditKey::Backspace);
  } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
    pressKey(EditKey::Return);
  } else if (key == SDLK_v && (ev.key.keysym.mod & KMOD_CTRL)) {
    if (char* clip = SDL_GetClipboardText()) {
      // The text is copied into the queue, so SDL's buffer can be freed right after.
      typeText(clip);
      SDL_free(clip);
    }
  } else {
    return false;
  }
  return true;
}

void TextInputRouter::typeText(std::string text) { queue_.emplace_back(std::move(text)); }
void TextInputRouter::pressKey(EditKey key) { queue_.emplace_back(key); }

void TextInputRouter::flush() {
  // Taking the queue out first lets listeners queue more edits during the loop; those wait for the
  // next flush.
  auto batch = std::move(queue_);
  queue_.clear();
  // The focused field was removed: the keyboard goes away with it.
  if (started_ && !focus()) stopTextInput();
  for (const auto& edit : batch) Runtime::guarded("text input", [&] { apply(edit); });
}

void TextInputRouter::apply(const Edit& edit) {
  auto field = focus();
  // Edits without a focused field are dropped: in "ab", Return, "c", the "c" is lost unless a
  // listener has moved the focus to another field.
  if (!field) return;
  if (const auto* text = std::get_if<std::string>(&edit)) {
    field->insertText(*text);
  } else if (std::get<EditKey>(edit) == EditKey::Backspace) {
    field->deleteBack();
  } else {
    field->submit();
    // The submit listener may have moved the focus already.
    if (focus() == field) setFocus(nullptr);
  }
}

std::shared_ptr<TextField> TextInputRouter::focus() const {
  auto field = focus_.lock();
  if (!field || field->isRemoved()) return nullptr;
  return field;
}

bool TextInputRouter::setFocus(const std::shared_ptr<TextField>& field) {
  if (field && field->isRemoved()) return false;
  auto old = focus();
  if (old == field) return true;
  // No field holds the focus while the old one ends. A field removed while
  // it had the focus hears nothing more.
  focus_.reset();
  // Runs listeners that may call setFocus() again or remove the new field, hence the fresh checks
  // of both below.
  if (old) old->focusLost();
  // The old field's "ended" listener may have moved the focus on already.
  if (focus()) return focus() == field;
  if (!field || field->isRemoved()) {
    stopTextInput();
    return !field;
  }
  focus_ = field;
  startTextInput();
  // Comes last, so a "began" listener finds the focus in place and can itself move it on.
  field->focusGained();
  return true;
}

void TextInputRouter::startTextInput() {
  if (started_ || !sdlVideoUp()) return;
  SDL_StartTextInput();
  started_ = true;
}

void TextInputRouter::stopTextInput() {
  if (!started_) return;
  // Video may have shut down since the start; the flag is cleared either way.
  if (sdlVideoUp()) SDL_StopTextInput();
  started_ = false;
}

}  // namespace engine
