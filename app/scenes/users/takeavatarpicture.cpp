/*
 * Takes a camera picture through to a saved avatar and a new player. A chosen picture gets a group
 * of its own in the layer's stack, touches on that group go to the pinch state, and OK captures
 * the window's square, records the player and starts the timer to the main menu. A successful
 * capture sets pAccepted, after which neither a late picture nor another OK has an effect. The
 * camera answer and the menu timer both capture this, so each is handed a watch of life_, which
 * destroy ends.
 */
#include "app/scenes/users/takeavatarpicture.h"

#include <ctime>

#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/core/usersmanagement/usersmanager.h"
#include "app/entryscript.h"
#include "app/scenes/screenlayer.h"
#include "app/scenes/users/createuser.h"
#include "app/scenes/users/selectuser.h"
#include "app/scenes/users/usersgrid.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/imagesize.h"
#include "engine/render/capture.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

// The square round the circle: 2 * 350 = 700 units, the height a tall photo is scaled to, so such
// a photo spans it from top to bottom before any pinch.
constexpr double kWindowSide = 2 * TakeAvatarPicture::kWindowRadius;

}  // namespace

// Null means that nothing usable was saved, and the caller then leaves the scene as it was. The
// returned picture is made from the same capture as the file, so the file isn't read back.
std::shared_ptr<engine::DisplayObject> captureWindowToDocuments(const engine::Bounds& square,
                                                                 const std::string& fileName) {
  engine::Renderer* renderer = gEngine ? gEngine->renderer() : nullptr;
  if (!renderer) {
    engine::log::error(TakeAvatarPicture::kTag, "no renderer to capture the avatar with; nothing saved");
    return nullptr;
  }
  auto shot = engine::captureStageArea(*renderer, gEngine->stage(), square);
  if (!shot || !engine::saveCapture(*shot, gEngine->folders().path(engine::BaseFolder::Documents), fileName)) {
    engine::log::error(TakeAvatarPicture::kTag, "the avatar could not be saved as " + fileName);
    return nullptr;
  }
  return engine::imageOfCapture(*renderer, *shot);
}

TakeAvatarPicture::TakeAvatarPicture(engine::PhotoService* photos)
    : photos_(photos), saver_(captureWindowToDocuments) {}

// A 600 x 1200 photo gets 700 / 1200, about 0.58; one of 1600 x 1200 gets 1000 / 1600 = 0.625 and
// stands 750 high. A square photo counts as wide. A side of zero or less gives 1, which keeps the
// division defined.
double TakeAvatarPicture::photoScale(double width, double height) {
  if (width <= 0 || height <= 0) return 1;
  return height > width ? kTallPhotoHeight / height : kWidePhotoWidth / width;
}

// Two photos within one second would share a stem. With avatar100.jpg and avatar100_1.jpg in the
// folder, the loop stops at avatar100_2.jpg.
std::string TakeAvatarPicture::avatarFileName(const std::filesystem::path& folder, std::int64_t seconds) {
  const std::string stem = "avatar" + std::to_string(seconds);
  std::string name = stem + ".jpg";
  for (int n = 1; engine::files::exists(folder / name); ++n) name = stem + "_" + std::to_string(n) + ".jpg";
  return name;
}

// Null when the layer or the id is missing; restack and pressable skip null, so a layout may lack
// a button.
engine::DisplayObjectPtr TakeAvatarPicture::layerObject(const std::string& id) const {
  if (!pLayer) return nullptr;
  auto found = pLayer->getItemById(id);
  return found ? found->first->pDisplayGroup : nullptr;
}

void TakeAvatarPicture::pressable(const engine::DisplayObjectPtr& button, std::function<void()> action) {
  if (!button) return;
  elasticpress::Options options;
  options.onRelease = std::move(action);
  elasticpress::attach(button, std::move(options));
}

void TakeAvatarPicture::create(const engine::SceneEvent&) {
  if (!gEngine) return;
  // The layer has to be built first: layerObject, stack and screenCentre all read pLayer, and
  // without it the last two fall back to the scene's own view.
  if (engine::GroupPtr group = buildScreenLayer(pLayer, kLayoutFile, kResourcePath, kTag)) view().insert(group);
  pBackground = layerObject("background");
  pFront = layerObject("frontbackground");
  pOkButton = layerObject("okbutton");
  pCameraButton = layerObject("camerabutton");
  pBackButton = layerObject("backbutton");
  const engine::Point centre = screenCentre();
  pWindow = engine::make<engine::Circle>(&stack(), centre.x, centre.y, kWindowRadius);
  pWindow->name = "window";
  pWindow->fill = engine::Color{1, 1, 1, 1};
  pWindow->alpha = kWindowAlpha;
  if (pFront) pFront->alpha = kFrontAlpha;
  // Before any photo the window lies over the front; onPictureSelected later moves it beneath the
  // photo.
  restack({pBackground, pFront, pOkButton, pCameraButton, pWindow, pBackButton});
  pressable(pBackButton, [] { usersgrid::fadeTo(SelectUser::kName); });
}

