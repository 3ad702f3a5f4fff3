/*
 * Feeds hand-built SDL events to the input translator and checks the touch and key records that
 * come out. Most tests call translate, which gives at most one record, or translateAll, which
 * gives a list, and pass in the screen layout and a time. The translator remembers the pressed
 * button, the fingers that are down and the Ctrl state between calls, so the order of events
 * inside a test matters and each test starts with a fresh one. Two tests go through InputSystem
 * instead, to show that records reach listeners and stage objects only once the runtime steps.
 */
#include "engine/input/sdlinput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/inputsystem.h"
#include "support/testbox.h"

namespace engine {
namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event ev{};
  ev.type = type;
  ev.button.x = x;
  ev.button.y = y;
  ev.button.button = button;
  ev.button.which = which;
  return ev;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event ev{};
  ev.type = SDL_MOUSEMOTION;
  ev.motion.x = x;
  ev.motion.y = y;
  ev.motion.which = which;
  return ev;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not as pixels like the mouse
// helpers above. The default device of 1 stands for a real touch device; SDL_MOUSE_TOUCHID would
// mark a finger that SDL made up from the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID f, float x, float y, SDL_TouchID device = 1) {
  SDL_Event ev{};
  ev.type = type;
  ev.tfinger.fingerId = f;
  ev.tfinger.touchId = device;
  ev.tfinger.x = x;
  ev.tfinger.y = y;
  return ev;
}

SDL_Event key(Uint32 type, SDL_Scancode code, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event ev{};
  ev.type = type;
  ev.key.keysym.scancode = code;
  ev.key.keysym.sym = sym;
  ev.key.repeat = repeat;
  return ev;
}

// A screen twice the design size, with bars on the sides: 2 px per unit.
ContentArea wideScreen() {
  // The design size is 1332 x 960, so a height of 1920 gives a scale of 2. The content is then
  // 2664 px wide, and the other 400 px split into a 200 px bar on each side.
  ContentArea area;
  area.screenWidth = 2664 + 400;
  area.screenHeight = 1920;
  return area;
}

// The optional is not checked here, so callers must be sure there is a record; a record of another
// kind makes std::get throw. The reference points into the optional, so with a temporary it may be
// used only within the same full expression.
const TouchInput& asTouch(const std::optional<InputRecord>& r) { return std::get<TouchInput>(*r); }

TEST(SdlInput, TheLeftMouseButtonIsTouchZeroInContentUnits) {
  SdlInput sdl;
  ContentArea area = wideScreen();
  EXPECT_FALSE(sdl.translate(mouseMotion(10, 10), area, 0)) << "no button down: no touch";

  auto down = sdl.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 200 + 200, 100), area, 5);
  ASSERT_TRUE(down);
  EXPECT_EQ(asTouch(down).phase, TouchPhase::Began);
  EXPECT_EQ(asTouch(down).id, 0);
  EXPECT_DOUBLE_EQ(asTouch(down).x, 100);  // past the 200 px bar, 2 px a unit
  EXPECT_DOUBLE_EQ(asTouch(down).y, 50);
  EXPECT_DOUBLE_EQ(asTouch(down).time, 5);

  // A motion counts as a touch only between the left button's press and release. The right
  // button's release in between gives nothing and must not end the touch, which is why the left
  // release still reports Ended, at (600 - 200) / 2 = 200.
  EXPECT_EQ(asTouch(sdl.translate(mouseMotion(600, 100), area, 6)).phase, TouchPhase::Moved);
  EXPECT_FALSE(sdl.translate(mouseButton(SDL_MOUSEBUTTONUP, 600, 100, SDL_BUTTON_RIGHT), area, 7));
  auto up = sdl.translate(mouseButton(SDL_MOUSEBUTTONUP, 600, 100), area, 8);
  EXPECT_EQ(asTouch(up).phase, TouchPhase::Ended);
  EXPECT_DOUBLE_EQ(asTouch(up).x, 200);
  EXPECT_FALSE(sdl.translate(mouseMotion(10, 10), area, 9));
}

TEST(SdlInput, MouseEventsMadeUpFromFingersAreDropped) {
  SdlInput sdl;
  ContentArea area;
  // SDL can report one contact twice, as a finger and as a mouse, and marks the made-up copy with
  // a special id. Both directions are dropped, or one press would count as two touches.
  EXPECT_FALSE(sdl.translate(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), area, 0));
  EXPECT_FALSE(sdl.translate(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID), area, 0));
}

