/*
 * Lays a card over a backdrop and hangs the game pictures and the close button on it, so that
 * moving or scaling the card takes them all along. A tap leads to a timer, not straight to its
 * effect: one slot holds a waiting game start, the other a waiting close, and a newer step cancels
 * what it replaces. The card must exist before its buttons are added and before it can grow.
 */
#include "app/scenes/submenupopup.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/scenes/overlaybackdrop.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/widgets/elasticbutton.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/scenes/activitystart.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

std::vector<std::string> gameNames(const nlohmann::json& params) {
  std::vector<std::string> games;
  if (!params.is_object() || !params.contains("gameNames") || !params["gameNames"].is_array()) return games;
  for (const auto& game : params["gameNames"]) {
    if (game.is_string()) games.push_back(game.get<std::string>());
  }
  return games;
}

// Looks up the current player's progress under the fixed kBookId. Without a progress manager or a
// record the game counts as not completed and gets no cup.
bool isCompleted(const std::string& gameId) {
  if (!gProgressManager) return false;
  auto progress = gProgressManager->isGameCompleted(gProgressManager->pCurrentUser.id, SubmenuPopup::kBookId, gameId);
  return progress && progress->completed;
}

}  // namespace

const std::vector<engine::Point>& SubmenuPopup::positionsFor(std::size_t games) {
  static const std::vector<engine::Point> four = {{754, 665}, {852, 418}, {602, 346}, {482, 565}};
  static const std::vector<engine::Point> other = {{881, 581}, {691, 382}, {475, 561}};
  // Two games take the first two of the three places; six games get the four places, and
  // addButtons stops after the fourth.
  return games >= 4 ? four : other;
}

void SubmenuPopup::create(const engine::SceneEvent& event) {
  if (!gEngine) return;
  if (gSoundManager) gSoundManager->stopVoiceOff();
  addOverlayBackdrop(view(), kBackdropAlpha);
  addCard(event.params);
  addButtons(gameNames(event.params));
  addCloseButton();
  growFrom(event.params);
}

void SubmenuPopup::addCard(const nlohmann::json& params) {
  const auto& area = gEngine->stage().contentArea();
  pCard = engine::make<engine::Group>(&view());
  pCard->x = area.width / 2;
  pCard->y = area.height / 2;
  auto card = newImage(pCard.get(), kCardImage, kCardWidth, kCardHeight);
  // Without a colour the card keeps its own (a transparent tint would hide
  // it and leave only its buttons floating).
  if (params.is_object() && params.contains("color") && params["color"].is_string())
    card->fill = hex2rgb(params["color"].get<std::string>());
  pCard->rotation = double(gEngine->runtime().random().range(-5, 10));
  // A short screen (16:9) would cut the card's top and bottom, the close
  // button among them: the card shrinks to fit it.
  pCardScale = std::min(1.0, area.actualHeight() / kFitHeight);
  // A visible height of 720 gives 720 / 900 = 0.8, while 1000 is capped at 1.
  pCard->xScale = pCard->yScale = pCardScale;
}

// The card grows only when recover is true and item is an object. Otherwise it stays as addCard
// left it and the voice plays at once; a growing card speaks when it has arrived.
void SubmenuPopup::growFrom(const nlohmann::json& params) {
  const bool recover = params.is_object() && params.value("recover", false);
  const nlohmann::json item = params.is_object() ? params.value("item", nlohmann::json()) : nlohmann::json();
  if (!recover || !item.is_object()) {
    playVoice();
    return;
  }
  const double centreX = pCard->x, centreY = pCard->y;
  pCard->x = item.value("x", centreX);
  pCard->y = item.value("y", centreY);
  // With pCardScale 0.8 the card starts at 0.1 * 0.8 = 0.08 and ends at 0.8, so the fit to a short
  // screen survives the growth.
  pCard->xScale = pCard->yScale = kGrowFromScale * pCardScale;
  engine::TransitionParams grow;
  grow.set("x", centreX).set("y", centreY).set("xScale", pCardScale).set("yScale", pCardScale);
  grow.delay = kGrowDelayMs;
  grow.time = kGrowMs;
  // Should the transition outlive the popup, the watch keeps its callback from touching a scene
  // that has ended.
  const engine::LifeWatch alive = life_.watch();
  grow.onComplete = [this, alive](engine::DisplayObject&) {
    if (alive.alive()) playVoice();
  };
  gEngine->transitions().to(pCard, grow);
}

