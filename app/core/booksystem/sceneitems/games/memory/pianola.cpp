/*
 * A piano game in which the child presses keys as a song's notes meet a mark. build() makes the
 * keys, the mark and the checked songs; nextIteration() lays the current song out as a row of
 * pictures. With autoplay every frame moves the row; otherwise it glides on after each well-timed
 * right key. A touch is judged by how far the nearest note lies from the mark. endGame() replays
 * the song with timers, then reports completion or starts again. pGameFinished shuts out touches
 * and frame work between rounds.
 */
#include "app/core/booksystem/sceneitems/games/memory/pianola.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/sceneitems/games/memory/gamemotions.h"
#include "app/core/booksystem/sceneitems/games/memory/noteplayer.h"
#include "app/core/booksystem/sceneitems/games/memory/picturename.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "app/core/libs/widgets/advancedtext.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "engine/core/log.h"
#include "engine/io/jsonfile.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "PIANOLA";
constexpr double kMessageRise = 140;
constexpr double kMessageGrowMs = 1500;
constexpr double kMessageFadeMs = 500;
constexpr double kFinalPopMs = 1000;
constexpr double kFinalShrinkMs = 500;
constexpr double kVeilDelayMs = 100;

// The fallback serves both a missing attribute and one that is not a number.
double numberAttr(const XmlNode& node, const char* name, double fallback = 0) {
  return toNumber(node.attr(name)).value_or(fallback);
}

// Without a localizer the text is shown as it is written in the code.
std::string translated(const std::string& text) { return _ ? _->t(text) : text; }

}  // namespace

engine::GroupPtr Pianola::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML || !gEngine) return group;
  if (XmlNodePtr keys = itemXML->child("keys")) {
    for (const XmlNodePtr& keyXML : keys->childList("key")) {
      PianoKey key;
      // Ids count from 1 in XML order; the song file names keys by these numbers, so reordering
      // the keys changes the tunes.
      key.pId = static_cast<int>(pKeys.size()) + 1;
      key.image = newImageFromXML(*keyXML, pResourcePath, pGameGroup.get(), pBasePath);
      key.image->name = "key_" + std::to_string(key.pId);
      auto path = pathForFile(pResourcePath + keyXML->attr("soundfile", ""), pBasePath);
      if (path) key.sound = gEngine->audio().loadSound(*path);
      if (!key.sound) engine::log::error(kTag, "the sound of key " + std::to_string(key.pId) + " cannot be loaded");
      pKeys.push_back(std::move(key));
    }
  }
  for (std::size_t i = 0; i < pKeys.size(); ++i) {
    // The listener keeps an index into pKeys, and is added only after the vector has its final
    // size, so it does not hold a reference that growth could invalidate.
    pKeys[i].image->touch().add(
        [this, alive = watch(), i](const engine::TouchEvent& event) {
          return alive.alive() && onTouchKey(pKeys[i], event);
        },
        pKeys[i].image->watch());
  }
  if (XmlNodePtr mark = itemXML->child("partituremark")) {
    pPartitureMark = newImageFromXML(*mark, pResourcePath, pGameGroup.get(), pBasePath);
  } else {
    engine::log::error(kTag, "the game \"" + id + "\" has no mark; the notes are judged at 0");
    pPartitureMark = newImage(pGameGroup.get(), "");
  }
  pPartitureMark->name = "mark";
  if (XmlNodePtr partiture = itemXML->child("partiture")) {
    score_.left = numberAttr(*partiture, "left");
    score_.top = numberAttr(*partiture, "top");
    // The horizontal distance of one beat; the default stays when the attribute is missing.
    score_.blackDistance = numberAttr(*partiture, "blackdistance", score_.blackDistance);
    score_.notes = partiture->childList("note");
  }
  if (XmlNodePtr messages = itemXML->child("scoremessage")) {
    message_.font = messages->attr("font", "");
    message_.size = numberAttr(*messages, "fontsize", message_.size);
    for (const char* key : {"verygoodcolor", "welldonecolor", "notbadcolor", "wrongcolor"}) {
      message_.colours[key] = hex2rgb(messages->attr(key, "#000000"));
    }
  }
  if (XmlNodePtr finalMessage = itemXML->child("finalmessage")) {
    final_.font = finalMessage->attr("font", "");
    final_.size = numberAttr(*finalMessage, "fontsize", final_.size);
    final_.colours["color"] = hex2rgb(finalMessage->attr("color", "#000000"));
    finalStroke_ = numberAttr(*finalMessage, "stroke");
  }
  // Needs pKeys and score_.notes filled already, since each song note is checked against both.
  readSongs();
  buildProgressBar(itemXML->child("progressbar"));
  gEngine->runtime().events().enterFrame.add(
      [this](const engine::FrameEvent&) {
        onEnterFrame();
        return false;
      },
      watch());
  return group;
}

