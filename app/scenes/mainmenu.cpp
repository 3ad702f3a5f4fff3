/*
 * Connects the menu's layout to the games behind it and keeps its mascot and decorations moving.
 * create builds the layer, then wires the buttons and starts the loops, which look their items up
 * in pLayer. A tap goes to click, which colours the mascot's stains and then opens the popup or
 * sets a delayed start, or to openPaintStudio for the painting button. pPendingStart holds the one
 * start that may be waiting, pMascotTimer the mascot's next check. destroy cancels both and ends
 * life_, the guard of their timers, before it releases the layer.
 */
#include "app/scenes/mainmenu.h"

#include "app/core/ads/adsmanagerinterface.h"
#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/globals.h"
#include "app/core/libs/crossselling/moreappsbutton.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/scenes/activitystart.h"
#include "app/scenes/licensesplash.h"
#include "app/scenes/screenlayer.h"
#include "app/scenes/submenupopup.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

// "<prefix>1" to "<prefix><count>".
std::vector<std::string> gameRange(const std::string& prefix, int count) {
  std::vector<std::string> games;
  for (int n = 1; n <= count; ++n) games.push_back(prefix + std::to_string(n));
  return games;
}

}  // namespace

// The colour, not the number of games, decides what click does: kNoColour starts the first game,
// anything else opens the popup. A tap on the painting entry never reaches click, so its game id
// is not started from here. The tap handlers keep references to the entries, so the table has to
// stay static and unchanged.
const std::vector<Activity>& MainMenu::activities() {
  static const std::vector<Activity> table = {
      {"button_tellbasics1", {"zendra_tellbasics1_1"}, kNoColour},
      {"button_tellelementals1", {"zendra_tellelementals1_1"}, kNoColour},
      {"button_paintarea1", gameRange("zendra_paintarea1_", 4), "#fbdf06"},
      // Each drag activity offers its most loved games and the games rooms
      // of its families, where every other game of the family waits.
      {"button_drag1", {"zendra_drag1_1", "zendra_drag1_2", "zendra_room_puzzles", "zendra_room_arcade"}, "#bcd63c"},
      {"button_drag2", {"zendra_drag2_1", "zendra_drag2_2", "zendra_drag2_3", "zendra_room_words"}, "#fbdf06"},
      {"button_paintarea2", gameRange("zendra_paintarea2_", 4), "#11a0db"},
      {"button_paintarea3", gameRange("zendra_paintarea3_", 4), "#bcd63c"},
      {"button_trace1", gameRange("zendra_trace1_", 4), "#ed1b2f"},
      {"button_drag3", {"zendra_drag3_1", "zendra_drag3_2", "zendra_drag3_4", "zendra_room_numbers"}, "#bcd63c"},
      {"button_paintarea4", gameRange("zendra_paintarea4_", 4), "#ed1b2f"},
      // The last free colouring game waits in the drawing room, beside the
      // drawing toys.
      {"button_paintfree1", {"zendra_paintfree1_1", "zendra_paintfree1_2", "zendra_paintfree1_3", "zendra_room_drawing"},
       "#fbdf06"},
      {kPaintButton, {"zendra_paintfree2_1"}, kNoColour},
  };
  return table;
}

// These names must match slot names in the mascot's skeleton; initStains also takes the length of
// the list as the number of stains to expect.
const std::vector<std::string>& MainMenu::stainSlots() {
  static const std::vector<std::string> slots = {"stain1", "stain2", "stain3", "stainEar"};
  return slots;
}

engine::DisplayObjectPtr MainMenu::itemGroup(const std::string& id) const {
  if (!pLayer) return nullptr;
  auto found = pLayer->getItemById(id);
  return found ? found->first->pDisplayGroup : nullptr;
}

void MainMenu::create(const engine::SceneEvent&) {
  if (!gEngine) return;
  loadBundledBook();
  engine::GroupPtr group = buildScreenLayer(pLayer, kLayoutFile, kResourcePath, kTag);
  if (group) {
    connectLanguageButton();
    view().insert(group);
  }
  // Done even when the layer failed, because destroy shows the back button again and stops the
  // music in either case. The steps after the return below need pLayer.
  if (gBackButton && gBackButton->pDisplayGroup) gBackButton->pDisplayGroup->isVisible = false;
  playMainMusic("maintheme");
  if (!group) return;
  connectActivities();
  startMascot();
  startTwinkles();
  // None on "OEM" or with cross-promotion off.
  pMoreAppsButton = MoreAppsButton::create(*group);
}