void SubmenuPopup::playVoice() {
  // The mark keeps the voice to one playing until the set is cleared, as SelectUser::create does.
  if (gSoundInstructions.count(kVoiceMark)) return;
  if (gSoundManager) gSoundManager->directPlayVoiceOff(kVoice);
  gSoundInstructions.insert(kVoiceMark);
}

void SubmenuPopup::addButtons(const std::vector<std::string>& games) {
  pCluster = engine::make<engine::Group>(pCard.get());
  pCluster->anchorChildren = true;
  const std::vector<engine::Point>& places = positionsFor(games.size());
  if (games.size() > places.size())
    engine::log::error(kTag, std::to_string(games.size()) + " games offered; the popup has places for " +
                                 std::to_string(places.size()) + ", the rest are left out");
  for (std::size_t i = 0; i < games.size() && i < places.size(); ++i) addButton(games[i], places[i]);
}

void SubmenuPopup::addButton(const std::string& gameId, engine::Point at) {
  auto button = engine::make<engine::Group>(pCluster.get());
  button->x = at.x;
  button->y = at.y;
  newImage(button.get(), kPictures + gameId + ".png", kPictureSize, kPictureSize);
  if (isCompleted(gameId)) {
    auto cup = newImage(button.get(), kCupImage, kCupWidth, kCupHeight);
    cup->x = -70;
    cup->y = 70;
  }
  elasticpress::Options press;
  // The press drops only a waiting start; a waiting close runs on until the release, when
  // startLater cancels it too.
  press.onPress = [this] { cancelPendingStart(); };
  press.onRelease = [this, gameId] { startLater(gameId); };
  elasticpress::attach(button, press);
  pButtons.emplace_back(gameId, button);
}

void SubmenuPopup::startLater(const std::string& gameId) {
  cancelPendingStart();
  cancelPendingClose();
  // The callback keeps its own copy of the id, since the reference may be gone a second later.
  pPendingStart = gEngine->timers().performWithDelay(
      kStartDelayMs,
      [this, gameId](const engine::Timer&) {
        // Emptied first, so that a later cancel does not act on a timer that has already fired.
        pPendingStart.reset();
        loadBundledBook();
        startBookGame(gameId, kTag);
      },
      1, life_.watch());
}

void SubmenuPopup::addCloseButton() {
  auto button = newImage(pCard.get(), kCloseImage, kCloseWidth, kCloseHeight);
  // Half the card's width less half the button's less 130; half the card's
  // height less 160 up from the centre.
  button->x = kCardWidth / 2 - kCloseWidth / 2 - 130;
  // -952 / 2 + 160 = -316, and x above is 609.5 - 53.5 - 130 = 426, both in the card's own
  // coordinates.
  button->y = -kCardHeight / 2 + 160;
  // The popup closes after the button's spring, but a game still waiting
  // to start is cancelled as soon as the finger comes down: it would
  // otherwise start before the popup closes.
  elasticpress::Options press;
  press.springMs = kElasticButtonDelayMs;
  press.onPress = [this] {
    cancelPendingStart();
    cancelPendingClose();
  };
  press.onRelease = [this] {
    cancelPendingClose();
    pPendingClose = gEngine->timers().performWithDelay(
        kElasticButtonDelayMs,
        [this](const engine::Timer&) {
          pPendingClose.reset();
          close();
        },
        1, life_.watch());
  };
  elasticpress::attach(button, press);
}

void SubmenuPopup::cancelPendingClose() {
  if (pPendingClose && gEngine) gEngine->timers().cancel(*pPendingClose);
  pPendingClose.reset();
}

void SubmenuPopup::close() {
  // The name check leaves another overlay alone if one has taken the popup's place by the time the
  // timer fires.
  if (gEngine && gEngine->scenes().overlaySceneName() == kName) gEngine->scenes().hideOverlay("fade", kFadeMs);
}

void SubmenuPopup::cancelPendingStart() {
  if (pPendingStart && gEngine) gEngine->timers().cancel(*pPendingStart);
  pPendingStart.reset();
}

void SubmenuPopup::hide(const engine::SceneEvent& event) {
  // The popup is still fading for kFadeMs after this phase, long enough for a waiting start to
  // fire.
  if (event.phase == "will") cancelPendingStart();
}

void SubmenuPopup::destroy(const engine::SceneEvent&) {
  cancelPendingStart();
  cancelPendingClose();
  life_.end();
  pButtons.clear();
}

}  // namespace zendra
