/*
 * Runs the drawing studio as a scene, from layout file to reward. create chooses the Mode that
 * later steps read, builds layer, canvas, menu and buttons, and starts the reward timer; show
 * starts music and voice, and hide cancels the timer. If the timer fires first, the completion is
 * stored and the mascot walks in. destroy and the destructor both end in release, which does its
 * work once. A small book item at the end opens the studio through a timer.
 */
#include "app/specialgames/paint/paint.h"

#include <utility>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/core/libs/navigationbuttons/optionsmenu.h"
#include "app/core/libs/spineobject.h"
#include "app/core/libs/xmlparser.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/scenes/parentalgate.h"
#include "app/specialgames/paint/paintcanvas.h"
#include "app/specialgames/paint/paintmenu.h"
#include "engine/anim/easing.h"
#include "engine/anim/transitions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kMascotSkeleton = "books/common/characters/mibbet.json";
constexpr const char* kMascotAtlas = "books/common/characters/mibbet.atlas";
// The atlas's page lies beside the skeleton.
constexpr const char* kMascotImages = "books/common/characters/";
constexpr const char* kCupSound = "resource/common/sound/gamecompleted.mp3";
constexpr const char* kDoorType = "paintstudiodoor";

// The distance between the device's edges in design units: edges at 66 and 1266 give 1200, which
// is narrower than the 1332 used for placing things below.
double visibleWidth() { return fromDeviceRightValue(0) - fromDeviceLeftValue(0); }
double visibleHeight() { return fromDeviceBottomValue(0) - fromDeviceTopValue(0); }

}  // namespace

const PaintStudio::Mode& PaintStudio::normalMode() {
  // A function-local static lasts until the program ends, so mode_ can keep its address.
  static const Mode mode{"paintgame.xml", "zendra_paintandcolorfree_complete", "C_23.mp3", true};
  return mode;
}

const PaintStudio::Mode& PaintStudio::stickersMode() {
  static const Mode mode{"paintgame_stickers.xml", "zendra_paintandcolorfree_stickers", "C_24.mp3", false};
  return mode;
}

// mode_ points to a mode from the start, so mode() can be called before create.
PaintStudio::PaintStudio() : mode_(&normalMode()) {}

PaintStudio::~PaintStudio() { release(); }

void PaintStudio::create(const engine::SceneEvent& event) {
  if (!gEngine) return;
  const auto& params = event.params;
  // Params that are no object, or that lack the key, give the normal layout.
  const bool stickers = params.is_object() && params.contains("isStickers") && params["isStickers"] == true;
  mode_ = stickers ? &stickersMode() : &normalMode();
  if (_ && gConfig) _->setLanguage(gConfig->getLanguage());

  auto document = xmlparser::newParser().loadFile(kFolder + mode_->layout, engine::BaseFolder::Resource);
  // The scene element may be the document's root or a child of it. If the file did not load, this
  // stays null and buildScene logs it.
  XmlNodePtr scene = nullptr;
  if (document && document->root)
    scene = document->root->name() == "scene" ? document->root : document->root->child("scene");
  // After a failure pLayer is null, and the lines below dereference it. The reward timer is not
  // started either.
  if (!buildScene(scene)) return;
  view().insert(pLayer->getDisplayGroup());
  if (mode_->optionsMenu) buildOptionsMenu();
  buildRestartButton(tools_);
  pGate = ParentalGate::create(*pLayer->getDisplayGroup());
  // Shifts the gate by half the difference from the 960 design height: a visible height of 1000
  // moves it down by 20, one of 900 up by 30.
  if (pGate && pGate->pDisplayGroup) pGate->pDisplayGroup->y += (visibleHeight() - 960) / 2;
  if (!pRewardTimer) {
    pRewardTimer = gEngine->timers().performWithDelay(
        kRewardMs,
        [this](const engine::Timer&) {
          // Cleared first, since the timer has fired: isRewardPending turns false, and hide and
          // release have nothing left to cancel.
          pRewardTimer.reset();
          giveReward();
        },
        1, life_.watch());
  }
}

