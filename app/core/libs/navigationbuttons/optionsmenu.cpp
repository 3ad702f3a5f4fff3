/*
 * Builds a fold-out menu of image buttons behind one main button. The constructor stacks the
 * entries, gives each the caller's action or a built-in one, and attaches their touch listeners
 * once the list is complete. A release on the main button calls toggleOptions(), which slides the
 * entries in or out and reports the new state; a release on an entry runs its action and then
 * starts a timer. That timer also goes through toggleOptions(), so folding is done in one place.
 * Listeners, timer and alert share one life guard, which destroy() ends.
 */
#include "app/core/libs/navigationbuttons/optionsmenu.h"

#include <utility>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "app/scenes/chooselanguage.h"
#include "engine/anim/easing.h"
#include "engine/anim/transitions.h"
#include "engine/core/log.h"
#include "engine/native/alert.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

// Without a translator the text is shown as given.
std::string translated(const std::string& text) { return _ ? _->t(text) : text; }

bool skippedOnThisPlatform(const std::string& file) {
  return gConfig && gConfig->pPlatform == "OEM" && (file == "sharebutton" || file == "ratebutton");
}

// With no engine the group jumps to its end position and onComplete runs at once, so a fold still
// hides the entries.
void moveTo(const engine::GroupPtr& group, double y, double ms, engine::Easing easing,
            std::function<void(engine::DisplayObject&)> onComplete = {}) {
  if (!gEngine) {
    group->y = y;
    if (onComplete) onComplete(*group);
    return;
  }
  engine::TransitionParams p;
  p.time = ms;
  p.easing = easing;
  p.set("y", y);
  p.onComplete = std::move(onComplete);
  gEngine->transitions().to(group, std::move(p));
}

}  // namespace

OptionsMenu::OptionsMenu(const std::vector<OptionsMenuEntry>& entries, std::function<void(bool)> toggleListener,
                         const std::string& direction)
    : pCallback(std::move(toggleListener)) {
  pDisplayGroup = std::make_shared<engine::Group>();
  // Any direction other than "down" unfolds upwards.
  const double sign = direction == "down" ? 1 : -1;
  for (const auto& entry : entries) {
    if (skippedOnThisPlatform(entry.file)) {
      engine::log::info(kTag, "Skipping Options Button " + entry.file);
      continue;
    }
    // Counts the buttons made, not the entries read, so a skipped entry leaves no gap.
    const double n = double(pButtons.size());
    pButtons.push_back(makeButton(entry.file, sign * (kSpacing * n + kFirstOffset)));
    // The caller's callback wins over the built-in action. The built-in one gets an index rather
    // than a reference, because a later push_back may move the buttons.
    pButtons.back().pCallback = entry.callback ? entry.callback : builtInAction(entry.file, pButtons.size() - 1);
  }
  // Each entry's listener finds its button by index: pButtons no longer grows.
  for (std::size_t i = 0; i < pButtons.size(); ++i) {
    auto& group = pButtons[i].group;
    group->touch().add([this, i](const engine::TouchEvent& e) { return onOptionTouch(pButtons[i], e); },
                       life_.watch());
  }
  // Made last, so it covers the folded entries.
  pMainButton = newImage(pDisplayGroup.get(), kMainImage, kButtonWidth, kButtonHeight);
  pMainButton->name = "optionsbutton";
  pMainButton->tap().add([](const engine::TapEvent&) { return true; }, life_.watch());
  pMainButton->touch().add([this](const engine::TouchEvent& e) { return onMainButtonTouch(e); }, life_.watch());
}

OptionsMenu::~OptionsMenu() { destroy(); }

OptionsMenu::Button OptionsMenu::makeButton(const std::string& file, double unfoldedY) {
  Button button;
  button.group = engine::make<engine::Group>(pDisplayGroup.get());
  button.group->name = file;
  button.group->isVisible = false;
  button.unfoldedY = unfoldedY;
  if (file == "musicon") {
    button.musicOn = newImage(button.group.get(), kImageFolder + "musicon.png", kButtonWidth, kButtonHeight);
    button.musicOff = newImage(button.group.get(), kImageFolder + "musicoff.png", kButtonWidth, kButtonHeight);
    // With no config the music shows as on, and toggleMusic() then changes nothing.
    showMusicState(button, !gConfig || gConfig->getMusicOn());
  } else {
    newImage(button.group.get(), kImageFolder + file + ".png", kButtonWidth, kButtonHeight);
  }
  button.group->tap().add([](const engine::TapEvent&) { return true; }, life_.watch());
  return button;
}

