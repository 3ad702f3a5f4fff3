/*
 * Plays a picture puzzle as rounds of sliding strips. build reads and shuffles the pictures once;
 * nextIteration then clears the old strips, works out the slots from the number of labels, makes
 * one strip per label and flies them in. onPieceTouch changes the order, and once solved() holds,
 * two chained animations close the round and schedule goodAnswer. pPuzzlePieces stays in picture
 * order for the whole round; only pCurrentSquare tells where a strip stands. pGameFinished locks
 * touch both while strips fly in and after the row is solved.
 */
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortimagebynumbers.h"

#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "SORT IMAGE BY NUMBERS";
// The y distance from the group's origin at which strips wait before they fly in.
constexpr double kOffScreen = 1000;
constexpr double kLabelRaise = 10;

}  // namespace

engine::GroupPtr SortImageByNumbers::build(const std::string& id, const XmlNodePtr& itemXML,
                                           const std::string& resourcePath, engine::BaseFolder basePath,
                                           SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  XmlNodePtr backgrounds = pItemXML ? pItemXML->child("backgrounds") : nullptr;
  if (backgrounds) {
    for (const XmlNodePtr& background : backgrounds->childList("background")) pBackgrounds.push_back(background->value());
  }
  if (pBackgrounds.empty()) engine::log::error(kTag, "backgrounds holds no background; the strips show nothing");
  // Shuffled once per build, so a later pass over the pictures repeats this order.
  pBackgrounds = tablehelper::unsortTable(pBackgrounds, gEngine->runtime().random());
  return group;
}

// Clears strips and slots together, since both are sized by the labels of one round and the slot
// numbers kept in the strips index pSquares.
void SortImageByNumbers::removeStrips() {
  for (PictureStrip& strip : pPuzzlePieces) {
    if (strip.text && gEngine) gEngine->transitions().cancel(strip.text.get());
    if (strip.group) strip.group->removeSelf();
  }
  pPuzzlePieces.clear();
  pSquares.clear();
}

void SortImageByNumbers::nextIteration() {
  beforeNextIteration();
  removeStrips();
  // index counts on over the rounds and wraps: with 3 pictures the fourth round shows the first
  // again. The empty case is tested first because a remainder by zero is undefined.
  const std::string picture = pBackgrounds.empty() ? std::string() : pBackgrounds[index % pBackgrounds.size()];
  ++index;
  std::vector<std::string> labels;
  // A single label is logged but still played; with none the round stops here without strips.
  if (pCurrentPuzzle) labels = tablehelper::explode(pCurrentPuzzle->value(), ",").value_or(labels);
  if (labels.size() < 2) engine::log::error(kTag, "the puzzle gives fewer than two strip labels; nothing to order");
  if (labels.empty()) return;
  const int count = static_cast<int>(labels.size());
  const double stripWidth = kPictureWidth / count;
  // Slots are left edges, as a strip's origin is its left edge. With 4 labels a strip is 901 / 4 =
  // 225.25 wide and the slots lie at -550.5, -325.25, -100 and 125.25.
  for (int k = 1; k <= count; ++k) pSquares.push_back(kRowX - kPictureWidth / 2 + (k - 1) * stripWidth);
  // Entry i - 1 is the starting slot of strip i. The shifting of strips and solved rely on each
  // slot from 1 to count being taken once.
  const std::vector<int> start = tablehelper::unsortedTable(count, gEngine->runtime().random());
  for (int i = 1; i <= count; ++i) {
    pPuzzlePieces.push_back(
        makeStrip(picture, labels[static_cast<std::size_t>(i - 1)], i, count, start[static_cast<std::size_t>(i - 1)]));
  }
  // Strips still flying in are not to be caught.
  pGameFinished = true;
  // All fly-ins last equally long, so the end of the first one is taken as the moment to unlock
  // touch. The touch handler keeps an index instead of a reference, and onPieceTouch checks it
  // against the vector's size.
  for (std::size_t k = 0; k < pPuzzlePieces.size(); ++k) {
    PictureStrip& strip = pPuzzlePieces[k];
    engine::TransitionParams flyIn;
    flyIn.set("y", kRowY);
    flyIn.time = kFlyInMs;
    flyIn.easing = engine::easing::outQuad;
    if (k == 0) {
      // A single strip stands in its slot from the start: it is ordered.
      flyIn.onComplete = [this](engine::DisplayObject&) {
        pGameFinished = false;
        if (pPuzzlePieces.size() == 1) {
          pGameFinished = true;
          endIterationAnimation();
        }
      };
    }
    gEngine->transitions().to(strip.group, std::move(flyIn));
    strip.group->touch().add([this, k](const engine::TouchEvent& event) { return onPieceTouch(k, event); },
                             strip.group->watch());
  }
  if (pIteration == 1) showHint();
}