TEST(SdlInput, FingersGetTheirOwnIdsWhileTheyAreDown) {
  SdlInput sdl;
  ContentArea area;  // screen = design size
  // Ids are handed out in order of arrival from 1, since 0 is the mouse, and do not follow SDL's
  // finger ids: 77 becomes 1 and 12 becomes 2. Positions scale by the design size, 0.5 * 1332 =
  // 666 and 0.25 * 960 = 240, with a tolerance because the input is float.
  auto a = sdl.translate(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), area, 0);
  auto b = sdl.translate(finger(SDL_FINGERDOWN, 12, 0.1f, 0.1f), area, 0);
  EXPECT_EQ(asTouch(a).id, 1);
  EXPECT_EQ(asTouch(b).id, 2);
  EXPECT_NEAR(asTouch(a).x, 666, 1e-3);
  EXPECT_NEAR(asTouch(a).y, 240, 1e-3);
  EXPECT_EQ(asTouch(sdl.translate(finger(SDL_FINGERMOTION, 12, 0.2f, 0.1f), area, 0)).id, 2);
  auto upA = sdl.translate(finger(SDL_FINGERUP, 77, 0.5f, 0.25f), area, 0);
  EXPECT_EQ(asTouch(upA).phase, TouchPhase::Ended);
  EXPECT_EQ(asTouch(upA).id, 1);
  // The freed id is the next finger's.
  EXPECT_EQ(asTouch(sdl.translate(finger(SDL_FINGERDOWN, 5, 0, 0), area, 0)).id, 1);
  EXPECT_FALSE(sdl.translate(finger(SDL_FINGERMOTION, 999, 0, 0), area, 0)) << "never went down";
}

TEST(SdlInput, KeysGetTheEngineNames) {
  struct Case {
    SDL_Scancode code;
    SDL_Keycode sym;
    const char* name;
  };
  // Two different keys share the name "back", so listeners handle Escape and the Android back key
  // alike.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, "back"}, {SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, "back"},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, "left"},     {SDL_SCANCODE_RETURN, SDLK_RETURN, "enter"},
      {SDL_SCANCODE_A, SDLK_a, "a"},              {SDL_SCANCODE_F5, SDLK_F5, "f5"},
  };
  SdlInput sdl;
  ContentArea area;
  for (const auto& c : cases) {
    auto r = sdl.translate(key(SDL_KEYDOWN, c.code, c.sym), area, 0);
    ASSERT_TRUE(r);
    EXPECT_EQ(std::get<KeyEvent>(*r).keyName, c.name);
    EXPECT_EQ(std::get<KeyEvent>(*r).phase, "down");
  }
  EXPECT_EQ(std::get<KeyEvent>(*sdl.translate(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE), area, 0)).phase, "up");
  EXPECT_FALSE(sdl.translate(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 1), area, 0))
      << "a held key does not repeat";
}

TEST(SdlInput, EscapeReachesTheKeyListenersAsBackInTheInputStep) {
  Runtime runtime;
  auto stage = makeStage();
  InputSystem input(runtime, *stage);
  std::vector<std::string> keys;
  // push_back returns nothing, so the comma expression records the key first and then yields the
  // bool that the listener returns.
  runtime.events().key.add([&](const KeyEvent& k) { return keys.push_back(k.keyName + ":" + k.phase), true; });
  EXPECT_TRUE(input.handleSdlEvent(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)));
  EXPECT_TRUE(input.handleSdlEvent(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(input.handleSdlEvent(quit));
  // Events are only queued by handleSdlEvent; the listener hears both, in order, when the runtime
  // steps. The false for SDL_QUIT is the one result that differs.
  EXPECT_TRUE(keys.empty());
  runtime.step();
  EXPECT_EQ(keys, (std::vector<std::string>{"back:down", "back:up"}));
}

TEST(SdlInput, AMouseClickBecomesATouchAndATapOnTheObjectUnderIt) {
  Runtime runtime;
  auto stage = makeStage();
  stage->contentArea() = wideScreen();
  InputSystem input(runtime, *stage);
  auto b = make<testing::TestBox>(stage.get(), 100, 100);
  b->anchorX = b->anchorY = 0;
  b->x = 100;
  b->name = "box";
  testing::Journal journal;
  journal.listen(*b);
  // Pixel 500,100 is (500 - 200) / 2 = 150 by 50 in content units, inside the box that starts at x
  // = 100 and is 100 wide. Without taking off the bar it would miss the box.
  input.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 200 + 300, 100));
  runtime.advance(100);
  input.handleSdlEvent(mouseButton(SDL_MOUSEBUTTONUP, 200 + 300, 100));
  runtime.step();
  EXPECT_EQ(journal.joined(), "box:began box:ended box:tap1");
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The touches among the records, as "id phase x,y" in content units.
std::vector<std::string> touchesOf(const std::vector<InputRecord>& records) {
  std::vector<std::string> out;
  for (const auto& r : records) {
    // Records of other kinds, such as key events, are skipped, so a Ctrl press can be compared
    // with an empty list. Coordinates are cut to whole numbers, which suits tests that use whole
    // units.
    if (const auto* t = std::get_if<TouchInput>(&r))
      out.push_back(std::to_string(t->id) + " " + touchPhaseName(t->phase) + " " + std::to_string(int(t->x)) + "," +
                    std::to_string(int(t->y)));
  }
  return out;
}

