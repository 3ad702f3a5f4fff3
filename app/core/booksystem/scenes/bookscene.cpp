/*
 * Turns one `scene` element into a running scene and takes it apart again. create builds
 * everything from the parsed XML, show adds the listeners, and release undoes both. Touch and
 * accelerometer handlers mostly store values in pPaging and pTilt; the per-frame handler turns
 * these into moveScene calls, which pass the scroll step and the tilt offsets to each layer. A
 * page change sets up a glide in pPaging that later frames play out. hide, destroy and the
 * destructor all end in release, and an instance that has been released is not used again.
 */
#include "app/core/booksystem/scenes/bookscene.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/scenes/loadingscene.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

std::string bookFolder() { return gBookManager ? gBookManager->pResourcesPath : ""; }
engine::BaseFolder bookBase() { return gBookManager ? gBookManager->pBasePath : engine::BaseFolder::Resource; }
// An empty optional never equals 1.0, so a value that gives no number counts as off.
bool isOne(const std::optional<std::string>& text) { return toNumber(text) == 1.0; }

}  // namespace

// Covers an instance that is dropped without a hide or destroy event; after either of them release
// returns at once.
BookScene::~BookScene() { release(); }

void BookScene::create(const engine::SceneEvent& event) {
  pDisplayGroup = std::make_shared<engine::Group>();
  view().insert(pDisplayGroup);
  pActionsManager = std::make_unique<ActionsManager>(this);
  pPagesManager = std::make_unique<PagesManager>();
  // The group and both managers exist before the XML is read, so after a failed read the show,
  // frame and release code still finds valid objects and simply has no layers to move.
  XmlNodePtr sceneXML = LoadingScene::sceneFromParams(event.params, kTag);
  if (!sceneXML) {
    engine::log::error(kTag, "no scene to build");
    return;
  }
  pId = sceneXML->attr("id", "");
  sceneEntry_ = pActionsManager->addItem(pId, pDisplayGroup);
  buildScene(*sceneXML);
  if (XmlNodePtr sequences = sceneXML->child("sequences")) pActionsManager->addSequences(sequences);
  // Must come before the jump to the last page: moveScene adds to totalScroll, so a reset after it
  // would lose the scroll already given to the layers.
  pPaging = PagingState{};
  pTilt.offsetX = pTilt.offsetY = 0;
  auto lastpage = event.params.find("lastpage");
  if (lastpage != event.params.end() && lastpage->is_boolean() && lastpage->get<bool>()) {
    moveScene(pPagesManager->lastPage());
  }
  if (gConfig && gConfig->pEditingMode) showEditButton();
  // Actions are switched on before announceEntry, so the entry events go out with them already
  // enabled.
  pActionsManager->enableActions();
  announceEntry();
}

void BookScene::buildScene(const XmlNode& sceneXML) {
  if (auto actions = sceneXML.attr("actions")) pActionsManager->addActions(sceneEntry_, *actions);
  pPagesManager->build(sceneXML.child("pages"), pActionsManager.get(), this);
  if (XmlNodePtr preloading = sceneXML.child("preloading")) preload(*preloading);
  if (XmlNodePtr layers = sceneXML.child("layers")) buildLayers(*layers);
  pTilt.enabled = isOne(sceneXML.attr("accelerometer"));
  pTilt.padding = toNumber(sceneXML.attr("padding")).value_or(0);
  // The shift pairs with the ranges in onAccelerometer. With a padding of 40 the group stands at
  // -20, -10, while offsetX runs from -20 to 20 and offsetY from 0 to 20.
  pDisplayGroup->x = -pTilt.padding / 2;
  pDisplayGroup->y = -pTilt.padding / 4;
}

void BookScene::preload(const XmlNode& preloading) {
  if (!gSoundManager) {
    engine::log::error(kTag, "no sound manager to preload the scene's sounds into");
    return;
  }
  const std::string folder = bookFolder();
  for (const XmlNodePtr& sound : preloading.childList("sound")) {
    // Only the exact text "1" selects the common folder; this is a text comparison, unlike the
    // numeric test in isOne.
    const std::string& root = sound->attr("iscommonresource") == "1" ? SceneItemAbstract::kCommonResources : folder;
    gSoundManager->preload(sound->attr("id", ""), root + sound->value(), bookBase());
  }
  const std::string language = gConfig ? gConfig->getLanguage() : "en";
  for (const XmlNodePtr& speech : preloading.childList("speech")) {
    // The language is part of the path but not of the id, so a voice keeps its id in each
    // language. Without a configuration the files come from speech/en/.
    gSoundManager->preload(speech->attr("id", ""), folder + "speech/" + language + "/" + speech->value(), bookBase());
  }
}

