/*
 * Runs a physics building toy in which a touch on a menu picture creates a dynamic body that the
 * same finger goes on dragging. build makes the menu, starts physics and reads the margins;
 * nextIteration raises the walls once and clears the previous pieces. New and existing pieces both
 * go through grab, which ties them to the finger by input focus and a touch joint. The piece
 * counter decides when the check button shows and whether checkResult accepts. Listeners know a
 * piece by its index in pTrash, which grows during an iteration and is emptied as a whole.
 */
#include "app/core/booksystem/sceneitems/games/sortandclassify/woodconstruction.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/globals.h"
#include "app/core/libs/spineobject.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/physics/physicsworld.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "WOOD CONSTRUCTION";
constexpr double kTiny = 0.00001;

}  // namespace

// The pending timer's callback writes to this object, so it is cancelled here even if destroy has
// not run.
WoodConstruction::~WoodConstruction() {
  if (gEngine && pRearmTimer) gEngine->timers().cancel(pRearmTimer);
}

engine::GroupPtr WoodConstruction::build(const std::string& id, const XmlNodePtr& itemXML,
                                         const std::string& resourcePath, engine::BaseFolder basePath,
                                         SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!pItemXML) return group;
  buildMenu();
  // Positive y points down the screen, so pieces fall towards the floor.
  gEngine->physics().setGravity(0, kGravity);
  gEngine->physics().start();
  if (XmlNodePtr boundary = pItemXML->child("boundary")) {
    for (const XmlNodePtr& bound : boundary->childList("bound")) bounds_.push_back(toNumber(bound->value()).value_or(0));
  }
  // The order is left, right, bottom, as buildWalls reads them. A single margin of 40 becomes 40,
  // 0, 0, and a fourth one is dropped.
  if (bounds_.size() != 3) {
    engine::log::error(kTag, "boundary needs three bound margins; missing ones are 0");
    bounds_.resize(3, 0);
  }
  buildCharacter();
  if (!pCheckButton) engine::log::error(kTag, "the game has no checkbutton; its iterations can never end");
  return group;
}

void WoodConstruction::buildMenu() {
  pMenu = engine::make<engine::Group>(pGameGroup.get());
  pMenu->name = "menu";
  XmlNodePtr background = pItemXML->child("menubg");
  if (background) {
    auto image = newImageFromXML(*background, pResourcePath, pMenu.get(), pBasePath);
    // The background's left and top position the whole menu further down, so the image itself goes
    // to the origin; otherwise its offset would count twice.
    image->x = image->y = 0;
  } else {
    engine::log::error(kTag, "the game has no menubg; the menu has no background");
  }
  if (XmlNodePtr objects = pItemXML->child("objects")) {
    for (const XmlNodePtr& object : objects->childList("object")) {
      MenuShape shape;
      shape.object = object;
      shape.picture = newImageFromXML(*object, pResourcePath, pMenu.get(), pBasePath);
      shape.picture->name = "shape_" + std::to_string(pShapes.size() + 1);
      // The listener keeps an index because pShapes may reallocate while the menu is still being
      // filled.
      const std::size_t index = pShapes.size();
      shape.picture->touch().add([this, index](const engine::TouchEvent& event) { return createObject(index, event); },
                                 shape.picture->watch());
      pShapes.push_back(std::move(shape));
    }
  }
  // Without a background the menu is centred on device-left value 0 at half the game's height.
  const double anchorX = background ? toNumber(background->attr("anchorx")).value_or(0.5) : 0.5;
  const double left = background ? toNumber(background->attr("left")).value_or(0) : 0;
  const double top = background ? toNumber(background->attr("top")).value_or(pHeight / 2) : pHeight / 2;
  // Placement goes by the group's content, so it waits until the pictures are in.
  sorting::placeByContent(*pMenu, {fromDeviceLeftValue(left), top}, anchorX, 0.5);
}