// A file with no built-in action gets an empty function, which onOptionTouch() skips.
std::function<void()> OptionsMenu::builtInAction(const std::string& file, std::size_t index) {
  if (file == "musicon") return [this, index] { toggleMusic(pButtons[index]); };
  if (file == "ratebutton") return [this] { rateIt(); };
  if (file == "languagebutton") {
    return [] {
      if (!gEngine || !gEngine->scenes().isRegistered(ChooseLanguage::kName)) return;
      engine::OverlayOptions options;
      options.effect = "fade";
      options.time = 300;
      gEngine->scenes().showOverlay(ChooseLanguage::kName, options);
    };
  }
  return {};
}

bool OptionsMenu::onMainButtonTouch(const engine::TouchEvent& event) {
  elasticpress::Options options;
  options.springMs = kSpringMs;
  options.onRelease = [this] { toggleOptions(); };
  return elasticpress::handleTouch(pMainButton, mainFocused_, event, options);
}

bool OptionsMenu::onOptionTouch(Button& button, const engine::TouchEvent& event) {
  elasticpress::Options options;
  options.springMs = kSpringMs;
  options.onRelease = [this, &button] {
    // The action may end the menu's owner: everything after it checks.
    auto alive = life_.watch();
    // Copied out of the button first, so the function being run survives even if it destroys the
    // menu and its buttons.
    if (auto action = button.pCallback) action();
    if (!alive.alive()) return;
    startTimer(kFoldAfterChoiceMs);
  };
  return elasticpress::handleTouch(button.group, button.focused, event, options);
}

void OptionsMenu::toggleOptions() {
  // A leftover timer would toggle, not fold: after a fold by hand it would open the menu again.
  cancelTimer();
  for (auto& button : pButtons) {
    // An unfinished fold must stop here, as its completion would hide an entry that is unfolding
    // again.
    if (gEngine) gEngine->transitions().cancel(button.group.get());
    if (pIsFolded) {
      button.group->isVisible = true;
      moveTo(button.group, button.unfoldedY, kUnfoldMs, engine::easing::outElastic);
    } else {
      moveTo(button.group, 0, kFoldMs, engine::easing::outQuad,
             [](engine::DisplayObject& object) { object.isVisible = false; });
    }
  }
  // Flipped after the loop, which reads the old state; the callback gets the new one. Unfolding
  // then arms a timer whose toggle folds the menu and arms no other.
  pIsFolded = !pIsFolded;
  if (pCallback) pCallback(pIsFolded);
  if (!pIsFolded) startTimer(kAutoFoldMs);
}

void OptionsMenu::showMusicState(Button& entry, bool on) {
  if (entry.musicOn) entry.musicOn->isVisible = on;
  if (entry.musicOff) entry.musicOff->isVisible = !on;
}

void OptionsMenu::toggleMusic(Button& entry) {
  if (!gConfig) return;
  const bool on = !gConfig->getMusicOn();
  gConfig->setMusicOn(on);
  showMusicState(entry, on);
  if (on) resumeMainMusic();
  else pauseMainMusic();
}

void OptionsMenu::rateIt() {
  if (!gEngine) return;
  // Set before the texts below are looked up, so the alert uses the configured language.
  if (_ && gConfig) _->setLanguage(gConfig->getLanguage());
  engine::AlertOptions options;
  options.title = translated("Spread the Word");
  options.message = translated("If you liked this app, please rate it in the App Store");
  options.buttons = {translated("Rate it now"), translated("Maybe later")};
  engine::showAlert(
      gEngine->stage(), gEngine->fonts(), std::move(options),
      [this](const engine::AlertResult& result) {
        if (result.action == "clicked") rateApp(result.index);
      },
      life_.watch());
}

void OptionsMenu::rateApp(int clickedButton) {
  if (clickedButton != 1) return;
  // A desktop build has no store to rate the app in.
  engine::log::info(kTag, "no store rating page in this build");
}

void OptionsMenu::cancelTimer() {
  if (pTimer && gEngine) gEngine->timers().cancel(*pTimer);
  pTimer.reset();
}

void OptionsMenu::startTimer(double ms) {
  cancelTimer();
  if (!gEngine) return;
  pTimer = gEngine->timers().performWithDelay(
      ms,
      [this](const engine::Timer&) {
        // This timer has fired, so its id is dropped before toggleOptions() would try to cancel
        // it.
        pTimer.reset();
        toggleOptions();
      },
      1, life_.watch());
}

// Stops the timer and transitions while the buttons are still in place, then ends the life so that
// no listener or alert answer calls into the menu, and removes the group last. The emptied pointer
// makes the destructor's later call a no-op.
void OptionsMenu::destroy() {
  if (!pDisplayGroup) return;
  cancelTimer();
  if (gEngine) {
    for (auto& button : pButtons) gEngine->transitions().cancel(button.group.get());
    gEngine->transitions().cancel(pMainButton.get());
  }
  life_.end();
  pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace zendra