void BookScene::buildLayers(const XmlNode& layers) {
  for (const XmlNodePtr& layerXML : layers.childList("layer")) {
    auto layer = std::make_unique<SceneLayer>();
    engine::GroupPtr group = layer->build(layerXML, pId, pActionsManager.get(), bookFolder(), bookBase());
    pDisplayGroup->insert(group);
    // Decided once: a text layer stays as it is for the whole visit.
    if (isOne(layerXML->attr("istext"))) group->isVisible = !gConfig || gConfig->getTextOn();
    pLayers.push_back(std::move(layer));
  }
}

void BookScene::showEditButton() {
  // The button goes into the scene's view, not into pDisplayGroup, so the padding shift does not
  // displace it.
  auto button = newImage(&view(), "resource/editor/editbutton.png", 38.0, 32.0);
  button->x = 46;
  button->y = 700;
  std::string id = pId;
  button->tap().add(
      [id](const engine::TapEvent&) {
        if (gBookManager) gBookManager->gotoScene(id);
        return true;
      },
      button->watch());
}

void BookScene::announceEntry() {
  pDisplayGroup->dispatchEvent("enterScene");
  if (pPagesManager->pCurrentPage) pPagesManager->dispatchEnterEvent(*pPagesManager->pCurrentPage);
  for (const auto& layer : pLayers) layer->dispatchOnLoadEvent();
}

// Each listener id is tested first, so a repeated phase adds no second listener. The accelerometer
// starts at "will", but the frame handler waits for "did" and so does not move layers during the
// opening transition.
void BookScene::show(const engine::SceneEvent& event) {
  if (released_ || !gEngine) return;
  engine::GlobalEvents& events = gEngine->runtime().events();
  if (event.phase == "will") {
    gEngine->scenes().removeHidden();
    if (pTilt.enabled && !accelerometerListener_) {
      accelerometerListener_ = events.accelerometer.add(
          [this](const engine::AccelerometerEvent& e) {
            onAccelerometer(e);
            return false;
          },
          life_.watch());
    }
  } else if (event.phase == "did" && !frameListener_) {
    frameListener_ = events.enterFrame.add(
        [this](const engine::FrameEvent&) {
          onEnterFrame();
          return false;
        },
        life_.watch());
  }
}

void BookScene::hide(const engine::SceneEvent& event) {
  // Releasing at "will" stops the listeners and actions before the closing transition runs, not
  // after it.
  if (event.phase == "will") release();
}

void BookScene::destroy(const engine::SceneEvent&) { release(); }

// A delta of 0 is useful: it leaves the scroll alone and only applies the current tilt offsets.
void BookScene::moveScene(double delta) {
  pPaging.totalScroll += delta;
  for (const auto& layer : pLayers) layer->move(delta, 0, pTilt.offsetX, pTilt.offsetY);
}

void BookScene::onAccelerometer(const engine::AccelerometerEvent& event) {
  const double h = pTilt.padding / 2;
  const double k = h * 0.5;
  // Landscape: the device's upright y axis follows the left-right tilt.
  pTilt.offsetX = std::clamp(2 * event.yGravity * h, -h, h);
  pTilt.offsetY = std::clamp(2 * event.xGravity * k, -k, k) + k;
}

// Runs one of three modes: following the finger, coasting or resting, and gliding. A non-zero
// acceleration is what marks a glide, so it must be set back to 0 when the glide ends.
void BookScene::onEnterFrame() {
  PagingState& p = pPaging;
  if (p.fingerDown) {
    // Several touch moves between two frames merge into one delta, so the history holds distances
    // per frame rather than per event.
    const double delta = p.fingerX - p.previousX;
    p.deltas.push_back(delta);
    if (p.deltas.size() > kDeltaHistory) p.deltas.pop_front();
    if (pPagesManager && pPagesManager->isFreeMovement()) moveScene(-delta);
    p.previousX = p.fingerX;
  } else if (p.acceleration == 0) {
    if (pPagesManager && pPagesManager->isFreeMovement() && p.speed != 0) {
      moveScene(-p.speed);
      // Friction takes 2 off the speed each frame and stops at 0 without changing sign. A speed of
      // 5 moves the scene by 5, 3 and 1, then rests.
      p.speed = p.speed > 0 ? std::max(0.0, p.speed - 2) : std::min(0.0, p.speed + 2);
    } else {
      moveScene(0);
    }
  } else {
    glideStep();
  }
}

// Position follows start + speed x t + acceleration x t² / 2, with t in seconds. The curve turns
// back at its far point, so the first frame that falls behind the current scroll means the glide
// is over. The position then snaps to the target, which removes the error left by uneven frame
// times.
void BookScene::glideStep() {
  PagingState& p = pPaging;
  const double t = (gEngine->runtime().now() - p.startTime) / 1000;
  double x = p.startPosition + p.startSpeed * t + p.acceleration * t * t / 2;
  const bool ended = p.acceleration < 0 ? x < p.totalScroll : x > p.totalScroll;
  if (ended) {
    x = p.targetPosition;
    p.acceleration = 0;
    attachTouch();
    if (pActionsManager) pActionsManager->enableTouchActions();
  }
  moveScene(x - p.totalScroll);
}

