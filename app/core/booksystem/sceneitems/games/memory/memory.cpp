/*
 * Runs a pairs game: deals cards in twos, turns them on taps and takes matching ones out of play.
 * nextIteration clears the old cards, and createPuzzle deals, lays out and shows the new ones.
 * After that onTapCard moves pState and stores the card in pCard1 or pCard2 before flipCard turns
 * it; judge runs at the second tap without waiting for the turn to end. pIsAnimating blocks taps
 * while the cards appear, pIsUp until a card has finished turning down, and pIsOK once it is
 * matched.
 */
#include "app/core/booksystem/sceneitems/games/memory/memory.h"

#include <algorithm>
#include <cmath>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/particledesigner.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "MEMORY";
const std::string kStarsFile = "resource/particles/stars.json";

// Rounds down, so 2.9 gives 2. The fallback serves for a missing node and for an attribute that
// gives no number.
int wholeAttr(const XmlNodePtr& node, const char* name, int fallback) {
  if (!node) return fallback;
  auto value = toNumber(node->attr(name));
  return value ? engine::clampToInt(std::floor(*value), fallback) : fallback;
}

// A largest size of the grid; one without room would shrink the cards to
// nothing.
double maxSide(const XmlNode& objects, const char* name) {
  const double side = toNumber(objects.attr(name)).value_or(Memory::kDefaultMaxSize);
  if (side > 0) return side;
  engine::log::error(kTag, std::string("@") + name + " of the objects is not above 0; using 500");
  return Memory::kDefaultMaxSize;
}

}  // namespace

engine::GroupPtr Memory::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                               engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML) return group;
  if (XmlNodePtr objects = itemXML->child("objects")) {
    pXMLObjects = objects->childList("object");
    maxWidth_ = maxSide(*objects, "maxwidth");
    maxHeight_ = maxSide(*objects, "maxheight");
  }
  if (pXMLObjects.empty()) engine::log::error(kTag, "the game \"" + id + "\" has no objects to deal");
  back_ = pictureElementOf(itemXML->child("cardback"));
  front_ = pictureElementOf(itemXML->child("cardfront"));
  return group;
}

void Memory::nextIteration() {
  beforeNextIteration();
  if (pCardsGroup) pCardsGroup->removeSelf();
  pCards.clear();
  pCard1.reset();
  pCard2.reset();
  // Must exist before createPuzzle, since createCard builds the cards into it.
  pCardsGroup = engine::make<engine::Group>(pGameGroup.get());
  pGameFinished = false;
  createPuzzle(pCurrentPuzzle);
}

// Deals half as many pairs as the grid has places. A 3 x 3 grid gives 9 / 2 = 4 pairs and leaves
// one place empty; with only 3 objects it gets 3 pairs.
void Memory::createPuzzle(const XmlNodePtr& puzzle) {
  pState = State::ALLDOWN;
  const int columns = std::max(1, wholeAttr(puzzle, "columns", 2));
  const int rows = std::max(1, wholeAttr(puzzle, "rows", 2));
  if (!puzzle) engine::log::error(kTag, "the game \"" + pId + "\" has no puzzle: a 2 x 2 grid is dealt");
  int pairs = columns * rows / 2;
  if (pairs == 0) {
    // A round without a pair could never be won.
    engine::log::error(kTag, "the grid of the game \"" + pId + "\" has one place: dealing one pair");
    pairs = 1;
  }
  if (pairs > static_cast<int>(pXMLObjects.size())) {
    engine::log::error(kTag, "the game \"" + pId + "\" has " + std::to_string(pXMLObjects.size()) +
                                 " objects for " + std::to_string(pairs) + " pairs: dealing fewer pairs");
    pairs = static_cast<int>(pXMLObjects.size());
  }
  engine::Random& random = gEngine->runtime().random();
  // Holds the numbers from 1 to the object count, hence the - 1 when one is used as an index.
  // Taking the first entries deals no object twice.
  const std::vector<int> objectOrder = tablehelper::unsortedTable(static_cast<int>(pXMLObjects.size()), random);
  for (int i = 1; i <= pairs; ++i) {
    const XmlNodePtr& object = pXMLObjects[static_cast<std::size_t>(objectOrder[static_cast<std::size_t>(i - 1)] - 1)];
    std::vector<XmlNodePtr> items = object->childList("item");
    if (items.empty()) {
      engine::log::error(kTag, "an object of the game \"" + pId + "\" has no item: its cards show no picture");
      items.push_back(nullptr);
    }
    pCards.push_back(createCard(i, items.front()));
    // With one item both cards show the same picture; otherwise the second item is the partner.
    // Cards match by the pair number i, not by what they show.
    pCards.push_back(createCard(i, items.size() > 1 ? items[1] : items.front()));
  }
  layOut(columns);
  appear();
}