// Builds in order of need: the layer's group receives the canvas and the menu, and the menu takes
// the canvas by reference, so the canvas must exist first. On false pLayer is null, and neither
// canvas nor menu has been made.
bool PaintStudio::buildScene(const XmlNodePtr& scene) {
  if (!scene) {
    engine::log::info(kTag, "Error: Scene XML file doesn't exist");
    return false;
  }
  pLayer = std::make_unique<SceneLayer>();
  engine::GroupPtr group =
      pLayer->build(scene->child("layer"), scene->attr("id", "paintgame"), nullptr, kFolder, engine::BaseFolder::Resource);
  if (!group) {
    engine::log::error(kTag, "the studio's layer could not be built");
    pLayer.reset();
    return false;
  }
  pCanvas = std::make_unique<PaintCanvas>(kFolder, "");
  pCanvas->build();
  group->insert(pCanvas->displayGroup());
  // Half of 1332 and half of 960, the centre of the design space.
  pCanvas->displayGroup()->x = 666;
  pCanvas->displayGroup()->y = 480;

  tools_ = scene->child("tools");
  pMenu = std::make_unique<PaintMenu>(*pCanvas, kFolder, "");
  pMenu->setShareHandler([this] { onShareDrawing(); });
  pMenu->build(tools_);
  group->insert(pMenu->displayGroup());
  // Keeps the menu's distance to the visible left edge by adding to the place its build gave it: a
  // visible width of 1200 moves it right by 66, one of 1400 left by 34.
  pMenu->displayGroup()->x += (1332 - visibleWidth()) / 2;
  // Canvas and menu now know each other; the canvas gets a plain pointer, while pMenu keeps the
  // ownership.
  pCanvas->setMenu(pMenu.get());
  return true;
}

void PaintStudio::buildOptionsMenu() {
  std::vector<OptionsMenuEntry> entries = {
      {"savebutton", [this] {
         if (pCanvas) pCanvas->saveCanvas();
       }},
      {"resetbutton", [this] {
         if (pMenu) pMenu->onResetCanvas();
       }},
  };
  pOptionsMenu = std::make_unique<OptionsMenu>(entries);
  // With a visible width of 1200 the right edge lies at 1332 - 66 = 1266, so the menu's x is 1196.
  // The next line does the same for the bottom edge.
  pOptionsMenu->pDisplayGroup->x = 1332 - (1332 - visibleWidth()) / 2 - kOptionsFromEdge;
  pOptionsMenu->pDisplayGroup->y = 960 - (960 - visibleHeight()) / 2 - kOptionsFromEdge;
  pLayer->getDisplayGroup()->insert(pOptionsMenu->pDisplayGroup);
}

// The layout decides whether there is a button: without a "restartbutton" element, or when its
// build fails, pRestartButton stays null.
void PaintStudio::buildRestartButton(const XmlNodePtr& tools) {
  const XmlNodePtr element = tools ? tools->child("restartbutton") : nullptr;
  if (!element) return;
  pRestartButton = std::make_shared<ElasticButtonItem>();
  engine::GroupPtr group =
      pRestartButton->build("restartbutton", element, "resource/common/", engine::BaseFolder::Resource, nullptr);
  if (!group) {
    pRestartButton.reset();
    return;
  }
  pLayer->getDisplayGroup()->insert(group);
  // A missing or unreadable distance counts as 0.
  fromDeviceRight(*group, toNumber(element->attr("fromdeviceright")).value_or(0));
  fromDeviceBottom(*group, toNumber(element->attr("fromdevicebottom")).value_or(0));
  pRestartButton->setCallback([this] {
    if (pMenu) pMenu->onResetCanvas();
  });
}

void PaintStudio::show(const engine::SceneEvent& event) {
  if (!gEngine) return;
  // Scenes that were hidden earlier go before the change; the one being replaced has to wait for
  // the "did" phase below.
  if (event.phase == "will") {
    gEngine->scenes().removeHidden();
    return;
  }
  if (event.phase != "did") return;
  // The screen that opened the studio takes part in the change until it
  // has ended: it goes right after, and the main menu gives the back button
  // back as it goes.
  gEngine->timers().performWithDelay(
      0, [](const engine::Timer&) { gEngine->scenes().removeHidden(); }, 1, life_.watch());
  playMainMusic("maintheme");
  if (gSoundManager) gSoundManager->directPlayVoiceOff(mode_->welcomeVoice, kSpeechFolder);
}

void PaintStudio::hide(const engine::SceneEvent& event) {
  if (event.phase != "did" || !gEngine) return;
  // Only create starts this timer, so a studio that is merely shown again has no reward pending.
  if (pRewardTimer) gEngine->timers().cancel(*pRewardTimer);
  pRewardTimer.reset();
}

void PaintStudio::onShareDrawing() {
  if (!pGate) {
    engine::log::info(kTag, "no parental gate: the drawing is not shared");
    return;
  }
  // The gate may answer after the studio has gone, so the watch is asked before pCanvas is read
  // through this.
  pGate->show([this, alive = life_.watch()] {
    if (alive.alive() && pCanvas) pCanvas->onShareCanvas();
  });
}

void PaintStudio::giveReward() {
  if (!gProgressManager) return;
  const int player = gProgressManager->pCurrentUser.id;
  const auto stored = gProgressManager->isGameCompleted(player, kBookId, mode_->rewardGame);
  // A player without a stored record counts as not completed. One who has completed this mode's
  // game gets neither a new record nor the mascot.
  if (stored && stored->completed) return;
  gProgressManager->completeGame(player, kBookId, mode_->rewardGame, 1);
  showMascot();
}

