/*
 * Throws pieces in groups, moves them and scores the touches that slice them. nextIteration resets
 * the round and starts giveNextPieceGroup, which keeps re-arming its own timer and fills pObjects
 * through createPiece. During play a piece leaves that list through destroyObject, sliced or
 * missed, and only an empty list lets the next group out. Motion is shared: transitions made by
 * launch carry the height and spin of pieces with a rise time, while onEnterFrame adds the speeds.
 * pGameFinished holds back drift, slices and new groups together.
 */
#include "app/core/booksystem/sceneitems/games/arcade/fruitninja.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/sceneitems/games/arcade/arcadedraws.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/particledesigner.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "FRUIT NINJA";
const std::string kExplosion = "tapmovingobjects/explosion.json";
const std::string kSnow = "tapmovingobjects/snowexplosion.json";
const engine::Color kTrailColour{1, 1, 1, 0.9};

// The numbers of a comma-separated attribute; fewer than count (or any that
// is not a number) gives nothing.
std::optional<std::vector<double>> numberList(const XmlNode& node, const char* name, std::size_t count) {
  auto text = node.attr(name);
  if (!text) return std::nullopt;
  auto pieces = tablehelper::explode(*text, ",");
  if (!pieces || pieces->size() < count) return std::nullopt;
  std::vector<double> numbers;
  // Numbers past count are ignored, so "1,2,3,4,5" with count 4 gives 1 to 4.
  for (std::size_t i = 0; i < count; ++i) {
    auto n = toNumber((*pieces)[i]);
    if (!n) return std::nullopt;
    numbers.push_back(*n);
  }
  return numbers;
}

}  // namespace

engine::GroupPtr FruitNinja::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                   engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!itemXML || !gEngine) return group;
  readKinds(itemXML->child("objects"));
  gEngine->runtime().events().enterFrame.add(
      [this](const engine::FrameEvent&) {
        onEnterFrame();
        return false;
      },
      watch());
  // Every touch draws the trail, on a piece or away from every piece.
  gEngine->input().touch().add(
      [this](const engine::TouchEvent& event) {
        drawSlashLine(event);
        return false;
      },
      watch());
  return group;
}

void FruitNinja::readKinds(const XmlNodePtr& objects) {
  for (const XmlNodePtr& item : objects ? objects->childList("item") : std::vector<XmlNodePtr>{}) {
    Kind kind;
    kind.file = item->value();
    kind.width = toNumber(item->attr("width"));
    kind.height = toNumber(item->attr("height"));
    kind.value = toNumber(item->attr("value")).value_or(kDefaultValue);
    if (auto box = numberList(*item, "creationbox", 4)) {
      kind.x1 = (*box)[0], kind.y1 = (*box)[1], kind.x2 = (*box)[2], kind.y2 = (*box)[3];
    } else {
      engine::log::error(kTag, "the piece \"" + kind.file + "\" has no creation box of four numbers");
      // The fallback box is a single point at the middle of the bottom edge, from which a kind
      // with a rise time can still be thrown into view.
      kind.x1 = kind.x2 = pWidth / 2;
      kind.y1 = kind.y2 = kLandY;
    }
    if (auto speed = numberList(*item, "speed", 4)) {
      kind.minSpeedX = (*speed)[0], kind.maxSpeedX = (*speed)[1];
      kind.minSpeedY = (*speed)[2], kind.maxSpeedY = (*speed)[3];
    }
    // Having this pair is what makes a kind fly in an arc; without it createPiece skips launch and
    // the piece moves by its speeds alone.
    if (auto gravity = numberList(*item, "gravity", 2)) kind.gravity = std::pair{(*gravity)[0], (*gravity)[1]};
    pXMLObjects.push_back(std::move(kind));
  }
  if (pXMLObjects.empty()) engine::log::error(kTag, "the game \"" + pId + "\" has no pieces to throw");
}

void FruitNinja::nextIteration() {
  beforeNextIteration();
  pGameFinished = false;
  pNumItems = 0;
  pNumItemsToComplete = std::max(
      1, static_cast<int>(arcade::numberAttr(pCurrentPuzzle, "numitemstocomplete", kDefaultItemsToComplete)));
  // The old timer must go before the call below starts a new one, or two chains would throw side
  // by side, the older one with the previous puzzle's numbers.
  stopThrower();
  giveNextPieceGroup(pCurrentPuzzle);
}