MemoryCardPtr Memory::createCard(int pairNumber, const XmlNodePtr& item) {
  auto card = std::make_shared<MemoryCard>();
  card->pId = pairNumber;
  // Follows the order of dealing, so the cards of pair i get 2i - 1 and 2i. It sets the delay in
  // appear and the tilt in judge, not the position in the grid.
  card->place = static_cast<int>(pCards.size()) + 1;
  card->group = engine::make<engine::Group>(pCardsGroup.get());
  card->pBack = newImage(card->group.get(), pResourcePath + back_.file, pBasePath, back_.width, back_.height);
  card->pFront = engine::make<engine::Group>(card->group.get());
  card->pFront->isVisible = false;
  newImage(card->pFront.get(), pResourcePath + front_.file, pBasePath, card->pBack->width(), card->pBack->height());
  const PictureElement face = pictureElementOf(item);
  card->group->name = "card_" + pictureName(face.file);
  if (item) {
    auto picture = newImage(card->pFront.get(), pResourcePath + face.file, pBasePath, face.width, face.height);
    const double w = picture->width(), h = picture->height();
    const double roomW = card->pBack->width() - kPictureMargin, roomH = card->pBack->height() - kPictureMargin;
    // The longer side decides: a 300 x 200 picture with room for 150 x 150 gets 150 / 300 = 0.5
    // and shows at 150 x 100.
    double scale = 1;
    if (w > h && w > roomW) {
      scale = roomW / w;
    } else if (w <= h && h > roomH) {
      scale = roomH / h;
    }
    // A card smaller than the margin leaves negative room; the limit at 0 keeps the picture from
    // being mirrored.
    picture->xScale = picture->yScale = std::max(scale, 0.0);
  }
  std::weak_ptr<MemoryCard> weak = card;
  card->group->tap().add(
      [this, alive = watch(), weak](const engine::TapEvent&) {
        if (auto tapped = weak.lock(); tapped && alive.alive()) onTapCard(tapped);
        return true;
      },
      card->group->watch());
  return card;
}

void Memory::layOut(int columns) {
  const std::size_t count = pCards.size();
  if (count == 0) return;
  const double cw = pCards.front()->pBack->width(), ch = pCards.front()->pBack->height();
  const int usedColumns = std::min(columns, static_cast<int>(count));
  // Rounds the division up: 8 cards in 3 columns give (8 + 2) / 3 = 3 rows.
  const int usedRows = static_cast<int>((count + static_cast<std::size_t>(columns) - 1) / static_cast<std::size_t>(columns));
  const double gridW = (usedColumns - 1) * (cw + kGap) + cw;
  const double gridH = (usedRows - 1) * (ch + kGap) + ch;
  const std::vector<int> order = tablehelper::unsortedTable(static_cast<int>(count), gEngine->runtime().random());
  for (std::size_t p = 0; p < count; ++p) {
    MemoryCard& card = *pCards[static_cast<std::size_t>(order[p] - 1)];
    // Fills row by row: with 3 columns, p = 5 is column 2, row 1. For cards 100 wide and a gap g,
    // three columns stand at -(100 + g), 0 and 100 + g.
    const int c = static_cast<int>(p) % columns, r = static_cast<int>(p) / columns;
    // Placed round the grid's centre, which stands at the area's centre.
    card.group->x = c * (cw + kGap) - (gridW - cw) / 2;
    card.group->y = r * (ch + kGap) - (gridH - ch) / 2;
  }
  // The side that overflows more sets the scale: a 1000 x 500 grid in a 500 x 500 area compares 2
  // with 1, so the width counts and gives 0.5. A small grid is not enlarged.
  double scale = gridW / gridH > maxWidth_ / maxHeight_ ? maxWidth_ / gridW : maxHeight_ / gridH;
  scale = std::min(scale, 1.0);
  pCardsGroup->xScale = pCardsGroup->yScale = scale;
  pCardsGroup->x = pWidth / 2;
  pCardsGroup->y = pHeight / 2;
}

