/*
 * Deals pictures onto shuffled places, speaks the word of one of them and judges the taps. build
 * shuffles the picture list once and sets up the speech button and the characters; nextIteration
 * may rotate that list, and its front picture is the one asked for. Taps go to onTouchObject,
 * which counts the right ones against pRightShown and, once they match, ends the iteration through
 * rightAnswer and goodAnswer. pGameFinished is the shared lock: both touch handlers and playAudio
 * do nothing while it is set, so each path through a tap must either clear it or leave it to the
 * next iteration.
 */
#include "app/core/booksystem/sceneitems/games/language/chooseimage.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "app/core/globals.h"
#include "app/core/libs/spineobject.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

void squash(engine::DisplayObject& object) {
  object.xScale = ChooseImage::kSquashX;
  object.yScale = ChooseImage::kSquashY;
}

void scaleTo(const engine::DisplayObjectPtr& object, double scale, double ms) {
  engine::TransitionParams spring;
  spring.set("xScale", scale).set("yScale", scale);
  spring.time = ms;
  spring.easing = engine::easing::outElastic;
  gEngine->transitions().to(object, std::move(spring));
}

std::string wordOf(const XmlNodePtr& item) {
  XmlNodePtr text = item ? item->child("text") : nullptr;
  if (!text || !_) return {};
  return _->getTranslationFromXML(*text).value_or("");
}

}  // namespace

engine::GroupPtr ChooseImage::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                    engine::BaseFolder basePath, SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML || !gEngine) return pDisplayGroup;
  XmlNodePtr style = itemXML->child("textstyle");
  // The caption keeps its empty text and stays hidden; nextIteration only writes the word into its
  // name. The early return above leaves pText null, which is why that naming tests it first.
  pText = newStyledText(style, "");
  const engine::Point captionAt = pointOf(style, "left", "top");
  pText->x = captionAt.x;
  pText->y = captionAt.y;
  pText->isVisible = false;
  pGameGroup->insert(pText);
  if (XmlNodePtr button = itemXML->child("audiobutton")) {
    pAudioButton = newImageFromXML(*button, pResourcePath, pGameGroup.get());
    pAudioButton->name = "audiobutton";
    pAudioButton->touch().add([this](const engine::TouchEvent& event) { return onTouchAudioButton(event); },
                              pAudioButton->watch());
  }
  XmlNodePtr objects = itemXML->child("objects");
  if (objects) pObjectsXML = tablehelper::unsortTable(objects->childList("item"), gEngine->runtime().random());
  buildCharacters();
  return pDisplayGroup;
}

void ChooseImage::buildCharacters() {
  XmlNodePtr spines = pItemXML->child("spines");
  if (!spines) return;
  for (const XmlNodePtr& element : spines->childList("item")) {
    Character character;
    character.object = newObjectFromXML(element, pResourcePath, pDisplayGroup.get());
    if (!character.object) continue;
    character.idle = element->attr("idle", "");
    character.wrong = element->attr("wrong", "");
    character.finish = element->attr("finish", "");
    character.out = element->attr("out", "");
    // An object that is no spine is still kept, so that destroy releases it; the animation loops
    // skip it through the same cast.
    if (auto spine = std::dynamic_pointer_cast<SpineObject>(character.object.displayGroup)) {
      spine->setAnimation(0, character.idle, true);
    }
    character.object.displayGroup->toFront();
    pCharacter.push_back(std::move(character));
  }
}

std::string ChooseImage::speechFolder() const {
  XmlNodePtr button = pItemXML ? pItemXML->child("audiobutton") : nullptr;
  return button && button->attr("iscommonresource") == "1" ? kCommonSpeech : pResourcePath + "speech/";
}

void ChooseImage::nextIteration() {
  beforeNextIteration();
  pGoodAnswers = 0;
  pRightShown = 0;
  for (auto it = pObjects.rbegin(); it != pObjects.rend(); ++it) (*it)->image->removeSelf();
  pObjects.clear();
  const std::vector<engine::Point> places = readPositions(pItemXML ? pItemXML->child("itempositions") : nullptr);
  if (pObjectsXML.empty() || places.empty() || !gEngine) {
    noWordToDeal("the game has no pictures or no places");
    return;
  }
  if (places.size() != 2 * pObjectsXML.size()) {
    engine::log::error("GAME", pGameModule + ": " + std::to_string(places.size()) + " places for " +
                                   std::to_string(pObjectsXML.size()) + " pictures; twice as many are needed");
  }
  XmlNodePtr objects = pItemXML->child("objects");
  // Rotation moves the front picture to the back before the deal: a shuffled list A, B, C asks for
  // B first, then C, then A. Without `@random` "1" the front stays, and so does the word.
  if (objects && objects->attr("random") == "1") std::rotate(pObjectsXML.begin(), pObjectsXML.begin() + 1, pObjectsXML.end());
  const std::vector<int> order = tablehelper::unsortedTable(static_cast<int>(places.size()), gEngine->runtime().random());
  for (std::size_t i = 0; i < places.size(); ++i) {
    // pIndex runs round the list from 1: three pictures on six places give 1, 2, 3, 1, 2, 3, so
    // each is dealt twice and index 1, the front, is right twice. It ends at 3, from which the
    // next iteration starts at 1 again.
    pIndex = pIndex % pObjectsXML.size() + 1;
    const XmlNodePtr& item = pObjectsXML[pIndex - 1];
    auto picture = std::make_shared<Picture>();
    picture->item = item;
    picture->right = pIndex == 1;
    const engine::Point place = places[static_cast<std::size_t>(order[i] - 1)];
    picture->image = newImage(pGameGroup.get(), pResourcePath + item->attr("image", ""), numberOf(item, "width", 200),
                              numberOf(item, "height", 200));
    // A picture's own x or y overrides the dealt place, each axis by itself.
    picture->image->x = numberOf(item, "x", place.x);
    picture->image->y = numberOf(item, "y", place.y);
    picture->image->name = (picture->right ? "picture_right_" : "picture_") + std::to_string(i + 1);
    // The picture owns its image and the image keeps this listener, so a shared pointer captured
    // here would form a cycle and keep both alive; a listener whose picture is gone returns false.
    std::weak_ptr<Picture> weak = picture;
    picture->image->touch().add(
        [this, weak](const engine::TouchEvent& event) {
          auto held = weak.lock();
          return held && onTouchObject(held, event);
        },
        picture->image->watch());
    pRightShown += picture->right ? 1 : 0;
    pObjects.push_back(picture);
  }
  // The word asked is the right picture's, the first of the list.
  pCaption = wordtext::toUpper(wordOf(pObjectsXML.front()));
  pAudioFile = pObjectsXML.front()->attr("audiofile");
  if (auto* caption = pText.get()) caption->name = "caption_" + pCaption;
  // The lock must open before playAudio, which stays silent while it is set. The first iteration's
  // word waits on pSoundManagerCallback; later ones are spoken at once.
  pGameFinished = false;
  if (pIteration == 1) {
    pSoundManagerCallback.wait([this] { playAudio(); });
  } else {
    playAudio();
  }
}