void FruitNinja::stopThrower() {
  if (pThrowerTimer && gEngine) gEngine->timers().cancel(pThrowerTimer);
  pThrowerTimer = 0;
}

// The timer is set again before the checks, so the chain goes on when this turn throws nothing.
// Delays of 500 and 800 give 501 to 800 ms; with neither attribute the wait is 1 ms, and a new
// group follows almost as soon as the last piece is gone.
void FruitNinja::giveNextPieceGroup(const XmlNodePtr& puzzle) {
  if (!gEngine) return;
  engine::Random& random = gEngine->runtime().random();
  const double minDelay = arcade::numberAttr(puzzle, "mincreationdelay", 1);
  const double interval = std::max(1.0, arcade::drawAbove(random, minDelay,
                                                          arcade::numberAttr(puzzle, "maxcreationdelay", 1)));
  pThrowerTimer = gEngine->timers().performWithDelay(
      interval,
      [this, puzzle](const engine::Timer&) {
        pThrowerTimer = 0;
        giveNextPieceGroup(puzzle);
      },
      1, watch());
  if (pGameFinished || !pObjects.empty() || pXMLObjects.empty()) return;
  const int count = std::max(1, static_cast<int>(arcade::drawBetween(
                                    random, arcade::numberAttr(puzzle, "groupminitems", 1),
                                    arcade::numberAttr(puzzle, "groupmaxitems", 1))));
  int bombs = 0;
  for (int i = 0; i < count; ++i) {
    // Once two bombs are in the group the remaining pieces are drawn without them: in a group of
    // five, bombs in the first two places leave three ordinary pieces.
    PiecePtr piece = createPiece(puzzle, bombs >= kMaxBombsInGroup);
    if (piece && piece->pPoints < 0) ++bombs;
  }
  playSound("throw");
}

// The result refers into pXMLObjects, which must not be empty here; createPiece checks that first.
const FruitNinja::Kind& FruitNinja::drawKind(bool noBombs) {
  engine::Random& random = gEngine->runtime().random();
  const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random.range(1, static_cast<long long>(n)) - 1); };
  const Kind& drawn = pXMLObjects[pick(pXMLObjects.size())];
  if (!noBombs || !drawn.isBomb()) return drawn;
  // Drawing again until a piece is not a bomb is a uniform draw among the
  // others; there must be others.
  std::vector<const Kind*> others;
  for (const Kind& kind : pXMLObjects) {
    if (!kind.isBomb()) others.push_back(&kind);
  }
  if (others.empty()) {
    if (!bombsOnlyLogged_) {
      engine::log::error(kTag, "the game \"" + pId + "\" has only bombs to throw: its groups cannot be held to two");
      bombsOnlyLogged_ = true;
    }
    return drawn;
  }
  return *others[pick(others.size())];
}

FruitNinja::PiecePtr FruitNinja::createPiece(const XmlNodePtr& puzzle, bool noBombs) {
  if (pXMLObjects.empty() || !gEngine) return nullptr;
  const Kind& kind = drawKind(noBombs);
  engine::Random& random = gEngine->runtime().random();
  auto piece = std::make_shared<Piece>();
  piece->image = newImage(pGameGroup.get(), pResourcePath + kind.file, pBasePath, kind.width, kind.height);
  piece->image->name = kind.isBomb() ? "bomb" : "piece";
  piece->image->x = arcade::drawAbove(random, kind.x1, kind.x2);
  piece->image->y = arcade::drawAbove(random, kind.y1, kind.y2);
  piece->pPoints = kind.value;
  double factor = arcade::numberAttr(puzzle, "speedfactor", 1);
  // launch divides by the factor, so zero and negative values count as 1.
  if (factor <= 0) factor = 1;
  piece->pSpeedX = arcade::drawAbove(random, kind.minSpeedX, kind.maxSpeedX) * factor;
  piece->pSpeedY = arcade::drawAbove(random, kind.minSpeedY, kind.maxSpeedY) * factor;
  if (kind.gravity) launch(*piece, kind, factor);
  // The listener belongs to the image and the piece owns the image; a shared pointer in the
  // capture would close a circle and keep both alive.
  std::weak_ptr<Piece> weak = piece;
  piece->image->touch().add(
      [this, weak](const engine::TouchEvent& event) {
        PiecePtr p = weak.lock();
        return p ? onObjectTap(event, p) : false;
      },
      piece->image->watch());
  pObjects.push_back(piece);
  return piece;
}

