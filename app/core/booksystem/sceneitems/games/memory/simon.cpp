/*
 * Plays a growing sequence of notes and checks the child's taps against it one by one. A round
 * rebuilds the buttons, draws the full sequence once and plays its first note; after that
 * playback, tapping and completeStep() take turns, each finished step making the playback one note
 * longer. The playing flag shuts out taps from a mistake or a finished step until the replay has
 * started its last note. Events sent to the display group may end the game, so the life watch is
 * asked before members are used again.
 */
#include "app/core/booksystem/sceneitems/games/memory/simon.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/sceneitems/games/memory/noteplayer.h"
#include "app/core/booksystem/sceneitems/games/memory/passingteam.h"
#include "app/core/booksystem/sceneitems/games/memory/picturename.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "SIMON";
// Bounds the wanted length before it becomes an integer.
constexpr double kMaxNotes = 1e4;

}  // namespace

engine::GroupPtr Simon::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                              engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (itemXML) {
    if (XmlNodePtr buttons = itemXML->child("buttons")) pXMLButtons = buttons->childList("button");
  }
  if (pXMLButtons.empty()) engine::log::error(kTag, "the game \"" + id + "\" has no buttons");
  return group;
}

// Sounds are loaded anew for each round's buttons, so they are disposed of here together with the
// groups. Both a new round and destroy() come through here.
void Simon::clearButtons() {
  for (auto it = pButtons.rbegin(); it != pButtons.rend(); ++it) {
    if (gEngine) gEngine->audio().dispose((*it)->sound);
    (*it)->group->removeSelf();
  }
  pButtons.clear();
}

void Simon::makeButtons() {
  std::vector<XmlNodePtr> places = pCurrentPuzzle ? pCurrentPuzzle->childList("buttonpos") : std::vector<XmlNodePtr>{};
  if (places.size() > pXMLButtons.size()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has " + std::to_string(places.size()) +
                                 " button places and " + std::to_string(pXMLButtons.size()) +
                                 " kinds of button; the places left over stay empty");
    // Each place takes the kind at the same index, so there must not be more places than kinds.
    places.resize(pXMLButtons.size());
  }
  // Shuffled every round: with 3 places and 5 kinds, three of the five appear, in changing spots.
  // The button numbers follow the places, not the kinds, and the sequence refers to those numbers.
  const std::vector<XmlNodePtr> kinds = tablehelper::unsortTable(pXMLButtons, gEngine->runtime().random());
  for (std::size_t i = 0; i < places.size(); ++i) {
    auto button = std::make_shared<SimonButton>();
    button->pId = static_cast<int>(i) + 1;
    button->group = std::make_shared<engine::Group>();
    button->group->name = "simon_" + std::to_string(button->pId);
    const PictureElement muted = pictureElementOf(kinds[i]->child("muteimage"));
    const PictureElement playing = pictureElementOf(kinds[i]->child("soundimage"));
    button->muted = newImage(button->group.get(), pResourcePath + muted.file, pBasePath, muted.width, muted.height);
    button->playing =
        newImage(button->group.get(), pResourcePath + playing.file, pBasePath, playing.width, playing.height);
    button->muted->name = pictureName(muted.file);
    button->playing->isVisible = false;
    XmlNodePtr audio = kinds[i]->child("audiofile");
    auto path = audio ? pathForFile(pResourcePath + audio->value(), pBasePath) : std::nullopt;
    if (path) button->sound = gEngine->audio().loadSound(*path);
    if (!button->sound) engine::log::error(kTag, "the note of button " + std::to_string(button->pId) + " cannot be loaded");
    button->group->x = toNumber(places[i]->attr("x")).value_or(0);
    button->group->y = toNumber(places[i]->attr("y")).value_or(0);
    // The handler belongs to the button's own group, so a strong pointer here would make the
    // button keep itself alive.
    std::weak_ptr<SimonButton> weak = button;
    button->group->tap().add(
        [this, alive = watch(), weak](const engine::TapEvent&) {
          auto tapped = weak.lock();
          return !tapped || !alive.alive() || onTapButton(tapped);
        },
        button->group->watch());
    pGameGroup->insert(button->group);
    pButtons.push_back(std::move(button));
  }
}