void MainMenu::connectLanguageButton() {
  auto found = pLayer->getItemById("buttonlanguage");
  auto* language = found ? dynamic_cast<ElasticButtonItem*>(found->first.get()) : nullptr;
  if (!language) return;
  language->setCallback([] {
    // Checked at the tap, so a build without the chooser logs a line instead of asking for an
    // overlay that is not registered.
    if (!gEngine || !gEngine->scenes().isRegistered(kLanguageChooser)) {
      engine::log::info(kTag, "the language chooser is not available in this build");
      return;
    }
    engine::OverlayOptions options;
    options.effect = "fade";
    options.time = kFadeMs;
    options.params = {{"scene", kName}};
    gEngine->scenes().showOverlay(kLanguageChooser, options);
  });
}

void MainMenu::connectActivities() {
  for (const Activity& activity : activities()) {
    engine::DisplayObjectPtr button = itemGroup(activity.button);
    if (!button) {
      engine::log::error(kTag, "the layout has no button " + activity.button);
      continue;
    }
    // Raw because the handler is stored on the button itself: a shared pointer inside it would
    // keep the button alive.
    const engine::DisplayObject* target = button.get();
    button->tap().add([this, target, &activity](const engine::TapEvent&) {
      if (activity.button == kPaintButton) {
        openPaintStudio();
      } else {
        click(target, activity);
      }
      return true;
    });
  }
}

void MainMenu::click(const engine::DisplayObject* target, const Activity& activity) {
  if (!gEngine || activity.games.empty()) return;
  // A new tap replaces a waiting start. Tap a one-game button and 300 ms later one with a colour:
  // the first game never starts and only the popup opens.
  cancelPendingStart();
  paintStains(activity.colour);
  if (activity.colour != kNoColour) {
    openPopup(target, activity);
    return;
  }
  loadBundledBook();
  const std::string game = activity.games.front();
  pPendingStart = gEngine->timers().performWithDelay(
      kStartDelayMs,
      [this, game](const engine::Timer&) {
        // Cleared before the game starts, so that pPendingStart does not go on naming a timer that
        // has already fired.
        pPendingStart.reset();
        startBookGame(game, kTag);
      },
      1, life_.watch());
}

void MainMenu::openPopup(const engine::DisplayObject* target, const Activity& activity) {
  nlohmann::json params = {{"gameNames", activity.games}, {"color", activity.colour}, {"recover", true}};
  // The tapped button cannot travel in the params; where it stands can.
  if (target) {
    // The button's own origin in content coordinates. Without a target the params carry no "item",
    // so a reader of them cannot count on it.
    const engine::Point at = target->localToContent({0, 0});
    params["item"] = {{"x", at.x}, {"y", at.y}};
  }
  engine::OverlayOptions options;
  options.isModal = true;
  options.effect = "fade";
  options.time = kFadeMs;
  options.params = std::move(params);
  gEngine->scenes().showOverlay(SubmenuPopup::kName, options);
}

void MainMenu::openPaintStudio() {
  if (!gAdsManager) return;
  // The studio opens from the callback, not from the tap. The callback captures nothing of the
  // menu and looks up the engine and the scene afresh, so it does not depend on the menu still
  // being there.
  gAdsManager->show("interstitial", kStartGamePlacement, [] {
    if (!gEngine || !gEngine->scenes().isRegistered(kPaintStudio)) {
      engine::log::info(kTag, "the paint studio is not part of this build");
      return;
    }
    engine::SceneOptions options;
    options.params = {{"scene", "paintgame"}};
    zendra::gotoScene(kPaintStudio, options);
  });
}

// Touches no timer when no start is waiting, so click and destroy call it without asking first.
void MainMenu::cancelPendingStart() {
  if (pPendingStart && gEngine) gEngine->timers().cancel(*pPendingStart);
  pPendingStart.reset();
}

void MainMenu::paintStains(const std::string& colour) {
  // "none" is not a hex colour and must not get as far as hex2rgb.
  if (colour == kNoColour) return;
  auto mibbet = pMibbet.lock();
  engine::Skeleton* skeleton = mibbet ? mibbet->getSkeleton() : nullptr;
  if (!skeleton) return;
  const engine::Color c = hex2rgb(colour);
  // The indices come from initStains on this same skeleton. Before that has run the list is empty
  // and nothing is coloured.
  for (int index : pStains) skeleton->slots()[std::size_t(index)].color = {c.r, c.g, c.b, 1};
}