void Pianola::readSongs() {
  const std::string file = pResourcePath + kSongFile;
  auto path = gEngine->folders().resolve(file, pBasePath);
  auto songs = path ? engine::loadJsonFile(*path) : std::nullopt;
  if (!songs || !songs->is_object()) {
    engine::log::error(kTag, "the song file " + file + " cannot be read as an object of songs");
    return;
  }
  for (const auto& [name, notes] : songs->items()) {
    std::vector<SongNote> song;
    // A value that is not an array counts as a song without notes, which is logged and left out
    // below.
    for (const auto& note : notes.is_array() ? notes : nlohmann::ordered_json::array()) {
      const bool pair = note.is_array() && note.size() == 2 && note[0].is_number() && note[1].is_number();
      const double id = pair ? note[0].get<double>() : 0;
      const double beats = pair ? note[1].get<double>() : 0;
      // An id must be whole and have both a key and a note picture: with 8 keys and 7 pictures, 1
      // to 7 pass while 8 and 2.5 do not. layOutSong indexes score_.notes with it unchecked.
      const bool known = id >= 1 && id <= static_cast<double>(std::min(pKeys.size(), score_.notes.size())) &&
                         std::floor(id) == id;
      // Written as !(beats > 0) so that NaN is refused along with zero and negative lengths. Only
      // the bad note is dropped; the rest of the song stays.
      if (!known || !(beats > 0) || !std::isfinite(beats)) {
        engine::log::error(kTag, "the song \"" + name + "\" has a note that names no key or no length: " + note.dump());
        continue;
      }
      song.push_back({static_cast<int>(id), beats});
    }
    if (song.empty()) {
      engine::log::error(kTag, "the song \"" + name + "\" has no notes to play");
      continue;
    }
    pPartitures.emplace_back(name, std::move(song));
    pPartituresOrder.push_back(name);
  }
  if (pPartituresOrder.empty()) engine::log::error(kTag, "the song file " + file + " holds no song");
  if (pItemXML->attr("random") == "1") {
    // Only the names are shuffled; currentSong() finds the notes by name, so pPartitures can keep
    // its own order.
    pPartituresOrder = tablehelper::unsortTable(pPartituresOrder, gEngine->runtime().random());
  }
  pSongCursor = 1;
}

void Pianola::buildProgressBar(const XmlNodePtr& node) {
  pProgressBar = std::make_shared<ProgressBar>();
  engine::GroupPtr bar = pProgressBar->build("progressbar", node, pResourcePath, pBasePath, nullptr);
  if (!bar) return;
  if (node) {
    bar->x = numberAttr(*node, "left");
    bar->y = numberAttr(*node, "top");
    bar->rotation = numberAttr(*node, "rotation");
  }
  pGameGroup->insert(bar);
  pProgressBar->reset();
}

// Points into pPartitures and copies nothing. pSongCursor counts from 1, and null is returned when
// no song was loaded.
const std::vector<SongNote>* Pianola::currentSong() const {
  if (pPartituresOrder.empty()) return nullptr;
  const std::string& name = pPartituresOrder[pSongCursor - 1];
  for (const auto& [songName, notes] : pPartitures) {
    if (songName == name) return &notes;
  }
  return nullptr;
}

double Pianola::markX() const { return pPartitureMark ? pPartitureMark->x : 0; }

// Sets up a fresh round. The steps depend on each other: the puzzle's autoplay decides where the
// row starts, and the notes must exist before they are scaled.
void Pianola::nextIteration() {
  beforeNextIteration();
  if (pProgressBar) pProgressBar->reset();
  pScore = 0;
  for (auto it = pPartitureNotes.rbegin(); it != pPartitureNotes.rend(); ++it) it->group->removeSelf();
  pPartitureNotes.clear();
  pNoteCursor = 1;
  // Back to the defaults first, so that a puzzle without these attributes does not inherit those
  // of the round before.
  pTempo = 1;
  pAutoplay = false;
  if (pCurrentPuzzle) {
    pTempo = numberAttr(*pCurrentPuzzle, "tempo", pTempo);
    pAutoplay = pCurrentPuzzle->attr("autoplay") == "1";
  }
  if (const std::vector<SongNote>* song = currentSong()) layOutSong(*song);
  scaleNotes();
  // The notes were inserted just now and would otherwise cover the mark.
  if (pPartitureMark) pPartitureMark->toFront();
  // Last, because touches and frames are ignored until the row is complete.
  pGameFinished = false;
}