// Builds one strip waiting above or below its slot. pSquares must be filled before, since the
// strip's x comes from it. number fixes the part of the picture and the id, square only the
// starting place.
PictureStrip SortImageByNumbers::makeStrip(const std::string& picture, const std::string& label, int number,
                                           int count, int square) {
  const double stripWidth = kPictureWidth / count;
  PictureStrip strip;
  strip.group = engine::make<engine::Group>(pDisplayGroup.get());
  strip.group->name = "strip_" + std::to_string(number);
  XmlNodePtr style = pItemXML ? pItemXML->child("textstyle") : nullptr;
  // Disc and number share this point: the strip's middle, moved by the style's optional left and
  // top. Without a top they sit at y -10.
  const engine::Point labelAt{stripWidth / 2 + toNumber(style ? style->attr("left") : std::nullopt).value_or(0),
                              toNumber(style ? style->attr("top") : std::nullopt).value_or(0) - kLabelRaise};
  strip.circle = engine::make<engine::Circle>(strip.group.get(), labelAt.x, labelAt.y, kDiscRadius);
  // Each strip holds the picture at full size, only shifted. With 4 strips, strip 3 gets x = 450.5
  // - 2 * 225.25 = 0, which puts the picture's third quarter at 0 to 225.25 in the group, where
  // the mask lets it show.
  strip.image = newImage(strip.group.get(), pResourcePath + picture, pBasePath, kPictureWidth, kPictureHeight);
  // The picture's left edge lies at minus the strips before this one.
  strip.image->x = kPictureWidth / 2 - (number - 1) * stripWidth;
  strip.image->y = 0;
  engine::TextOptions options;
  options.text = label;
  options.width = stripWidth;
  options.align = engine::TextAlign::Center;
  if (style) {
    options.font = style->attr("font", "");
    options.fontSize = toNumber(style->attr("fontsize")).value_or(options.fontSize);
  }
  strip.text = std::make_shared<engine::Text>(gEngine->fonts(), options);
  strip.text->x = labelAt.x;
  strip.text->y = labelAt.y;
  if (style && style->attr("fontcolor")) strip.text->fill = hex2rgb(style->attr("fontcolor", ""));
  if (style && style->attr("visible", "1") == "0") strip.text->isVisible = false;
  strip.group->insert(strip.text);
  maskStrip(strip, count);
  // The label's text is part of the file name: label 3 plays ES_05_03.mp3. The voice follows the
  // label, whereas the order is judged by pId.
  strip.pAudioFile = "ES_05_0" + label + ".mp3";
  strip.pId = number;
  strip.pCurrentSquare = square;
  strip.pFinalY = kRowY;
  strip.group->x = pSquares[static_cast<std::size_t>(square - 1)];
  // Odd slots start at y 1000 and even ones at -1000, so neighbours come in from opposite sides.
  strip.group->y = square % 2 == 0 ? -kOffScreen : kOffScreen;
  return strip;
}

void SortImageByNumbers::maskStrip(PictureStrip& strip, int count) {
  XmlNodePtr backgrounds = pItemXML ? pItemXML->child("backgrounds") : nullptr;
  const std::string file = backgrounds ? backgrounds->attr("mask", "") : std::string();
  // A missing file name, an unresolved path and an unreadable mask all end in the one error below.
  auto path = file.empty() ? std::nullopt : gEngine->folders().resolve(pResourcePath + file, pBasePath);
  auto mask = path ? gEngine->masks().get(path->string()) : nullptr;
  if (!mask || mask->width() <= 0 || mask->height() <= 0) {
    // Unmasked strips would each show the whole picture: keep the strip's
    // own part by its slot alone, and say why.
    engine::log::error(kTag, "the strip mask \"" + file + "\" cannot be read; the strips are not cut");
    return;
  }
  const double stripWidth = kPictureWidth / count;
  strip.group->setMask(mask);
  // The mask is centred half a strip right of the group's origin and squeezed to one strip's
  // width. A mask 1000 wide with 4 strips gets maskScaleX 901 / 1000 / 4 = 0.22525 and so covers
  // 225.25 units.
  strip.group->setProperty("maskX", stripWidth / 2);
  strip.group->setProperty("maskY", 0);
  strip.group->setProperty("maskScaleX", kPictureWidth / mask->width() / count);
  strip.group->setProperty("maskScaleY", kPictureHeight / mask->height());
}