TEST(SdlInputSecondFinger, CtrlHeldPutsASecondFingerWhereTheMouseWasWhenCtrlWentDown) {
  SdlInput sdl;
  ContentArea area;  // one pixel a unit
  using V = std::vector<std::string>;
  // This motion yields no touch, yet its position must be remembered: it is where the second
  // finger lands once Ctrl goes down.
  EXPECT_EQ(touchesOf(sdl.translateAll(mouseMotion(300, 200), area, 0)), V{});
  EXPECT_EQ(touchesOf(sdl.translateAll(key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL), area, 1)), V{})
      << "no finger before the button";
  sdl.translateAll(mouseMotion(500, 200), area, 2);
  EXPECT_EQ(touchesOf(sdl.translateAll(mouseButton(SDL_MOUSEBUTTONDOWN, 500, 200), area, 3)),
            (V{"0 began 500,200", "1000 began 300,200"}));
  // The mouse drags; the second finger stays where it is.
  EXPECT_EQ(touchesOf(sdl.translateAll(mouseMotion(600, 250), area, 4)), V{"0 moved 600,250"});
  // Releasing the button lifts both fingers, the second at its fixed place rather than at the
  // mouse. Its id of 1000 keeps it apart from the mouse's 0 and from real fingers, which count
  // from 1.
  EXPECT_EQ(touchesOf(sdl.translateAll(mouseButton(SDL_MOUSEBUTTONUP, 600, 250), area, 5)),
            (V{"0 ended 600,250", "1000 ended 300,200"}));
  // Ctrl pressed during a drag: the finger goes down at once; its release lifts it.
  sdl.translateAll(key(SDL_KEYUP, SDL_SCANCODE_LCTRL, SDLK_LCTRL), area, 6);
  sdl.translateAll(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100), area, 7);
  EXPECT_EQ(touchesOf(sdl.translateAll(key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL), area, 8)),
            V{"1000 began 100,100"});
  EXPECT_EQ(touchesOf(sdl.translateAll(key(SDL_KEYDOWN, SDL_SCANCODE_RCTRL, SDLK_RCTRL, 1), area, 9)), V{})
      << "a repeat adds nothing";
  EXPECT_EQ(touchesOf(sdl.translateAll(key(SDL_KEYUP, SDL_SCANCODE_RCTRL, SDLK_RCTRL), area, 10)),
            V{"1000 ended 100,100"});
  // The second finger was already lifted with Ctrl, so only the mouse touch is left to end.
  EXPECT_EQ(touchesOf(sdl.translateAll(mouseButton(SDL_MOUSEBUTTONUP, 100, 100), area, 11)), V{"0 ended 100,100"});
}

TEST(SdlInputSecondFinger, WithoutCtrlTheMouseIsOneFingerAndLosingFocusLiftsTheSecond) {
  SdlInput sdl;
  ContentArea area;
  using V = std::vector<std::string>;
  EXPECT_EQ(touchesOf(sdl.translateAll(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10), area, 0)), V{"0 began 10,10"});
  sdl.translateAll(key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, SDLK_LCTRL), area, 1);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // Losing focus cancels the second finger instead of ending it, and leaves the mouse touch alone.
  // It also forgets Ctrl, whose release may go to another window and never arrive here.
  EXPECT_EQ(touchesOf(sdl.translateAll(lost, area, 2)), V{"1000 cancelled 10,10"});
  sdl.translateAll(mouseButton(SDL_MOUSEBUTTONUP, 10, 10), area, 3);
  // Ctrl never came up, but focus went: the next press is one finger.
  EXPECT_EQ(touchesOf(sdl.translateAll(mouseButton(SDL_MOUSEBUTTONDOWN, 20, 20), area, 4)), V{"0 began 20,20"});
}

}  // namespace
}  // namespace engine