// A rise time of 1000 at speed factor 2 becomes 500 ms up and 500 ms down, with the spin lasting
// the full 1000. The turn is 361 to 1360 degrees, negative when the piece drifts left.
void FruitNinja::launch(Piece& piece, const Kind& kind, double speedFactor) {
  engine::Random& random = gEngine->runtime().random();
  // The transitions own y from here on; a speed left in place would be added to it by onEnterFrame
  // every frame.
  piece.pSpeedY = 0;
  const double rise = std::max(1.0, arcade::drawAbove(random, kind.gravity->first, kind.gravity->second) / speedFactor);
  piece.pGravityTime = rise;
  double turn = kTurnBase + arcade::drawBetween(random, 1, kTurnSpread);
  if (piece.pSpeedX < 0) turn = -turn;
  engine::TransitionParams spin;
  spin.set("rotation", turn);
  spin.time = 2 * rise;
  gEngine->transitions().to(piece.image, std::move(spin));
  engine::TransitionParams up;
  up.set("y", arcade::drawBetween(random, kPeakLow, kPeakHigh));
  up.time = rise;
  up.easing = engine::easing::outQuad;
  gEngine->transitions().to(piece.image, std::move(up));
  engine::TransitionParams down;
  down.set("y", kLandY);
  down.time = rise;
  down.delay = rise;
  down.easing = engine::easing::inQuad;
  // The raw pointer only serves to find the piece again and is never followed. A piece already
  // sliced is no longer in pObjects, so nothing happens for it.
  const engine::DisplayObject* image = piece.image.get();
  down.onComplete = [this, alive = watch(), image](engine::DisplayObject&) {
    if (!alive.alive()) return;
    for (const PiecePtr& p : pObjects) {
      if (p->image.get() == image) {
        targetMissed(p);
        // Leaving at once matters: targetMissed has erased from the list this loop is walking.
        return;
      }
    }
  };
  gEngine->transitions().to(piece.image, std::move(down));
}

void FruitNinja::targetMissed(const PiecePtr& piece) { destroyObject(piece); }

void FruitNinja::destroyObject(const PiecePtr& given) {
  // Held here: the reference may be the list's own element, which erasing
  // it from the list would free.
  const PiecePtr piece = given;
  if (!piece) return;
  std::erase(pObjects, piece);
  if (piece->image) {
    // Cancelled before the image goes, so that no transition keeps working on a removed piece.
    if (gEngine) gEngine->transitions().cancel(piece->image.get());
    piece->image->removeSelf();
  }
}

void FruitNinja::onEnterFrame() {
  removeEndedEmitters();
  // Copy: a straight-line piece that leaves the board edits the list.
  const std::vector<PiecePtr> pieces = pObjects;
  for (const PiecePtr& piece : pieces) {
    // Speeds are units per frame. The flag stops this drift only; the rise, fall and spin of a
    // launched piece run on as transitions.
    if (!pGameFinished) {
      piece->image->x += piece->pSpeedX;
      piece->image->y += piece->pSpeedY;
    }
    // Launched pieces are exempt from the edge test, even when they drift past a side: the end of
    // their fall removes them.
    if (piece->pGravityTime > 0) continue;
    const double x = piece->image->x, y = piece->image->y;
    if (x < -kStraightMargin || x > pWidth + kStraightMargin || y < -kStraightMargin || y > kLandY) {
      targetMissed(piece);
    }
  }
}

void FruitNinja::removeEndedEmitters() {
  std::erase_if(pEmitters, [](const engine::EmitterPtr& emitter) {
    // Both tests are needed, since a stopped emitter may still have particles in flight.
    if (emitter->state() != engine::Emitter::State::Stopped || emitter->particleCount() > 0) return false;
    emitter->removeSelf();
    return true;
  });
}