void BookScene::changePage(double startSpeed, bool sceneChange) {
  PagingState& p = pPaging;
  PageRecordPtr oldPage = pPagesManager->pCurrentPage;
  p.startPosition = oldPage ? oldPage->leftbound.value_or(0) : 0;
  p.startSpeed = startSpeed;
  // The call also changes pCurrentPage, which is why the old page was taken first. A distance of 0
  // means that there is no page to glide to.
  const double distance = startSpeed > 0 ? pPagesManager->nextPage() : pPagesManager->previousPage();
  if (distance == 0) {
    p.acceleration = 0;
    p.speed = 0;
    if (!sceneChange) return;
    // Listeners and actions go before the book manager is asked for another scene, so no frame or
    // touch of this one interferes with the change.
    detachTouch();
    detachFrame();
    pActionsManager->disableActions();
    if (gBookManager) {
      if (startSpeed > 0) {
        gBookManager->gotoNextScene();
      } else if (startSpeed < 0) {
        gBookManager->gotoPreviousScene();
      }
    }
    return;
  }
  PageRecordPtr newPage = pPagesManager->pCurrentPage;
  if (oldPage) pPagesManager->dispatchLeaveEvent(*oldPage);
  pPagesManager->dispatchEnterEvent(*newPage);
  // This braking brings the speed to 0 exactly after the distance. A speed of 1400 over 1400 gives
  // -700: after 2 seconds the position is 2800 - 1400 = 1400. The distance must have the sign of
  // the speed, so that a backward glide gets a positive value.
  p.acceleration = -(startSpeed * startSpeed) / (2 * distance);
  p.startTime = gEngine ? gEngine->runtime().now() : 0;
  p.targetPosition = newPage->leftbound.value_or(0);
  detachTouch();
}

bool BookScene::onTouchScene(const engine::TouchEvent& event) {
  PagingState& p = pPaging;
  switch (event.phase) {
    case engine::TouchPhase::Began:
      if (gEngine) gEngine->input().setFocus(pDisplayGroup.get(), event.id);
      p.speed = 0;
      p.deltas.clear();
      p.fingerDown = true;
      // Both positions start equal, so the first frame after the touch sees no jump.
      p.fingerX = p.previousX = event.x;
      return true;
    case engine::TouchPhase::Moved:
      if (event.isFocused) p.fingerX = event.x;
      return true;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled: {
      if (!event.isFocused) return true;
      if (gEngine) gEngine->input().setFocus(nullptr, event.id);
      p.fingerDown = false;
      // The speed is the mean of at most the last 10 frame deltas. A touch that ends before any
      // frame has no deltas and must not divide by 0.
      p.speed = p.deltas.empty() ? 0
                                 : std::accumulate(p.deltas.begin(), p.deltas.end(), 0.0) /
                                       static_cast<double>(p.deltas.size());
      if (!pPagesManager->isFreeMovement() && std::abs(p.speed) > kFlickThreshold) {
        // A mean of 12 gives 240, which is raised to 1400; a mean of 80 gives 1600 and stays. The
        // sign is turned for changePage, so a finger moving left leads to the next page.
        double s = p.speed * kFlickFactor;
        if (std::abs(s) < kMinimumFlickSpeed) s = std::copysign(kMinimumFlickSpeed, s);
        changePage(-s, false);
      }
      return true;
    }
  }
  return true;
}

void BookScene::attachTouch() {
  if (touchListener_ || !pDisplayGroup) return;
  touchListener_ =
      pDisplayGroup->touch().add([this](const engine::TouchEvent& e) { return onTouchScene(e); }, life_.watch());
}

void BookScene::detachTouch() {
  if (touchListener_ && pDisplayGroup) pDisplayGroup->touch().remove(*touchListener_);
  touchListener_.reset();
}

void BookScene::detachFrame() {
  if (frameListener_ && gEngine) gEngine->runtime().events().enterFrame.remove(*frameListener_);
  frameListener_.reset();
}

// The flag is set first, so the later calls from destroy and the destructor do nothing. Listeners
// stop before what they use is gone. Layers are destroyed while the actions manager still exists,
// because each holds a plain pointer to it.
void BookScene::release() {
  if (released_) return;
  released_ = true;
  detachTouch();
  detachFrame();
  if (gEngine && accelerometerListener_) gEngine->runtime().events().accelerometer.remove(*accelerometerListener_);
  accelerometerListener_.reset();
  life_.end();
  if (pActionsManager) pActionsManager->disableActions();
  for (auto it = pLayers.rbegin(); it != pLayers.rend(); ++it) (*it)->destroy();
  pLayers.clear();
  if (pActionsManager) pActionsManager->destroy();
  pActionsManager.reset();
  if (pPagesManager) pPagesManager->destroy();
  pPagesManager.reset();
  pPaging = PagingState{};
  pTilt = TiltState{};
  sceneEntry_.reset();
  if (pDisplayGroup) pDisplayGroup->removeSelf();
}

}  // namespace zendra