void PaintStudio::showMascot() {
  if (!gEngine) return;
  SpineParams params;
  params.skeletonFile = kMascotSkeleton;
  params.atlasFile = kMascotAtlas;
  params.imagesPath = kMascotImages;
  params.x = kMascotStartX;
  params.y = kMascotY;
  // Outside the scene's view, so it lies above the whole studio.
  params.parent = &gEngine->stage();
  pMascot = newSpineObject(params);
  // The completion is already stored by now, so a mascot that cannot be loaded costs only the
  // animation.
  if (!pMascot) return;
  pMascot->name = "rewardmascot";
  pMascot->xScale = pMascot->yScale = kMascotScale;
  pMascot->setAnimation(0, "wineneter", false);
  engine::TransitionParams walk;
  walk.time = kMascotWalkMs;
  walk.easing = engine::easing::outQuad;
  // Walks from x -200 to 100 in 500 ms. The fade below is started at the same time but waits 4000
  // ms, so the cup shows for about 3.5 seconds.
  walk.set("x", kMascotStartX + kMascotWalk);
  walk.onComplete = [this, alive = life_.watch()](engine::DisplayObject&) {
    if (!alive.alive() || !pMascot) return;
    pMascot->setAnimation(0, "wincup", false);
    // Queued on the same track, so the looping idle follows when the lift has ended.
    pMascot->addAnimation(0, "wincupidle", true, 0);
    // Loaded at first use and kept in cupSound_, which release disposes of. Without the file the
    // mascot lifts its cup silently.
    if (!cupSound_) {
      if (auto path = pathForFile(kCupSound)) cupSound_ = gEngine->audio().loadSound(*path);
    }
    if (cupSound_) gEngine->audio().play(cupSound_);
  };
  gEngine->transitions().to(pMascot, std::move(walk));
  engine::TransitionParams fade;
  fade.time = kMascotFadeMs;
  fade.delay = kMascotFadeAfterMs;
  fade.easing = engine::easing::inQuad;
  fade.set("alpha", 0);
  gEngine->transitions().to(pMascot, std::move(fade));
}

void PaintStudio::destroy(const engine::SceneEvent&) { release(); }

void PaintStudio::release() {
  if (!gEngine || released_) return;
  // Set before the teardown, so the destructor finds nothing to do after destroy has run.
  released_ = true;
  life_.end();
  // Stopped before the mascot is dropped, as its walk or fade may still be running.
  gEngine->transitions().cancelAll();
  if (pRewardTimer) gEngine->timers().cancel(*pRewardTimer);
  pRewardTimer.reset();
  // The fade only takes alpha to 0, and the mascot's parent is the stage, so it has to be removed
  // here by hand.
  if (pMascot) pMascot->removeSelf();
  pMascot.reset();
  if (pCanvas) pCanvas->destroy();
  pCanvas.reset();
  if (pOptionsMenu) pOptionsMenu->destroy();
  pOptionsMenu.reset();
  if (pRestartButton) pRestartButton->destroy();
  pRestartButton.reset();
  if (pGate) pGate->destroy();
  pGate.reset();
  if (pLayer) pLayer->destroy();
  pLayer.reset();
  if (pMenu) pMenu->destroy();
  pMenu.reset();
  if (gSoundManager) gSoundManager->stopVoiceOff();
  // Disposing needs the handle, so it is emptied only afterwards.
  if (cupSound_) gEngine->audio().dispose(cupSound_);
  cupSound_ = {};
}

namespace {

// Opens the studio a moment after its book scene has been built, as the
// easel does after its interstitial.
class PaintStudioDoor : public SceneItemAbstract {
 public:
  PaintStudioDoor() { pType = kDoorType; }
  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override {
    baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
    if (gEngine) {
      // A timer of 0 ms lets this build return before the scene change starts.
      gEngine->timers().performWithDelay(
          0,
          [](const engine::Timer&) {
            // Only a front entry that names a book scene is taken out; another kind of entry, or
            // an empty history, is left alone.
            if (gBackButton && !gBackButton->pHistory.empty() && !gBackButton->pHistory.front().bookScene.empty())
              gBackButton->pHistory.pop_front();
            engine::SceneOptions options;
            // These params carry no isStickers, so create picks the normal layout.
            options.params = {{"scene", "paintgame"}};
            gotoScene(PaintStudio::kName, options);
          },
          1, life_.watch());
    }
    afterBuild();
    return pDisplayGroup;
  }
  void destroy() override {
    // A door destroyed before its timer fires no longer opens the studio.
    life_.end();
    baseClassDestroy();
  }

 private:
  engine::LifeGuard life_;
};

}  // namespace

void registerPaintStudio(engine::SceneManager& scenes, ItemRegistry& registry) {
  // Each call of the factory makes a new studio, so released_ and the reward timer start afresh.
  scenes.registerScene(PaintStudio::kName, [] { return std::make_unique<PaintStudio>(); });
  registry.addItemType(kDoorType, [] { return std::make_shared<PaintStudioDoor>(); });
}

}  // namespace zendra