void SortImageByNumbers::showHint() {
  // With fewer than two strips there is no move to show, and index 1 below would not exist.
  if (pPuzzlePieces.size() < 2) return;
  // A strip already in slot 1 needs no showing: the hint takes the second.
  const std::size_t k = pPuzzlePieces[0].pCurrentSquare == 1 ? 1 : 0;
  // The hint goes from the strip's present slot to its own slot k + 1, both taken 100 right of the
  // left edge. With strip 1 in slot 3 of 4 it runs from x 0 to x -450.5.
  instructions::DragParams params;
  params.from = instructions::HintPoint{pSquares[static_cast<std::size_t>(pPuzzlePieces[k].pCurrentSquare - 1)] + 100,
                                        kRowY};
  params.to = {pSquares[k] + 100, kRowY};
  params.duration = 500;
  params.parent = pDisplayGroup.get();
  pInstructions = std::make_unique<instructions::Drag>(params);
  pInstructions->startAnimation();
}

// Gives nullptr when no strip stands in the slot. The pointer is valid only until removeStrips
// clears the vector.
PictureStrip* SortImageByNumbers::getPieceBySquare(int square) {
  for (PictureStrip& strip : pPuzzlePieces) {
    if (strip.pCurrentSquare == square) return &strip;
  }
  return nullptr;
}

// Callers pass the strip's left edge, which compares directly with the slots whatever the strip
// width.
int SortImageByNumbers::nearestSquare(double x) const { return sorting::nearestSlot(pSquares, x); }

bool SortImageByNumbers::solved() const {
  for (const PictureStrip& strip : pPuzzlePieces) {
    if (strip.pCurrentSquare != strip.pId) return false;
  }
  return true;
}

// Records the new slot at once and lets the picture catch up, so solved and the next drop need not
// wait for the slide. square must lie between 1 and the number of slots.
void SortImageByNumbers::moveStrip(PictureStrip& strip, int square, double ms) {
  strip.pCurrentSquare = square;
  engine::TransitionParams slide;
  slide.set("x", pSquares[static_cast<std::size_t>(square - 1)]);
  slide.time = ms;
  slide.easing = engine::easing::outQuad;
  gEngine->transitions().to(strip.group, std::move(slide));
}

