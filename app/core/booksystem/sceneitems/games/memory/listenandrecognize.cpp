/*
 * Deals a round of pictures from shuffled lists and asks for the one whose sound is played. The
 * lists read by build feed nextIteration, which fills pObjects with the answer first and ends by
 * playing the statement. A tap plays the tapped picture's sound, and the judgement waits for that
 * sound's completion callback. pGameFinished is the lock these steps share: playStatement and
 * onTapItem do nothing while it is set.
 */
#include "app/core/booksystem/sceneitems/games/memory/listenandrecognize.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/memory/picturename.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "LISTEN AND RECOGNIZE";

}  // namespace

// A place without left or top gets 0 for it. A game lacking pictures or places is logged but still
// built; its rounds then hold no pictures and play nothing.
engine::GroupPtr ListenAndRecognize::build(const std::string& id, const XmlNodePtr& itemXML,
                                           const std::string& resourcePath, engine::BaseFolder basePath,
                                           SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  if (XmlNodePtr positions = itemXML->child("positions")) {
    for (const XmlNodePtr& position : positions->childList("position")) {
      pPositions.push_back({toNumber(position->attr("left")).value_or(0), toNumber(position->attr("top")).value_or(0)});
    }
  }
  if (XmlNodePtr objects = itemXML->child("objects")) pXMLObjects = objects->childList("object");
  if (pXMLObjects.empty() || pPositions.empty()) {
    engine::log::error(kTag, "the game \"" + id + "\" needs pictures and places for them");
  }
  if (XmlNodePtr button = itemXML->child("soundbutton")) {
    pPlayStatementButton = newImageFromXML(*button, pResourcePath, pGameGroup.get(), pBasePath);
  } else {
    // Without a soundbutton element an image with no file is used, so the tap listener and the
    // pulse still have an object to work on.
    pPlayStatementButton = newImage(pGameGroup.get(), "");
  }
  pPlayStatementButton->name = "soundbutton";
  pPlayStatementButton->tap().add(
      [this, alive = watch()](const engine::TapEvent&) {
        if (alive.alive()) playStatement();
        return true;
      },
      pPlayStatementButton->watch());
  return group;
}

// Sounds are loaded anew for each round, so they are disposed here together with the images.
void ListenAndRecognize::clearPictures() {
  for (auto it = pObjects.rbegin(); it != pObjects.rend(); ++it) {
    (*it)->pulse.stop();
    if (gEngine) gEngine->audio().dispose((*it)->sound);
    (*it)->image->removeSelf();
  }
  pObjects.clear();
}

// Rounds numobjects down, holds it between 1 and the number of objects, then cuts it to the number
// of places. With 5 objects and 4 places, 3.8 gives 3, 0 gives 1, and 9 gives first 5 and then 4.
int ListenAndRecognize::roundSize() const {
  const double wanted = pCurrentPuzzle ? toNumber(pCurrentPuzzle->attr("numobjects")).value_or(1) : 1;
  const int objects = static_cast<int>(pXMLObjects.size());
  // The cap of 1e6 keeps a huge number within int before the cast. With no objects the lower bound
  // drops to 0 as well, since std::clamp needs it not to exceed the upper one.
  int n = std::clamp(static_cast<int>(std::floor(std::min(wanted, 1e6))), std::min(objects, 1), objects);
  if (n > static_cast<int>(pPositions.size())) {
    engine::log::error(kTag, "the game \"" + pId + "\" shows " + std::to_string(n) + " pictures on " +
                                 std::to_string(pPositions.size()) + " places; showing " +
                                 std::to_string(pPositions.size()));
    n = static_cast<int>(pPositions.size());
  }
  return n;
}

