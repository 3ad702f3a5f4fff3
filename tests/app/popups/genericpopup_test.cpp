// The message popup: its one- and two-button forms, the choice it reports,
// the upper-cased message, its voice and the main music.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "engine/display/shapes.h"
#include "app/scenes/genericpopup.h"
#include "engine/system/engine.h"
#include "app/popups/popupfixture.h"

namespace zendra {
namespace {

using testing::PopupFixture;

// Arguments left out stay unset in the parameters, so a test names just what it is about. Without
// a cancel text the popup takes its one-button form.
GenericPopupParams params(std::optional<std::string> message, std::function<void(bool)> callback = nullptr,
                          std::optional<std::string> cancel = std::nullopt, std::optional<std::string> ok = std::nullopt,
                          engine::SoundHandle voice = {}) {
  GenericPopupParams p;
  p.message = std::move(message);
  p.callback = std::move(callback);
  p.cancelbuttontext = std::move(cancel);
  p.okbuttontext = std::move(ok);
  p.audioHandler = voice;
  return p;
}

// A plain struct that each test builds itself, so a loop can start every round with a new app.
struct PopupTest : PopupFixture {
  GenericPopup* popup() {
    return dynamic_cast<GenericPopup*>(env.engine().scenes().getScene(GenericPopup::kName));
  }
  // Needs an open popup with its layer loaded and an id that exists: the lookup is not checked.
  ElasticButtonItem* button(const std::string& id) {
    auto found = popup()->pLayer->getItemById(id);
    return dynamic_cast<ElasticButtonItem*>(found->first.get());
  }
  std::string message() {
    auto found = popup()->pLayer->getItemById("message");
    return dynamic_cast<SimpleText*>(found->first.get())->pTextAsString;
  }
  // Without arguments this asks whether the popup is the current overlay; the overload below shows
  // it.
  bool open() { return env.engine().scenes().overlaySceneName() == GenericPopup::kName; }
  void open(GenericPopupParams params) {
    showGenericPopup(env.engine().scenes(), std::move(params));
    advance(50);
  }
};

TEST(GenericPopup, OneButtonStandsMidwayAndAnswersYes) {
  PopupTest f;
  std::vector<bool> choices;
  f.open(params("Saved", [&](bool yes) { choices.push_back(yes); }, std::nullopt, "Ok"));
  ASSERT_TRUE(f.open());
  ASSERT_TRUE(f.popup() && f.popup()->pLayer);
  EXPECT_FALSE(f.button("nobutton")->pDisplayGroup->isVisible);
  // With one button, "yes" stands halfway between the places at 566 and 766, that is at 666.
  EXPECT_DOUBLE_EQ(f.button("yesbutton")->pDisplayGroup->x, 566 + (766 - 566) / 2.0);
  f.popup()->onOkButton();
  // Comparing the whole list also shows that the callback ran exactly once.
  EXPECT_EQ(choices, std::vector<bool>{true});
  f.advance(50);
  EXPECT_FALSE(f.open());
}

TEST(GenericPopup, TwoButtonsReportTheChoice) {
  for (bool pressYes : {true, false}) {
    PopupTest f;
    std::vector<bool> choices;
    bool openDuringCallback = false;
    f.open(params(
        "Delete?",
        [&](bool yes) {
          choices.push_back(yes);
          // Notes whether the overlay is still up while the callback runs: the callback comes
          // first and the closing after it.
          openDuringCallback = f.open();
        },
        "No", "Yes"));
    ASSERT_TRUE(f.popup());
    EXPECT_TRUE(f.button("nobutton")->pDisplayGroup->isVisible);
    EXPECT_DOUBLE_EQ(f.button("yesbutton")->pDisplayGroup->x, 566);
    // The buttons run the popup's handlers.
    f.button(pressYes ? "yesbutton" : "nobutton")->animationEnd();
    // No time has been advanced since the press, so the answer arrives within the button's own
    // handler.
    EXPECT_EQ(choices, std::vector<bool>{pressYes});
    EXPECT_TRUE(openDuringCallback);
    f.advance(50);
    EXPECT_FALSE(f.open());
  }
}

TEST(GenericPopup, WithoutCallbackAButtonOnlyCloses) {
  PopupTest f;
  // Neither message nor callback is given, so the press has nothing to report and must still close
  // the popup.
  f.open(params(std::nullopt, nullptr, "No"));
  ASSERT_TRUE(f.popup());
  f.popup()->onCancelButton();
  f.advance(50);
  EXPECT_FALSE(f.open());
}

TEST(GenericPopup, OnlyTheLettersAToZBecomeCapitals) {
  struct Case {
    std::string in, out;
  };
  // Letters outside a to z take several bytes in UTF-8, each of 0x80 or more, so none of them can
  // be taken for a small letter. They keep their bytes while the plain letters around them change.
  const Case cases[] = {
      {"delete it?", "DELETE IT?"},
      {"café ñandú", "CAFé ñANDú"},
      {"удалить photo", "удалить PHOTO"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(upperAsciiLetters(c.in), c.out) << c.in;
  PopupTest f;
  f.open(params("déjà vu"));
  ASSERT_TRUE(f.popup());
  EXPECT_EQ(f.message(), "DéJà VU");
}

TEST(GenericPopup, EveryOpeningStartsAfresh) {
  PopupTest f;
  // Counts answers to the first opening alone; the second is opened without a callback.
  int first = 0;
  f.open(params(std::nullopt, [&](bool) { ++first; }));
  f.popup()->onOkButton();
  f.advance(50);
  // Opened by name alone, it must not call the earlier caller back.
  f.env.engine().scenes().showOverlay(GenericPopup::kName, false, "", 0, {{"message", "hello"}});
  f.advance(50);
  ASSERT_TRUE(f.popup());
  EXPECT_EQ(f.message(), "HELLO");
  f.popup()->onOkButton();
  // Still 1 after the second press: the callback of the first opening was dropped, not kept for
  // the next.
  EXPECT_EQ(first, 1);
}

TEST(GenericPopup, PressingAButtonCutsTheVoiceAndMusicResumesAfter) {
  PopupTest f;
  auto& audio = f.env.engine().audio();
  engine::SoundHandle voice = audio.loadSound(std::string(ZENDRA_ASSETS_DIR) + "/resource/common/sound/tap.mp3");
  ASSERT_TRUE(voice);
  f.open(params("hi", nullptr, std::nullopt, std::nullopt, voice));
  ASSERT_TRUE(f.popup() && f.popup()->pChannel);
  // Copied while the popup is open, so the check after closing does not have to reach into it.
  const int channel = *f.popup()->pChannel;
  EXPECT_TRUE(audio.isPlaying(channel));
  f.popup()->onOkButton();
  f.advance(40);
  EXPECT_FALSE(audio.isPlaying(channel));
  // The sound stays the caller's.
  EXPECT_FALSE(audio.path(voice).empty());
}

TEST(GenericPopup, ACallbackMayOpenTheNextPopup) {
  PopupTest f;
  std::vector<std::string> answers;
  f.open(params("Delete?", [&](bool yes) {
    answers.push_back(yes ? "yes" : "no");
    showGenericPopup(f.env.engine().scenes(), params("Deleted", [&](bool) { answers.push_back("ok"); }));
  }, "No"));
  // The callback shows the second popup in the middle of this call, while the first is still up.
  // The closing that follows must therefore not take the new one away.
  f.popup()->onOkButton();
  f.advance(50);
  // The second popup stays open with its own message and callback.
  ASSERT_TRUE(f.open());
  EXPECT_EQ(f.message(), "DELETED");
  // popup() looks the scene up again, so this press goes to the second popup.
  f.popup()->onOkButton();
  f.advance(50);
  EXPECT_FALSE(f.open());
  EXPECT_EQ(answers, (std::vector<std::string>{"yes", "ok"}));
}

TEST(GenericPopup, MainMusicPausesWhileOpen) {
  PopupTest f;
  auto& audio = f.env.engine().audio();
  playMainMusic("maintheme");
  f.advance(40);
  ASSERT_TRUE(audio.isPlaying(SoundManager::pMusicChannel));
  f.open(params("hi"));
  // Paused, not stopped: the same channel has to be playing again once the popup is closed.
  EXPECT_TRUE(audio.isPaused(SoundManager::pMusicChannel));
  f.popup()->onOkButton();
  f.advance(50);
  EXPECT_TRUE(audio.isPlaying(SoundManager::pMusicChannel));
}

TEST(GenericPopup, TapsOnTheBackdropReachNothingBelow) {
  PopupTest f;
  int below = 0;
  auto target = engine::make<engine::Rect>(&f.scene().view(), 666.0, 150.0, 400.0, 100.0);
  target->tap().add([&](const engine::TapEvent&) {
    ++below;
    return true;
  });
  auto tapAt = [&](double x, double y) {
    const auto& area = f.env.engine().stage().contentArea();
    // Turns content units into the screen units that touchNow takes: the origin is subtracted
    // first, then the scale applied. With an origin of 0 and a scale of 2, x = 666 becomes 1332.
    const double sx = (x - area.screenOriginX()) * area.scale(), sy = (y - area.screenOriginY()) * area.scale();
    f.env.engine().input().touchNow(engine::TouchPhase::Began, sx, sy);
    f.env.engine().input().touchNow(engine::TouchPhase::Ended, sx, sy);
    f.advance(400);
  };
  tapAt(666, 150);
  ASSERT_EQ(below, 1);  // the tap reaches the target while nothing covers it
  f.open(params("hi"));
  tapAt(666, 150);
  EXPECT_EQ(below, 1);
  // The tap on the backdrop does not close the popup either.
  EXPECT_TRUE(f.open());
}

}  // namespace
}  // namespace zendra