bool SortImageByNumbers::onPieceTouch(std::size_t index, const engine::TouchEvent& event) {
  if (index >= pPuzzlePieces.size()) return false;
  PictureStrip& strip = pPuzzlePieces[index];
  // While locked, the touch counts as handled but moves nothing.
  if (pGameFinished) return true;
  engine::Group& group = *strip.group;
  if (event.phase == engine::TouchPhase::Began) {
    strip.drag.begin(group, event);
    engine::TransitionParams lift = sorting::scaleTo(1.1, kGrabMs, engine::easing::outQuad);
    lift.set("alpha", 0.6);
    gEngine->transitions().to(strip.group, std::move(lift));
    group.toFront();
    return true;
  }
  // Swallows moves and ends without a begin, as from a finger that went down while touch was
  // locked.
  if (!strip.drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    // Only x is taken from the drag, which keeps the strip on its row.
    group.x = strip.drag.follow(group, event).x;
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  strip.drag.end(event);
  const int from = strip.pCurrentSquare;
  const int to = nearestSquare(group.x);
  // Dropping from slot 4 on slot 2 moves the strips in 2 and 3 to 3 and 4; from 1 to 3, those in 2
  // and 3 go to 1 and 2. k is read before moveStrip changes the slot, and the two cases exclude
  // each other, so no strip shifts twice. When to equals from, none moves.
  for (PictureStrip& other : pPuzzlePieces) {
    if (&other == &strip) continue;
    const int k = other.pCurrentSquare;
    if (to < from && k >= to && k < from) moveStrip(other, k + 1, kSlideMs);
    if (to > from && k > from && k <= to) moveStrip(other, k - 1, kSlideMs);
  }
  strip.pCurrentSquare = to;
  // Settling also undoes the scale and fade of the lift, even when the strip falls back into its
  // old slot or the touch was cancelled.
  engine::TransitionParams settle = sorting::scaleTo(1, kSlideMs, engine::easing::outQuad);
  settle.set("x", pSquares[static_cast<std::size_t>(to - 1)]).set("alpha", 1);
  gEngine->transitions().to(strip.group, std::move(settle));
  group.toFront();
  playSound("snap");
  if (pInstructions) pInstructions->destroy();
  pInstructions.reset();
  if (solved()) {
    pGameFinished = true;
    endIterationAnimation();
  }
  return true;
}

// The sequence is set by delays alone: strip k, counted from 0, grows at k * 1000 ms and shrinks
// at (k + 1) * 1000 ms, just as the next one grows. With 4 strips the last shrink ends at 4200 ms
// and then starts the second part.
void SortImageByNumbers::endIterationAnimation() {
  const std::size_t count = pPuzzlePieces.size();
  for (std::size_t k = 0; k < count; ++k) {
    PictureStrip& strip = pPuzzlePieces[k];
    engine::TransitionParams grow = sorting::scaleTo(1.1, kLabelPopMs, engine::easing::linear);
    grow.delay = static_cast<double>(k) * kLabelStepMs;
    // The lambda gets its own copy, so the late start does not depend on the strip still being in
    // the vector.
    const std::string voice = strip.pAudioFile;
    grow.onStart = [voice](engine::DisplayObject& group) {
      if (gSoundManager) gSoundManager->directPlayVoiceOff(voice, kVoiceFolder);
      group.toFront();
    };
    gEngine->transitions().to(strip.group, std::move(grow));
    engine::TransitionParams shrink = sorting::scaleTo(1, kLabelPopMs, engine::easing::linear);
    shrink.delay = static_cast<double>(k + 1) * kLabelStepMs;
    if (k + 1 == count) shrink.onComplete = [this](engine::DisplayObject&) { endIterationAnimation2(); };
    gEngine->transitions().to(strip.group, std::move(shrink));
  }
}

// Turns the first strip into the whole picture: it holds the full image and stands in slot 1, so
// taking off its mask shows the picture exactly over the row, while the others are hidden.
void SortImageByNumbers::endIterationAnimation2() {
  if (pPuzzlePieces.empty()) return;
  playSound("completed");
  for (std::size_t k = 1; k < pPuzzlePieces.size(); ++k) pPuzzlePieces[k].group->isVisible = false;
  PictureStrip& first = pPuzzlePieces.front();
  first.group->setMask(nullptr);
  first.text->isVisible = false;
  first.circle->isVisible = false;
  first.group->toFront();
  // Counted from this call, the tilt runs from 300 to 600 ms and the flight from 2300 to 2600 ms.
  // goodAnswer is called at 500 ms with 3500, so the flight is over before the 4000 ms have
  // passed.
  engine::TransitionParams tilt = sorting::scaleTo(1.2, 300, engine::easing::outQuad);
  tilt.set("y", first.pFinalY + 100).set("rotation", -7);
  tilt.delay = 300;
  gEngine->transitions().to(first.group, std::move(tilt));
  engine::TransitionParams away;
  away.set("x", 2000);
  away.time = 300;
  away.delay = 2300;
  away.easing = engine::easing::inQuad;
  gEngine->transitions().to(first.group, std::move(away));
  schedule(500, [this] { goodAnswer(3500); });
}

void SortImageByNumbers::destroy() {
  // Cancelled first because callbacks of running transitions hold this; removeStrips itself
  // cancels only those on the texts.
  if (gEngine) gEngine->transitions().cancelAll();
  removeStrips();
  afterDestroy();
}

void registerSortImageByNumbers(ItemRegistry& registry) {
  registerGameModule<SortImageByNumbers>(registry, SortImageByNumbers::kModule);
}

}  // namespace zendra