void FruitNinja::burst(const std::string& file, const Piece& piece) {
  engine::EmitterPtr emitter = particledesigner::newEmitter(pResourcePath + file, pBasePath);
  // Without an emitter the slice still counts; it just shows no effect.
  if (!emitter) return;
  emitter->x = piece.image->x;
  emitter->y = piece.image->y;
  pGameGroup->insert(emitter);
  pEmitters.push_back(std::move(emitter));
}

// The touch phase is not looked at, so a finger sliding onto a piece slices it as a tap does. With
// ten slices needed, the first nine send "gameOK" and the tenth calls goodAnswer instead. A bomb
// returns early and leaves the count as it was.
bool FruitNinja::onObjectTap(const engine::TouchEvent&, const PiecePtr& piece) {
  if (pGameFinished || !gEngine) return false;
  // Taken before the answer and the event go out, because their handlers may destroy the game; the
  // check below then keeps the rest from touching its members.
  const engine::LifeWatch alive = watch();
  if (piece->pPoints < 0) {
    burst(kExplosion, *piece);
    playSound("bomb");
    destroyObject(piece);
    badAnswer([this] { wrongTarget(); });
    return false;
  }
  burst(kSnow, *piece);
  ++pNumItems;
  if (pNumItems >= pNumItemsToComplete) {
    goodAnswer();
  } else if (pDisplayGroup) {
    pDisplayGroup->dispatchEvent("gameOK");
  }
  if (!alive.alive()) return false;
  playSound("gameok");
  destroyObject(piece);
  return false;
}

// Runs as badAnswer's callback; clearing the flag lets drift, slicing and throwing resume.
void FruitNinja::wrongTarget() { pGameFinished = false; }

void FruitNinja::drawSlashLine(const engine::TouchEvent& event) {
  if (!gEngine) return;
  const engine::Point point{event.x, event.y};
  // The distance is from the latest earlier point: a move of 30 units sounds, one of 20 does not.
  // The first touch of a swipe has nothing to compare with and stays silent.
  if (!pEndPoints.empty() && pSlashSoundEnabled &&
      std::hypot(point.x - pEndPoints.front().x, point.y - pEndPoints.front().y) > kSlashDistance) {
    playSound("slash" + std::to_string(gEngine->runtime().random().range(1, 3)));
    pSlashSoundEnabled = false;
    slashTimer_ = gEngine->timers().performWithDelay(
        kSlashQuietMs, [this](const engine::Timer&) { pSlashSoundEnabled = true; }, 1, watch());
  }
  pEndPoints.push_front(point);
  if (pEndPoints.size() > kTrailPoints) pEndPoints.pop_back();
  // pTrail does not own its lines, so faded ones leave empty entries behind; sweeping them here
  // keeps the list short.
  std::erase_if(pTrail, [](const std::weak_ptr<engine::Line>& line) { return line.expired(); });
  // Each of up to five recent points is joined to the newest, not to its neighbour, so the lines
  // overlap near the finger.
  for (const engine::Point& from : pEndPoints) {
    auto line = std::make_shared<engine::Line>(from.x, from.y, point.x, point.y);
    line->name = "slash";
    line->stroke = kTrailColour;
    line->strokeWidth = kTrailWidth;
    gEngine->stage().topLayer().insert(line);
    engine::TransitionParams fade;
    fade.set("alpha", 0).set("strokeWidth", 0);
    fade.time = kTrailFadeMs;
    fade.onComplete = [](engine::DisplayObject& object) { object.removeSelf(); };
    gEngine->transitions().to(line, std::move(fade));
    pTrail.push_back(line);
  }
  // Forgetting the points keeps the next swipe from being joined to the end of this one.
  if (event.phase == engine::TouchPhase::Ended) pEndPoints.clear();
}

void FruitNinja::removeTrail() {
  for (const std::weak_ptr<engine::Line>& weak : pTrail) {
    if (auto line = weak.lock()) line->removeSelf();
  }
  pTrail.clear();
}

void FruitNinja::destroy() {
  stopThrower();
  if (gEngine) gEngine->timers().cancel(slashTimer_);
  // The lines lie in the stage's top layer rather than in the game's group, so they have to be
  // taken away by hand.
  removeTrail();
  pObjects.clear();
  pEmitters.clear();
  afterDestroy();
}

}  // namespace zendra