void WoodConstruction::buildCharacter() {
  XmlNodePtr spines = pItemXML->child("spines");
  XmlNodePtr item = spines ? spines->child("item") : nullptr;
  if (!item) return;
  pCharacter = newObjectFromXML(item, pResourcePath, pDisplayGroup.get());
  if (!pCharacter) {
    engine::log::error(kTag, "the character cannot be built");
    return;
  }
  pIdle = item->attr("idle", "idle");
  // Without a second idle animation the first is used again, so showCheckButton can ask for pIdle2
  // either way.
  pIdle2 = item->attr("idle2", pIdle);
  if (auto* spine = dynamic_cast<SpineObjectItem*>(pCharacter.item.get()); spine && spine->pSpineObject) {
    spine->pSpineObject->setMix(pIdle, pIdle2, kMix);
  }
  playCharacter(pIdle);
}

void WoodConstruction::playCharacter(const std::string& name) {
  // With no character the cast gives null and the call does nothing, so callers need not check.
  if (auto* target = dynamic_cast<ActionTarget*>(pCharacter.item.get())) target->setAnimation(name, true);
}

// Climbs at most two parents from the game's group, stopping early at the top, and caches the
// result so that walls and pieces share one parent and one coordinate system.
engine::Group& WoodConstruction::playArea() {
  if (!pPlayArea) {
    engine::Group* area = pDisplayGroup.get();
    for (int level = 0; level < 2 && area->parent(); ++level) area = area->parent();
    pPlayArea = area;
  }
  return *pPlayArea;
}

void WoodConstruction::buildWalls() {
  // Walls outlast an iteration, so later calls find them standing and leave them alone.
  if (!pWalls.empty()) return;
  const engine::ContentArea& content = gEngine->stage().contentArea();
  const double width = content.width, height = content.height;
  struct Wall {
    double left, top, w, h;
  };
  // On a 1000 by 700 screen with margins 100, 50 and 30, the left wall covers x 100 to 120, the
  // right one 930 to 950, and the floor starts at y 650.
  const Wall walls[] = {
      {bounds_[0], 0, kWallThickness, height},
      {width - bounds_[1] - kWallThickness, 0, kWallThickness, height},
      {bounds_[0], height - bounds_[2] - kWallThickness, width - bounds_[1], kWallThickness},
  };
  engine::Group& area = playArea();
  for (const Wall& wall : walls) {
    auto rect = engine::make<engine::Rect>(&area, 0, 0, wall.w, wall.h);
    // A rect is positioned by its centre, so half its size is added before converting from content
    // to local coordinates.
    const engine::Point centre = area.contentToLocal({wall.left + wall.w / 2, wall.top + wall.h / 2});
    rect->x = centre.x;
    rect->y = centre.y;
    rect->alpha = 0;
    // The walls are invisible and must not catch touches meant for what lies behind them.
    rect->isHitTestable = false;
    rect->name = "wall";
    gEngine->physics().addBody(rect, engine::BodyType::Static);
    pWalls.push_back(rect);
  }
}

void WoodConstruction::removePieces() {
  for (auto it = pTrash.rbegin(); it != pTrash.rend(); ++it) {
    // The touch joint is tied to the body of the image, so it goes first.
    if (it->joint) it->joint->remove();
    if (it->image) it->image->removeSelf();
  }
  pTrash.clear();
}

void WoodConstruction::nextIteration() {
  beforeNextIteration();
  buildWalls();
  removePieces();
  pNumPieces = 0;
  pGameFinished = false;
  if (pCheckButton && pCheckButton->pDisplayGroup) pCheckButton->pDisplayGroup->isVisible = false;
}