void MainMenu::initStains() {
  // Emptied first, so that a second run does not list a slot twice.
  pStains.clear();
  auto mibbet = pMibbet.lock();
  engine::Skeleton* skeleton = mibbet ? mibbet->getSkeleton() : nullptr;
  if (!skeleton) return;
  auto& slots = skeleton->slots();
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::string& name = slots[i].data->name;
    if (std::find(stainSlots().begin(), stainSlots().end(), name) == stainSlots().end()) continue;
    pStains.push_back(int(i));
    slots[i].color = {1, 1, 1, 0};
  }
  // A wrong count is logged but stops nothing: with three of the four found, paintStains colours
  // those three.
  if (pStains.size() != stainSlots().size())
    engine::log::error(kTag, "the mascot has " + std::to_string(pStains.size()) + " of its " +
                                 std::to_string(stainSlots().size()) + " stain slots");
}

void MainMenu::startMascot() {
  auto found = pLayer->getItemById("mibbet");
  auto* item = found ? dynamic_cast<SpineObjectItem*>(found->first.get()) : nullptr;
  // Without a mascot the loop is never scheduled, and paintStains finds no skeleton and returns,
  // so the buttons work as usual.
  if (!item || !item->pSpineObject) {
    engine::log::error(kTag, "the layout has no mascot \"mibbet\"");
    return;
  }
  pMibbet = item->pSpineObject;
  item->pSpineObject->setAnimation(0, "idle", true);
  initStains();
  scheduleMascot(kMascotMs);
}

void MainMenu::scheduleMascot(double ms) {
  // One loop only, also when a check is run from outside the timer.
  if (pMascotTimer) gEngine->timers().cancel(*pMascotTimer);
  // A one-shot timer that animateMibbet sets again, because the wait differs from round to round.
  pMascotTimer = gEngine->timers().performWithDelay(
      ms, [this](const engine::Timer&) { animateMibbet(); }, 1, life_.watch());
}

void MainMenu::animateMibbet() {
  if (!gEngine) return;
  double next = kMascotMs;
  // Four of the ten values cause a switch. An 8 while idle plays "paintStart" once, queues
  // "paintIdle" as a loop, sets pPainting and waits 6000 ms; a 3 changes nothing and the next
  // check comes after 3000 ms.
  const long long draw = gEngine->runtime().random().range(1, 10);
  auto mibbet = pMibbet.lock();
  if (draw > 6 && mibbet) {
    if (pPainting) {
      mibbet->setAnimation(0, "paintFinish", false);
      mibbet->addAnimation(0, "idle", true, 0);
    } else {
      mibbet->setAnimation(0, "paintStart", false);
      mibbet->addAnimation(0, "paintIdle", true, 0);
    }
    pPainting = !pPainting;
    next = kMascotAfterChangeMs;
  }
  // Outside the branch, so the loop goes on whatever was drawn, even when the mascot is gone.
  scheduleMascot(next);
}

void MainMenu::startTwinkles() {
  for (int n = 1; n <= kDecorations; ++n) {
    // Each decoration draws its own times, so the eight do not blink in step. A number the layout
    // lacks is skipped.
    if (auto decoration = itemGroup("splash" + std::to_string(n)))
      startTwinkle(decoration, drawTwinkleTimes(gEngine->runtime().random()));
  }
}

void MainMenu::show(const engine::SceneEvent& event) {
  if (gEngine && event.phase == "will") gEngine->scenes().removeHidden();
}

void MainMenu::destroy(const engine::SceneEvent&) {
  // Transitions and timers stop while the objects they touch still exist. Ending life_ then shuts
  // out the timer callbacks that capture this, and only after that is the layer released.
  if (gEngine) gEngine->transitions().cancelAll();
  stopMainMusic();
  cancelPendingStart();
  if (pMascotTimer && gEngine) gEngine->timers().cancel(*pMascotTimer);
  pMascotTimer.reset();
  life_.end();
  // The layer releases its items, the mascot among them.
  if (pLayer) pLayer->destroy();
  pLayer.reset();
  if (gBackButton && gBackButton->pDisplayGroup) gBackButton->pDisplayGroup->isVisible = true;
  pMoreAppsButton.reset();
}

}  // namespace zendra