void Pianola::layOutSong(const std::vector<SongNote>& song) {
  // With autoplay the row starts at the score's left and travels to the mark; otherwise the first
  // note already sits on the mark, waiting for its key.
  double x = pAutoplay ? score_.left : markX();
  for (std::size_t i = 0; i < song.size(); ++i) {
    ScoreNote note;
    note.pId = song[i].id;
    note.beats = song[i].beats;
    note.group = std::make_shared<engine::Group>();
    note.group->name = "note_" + std::to_string(i + 1);
    const PictureElement picture = pictureElementOf(score_.notes[static_cast<std::size_t>(note.pId - 1)]);
    note.pImg = newImage(note.group.get(), pResourcePath + picture.file, pBasePath, picture.width, picture.height);
    note.group->x = x;
    note.group->y = score_.top;
    pGameGroup->insert(note.group);
    // A note's length sets the gap after it: 2 beats at a blackdistance of 60 put the next note
    // 120 further right.
    x += song[i].beats * score_.blackDistance;
    pPartitureNotes.push_back(std::move(note));
  }
}

// Notes shrink with their distance from the mark: full size at 0, 0.8 at 400, and 0.6 from 800 on.
void Pianola::scaleNotes() {
  for (ScoreNote& note : pPartitureNotes) {
    const double d = std::abs(note.group->x - markX());
    note.group->xScale = note.group->yScale = 1 - std::min(d / 2000, 0.4);
  }
}

void Pianola::onEnterFrame() {
  if (pGameFinished || pPartitureNotes.empty()) return;
  if (pAutoplay) {
    for (ScoreNote& note : pPartitureNotes) {
      // The tempo is a distance per frame, not per second, so the speed follows the frame rate.
      note.group->x -= pTempo;
      // pPlayed makes the message appear once per note, and spares notes that a touch has already
      // judged.
      if (!note.pPlayed && note.group->x < markX() - kMissedBehind) {
        note.pPlayed = true;
        showScoreMessage("Missing!", "wrongcolor", note.group->x, note.group->y);
      }
    }
  }
  scaleNotes();
  // The last note is the rightmost, so once it is well past the mark the whole row is. endGame()
  // sets pGameFinished, which keeps this from running again next frame.
  if (pAutoplay && pPartitureNotes.back().group->x < markX() - kEndBehind) endGame();
}

// Shifts the whole row by one distance, so the spacing is kept. A glide still running is cancelled
// first, as two would compete for the same x.
void Pianola::movePartiture(double distance) {
  for (ScoreNote& note : pPartitureNotes) {
    gEngine->transitions().cancel(note.group.get());
    engine::TransitionParams glide;
    glide.set("x", note.group->x + distance);
    glide.time = std::abs(distance) / 10 * pTempo;
    glide.easing = engine::easing::inOutQuad;
    gEngine->transitions().to(note.group, std::move(glide));
  }
}

// Picks the note closest to the mark on either side; on a tie the earlier one wins. A positive
// distance means the note is still to the right of the mark. The pointer leads into
// pPartitureNotes and holds only until nextIteration() clears it.
std::optional<Pianola::CurrentNote> Pianola::getCurrentNote() {
  std::optional<CurrentNote> nearest;
  for (ScoreNote& note : pPartitureNotes) {
    const double d = note.group->x - markX();
    if (!nearest || std::abs(d) < std::abs(nearest->distance)) nearest = CurrentNote{&note, d};
  }
  if (!nearest || std::abs(nearest->distance) >= kReach) return std::nullopt;
  return nearest;
}

void Pianola::playKey(int id) {
  if (id >= 1 && id <= static_cast<int>(pKeys.size())) playNote(pKeys[static_cast<std::size_t>(id - 1)].sound, kTag);
}

void Pianola::addPoints(double points) {
  // Points are hundredths of the full score: 8 points lift 0.30 to 0.38. The clamp keeps the score
  // between the bar's lowest level and 1.
  pScore = std::clamp(pScore + points / 100, ProgressBar::kLowest, 1.0);
  // The bar moves from where it stands to the level the score has reached.
  if (pProgressBar && pProgressBar->pBar) pProgressBar->updatePercent((pScore - pProgressBar->pBar->yScale) * 100);
}