void Memory::appear() {
  // With no cards no transition would clear the flag, so it stays false then.
  pIsAnimating = !pCards.empty();
  for (const MemoryCardPtr& card : pCards) {
    card->group->xScale = card->group->yScale = 0.0001;
    engine::TransitionParams grow;
    grow.set("xScale", 1).set("yScale", 1);
    grow.time = kAppearMs;
    grow.delay = (card->place - 1) * kAppearStepMs;
    grow.easing = engine::easing::outElastic;
    // The last card dealt has the longest delay, so taps open when its growth ends.
    if (card == pCards.back()) {
      grow.onComplete = [this, alive = watch()](engine::DisplayObject&) {
        if (alive.alive()) pIsAnimating = false;
      };
    }
    gEngine->transitions().to(card->group, std::move(grow));
  }
}

void Memory::onTapCard(const MemoryCardPtr& card) {
  if (pGameFinished || pIsAnimating || card->pIsOK || card->pIsUp) return;
  switch (pState) {
    case State::ALLDOWN:
      pCard1 = card;
      pState = State::ONEUP;
      break;
    case State::ONEUP:
      pCard2 = card;
      pState = State::TWOUP;
      break;
    // After a miss the pending turn-down is cancelled and done now, before pCard1 is overwritten.
    // A match also leaves the state here, and unFlipCards then skips the matched cards.
    case State::TWOUP:
      cancelTimer();
      unFlipCards(pCard1, pCard2);
      pCard1 = card;
      pCard2.reset();
      pState = State::ONEUP;
      break;
  }
  // Comes after the state change, because flipCard reads pState to see whether a second card is
  // up.
  flipCard(card);
}

void Memory::flipCard(const MemoryCardPtr& card) {
  // Set as the turn starts, so a double tap cannot count one card as both.
  card->pIsUp = true;
  playSound("flipcard");
  turn(card, true);
  if (pState == State::TWOUP) judge();
}

void Memory::judge() {
  if (!pCard1 || !pCard2) return;
  if (pCard1->pId != pCard2->pId) {
    // A gameKO listener may destroy the game, so the watch is asked before the turn-down is
    // scheduled.
    const engine::LifeWatch alive = watch();
    if (pDisplayGroup) pDisplayGroup->dispatchEvent("gameKO");
    if (!alive.alive()) return;
    // The callback reads pCard1 and pCard2 when it fires, which is why a third tap has to cancel
    // it first.
    schedule(kTurnDownDelayMs, [this] {
      unFlipCards(pCard1, pCard2);
      pState = State::ALLDOWN;
    });
    return;
  }
  pCard1->pIsOK = pCard2->pIsOK = true;
  makeStars(pCard1, pCard2);
  const bool roundWon = std::all_of(pCards.begin(), pCards.end(), [](const MemoryCardPtr& c) { return c->pIsOK; });
  if (roundWon) {
    // The two places of a pair are odd and even, so its cards tilt opposite ways.
    for (const MemoryCardPtr& card : pCards) wiggle(*card, card->place % 2 == 1 ? kWiggleAngle : -kWiggleAngle);
    goodAnswer(kRoundWonDelayMs);
    return;
  }
  wiggle(*pCard1, -kWiggleAngle);
  wiggle(*pCard2, kWiggleAngle);
  if (pDisplayGroup) pDisplayGroup->dispatchEvent("gameOK");
}