void TakeAvatarPicture::show(const engine::SceneEvent& event) {
  if (event.phase == "will") {
    if (gEngine) gEngine->scenes().removeHidden();
    if (gBackButton && gBackButton->pDisplayGroup) gBackButton->pDisplayGroup->isVisible = false;
    return;
  }
  if (event.phase != "did") return;
  openCamera();
  // Attached in the "did" phase, so camera and OK answer only once the scene is on screen, while
  // the back button has worked since create.
  pressable(pCameraButton, [this] { openCamera(); });
  pressable(pOkButton, [this] { onAcceptImage(); });
}

void TakeAvatarPicture::openCamera() {
  if (!photos_ || !photos_->hasCamera()) {
    engine::log::error(kTag, "this device has no camera");
    return;
  }
  photos_->pick(
      engine::PhotoSource::Camera,
      [this](const engine::PhotoResult& result) { onPictureSelected(result); }, life_.watch());
}

engine::Group& TakeAvatarPicture::stack() {
  if (pLayer && pLayer->getDisplayGroup()) return *pLayer->getDisplayGroup();
  return view();
}

// The layer's group may be shifted against the content area, so the centre is converted to its
// coordinates before anything is placed there.
engine::Point TakeAvatarPicture::screenCentre() {
  const engine::ContentArea& area = gEngine->stage().contentArea();
  return stack().contentToLocal({area.width / 2, area.height / 2});
}

// The list runs from bottom to top: each insert puts its object above the ones before it.
void TakeAvatarPicture::restack(const std::vector<engine::DisplayObjectPtr>& order) {
  for (const auto& object : order)
    if (object) stack().insert(object);
}

// In content coordinates, as the saver expects. A window centred on (512, 384) gives a square
// starting at (162, 34).
engine::Bounds TakeAvatarPicture::windowSquare() const {
  const engine::Point centre = pWindow ? pWindow->localToContent({0, 0}) : engine::Point{};
  return engine::Bounds::of(centre.x - kWindowSide / 2, centre.y - kWindowSide / 2, kWindowSide, kWindowSide);
}

void TakeAvatarPicture::onPictureSelected(const engine::PhotoResult& result) {
  // A cancelled camera leaves everything as it was.
  if (result.cancelled || pAccepted || !gEngine) return;
  // Read before the old photo is removed, so an unreadable picture leaves the earlier one in
  // place.
  auto size = engine::readImageSize(result.path);
  if (!size || size->width <= 0 || size->height <= 0) {
    engine::log::error(kTag, "the camera's picture cannot be read: " + result.path);
    return;
  }
  if (pPhotoGroup) pPhotoGroup->removeSelf();
  // Ends a gesture begun on the old group, so its touches don't carry over to the new one.
  pinch_.end();
  pPhotoGroup = engine::make<engine::Group>(&stack());
  pPhotoGroup->name = "photo";
  pPhotoGroup->insert(std::make_shared<engine::Image>(result.path, size->width, size->height));
  const engine::Point centre = screenCentre();
  pPhotoGroup->x = centre.x;
  pPhotoGroup->y = centre.y;
  pPhotoGroup->xScale = pPhotoGroup->yScale = photoScale(size->width, size->height);
  // The photo goes over the window and under the front, whose alpha of 0.7 lets its covered parts
  // show through.
  restack({pBackground, pWindow, pPhotoGroup, pFront, pOkButton, pCameraButton, pBackButton});
  pinchzoomrotate::enableMultitouch(
      pPhotoGroup, [this](const pinchzoomrotate::MultitouchEvent& event) { onMultitouch(event); });
}

// A new gesture first ends the previous one, and each phase other than "began" and "moved" counts
// as the end, a cancelled touch included.
void TakeAvatarPicture::onMultitouch(const pinchzoomrotate::MultitouchEvent& event) {
  if (!pPhotoGroup) return;
  if (event.phase == "began") {
    pinch_.end();
    pinch_.handle(*pPhotoGroup, event.touches);
  } else if (event.phase == "moved") {
    pinch_.handle(*pPhotoGroup, event.touches);
  } else {
    pinch_.end();
  }
}