// Only the start of a touch is judged, yet every phase returns true, also while the game is
// closed.
bool Pianola::onTouchKey(const PianoKey& key, const engine::TouchEvent& event) {
  if (event.phase != engine::TouchPhase::Began || pGameFinished) return true;
  if (gSoundManager) gSoundManager->stopVoiceOff();
  gamemotions::springFrom(key.image, 0.7, kKeySpringMs);
  const std::optional<CurrentNote> current = getCurrentNote();
  if (!current) {
    playSound("wrong");
    showScoreMessage("Wrong Note!", "wrongcolor");
    return true;
  }
  ScoreNote& note = *current->note;
  const double d = current->distance;
  const double far = std::abs(d);
  gamemotions::springFrom(note.pImg, 0.2, kKeySpringMs);
  // Set before the key is compared, so in autoplay a note hit with the wrong key is not reported
  // as missed later.
  note.pPlayed = true;
  // A wrong key earns nothing and leaves the row where it is, so without autoplay the same note is
  // still asked for.
  if (key.pId != note.pId) {
    playSound("wrong");
    return true;
  }
  playKey(key.pId);
  // The right key at the wrong moment sounds, but gives no points and does not move the row.
  if (far >= kGoodReach) {
    showScoreMessage(d > 0 ? "Too Soon!" : "Too Late!", "wrongcolor", note.group->x, note.group->y);
    return true;
  }
  // Nearer is worth more: a distance of 0 gives 10 points, and 14 gives 10 - 1.4 = 8.6, rounded to
  // 9.
  addPoints(std::round(10 - far / 10));
  if (far < kPerfectReach) {
    showScoreMessage("Perfect!", "verygoodcolor", note.group->x, note.group->y);
  } else if (far < kWellDoneReach) {
    showScoreMessage("Well Done!", "welldonecolor", note.group->x, note.group->y);
  } else {
    showScoreMessage("Not Bad!", "notbadcolor", note.group->x, note.group->y);
  }
  // In autoplay the frame handler moves the row and ends the round, so the cursor is not used.
  if (pAutoplay) return true;
  ++pNoteCursor;
  // The cursor counts from 1, so passing the size means the last note was just played. The message
  // above has to come before endGame(), since showScoreMessage() does nothing once the game is
  // finished.
  if (pNoteCursor > pPartitureNotes.size()) {
    endGame();
  } else {
    movePartiture(markX() - pPartitureNotes[pNoteCursor - 1].group->x);
  }
  return true;
}

// Shows a short text that grows from half size while rising, then fades and removes itself.
// Without x or y it starts at the mark.
void Pianola::showScoreMessage(const std::string& text, const std::string& colourKey, std::optional<double> x,
                               std::optional<double> y) {
  if (pGameFinished || !gEngine) return;
  engine::TextOptions options;
  options.text = translated(text);
  options.font = message_.font;
  options.fontSize = message_.size;
  options.align = engine::TextAlign::Center;
  auto message = std::make_shared<engine::Text>(gEngine->fonts(), options);
  message->name = "scoremessage";
  auto colour = message_.colours.find(colourKey);
  if (colour != message_.colours.end()) message->fill = colour->second;
  message->x = x.value_or(markX());
  message->y = y.value_or(pPartitureMark ? pPartitureMark->y : 0);
  message->xScale = message->yScale = 0.5;
  pGameGroup->insert(message);
  engine::TransitionParams rise;
  rise.set("y", message->y - kMessageRise).set("xScale", 1).set("yScale", 1);
  rise.time = kMessageGrowMs;
  rise.easing = engine::easing::outQuad;
  rise.onComplete = [](engine::DisplayObject& shown) {
    // Runs after the rise has ended, so the engine is checked again. The fade starts only here,
    // which keeps the text fully visible on its way up.
    if (!gEngine) return;
    engine::TransitionParams fade;
    fade.set("alpha", 0);
    fade.time = kMessageFadeMs;
    fade.easing = engine::easing::outQuad;
    fade.onComplete = [](engine::DisplayObject& faded) { faded.removeSelf(); };
    gEngine->transitions().to(shown.self(), std::move(fade));
  };
  gEngine->transitions().to(message, std::move(rise));
}