// The outline takes precedence, then a positive radius, and a box is the fallback. A radius is not
// consulted when an outline was requested, even if tracing fails.
std::vector<engine::BodyShape> WoodConstruction::shapeOf(MenuShape& shape) {
  engine::BodyShape body = engine::BodyShape::box();
  const XmlNode& object = *shape.object;
  if (object.attr("outline", "") == "1") {
    if (!shape.outline) {
      auto path = gEngine->folders().resolve(pResourcePath + object.value(), pBasePath);
      // An empty result is stored too, so an image that cannot be resolved or traced is not tried
      // again for later pieces of this shape.
      shape.outline = path ? engine::traceOutline(path->string(), kOutlineCoarseness) : engine::Outline{};
    }
    if (!shape.outline->empty()) {
      body = engine::BodyShape::outline(*shape.outline);
    } else {
      engine::log::error(kTag, "no outline could be traced from " + object.value() + "; the piece is a box");
    }
  } else if (auto radius = toNumber(object.attr("radius")); radius && *radius > 0) {
    body = engine::BodyShape::circle(*radius);
  }
  body.material(kDensity, kFriction, 0);
  return {body};
}

void WoodConstruction::grab(WoodenPiece& piece, const engine::TouchEvent& event) {
  // The focus sends the rest of this touch to the piece, which is what lets a touch begun on a
  // menu picture go on as a drag.
  gEngine->input().setFocus(piece.image.get(), event.id);
  piece.held = true;
  const engine::Point finger = sorting::inParent(*piece.image, {event.x, event.y});
  // Remembers where the piece was gripped: a finger at (210, 120) on an image at (200, 100) gives
  // (10, 20). Subtracting this on each move keeps the piece from jumping to the finger.
  piece.grab = {finger.x - piece.image->x, finger.y - piece.image->y};
  piece.image->toFront();
  // A second grab replaces the earlier joint, so that two joints never pull on one piece.
  if (piece.joint) piece.joint->remove();
  piece.joint = gEngine->physics().newTouchJoint(piece.body, {event.x, event.y});
}

bool WoodConstruction::createObject(std::size_t index, const engine::TouchEvent& event) {
  if (pGameFinished || index >= pShapes.size()) return true;
  // One touch makes one piece; later phases reaching the menu picture are consumed.
  if (event.phase != engine::TouchPhase::Began) return true;
  MenuShape& shape = pShapes[index];
  const XmlNode& object = *shape.object;
  engine::Group& area = playArea();
  WoodenPiece piece;
  piece.image = newImage(&area, pResourcePath + object.value(), pBasePath, toNumber(object.attr("width")),
                         toNumber(object.attr("height")));
  piece.image->name = "piece_" + std::to_string(pTrash.size() + 1);
  const engine::Point at = area.contentToLocal({event.x, event.y});
  piece.image->x = at.x;
  piece.image->y = at.y;
  piece.body = gEngine->physics().addBody(piece.image, engine::BodyType::Dynamic, shapeOf(shape));
  // Without a body the piece could not fall or be held, so its image is removed and the counters
  // stay as they were.
  if (!piece.body) {
    piece.image->removeSelf();
    return true;
  }
  // Keeps the body simulated even while it lies still.
  piece.body->setSleepingAllowed(false);
  // This is the index the piece will have after the push_back below, so nothing may be added to
  // pTrash in between.
  const std::size_t number = pTrash.size();
  piece.image->touch().add([this, number](const engine::TouchEvent& e) { return onObjectTouch(number, e); },
                           piece.image->watch());
  piece.body->postCollision().add(
      [this](const engine::CollisionEvent& e) {
        onCollision(e);
        return false;
      },
      piece.image->watch());
  grab(piece, event);
  pTrash.push_back(std::move(piece));
  // Testing for equality makes the button pop up once per iteration, at the fifth piece; the sixth
  // does not restart the animation.
  if (++pNumPieces == kPiecesToCheck) showCheckButton();
  return true;
}