void TakeAvatarPicture::onAcceptImage() {
  if (pAccepted || !gEngine) return;
  // Without a photo there is nothing to keep: no empty avatar is saved.
  if (!pPhotoGroup) {
    engine::log::info(kTag, "no photo yet; OK waits for one");
    return;
  }
  // With every slot taken no player could hold the file: none is saved.
  if (!usersgrid::hasFreeSlot()) {
    usersgrid::sayNoRoom(kTag);
    return;
  }
  const std::string fileName =
      avatarFileName(gEngine->folders().path(engine::BaseFolder::Documents), std::int64_t(std::time(nullptr)));
  // The file is written before the player is made, so a player never names a picture that failed
  // to save. On failure pAccepted stays false and OK can be pressed again.
  pCaptured = saver_ ? saver_(windowSquare(), fileName) : nullptr;
  if (!pCaptured) return;
  engine::log::info(kTag, "avatar saved as " + fileName);
  pAccepted = true;
  // The square is in content coordinates, while the picture stands in the stack's, hence the
  // conversion.
  const engine::Point at = stack().contentToLocal(windowSquare().center());
  stack().insert(pCaptured);
  pCaptured->name = "avatar";
  pCaptured->x = at.x;
  pCaptured->y = at.y;
  pPhotoGroup->removeSelf();
  pPhotoGroup.reset();
  pinch_.end();
  if (pFront) pFront->alpha = 1;
  restack({pBackground, pWindow, pCaptured, pFront, pOkButton, pCameraButton, pBackButton});
  // Takes the listeners off both buttons; the back button keeps its own and can still leave before
  // the timer fires.
  for (const auto& button : {pCameraButton, pOkButton}) {
    if (!button) continue;
    button->touch().clear();
    button->tap().clear();
  }
  playCameraSound();
  if (gUsersManager) {
    if (auto player = gUsersManager->createNewUser(usersgrid::kPhotoAvatar, fileName)) {
      // The new player becomes the current one before the menu opens. If none was made, the
      // current player stays and the menu opens all the same.
      if (gProgressManager) gProgressManager->pCurrentUser = *player;
    }
  }
  pToMenu = gEngine->timers().performWithDelay(
      kToMenuMs,
      [this](const engine::Timer&) {
        // Forgotten before the scene change, so that the cancelToMenu in hide doesn't act on a
        // timer that has already fired.
        pToMenu.reset();
        usersgrid::fadeTo(kMainMenuScene, kToMenuFadeMs);
      },
      1, life_.watch());
}

// Loaded at first use and kept until destroy; when the file can't be found, the scene goes on
// without the sound.
void TakeAvatarPicture::playCameraSound() {
  if (!cameraSound_) {
    if (auto path = pathForFile(kCameraSound)) cameraSound_ = gEngine->audio().loadSound(*path);
  }
  if (cameraSound_) gEngine->audio().play(cameraSound_);
}

void TakeAvatarPicture::cancelToMenu() { usersgrid::cancelTimer(pToMenu); }

void TakeAvatarPicture::hide(const engine::SceneEvent& event) {
  // Leaving by the back button within the second after OK stays left.
  if (event.phase == "will") cancelToMenu();
}

void TakeAvatarPicture::destroy(const engine::SceneEvent&) {
  cancelToMenu();
  // Ended before the members are released, so a late camera answer doesn't reach a scene being
  // taken down.
  life_.end();
  if (gEngine && cameraSound_) gEngine->audio().dispose(cameraSound_);
  cameraSound_ = {};
  pPhotoGroup.reset();
  pCaptured.reset();
  if (pLayer) pLayer->destroy();
  pLayer.reset();
}

// The factories keep photos as a bare pointer and use it whenever a scene is made, so it must
// outlive the registrations. Null is allowed: openCamera then only logs.
void registerUserScenes(engine::SceneManager& scenes, engine::PhotoService* photos) {
  scenes.registerScene(SelectUser::kName, [] { return std::make_unique<SelectUser>(); });
  scenes.registerScene(CreateUser::kName, [photos] { return std::make_unique<CreateUser>(photos); });
  scenes.registerScene(TakeAvatarPicture::kName, [photos] { return std::make_unique<TakeAvatarPicture>(photos); });
}

}  // namespace zendra