// Turns in two halves: the group narrows to almost nothing, the sides swap while the card is
// edge-on, then it opens to full width.
void Memory::turn(const MemoryCardPtr& card, bool up) {
  engine::Transitions& transitions = gEngine->transitions();
  // A new flip takes over from one still running.
  transitions.cancel(card->flip);
  std::weak_ptr<MemoryCard> weak = card;
  engine::TransitionParams edgeOn;
  edgeOn.set("xScale", 0.0001);
  edgeOn.time = kHalfFlipMs;
  edgeOn.onComplete = [weak, up](engine::DisplayObject& object) {
    auto flipped = weak.lock();
    if (!flipped || !gEngine) return;
    flipped->pBack->isVisible = !up;
    flipped->pFront->isVisible = up;
    engine::TransitionParams open;
    open.set("xScale", 1);
    open.time = kHalfFlipMs;
    // pIsUp clears only when the card lies flat again, so a tap during the turn is ignored even if
    // pState is already ALLDOWN.
    if (!up) {
      open.onComplete = [weak](engine::DisplayObject&) {
        if (auto down = weak.lock()) down->pIsUp = false;
      };
    }
    // The second half takes over the handle, so a later turn cancels whichever half is running.
    flipped->flip = gEngine->transitions().to(object.self(), std::move(open));
  };
  card->flip = transitions.to(card->group, std::move(edgeOn));
}

// Either card may be null, matched or already down and is then skipped; one sound serves for both.
void Memory::unFlipCards(const MemoryCardPtr& a, const MemoryCardPtr& b) {
  bool any = false;
  for (const MemoryCardPtr& card : {a, b}) {
    if (!card || card->pIsOK || !card->pIsUp) continue;
    turn(card, false);
    any = true;
  }
  if (any) playSound("flipcard");
}

// Jumps to the angle after the delay, then swings back. It changes rotation and a flip changes
// xScale, so the two can overlap.
void Memory::wiggle(const MemoryCard& card, double fromAngle) {
  engine::TransitionParams tilt;
  tilt.set("rotation", fromAngle);
  tilt.time = 0;
  tilt.delay = kWiggleDelayMs;
  tilt.onComplete = [](engine::DisplayObject& object) {
    if (!gEngine) return;
    engine::TransitionParams back;
    back.set("rotation", 0);
    back.time = kWiggleMs;
    back.easing = engine::easing::outElastic;
    gEngine->transitions().to(object.self(), std::move(back));
  };
  gEngine->transitions().to(card.group, std::move(tilt));
}

void Memory::makeStars(const MemoryCardPtr& a, const MemoryCardPtr& b) {
  // Held weakly, as the round may be cleared before the timer fires; a card gone by then gets no
  // stars.
  std::weak_ptr<MemoryCard> first = a, second = b;
  // On a timer of its own: the next tap's turn-down must not cancel it.
  gEngine->timers().performWithDelay(
      kStarsDelayMs,
      [this, first, second](const engine::Timer&) {
        playSound("gameok");
        for (const auto& weak : {first, second}) {
          auto card = weak.lock();
          if (!card || card->group->isRemoved() || !pCardsGroup) continue;
          engine::EmitterPtr stars = particledesigner::newEmitter(kStarsFile);
          if (!stars) continue;
          // The stars join the card's own parent group, so the card's x and y place them and the
          // grid's scale applies to them too.
          stars->x = card->group->x;
          stars->y = card->group->y;
          pCardsGroup->insert(stars);
        }
      },
      1, watch());
}

}  // namespace zendra
