/*
 * Runs a colouring game in which the child hears which colour each area takes and every paint is
 * judged straight away. For each drawing, random palette indices are dealt to the areas, and the
 * sound spot with the same index gets the sound of its area's palette button. The palette's
 * selection steers the input: with no colour chosen the spots speak, with one chosen the areas
 * take paint. Painting clears that selection before the judgement, so the spots can speak again
 * before the next choice.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreferencewithsound.h"

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/paintandcolor/listenandtracesupport.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "LISTEN AND COLOUR";

}  // namespace

engine::GroupPtr ColourAsReferenceWithSound::build(const std::string& id, const XmlNodePtr& itemXML,
                                                   const std::string& resourcePath, engine::BaseFolder basePath,
                                                   SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  buildBoard();
  buildSoundSpots();
  buildCharacters();
  return pDisplayGroup;
}

void ColourAsReferenceWithSound::buildSoundSpots() {
  XmlNodePtr menu = pItemXML ? pItemXML->child("menu") : nullptr;
  XmlNodePtr sounds = menu ? menu->child("sounds") : nullptr;
  if (!sounds) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no `menu/sounds`: no colour can be heard");
    return;
  }
  pCommon = sounds->attr("iscommonresource") == "1";
  const bool debug = sounds->attr("debug") == "1";
  for (const XmlNodePtr& sound : sounds->childList("sound")) {
    const double left = toNumber(sound->attr("left")).value_or(0);
    const double top = toNumber(sound->attr("top")).value_or(0);
    SoundSpot spot;
    spot.rect = newListeningSpot(*pGameGroup, *sound, debug);
    spot.noteImage = newImage(pGameGroup.get(), pResourcePath + kNoteImage, pBasePath, kNoteWidth, kNoteHeight);
    spot.noteImage->x = left;
    spot.noteImage->y = top;
    // The index the spot will have once pushed. The handler keeps this number and not a reference,
    // because the vector may move its spots as it grows.
    const std::size_t index = pButtonsSound.size();
    spot.rect->touch().add(
        [this, index](const engine::TouchEvent& event) { return onTouchAudioButton(event, index); }, watch());
    pButtonsSound.push_back(std::move(spot));
  }
}

void ColourAsReferenceWithSound::buildCharacters() {
  XmlNodePtr spines = pItemXML ? pItemXML->child("spines") : nullptr;
  if (!spines) return;
  std::vector<XmlNodePtr> items = spines->childList("item");
  if (items.size() > 1) engine::log::error(kTag, "the game takes one character; the first of `spines` plays");
  if (!items.empty()) addCharacter(items.front());
}

std::vector<int> ColourAsReferenceWithSound::drawSolutions(const XmlNode& drawing) {
  auto n = toNumber(drawing.attr("serielength"));
  // The range is tested before the cast, so a missing, negative or huge value becomes 0 and is
  // then raised to the number of areas. With 4 areas, "6" gives 6 colours and "2" gives 4.
  std::size_t length = n && *n >= 1 && *n <= 1e6 ? static_cast<std::size_t>(*n) : 0;
  if (length < pAreas.size()) {
    // Every area needs a colour, or the drawing could never be finished.
    engine::log::error(kTag, "`@serielength` of drawing " + std::to_string(pDrawingsIndex) + " gives fewer colours than its " +
                                 std::to_string(pAreas.size()) + " areas; each area gets one");
    length = pAreas.size();
  }
  return randomSeries(static_cast<int>(length));
}

void ColourAsReferenceWithSound::nextIteration() {
  beforeNextIteration();
  // An index left from the last drawing would be judged against the new areas.
  lastPainted_.reset();
  XmlNodePtr drawing = showNextDrawing();
  const std::vector<int> series = drawing ? drawSolutions(*drawing) : std::vector<int>{};
  for (std::size_t i = 0; i < pAreas.size() && i < series.size(); ++i) pAreas[i].pSolutionColorId = series[i];
  if (pButtonsSound.size() < pAreas.size()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has " + std::to_string(pButtonsSound.size()) +
                                 " sound spots for " + std::to_string(pAreas.size()) +
                                 " areas; the areas without one cannot be heard");
  }
  // Every spot is set again, not just those with an area, or a spot could keep the sound of the
  // last drawing. With 6 spots and 4 areas, spots 4 and 5 get an empty file and their notes stay
  // hidden.
  for (std::size_t i = 0; i < pButtonsSound.size(); ++i) {
    const PaletteButton* button = i < pAreas.size() && pAreas[i].pSolutionColorId
                                      ? pPalette.button(*pAreas[i].pSolutionColorId)
                                      : nullptr;
    pButtonsSound[i].file = button ? button->sound : std::string();
  }
  pSolutions = 0;
  pGameFinished = false;
  showNotes();
}

void ColourAsReferenceWithSound::showNotes() {
  for (const SoundSpot& spot : pButtonsSound) {
    // A spot without an area on this drawing has nothing to say.
    spot.noteImage->isVisible = !spot.file.empty();
    spot.noteImage->toFront();
  }
}

bool ColourAsReferenceWithSound::onTouchAudioButton(const engine::TouchEvent& event, std::size_t index) {
  if (index >= pButtonsSound.size() || !gEngine) return false;
  SoundSpot& spot = pButtonsSound[index];
  // Listen first, then choose: a chosen colour silences the spots.
  if (pGameFinished || pPalette.pSelectedColorId != 0) {
    // The colour may have been chosen while a finger still held this spot, so its focus is given
    // back here. Returning false leaves the touch unhandled.
    if (spot.focused) gEngine->input().setFocus(nullptr, event.id);
    spot.focused = false;
    return false;
  }
  listenTouch(event, *spot.rect, spot.focused, [this, file = spot.file] { playAudio(file); });
  return true;
}

void ColourAsReferenceWithSound::playAudio(const std::string& file) {
  if (pGameFinished) return;
  speakColourName(file, pCommon, pResourcePath);
}

void ColourAsReferenceWithSound::selectColor(int index) { pPalette.markSelected(index); }

void ColourAsReferenceWithSound::paintVectorialBackgroundArea(std::size_t areaIndex) {
  // Read first, because selectColor(0) resets it. lastPainted_ must be set before checkResult(),
  // which judges by it.
  const int colour = pPalette.pSelectedColorId;
  if (areaIndex >= pAreas.size() || !pPalette.contains(colour)) return;
  paintArea(pAreas[areaIndex], colour);
  lastPainted_ = areaIndex;
  selectColor(0);
  checkResult();
}

void ColourAsReferenceWithSound::checkResult() {
  if (pGameFinished || hasNothingToColour()) return;
  // Taken before the loop, which whitens wrong areas and so alters what is being judged.
  const bool paintWasRight = lastPainted_ && *lastPainted_ < pAreas.size() && !isWrong(pAreas[*lastPainted_]);
  std::size_t right = 0;
  for (std::size_t i = 0; i < pAreas.size(); ++i) {
    const bool wrong = isWrong(pAreas[i]);
    if (wrong) {
      whitenArea(pAreas[i]);
    } else {
      ++right;
    }
    // A right area's note goes; a right area painted over shows it again.
    if (i < pButtonsSound.size()) pButtonsSound[i].noteImage->isVisible = wrong && !pButtonsSound[i].file.empty();
  }
  if (right == pAreas.size()) {
    pSolutions = right;
    answerRight();
    return;
  }
  // Judged by the area just painted, so that repainting a right area in its
  // own colour stays right although the count does not rise.
  const bool stepRight = lastPainted_ ? paintWasRight : right == pSolutions + 1;
  // Stored only after the comparison above. Without a last paint, a stored count of 2 makes 3
  // right areas a right step and 2 or 4 a wrong one. The count can also fall, when a right area is
  // painted over in another colour.
  pSolutions = right;
  if (!stepRight) answerWrong();
}

}  // namespace zendra
