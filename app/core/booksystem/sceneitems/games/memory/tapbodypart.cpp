/*
 * Deals rounds of a picture with one right region, using two stacked images: the picture, whose
 * taps are wrong answers, and above it an unseen touch area, whose taps are right ones. build
 * makes the question text once, while nextIteration replaces both images, the text's content and
 * the voice file for each puzzle. pGameFinished is the shared lock: the answer taps and playAudio
 * do nothing while it is set, so a round opens it only when its parts are in place.
 */
#include "app/core/booksystem/sceneitems/games/memory/tapbodypart.h"

#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "app/core/booksystem/sceneitems/games/memory/picturename.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "TAP BODY PART";

// The result is empty for a missing or non-numeric attribute, so callers can tell "not given" from
// a written 0 and choose their own default.
std::optional<double> numberOf(const XmlNode& node, const std::string& name) { return toNumber(node.attr(name)); }

}  // namespace

engine::GroupPtr TapBodyPart::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                    engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  XmlNodePtr style = itemXML ? itemXML->child("textstyle") : nullptr;
  if (!style) {
    engine::log::error(kTag, "the game \"" + id + "\" has no text style; the question is not shown");
    return group;
  }
  pText = std::make_shared<SimpleText>();
  pTextGroup = pText->build("text", style, pResourcePath, pBasePath, nullptr);
  if (!pTextGroup) return group;
  pTextGroup->name = "question";
  pTextGroup->x = numberOf(*style, "left").value_or(0);
  pTextGroup->y = numberOf(*style, "top").value_or(0);
  // The text starts empty because the question belongs to a puzzle, which nextIteration supplies.
  pText->changeText("");
  pGameGroup->insert(pTextGroup);
  // The listener captures this, so it asks the watch whether the game is still there before it
  // touches a member.
  pTextGroup->tap().add(
      [this, alive = watch()](const engine::TapEvent&) {
        if (alive.alive()) playAudio();
        return true;
      },
      pTextGroup->watch());
  return group;
}

// Shapes pTouchArea by the mask file. The mask keeps its own pixel size, so it is stretched to the
// area: a mask 200 wide on an area 100 wide gets maskScaleX 0.5. A side of 0 in either one leaves
// that scale alone, which also avoids a division by zero.
void TapBodyPart::maskTouchArea(const std::string& file, double width, double height) {
  auto path = gEngine->folders().resolve(pResourcePath + file, pBasePath);
  auto image = path ? gEngine->masks().get(path->string()) : nullptr;
  if (!image) {
    // Without its mask the area would take every tap on it as right.
    engine::log::error(kTag, "the mask \"" + file + "\" cannot be read; the part takes no taps");
    pTouchArea->isHitTestable = false;
    return;
  }
  pTouchArea->setMask(image);
  pTouchArea->isHitTestMasked = true;
  if (image->width() > 0 && width > 0) pTouchArea->setProperty("maskScaleX", width / image->width());
  if (image->height() > 0 && height > 0) pTouchArea->setProperty("maskScaleY", height / image->height());
}

void TapBodyPart::nextIteration() {
  beforeNextIteration();
  // The last round's images go first; the game group would otherwise keep them under the new ones.
  // With the voice file cleared too, a round that stops at the check below has nothing old to
  // replay.
  if (pBackground) pBackground->removeSelf();
  if (pTouchArea) pTouchArea->removeSelf();
  pBackground.reset();
  pTouchArea.reset();
  pAudioFile.clear();
  if (!pCurrentPuzzle || !gEngine) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no puzzle to deal");
    return;
  }
  const XmlNode& puzzle = *pCurrentPuzzle;
  pBackground = newImage(pGameGroup.get(), pResourcePath + puzzle.attr("background", ""), pBasePath,
                         numberOf(puzzle, "backgroundwidth"), numberOf(puzzle, "backgroundheight"));
  pBackground->name = "bodypicture";
  pBackground->x = numberOf(puzzle, "backgroundleft").value_or(0);
  pBackground->y = numberOf(puzzle, "backgroundtop").value_or(0);
  pBackground->tap().add(
      [this, alive = watch()](const engine::TapEvent&) {
        // A tap during the lock is left unhandled. Otherwise it counts as wrong, and the callback
        // given to badAnswer opens the same puzzle again, without dealing a new one.
        if (!alive.alive() || pGameFinished) return false;
        badAnswer([this] { pGameFinished = false; });
        return true;
      },
      pBackground->watch());

  const auto width = numberOf(puzzle, "touchareawidth");
  const auto height = numberOf(puzzle, "touchareaheight");
  // Made after the picture and so lying above it: the area gets a tap first, and the picture gets
  // those that the mask lets through.
  pTouchArea = newImage(pGameGroup.get(), pResourcePath + puzzle.attr("toucharea", ""), pBasePath, width, height);
  pTouchArea->name = "bodypart_" + pictureName(puzzle.attr("mask", ""));
  pTouchArea->x = numberOf(puzzle, "toucharealeft").value_or(0);
  pTouchArea->y = numberOf(puzzle, "touchareatop").value_or(0);
  pTouchArea->isVisible = false;
  // An invisible object takes no taps unless it is marked as hit-testable. maskTouchArea may take
  // this back, so it has to run after this line.
  pTouchArea->isHitTestable = true;
  maskTouchArea(puzzle.attr("mask", ""), width.value_or(pTouchArea->width()), height.value_or(pTouchArea->height()));
  pTouchArea->tap().add(
      [this, alive = watch()](const engine::TapEvent&) {
        // The tap is consumed even while input is locked, so it does not fall through to the
        // picture below.
        if (alive.alive() && !pGameFinished) goodAnswer();
        return true;
      },
      pTouchArea->watch());

  if (pText) {
    // Without a localizer or a translation the text becomes empty, so the previous puzzle's
    // question does not stay on screen.
    const std::optional<std::string> question = _ ? _->getTranslationFromXML(puzzle.child("text")) : std::nullopt;
    pText->changeText(wordtext::toUpper(question.value_or("")));
    // Both images were inserted after the text and would cover it.
    if (pTextGroup) pTextGroup->toFront();
  }
  pAudioFile = puzzle.attr("audiofile", "");
  // Opened before the voice starts, since playAudio returns at once while the round is locked.
  pGameFinished = false;
  playAudio();
}

void TapBodyPart::playAudio() {
  if (pGameFinished || pAudioFile.empty() || !gSoundManager) return;
  // The running voice is stopped first, so repeated taps on the text restart the question instead
  // of overlapping it.
  gSoundManager->stopVoiceOff();
  gSoundManager->directPlayVoiceOff(pAudioFile, pResourcePath + "speech/");
}

void TapBodyPart::destroy() {
  if (pText) pText->destroy();
  afterDestroy();
}

}  // namespace zendra
