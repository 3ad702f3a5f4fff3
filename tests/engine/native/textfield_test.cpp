#include "engine/native/textfield.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/native/textinput.h"
#include "engine/native/widgetrig.h"

namespace engine {
namespace {

class TextFieldTest : public ::testing::Test {
 protected:
  testing::WidgetRig rig;
  std::vector<std::string> log;

  // A field whose top-left corner is at (x, y), its events written to log
  // as "name:phase" ("name:editing:text" for edits).
  std::shared_ptr<TextField> field(const std::string& name, double x, double y, TextFieldOptions o = {}) {
    o.x = x;
    o.y = y;
    auto f = TextField::create(rig.router, rig.fonts, o, rig.stage.get());
    f->anchorX = f->anchorY = 0;
    f->name = name;
    f->userInput().add([this, name](const TextFieldEvent& ev) {
      log.push_back(name + ":" + ev.phase + (ev.phase == "editing" ? ":" + ev.text : ""));
      return true;
    });
    return f;
  }
  std::string joined() const { return testing::joinLines(log); }
  static SDL_Event textEvent(const char* text) {
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    std::strncpy(ev.text.text, text, sizeof ev.text.text - 1);
    return ev;
  }
  static SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = key;
    return ev;
  }
};

TEST_F(TextFieldTest, ANumberFieldLetsOnlyDigitsInWhateverWayTheyCome) {
  TextFieldOptions o;
  o.inputType = TextInputType::Number;
  o.text = "7 days";  // the text from code is filtered too
  auto f = field("n", 0, 0, o);
  EXPECT_EQ(f->text(), "7");
  ASSERT_TRUE(f->requestFocus());

  rig.router->typeText("1a2");  // a letter typed between two digits
  rig.router->flush();
  EXPECT_EQ(f->text(), "712");
  // Pasted through SDL with letters, a multi-byte letter and a digit.
  EXPECT_TRUE(rig.router->handleSdlEvent(textEvent("x3\xC3\xA9" "4")));
  rig.router->flush();
  EXPECT_EQ(f->text(), "71234");
  // Letters alone change nothing and tell nobody.
  log.clear();
  rig.router->typeText("abc\xE2\x82\xAC");
  rig.router->flush();
  EXPECT_EQ(f->text(), "71234");
  EXPECT_TRUE(log.empty());
}

TEST_F(TextFieldTest, EditingEventsSayWhatChangedInLetters) {
  auto f = field("f", 0, 0);
  std::vector<TextFieldEvent> edits;
  f->userInput().add([&](const TextFieldEvent& ev) {
    if (ev.phase == "editing") edits.push_back(ev);
    return true;
  });
  f->requestFocus();
  rig.router->typeText("caf\xC3\xA9");
  rig.router->pressKey(EditKey::Backspace);
  rig.router->flush();

  ASSERT_EQ(edits.size(), 2u);
  EXPECT_EQ(edits[0].oldText, "");
  EXPECT_EQ(edits[0].startPosition, 0u);
  EXPECT_EQ(edits[0].newCharacters, "caf\xC3\xA9");
  // Backspace takes the whole two-byte letter, counted as one.
  EXPECT_EQ(edits[1].oldText, "caf\xC3\xA9");
  EXPECT_EQ(edits[1].text, "caf");
  EXPECT_EQ(edits[1].startPosition, 3u);
  EXPECT_EQ(edits[1].numDeleted, 1u);
  EXPECT_EQ(edits[1].newCharacters, "");
}

TEST_F(TextFieldTest, BackspaceFromEveryRouteDeletesOneCodePoint) {
  TextFieldOptions o;
  o.text = "a\xF0\x9F\x98\x80\xE2\x82\xAC\xC3\xA9";  // a, 4-byte, 3-byte, 2-byte letters
  auto f = field("f", 0, 0, o);
  f->requestFocus();
  // SDL's key, consumed by the router.
  EXPECT_TRUE(rig.router->handleSdlEvent(keyDown(SDLK_BACKSPACE)));
  rig.router->flush();
  EXPECT_EQ(f->text(), "a\xF0\x9F\x98\x80\xE2\x82\xAC");
  // The engine's key event, as a script or the input system sends it.
  rig.input.injectKey("deleteBack");
  rig.runtime.advance(Runtime::kFrameMs);
  EXPECT_EQ(f->text(), "a\xF0\x9F\x98\x80");
  rig.router->pressKey(EditKey::Backspace);
  rig.router->pressKey(EditKey::Backspace);
  rig.router->pressKey(EditKey::Backspace);  // on the empty text: nothing
  rig.router->flush();
  EXPECT_EQ(f->text(), "");
  EXPECT_EQ(joined(), "f:began f:editing:a\xF0\x9F\x98\x80\xE2\x82\xAC f:editing:a\xF0\x9F\x98\x80 f:editing:a f:editing:");
}

TEST_F(TextFieldTest, TappingMovesTheFocusFromOneFieldToTheOther) {
  auto a = field("a", 0, 0);
  auto b = field("b", 0, 100);
  rig.tap(50, 20);
  EXPECT_TRUE(a->hasFocus());
  rig.router->typeText("x");
  rig.router->flush();

  rig.tap(50, 120);
  EXPECT_FALSE(a->hasFocus());
  EXPECT_TRUE(b->hasFocus());
  EXPECT_EQ(rig.router->focus(), b);
  rig.router->typeText("y");
  rig.router->flush();

  EXPECT_EQ(a->text(), "x");
  EXPECT_EQ(b->text(), "y");
  // The old field ends before the new one begins.
  EXPECT_EQ(joined(), "a:began a:editing:x a:ended b:began b:editing:y");

  // Tapping the focused field again changes nothing.
  log.clear();
  rig.tap(50, 120);
  EXPECT_TRUE(log.empty());
}

TEST_F(TextFieldTest, ReturnSubmitsThenEndsTheEditing) {
  auto f = field("f", 0, 0);
  rig.tap(50, 20);
  rig.router->typeText("hi");
  rig.router->pressKey(EditKey::Return);
  rig.router->typeText("lost");  // no field has the focus any more
  rig.router->flush();
  EXPECT_EQ(joined(), "f:began f:editing:hi f:submitted f:ended");
  EXPECT_FALSE(f->hasFocus());
  EXPECT_EQ(f->text(), "hi");
  // Without a focused field SDL's text and keys are not the router's.
  EXPECT_FALSE(rig.router->handleSdlEvent(textEvent("z")));
  EXPECT_FALSE(rig.router->handleSdlEvent(keyDown(SDLK_BACKSPACE)));
}

TEST_F(TextFieldTest, OnlyTheKeysThatEditTextAreTaken) {
  auto f = field("f", 0, 0);
  f->requestFocus();
  EXPECT_TRUE(rig.router->handleSdlEvent(keyDown(SDLK_RETURN)));
  f->requestFocus();
  EXPECT_TRUE(rig.router->handleSdlEvent(keyDown(SDLK_KP_ENTER)));
  EXPECT_FALSE(rig.router->handleSdlEvent(keyDown(SDLK_ESCAPE)));
  EXPECT_FALSE(rig.router->handleSdlEvent(keyDown(SDLK_LEFT)));
}

TEST_F(TextFieldTest, AFieldRemovedWhileFocusedHearsNothingMore) {
  auto f = field("f", 0, 0);
  f->requestFocus();
  rig.router->typeText("ab");
  f->removeSelf();
  rig.router->flush();
  EXPECT_EQ(rig.router->focus(), nullptr);
  EXPECT_EQ(joined(), "f:began");
  EXPECT_FALSE(f->requestFocus());
}

TEST_F(TextFieldTest, AnEndedListenerMayMoveTheFocusOnItself) {
  auto a = field("a", 0, 0);
  auto b = field("b", 0, 100);
  auto c = field("c", 0, 200);
  a->userInput().add([&](const TextFieldEvent& ev) {
    if (ev.phase == "ended") c->requestFocus();
    return true;
  });
  a->requestFocus();
  b->requestFocus();
  EXPECT_TRUE(c->hasFocus());
  EXPECT_FALSE(b->hasFocus());
  EXPECT_EQ(joined(), "a:began a:ended c:began");
}

TEST_F(TextFieldTest, ThePlaceholderShowsWhileTheTextIsEmpty) {
  TextFieldOptions o;
  o.placeholder = "Name";
  auto f = field("f", 0, 0, o);
  EXPECT_EQ(f->label().text(), "Name");
  f->setText("Zoe");
  EXPECT_EQ(f->label().text(), "Zoe");
  EXPECT_TRUE(log.empty());  // text set from code tells nobody
  f->setText("");
  EXPECT_EQ(f->label().text(), "Name");
}

TEST_F(TextFieldTest, HeadlessNoSdlTextInputIsStarted) {
  auto f = field("f", 0, 0);
  f->requestFocus();
  EXPECT_TRUE(f->hasFocus());
  EXPECT_FALSE(rig.router->textInputStarted());
}

}  // namespace
}  // namespace engine