void WoodConstruction::showCheckButton() {
  if (pCheckButton && pCheckButton->pDisplayGroup) {
    engine::Group& button = *pCheckButton->pDisplayGroup;
    button.isVisible = true;
    button.xScale = button.yScale = kTiny;
    button.toFront();
    gEngine->transitions().to(pCheckButton->pDisplayGroup,
                              sorting::scaleTo(1, kCheckGrowMs, engine::easing::outElastic));
    sorting::burstStars(*pGameGroup, {button.x, button.y});
  }
  // The sound and the character's change of animation happen even when there is no button to show.
  playSound("gameok");
  playCharacter(pIdle2);
}

bool WoodConstruction::onObjectTouch(std::size_t index, const engine::TouchEvent& event) {
  if (index >= pTrash.size()) return false;
  WoodenPiece& piece = pTrash[index];
  if (pGameFinished) {
    // A piece held when the iteration ends is let go.
    if (piece.held && sorting::touchEnds(event)) {
      gEngine->input().setFocus(nullptr, event.id);
      piece.held = false;
      if (piece.joint) piece.joint->remove();
    }
    return true;
  }
  if (event.phase == engine::TouchPhase::Began) {
    grab(piece, event);
    return true;
  }
  // A piece that was not grabbed ignores moves and releases but still consumes them.
  if (!piece.held) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    const engine::Point finger = sorting::inParent(*piece.image, {event.x, event.y});
    // The image is set directly so that it keeps to the finger, and the joint's target moves along
    // so that it does not pull the body back to an older point.
    piece.image->x = finger.x - piece.grab.x;
    piece.image->y = finger.y - piece.grab.y;
    if (piece.joint) piece.joint->setTarget({event.x, event.y});
    // Spin picked up from knocks dies quickly while dragging: 60 falls to 2 after one move and to
    // about 0.07 after the next.
    piece.body->setAngularVelocity(piece.body->angularVelocity() / kSpinDamping);
    return true;
  }
  if (sorting::touchEnds(event)) {
    gEngine->input().setFocus(nullptr, event.id);
    piece.held = false;
    if (piece.joint) piece.joint->remove();
    piece.joint.reset();
  }
  return true;
}

void WoodConstruction::onCollision(const engine::CollisionEvent& event) {
  // At 60 steps per second a force of 36000 gives 600 and sounds, while 30000 gives exactly 500
  // and stays silent.
  const double impact = event.force / gEngine->physics().stepRate();
  if (impact <= kLoudImpact || !pPlayableAudio) return;
  // Closed before the sound plays, so a burst of contacts within the 50 ms gives a single knock.
  pPlayableAudio = false;
  if (pRearmTimer) gEngine->timers().cancel(pRearmTimer);
  pRearmTimer = gEngine->timers().performWithDelay(
      kRearmMs,
      [this](const engine::Timer&) {
        // Zero means that no timer is pending, so the cancelling code does not use the id of one
        // that has fired.
        pRearmTimer = 0;
        pPlayableAudio = true;
      },
      1, watch());
  playSound("wood" + std::to_string(gEngine->runtime().random().range(1, 5)));
}

void WoodConstruction::checkResult() {
  if (pGameFinished) return;
  if (pNumPieces >= kPiecesToCheck) {
    goodAnswer();
  } else {
    // With too few pieces the answer is wrong, and the callback reopens play after 100 ms.
    badAnswer([this] { pGameFinished = false; }, kWrongUnlockMs);
  }
}

void WoodConstruction::destroy() {
  if (pRearmTimer && gEngine) gEngine->timers().cancel(pRearmTimer);
  pRearmTimer = 0;
  // Pieces and walls hang in the play area above the game's group, so removing that group would
  // leave them behind. They go here, before afterDestroy.
  removePieces();
  for (auto& wall : pWalls) wall->removeSelf();
  pWalls.clear();
  pCharacter.destroy();
  afterDestroy();
}

void registerWoodConstruction(ItemRegistry& registry) {
  // The registry key is kGameModuleName, while the constructor puts kModule in pGameModule; the
  // two strings differ and are not interchangeable.
  registerGameModule<WoodConstruction>(registry, WoodConstruction::kGameModuleName);
}

}  // namespace zendra