void Simon::nextIteration() {
  beforeNextIteration();
  if (!gEngine) return;
  clearButtons();
  // A completion still waiting from the last game must not be sent during this one.
  gEngine->timers().cancel(completionTimer_);
  pDelayBetweenNotes = kDefaultDelayBetweenNotesMs;
  double length = 1;
  if (pCurrentPuzzle) {
    pDelayBetweenNotes = std::max(0.0, toNumber(pCurrentPuzzle->attr("delaybetweennotes")).value_or(pDelayBetweenNotes));
    length = toNumber(pCurrentPuzzle->attr("numiterations")).value_or(1);
  }
  makeButtons();
  // A length of 5.9 gives 5 notes, and one below 1 gives a single note.
  const int wanted = static_cast<int>(std::floor(std::clamp(length, 1.0, kMaxNotes)));
  if (wanted > 1 && pButtons.size() < 2) {
    engine::log::error(kTag, "the game \"" + pId + "\" asks for " + std::to_string(wanted) +
                                 " notes and has one button; the sequence holds one note");
  }
  pSequence = drawWithoutRepeats(static_cast<int>(pButtons.size()), wanted, gEngine->runtime().random());
  // The steps the game reports are the notes it could deal.
  pIterations = static_cast<int>(pSequence.size());
  pIndex = 1;
  pUserSequence.clear();
  pGameFinished = false;
  if (pSequence.empty()) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no button to play");
    return;
  }
  playSequenceNote(1);
}

// Lights the button and lets the end of its note put the light out. The button is held weakly,
// since a new round may clear it while the note still sounds.
void Simon::sound(const SimonButtonPtr& button) {
  button->playing->isVisible = true;
  button->muted->isVisible = false;
  std::weak_ptr<SimonButton> weak = button;
  const auto channel = playNote(button->sound, kTag,
                                [weak](const engine::AudioCompletion&) {
                                  if (auto b = weak.lock()) {
                                    b->playing->isVisible = false;
                                    b->muted->isVisible = true;
                                  }
                                },
                                watch());
  // With no channel the note did not start, so the light is put out at once.
  if (!channel) {
    button->playing->isVisible = false;
    button->muted->isVisible = true;
  }
}

// Plays from the given note up to the current length by scheduling itself for the next one. With a
// length of 3 and a delay of 300 ms, the notes start at 0, 300 and 600 ms.
void Simon::playSequenceNote(int note) {
  if (note < 1 || note > static_cast<int>(pSequence.size())) return;
  if (gSoundManager) gSoundManager->stopVoiceOff();
  pPlaying = true;
  sound(pButtons[static_cast<std::size_t>(pSequence[static_cast<std::size_t>(note - 1)] - 1)]);
  if (note < pIndex) {
    schedule(pDelayBetweenNotes, [this, note] { playSequenceNote(note + 1); });
  } else {
    // Taps are open from the start of the last note, not its end, and the child's attempt begins
    // empty.
    pPlaying = false;
    pUserSequence.clear();
  }
}

bool Simon::onTapButton(const SimonButtonPtr& button) {
  if (pPlaying || pGameFinished || pSequence.empty()) return true;
  sound(button);
  pUserSequence.push_back(button->pId);
  const std::size_t at = pUserSequence.size() - 1;
  // Only the newest tap needs checking, because the earlier ones matched when they were made.
  if (button->pId != pSequence[at]) {
    playSound("wrong");
    // Set before the event goes out, so that no tap counts until the replay has run.
    pPlaying = true;
    const engine::LifeWatch alive = watch();
    if (pDisplayGroup) pDisplayGroup->dispatchEvent("gameKO");
    if (!alive.alive()) return true;
    schedule(kReplayDelayMs, [this] { playSequenceNote(1); });
    return true;
  }
  if (static_cast<int>(pUserSequence.size()) == pIndex) completeStep();
  return true;
}

// Called when the whole current length has been repeated. With a sequence of 4 notes, the fourth
// success raises the length to 5, past the end, and the game finishes; before that the longer
// sequence is replayed.
void Simon::completeStep() {
  ++pIndex;
  pPlaying = true;
  const engine::LifeWatch alive = watch();
  if (pDisplayGroup) {
    pDisplayGroup->dispatchEvent("gameIterationOK", {{"iteration", pIteration}, {"maxiterations", pIterations}});
  }
  if (!alive.alive()) return;
  // Raised after the event, which therefore carries the number of the step just done.
  ++pIteration;
  if (pIndex <= static_cast<int>(pSequence.size())) {
    schedule(kReplayDelayMs, [this] { playSequenceNote(1); });
    return;
  }
  pGameFinished = true;
  playSound("completed");
  // The id is kept so that a new round or destroy() can cancel the announcement.
  completionTimer_ = gEngine->timers().performWithDelay(
      kCompletedDelayMs,
      [this](const engine::Timer&) {
        // Cleared before the event, since its listener may destroy the game.
        completionTimer_ = 0;
        if (pDisplayGroup) pDisplayGroup->dispatchEvent("gameCompleted", {{"hasSticker", false}});
      },
      1, watch());
}

void Simon::destroy() {
  if (gEngine) gEngine->timers().cancel(completionTimer_);
  completionTimer_ = 0;
  clearButtons();
  afterDestroy();
}

}  // namespace zendra