void ChooseImage::playAudio() {
  if (pGameFinished || !pAudioFile || !gSoundManager) return;
  gSoundManager->stopVoiceOff();
  gSoundManager->directPlayVoiceOff(*pAudioFile, speechFolder(), true);
}

// Judges on release, not on press. heldBy ties the press to one finger, so another finger lifted
// from the same picture is ignored, and a cancelled touch counts as a release. Touches that lead
// to nothing still return true.
bool ChooseImage::onTouchObject(const PicturePtr& picture, const engine::TouchEvent& event) {
  if (!gEngine || pGameFinished || picture->found) return true;
  if (event.phase == engine::TouchPhase::Began) {
    gEngine->input().setFocus(picture->image.get(), event.id);
    picture->heldBy = event.id;
    gEngine->transitions().cancel(picture->image.get());
    cancelTimer();
    XmlNodePtr objects = pItemXML->child("objects");
    if (!objects || objects->attr("elasticbuttons") != "0") squash(*picture->image);
    return true;
  }
  if ((event.phase != engine::TouchPhase::Ended && event.phase != engine::TouchPhase::Cancelled) ||
      picture->heldBy != event.id) {
    return true;
  }
  // Locked while judging: a wrong tap unlocks through badAnswer's callback after 500 ms, a right
  // tap with others still to find unlocks at once, and the last right one leaves the lock on until
  // nextIteration clears it.
  pGameFinished = true;
  gEngine->input().setFocus(nullptr, event.id);
  picture->heldBy.reset();
  if (gSoundManager) gSoundManager->stopVoiceOff();
  if (!picture->right) {
    scaleTo(picture->image, 1, kSpringMs);
    playEverywhere(&Character::wrong, true);
    badAnswer([this] { pGameFinished = false; }, kUnlockAfterWrongMs);
    return true;
  }
  picture->found = true;
  scaleTo(picture->image, 0.001, kShrinkMs);
  ++pGoodAnswers;
  if (pGoodAnswers < pRightShown) {
    pGameFinished = false;
    return true;
  }
  const bool last = pIteration >= pIterations;
  for (Character& character : pCharacter) {
    auto spine = std::dynamic_pointer_cast<SpineObject>(character.object.displayGroup);
    if (!spine) continue;
    // The last iteration plays `out` once with no return to idle; a character without one, like
    // every character on earlier iterations, plays `finish` and then idles again.
    if (last && !character.out.empty()) {
      spine->setAnimation(0, character.out, false);
    } else {
      spine->setAnimation(0, character.finish, false);
      spine->addAnimation(0, character.idle, true, 0);
    }
  }
  rightAnswer();
  return true;
}

void ChooseImage::playEverywhere(const std::string Character::*name, bool thenIdle) {
  for (Character& character : pCharacter) {
    auto spine = std::dynamic_pointer_cast<SpineObject>(character.object.displayGroup);
    if (!spine) continue;
    spine->setAnimation(0, character.*name, false);
    if (thenIdle) spine->addAnimation(0, character.idle, true, 0);
  }
}

void ChooseImage::rightAnswer() {
  if (gSoundManager) gSoundManager->stopVoiceOff();
  cancelTimer();
  goodAnswer();
}

bool ChooseImage::onTouchAudioButton(const engine::TouchEvent& event) {
  if (!gEngine || pGameFinished || !pAudioButton) return true;
  if (event.phase == engine::TouchPhase::Began) {
    gEngine->input().setFocus(pAudioButton.get(), event.id);
    audioHeldBy_ = event.id;
    gEngine->transitions().cancel(pAudioButton.get());
    cancelTimer();
    squash(*pAudioButton);
    return true;
  }
  if ((event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled) &&
      audioHeldBy_ == event.id) {
    gEngine->input().setFocus(nullptr, event.id);
    audioHeldBy_.reset();
    scaleTo(pAudioButton, 1, kSpringMs);
    playAudio();
  }
  return true;
}

// The waiting callback captures this game, so it is cancelled before anything is torn down; the
// characters go before afterDestroy, which has to come last.
void ChooseImage::destroy() {
  pSoundManagerCallback.cancel();
  for (auto it = pCharacter.rbegin(); it != pCharacter.rend(); ++it) it->object.destroy();
  pCharacter.clear();
  afterDestroy();
}

}  // namespace zendra