void Pianola::showFinalMessage() {
  AdvancedTextParams params;
  // The score is shown as a whole percentage: 0.734 becomes 73.
  params.text.text = translated("Score: ") + std::to_string(static_cast<int>(std::lround(pScore * 100)));
  params.text.font = final_.font;
  params.text.fontSize = final_.size;
  params.text.align = engine::TextAlign::Center;
  params.text.x = 666;
  params.text.y = 480;
  params.parent = pGameGroup.get();
  if (finalStroke_ > 0) params.stroke = AdvancedTextStroke{{0, 0, 0, 1}, finalStroke_};
  AdvancedTextShadow shadow;
  shadow.distance = 5;
  params.shadow = shadow;
  auto text = std::make_shared<AdvancedText>(params);
  text->name = "finalmessage";
  const engine::Color colour = final_.colours.count("color") ? final_.colours["color"] : engine::Color{0, 0, 0, 1};
  text->setTextColor(colour.r, colour.g, colour.b, colour.a);
  if (!text->parent()) pGameGroup->insert(text);
  gamemotions::springFrom(text, 0.0001, kFinalPopMs);
  engine::TransitionParams shrink;
  shrink.set("xScale", 0.0001).set("yScale", 0.0001);
  shrink.time = kFinalShrinkMs;
  // The shrink is queued at once and waits out this delay, so no separate timer is needed to take
  // the text away.
  shrink.delay = kFinalMessageMs;
  shrink.onComplete = [](engine::DisplayObject& shown) { shown.removeSelf(); };
  gEngine->transitions().to(text, std::move(shrink));
}

// Closes the round first, so neither a touch nor a frame can end it twice, then shows the score
// and replays the song whether or not it was passed.
void Pianola::endGame() {
  pGameFinished = true;
  showFinalMessage();
  const std::vector<SongNote>* song = currentSong();
  const std::vector<SongNote> played = song ? *song : std::vector<SongNote>{};
  if (pScore >= kPassLevel) {
    playSong(played, true);
    // Moves to the next song and wraps: with 3 songs, 1 goes to 2 and 3 goes to 1. The max avoids
    // a division by zero when there are none. After a failed round the cursor stays, so the same
    // song comes back.
    pSongCursor = pSongCursor % std::max<std::size_t>(pPartituresOrder.size(), 1) + 1;
    if (pDisplayGroup) {
      // Sent as the replay begins; "gameCompleted" follows only when the replay is over.
      pDisplayGroup->dispatchEvent("gameIterationOK", {{"iteration", pIteration}, {"maxiterations", pIterations}});
    }
  } else {
    playSong(played, false);
    if (pDisplayGroup) pDisplayGroup->dispatchEvent("gameKO");
  }
}

void Pianola::killTimers() {
  if (gEngine) {
    for (engine::TimerId timer : pTimers) gEngine->timers().cancel(timer);
  }
  pTimers.clear();
}

// Sets all timers at once, each measured from now. For lengths 1, 2 and 1 the notes sound at 1, 2
// and 4 times kBeatMs and the closing step runs at 5 times.
void Pianola::playSong(const std::vector<SongNote>& song, bool passed) {
  // Drops what is left of an earlier replay, so two songs cannot mix.
  killTimers();
  double at = kBeatMs;
  for (const SongNote& note : song) {
    // The id is captured by value because the song passed in is a local of endGame() and is gone
    // when the timer fires.
    pTimers.push_back(gEngine->timers().performWithDelay(
        at, [this, id = note.id](const engine::Timer&) { playKey(id); }, 1, watch()));
    at += note.beats * kBeatMs;
  }
  pTimers.push_back(gEngine->timers().performWithDelay(
      at,
      [this, passed](const engine::Timer&) {
        if (passed) {
          if (pDisplayGroup) pDisplayGroup->dispatchEvent("gameCompleted");
          return;
        }
        // A failed round goes one level down but not below 1: 3 becomes 2, while 1 or no level
        // gives 1.
        const int level = std::max(1, pLevel.value_or(1) - (pLevel.value_or(1) > 1 ? 1 : 0));
        if (gSoundManager) gSoundManager->directPlayVoiceOff(kTryAgainVoice);
        startGame(level);
      },
      1, watch()));
}

bool Pianola::onTouchPlayButton(const engine::TouchEvent& event) {
  elasticpress::Options options;
  options.onPress = [this] { cancelTimer(); };
  options.onRelease = [this] {
    // Only the veil waits for this delay; the new round is set up at once beneath it.
    schedule(kVeilDelayMs, [this] {
      if (pBlackBg) pBlackBg->isVisible = false;
    });
    if (gSoundManager) gSoundManager->stopVoiceOff();
    nextIteration();
  };
  return elasticpress::handleTouch(pPlayButton, playFocused_, event, options);
}

void Pianola::destroy() {
  // The replay timers go first, since they would play sounds that are disposed of just below.
  killTimers();
  if (gEngine) {
    for (const PianoKey& key : pKeys) gEngine->audio().dispose(key.sound);
  }
  if (pProgressBar) pProgressBar->destroy();
  afterDestroy();
}

}  // namespace zendra