void ListenAndRecognize::nextIteration() {
  beforeNextIteration();
  if (!gEngine) return;
  clearPictures();
  pGameFinished = false;
  engine::Random& random = gEngine->runtime().random();
  // The lists are shuffled separately, so picture k joins a random object to a random place. That
  // is also why the answer can simply be k = 1.
  const std::vector<engine::Point> places = tablehelper::unsortTable(pPositions, random);
  const std::vector<XmlNodePtr> objects = tablehelper::unsortTable(pXMLObjects, random);
  const int n = roundSize();
  for (int k = 1; k <= n; ++k) {
    const XmlNode& object = *objects[static_cast<std::size_t>(k - 1)];
    auto picture = std::make_shared<ListenPicture>();
    picture->pId = k;
    const std::string file = object.attr("imgfile", "");
    picture->image = newImage(pGameGroup.get(), pResourcePath + file, pBasePath, toNumber(object.attr("width")),
                              toNumber(object.attr("height")));
    picture->image->name = "listen_" + std::to_string(k) + "_" + pictureName(file);
    picture->image->x = places[static_cast<std::size_t>(k - 1)].x;
    picture->image->y = places[static_cast<std::size_t>(k - 1)].y;
    auto path = pathForFile(pResourcePath + object.attr("soundfile", ""), pBasePath);
    if (path) picture->sound = gEngine->audio().loadSound(*path);
    if (!picture->sound) engine::log::error(kTag, "the sound of \"" + file + "\" cannot be loaded");
    std::weak_ptr<ListenPicture> weak = picture;
    picture->image->tap().add(
        [this, alive = watch(), weak](const engine::TapEvent&) {
          auto tapped = weak.lock();
          return !tapped || !alive.alive() || onTapItem(tapped);
        },
        picture->image->watch());
    pObjects.push_back(std::move(picture));
  }
  // The last round may have left the button in mid-pulse, so its scale is set back before
  // playStatement starts the pulse again.
  buttonPulse_.stop();
  if (pPlayStatementButton) pPlayStatementButton->xScale = pPlayStatementButton->yScale = 1;
  playStatement();
}

void ListenAndRecognize::stopEverySound() {
  if (gSoundManager) gSoundManager->stopVoiceOff();
  if (gEngine) gEngine->audio().stop(0);
}

// The front of pObjects is picture 1, the answer. Sounds are stopped first, so a picture's sound
// still running is cut and its tap goes unjudged.
void ListenAndRecognize::playStatement() {
  if (pGameFinished || pObjects.empty() || !gEngine) return;
  stopEverySound();
  engine::PlayOptions options;
  options.owner = watch();
  options.onComplete = [this](const engine::AudioCompletion& completion) { statementComplete(completion); };
  gEngine->audio().play(pObjects.front()->sound, std::move(options));
  buttonPulse_.start(pPlayStatementButton, kButtonPulseFrom);
}

// The completion is not read: whether the statement ended or was cut, the button stops pulsing
// unless the round is locked.
void ListenAndRecognize::statementComplete(const engine::AudioCompletion&) {
  if (!pGameFinished) buttonPulse_.stop();
}

bool ListenAndRecognize::onTapItem(const ListenPicturePtr& picture) {
  if (pGameFinished || !gEngine) return true;
  stopEverySound();
  // The lock closes at the tap, not at the end of the sound, so a second tap cannot cut the answer
  // off. A wrong picture leaves input open while it plays.
  if (picture->pId == 1) pGameFinished = true;
  engine::PlayOptions options;
  options.owner = watch();
  std::weak_ptr<ListenPicture> weak = picture;
  options.onComplete = [this, weak](const engine::AudioCompletion& completion) {
    if (auto tapped = weak.lock()) checkResult(completion, tapped);
  };
  gEngine->audio().play(picture->sound, std::move(options));
  picture->pulse.start(picture->image, kPicturePulseFrom);
  return true;
}

// Runs when a tapped picture's sound ends or is cut. A wrong picture that was cut just stops
// pulsing.
void ListenAndRecognize::checkResult(const engine::AudioCompletion& completion, const ListenPicturePtr& picture) {
  picture->pulse.stop();
  if (!completion.completed) {
    // The answer's sound cut short after it locked input: the round goes on.
    if (picture->pId == 1 && pGameFinished) pGameFinished = false;
    return;
  }
  if (picture->pId == 1) {
    goodAnswer();
  } else {
    badAnswer([this] { pGameFinished = false; });
  }
}

// Sounds stop before clearPictures disposes them, and the pictures are gone before afterDestroy
// runs.
void ListenAndRecognize::destroy() {
  stopEverySound();
  if (gEngine) gEngine->transitions().cancelAll();
  buttonPulse_.stop();
  clearPictures();
  afterDestroy();
}

}  // namespace zendra
