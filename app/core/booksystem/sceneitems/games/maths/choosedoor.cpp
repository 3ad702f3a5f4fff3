/*
 * Deals a board of doors for a drawn operation and judges the door that is tapped. customStartGame
 * resets the operation generator and starts the first round; nextIteration then clears the board,
 * draws the operation and gives one random door the result, and buildDoor wires each door's tap to
 * its index. onTapButton locks input through pGameFinished, starts the swing and schedules the
 * verdict. A wrong answer releases the lock for another try, a right one leaves it set until the
 * next deal.
 */
#include "app/core/booksystem/sceneitems/games/maths/choosedoor.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/globals.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "CHOOSE DOOR";

// How far the door's hinge-side corners swing: towards the middle and out.
constexpr double kSwingInset = 10;
constexpr double kSwingRise = 30;

}  // namespace

ChooseDoor::ChooseDoor() { pGameModule = kGameModule; }

engine::GroupPtr ChooseDoor::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                   engine::BaseFolder basePath, SceneItem* parentItem) {
  pOperations.emplace(operationRulesFor("choosedoor"), gameRandom());
  return beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
}

bool ChooseDoor::customStartGame() {
  // Called once per game, before the first draw; the later rounds go straight to nextIteration and
  // keep the generator's state.
  if (pOperations) pOperations->onGameStart();
  nextIteration();
  return true;
}

void ChooseDoor::clearBoard() {
  for (Door& door : pButtons) {
    if (door.number) door.number->destroy();
    if (door.group) door.group->removeSelf();
  }
  pButtons.clear();
  if (pStatement) pStatement->destroy();
  pStatement.reset();
  if (pObject) pObject->removeSelf();
  pObject.reset();
}

void ChooseDoor::nextIteration() {
  beforeNextIteration();
  pGameFinished = false;
  // The old doors must go before buildDoor runs, because it takes each door's tap index from the
  // size of pButtons.
  clearBoard();
  std::vector<XmlNodePtr> doors;
  if (pItemXML) {
    if (XmlNodePtr list = pItemXML->child("doors")) doors = list->childList("door");
  }
  if (doors.empty() || !pOperations) {
    engine::log::error(kTag, "the game \"" + pId + "\" has no doors");
    return;
  }
  // The shuffled list of wrong numbers below grows with max.
  const int max = checkedMax(puzzleWhole(pCurrentPuzzle, "max", 5, kTag));
  const std::string operations = puzzleText(pCurrentPuzzle, "operations", "addition", kTag);
  const auto op = std::get<NumbersAndSign>(pOperations->createComplexOperation(operations, "value", max));
  // Drawn from 1 and lowered by one for use as an index: three doors give 0, 1 or 2.
  const std::size_t right = static_cast<std::size_t>(randomWhole(1, static_cast<int>(doors.size())) - 1);

  std::vector<int> others = tablehelper::unsortedTable(max, gameRandom());
  // Without this a wrong door could show the result too. With max 5 and result 4, the numbers 1,
  // 2, 3 and 5 remain; doors beyond that supply get an empty text.
  tablehelper::removeItem(others, op.result);
  std::size_t nextOther = 0;
  for (std::size_t i = 0; i < doors.size(); ++i) {
    std::string number;
    if (i == right) {
      number = std::to_string(op.result);
    } else if (nextOther < others.size()) {
      number = std::to_string(others[nextOther++]);
    }
    buildDoor(doors[i], number, i == right);
  }
  XmlNodePtr style = pItemXML->child("textstyle");
  const double left = style ? attrNumber(*style, "left") : pWidth / 2;
  const double top = style ? attrNumber(*style, "top") : 0;
  pStatement = newStyledText(style, spacedOperation(op.a, op.sign, op.b), *pGameGroup, left, top);
  pStatement->pDisplayGroup->name = "statement";
}

void ChooseDoor::buildDoor(const XmlNodePtr& doorXML, const std::string& number, bool isSolution) {
  Door door;
  door.pIsSolution = isSolution;
  door.group = std::make_shared<engine::Group>();
  door.group->name = isSolution ? "door_right" : "door";
  door.group->x = attrNumber(*doorXML, "left");
  door.group->y = attrNumber(*doorXML, "top");
  pGameGroup->insert(door.group);
  door.image = newElementImage(doorXML, pResourcePath, pBasePath, *door.group, kTag);
  door.number = newStyledText(pItemXML->child("textstyle"), number, *door.group, attrNumber(*doorXML, "textleft"),
                              attrNumber(*doorXML, "texttop"));
  if (auto colour = doorXML->attr("textcolor")) {
    engine::Color c = hex2rgb(*colour);
    door.number->setTextColor(c.r, c.g, c.b);
  }
  if (isSolution) {
    XmlNodePtr hidden = pItemXML->child("hiddenobject");
    pObject = newElementImage(hidden, pResourcePath, pBasePath, *pGameGroup, kTag);
    pObject->name = "hiddenobject";
    // The element's offsets count from the door, not from the board: a door at 200 and an offset
    // of 5 put the picture at 205.
    pObject->x = door.group->x + (hidden ? attrNumber(*hidden, "left") : 0);
    pObject->y = door.group->y + (hidden ? attrNumber(*hidden, "top") : 0);
    // The picture was just added in front of its door, so it is moved to the back of the game
    // group to stay hidden until the swing.
    pGameGroup->insert(0, pObject);
  }
  const std::size_t index = pButtons.size();
  door.group->tap().add([this, index](const engine::TapEvent&) { return onTapButton(index); }, watch());
  pButtons.push_back(std::move(door));
}

bool ChooseDoor::onTapButton(std::size_t index) {
  if (pGameFinished || index >= pButtons.size()) return true;
  pGameFinished = true;
  Door& door = pButtons[index];
  swingDoor(door);
  // Copied now because the verdict comes half a second later and should not depend on the door
  // still being in pButtons.
  const bool right = door.pIsSolution;
  schedule(kJudgeDelayMs, [this, right] {
    if (right) {
      goodAnswer(kNextRoundDelayMs);
    } else {
      badAnswer([this] { pGameFinished = false; }, kRetryDelayMs);
    }
  });
  return true;
}

// The hinge side's corners swing towards the middle and out, as a door
// opening away from the child, and back a second after the tap. The swing
// follows the door picture, not a number box that may be wider.
void ChooseDoor::swingDoor(Door& door) {
  if (!gEngine || !door.image) return;
  // A door 200 wide gives an inset of 90, which brings the two corners to 10 short of the middle,
  // while one rises by 30 and the other drops by 30.
  const double inset = door.image->width() / 2 - kSwingInset;
  std::shared_ptr<SimpleText> number = door.number;
  if (number && number->pDisplayGroup) number->pDisplayGroup->isVisible = false;
  engine::TransitionParams open;
  open.set("path.x1", inset).set("path.y1", -kSwingRise).set("path.x2", inset).set("path.y2", kSwingRise);
  open.time = kOpenMs;
  open.easing = engine::easing::outQuad;
  gEngine->transitions().to(door.image, std::move(open));
  engine::TransitionParams close;
  close.set("path.x1", 0).set("path.y1", 0).set("path.x2", 0).set("path.y2", 0);
  close.time = kOpenMs;
  // Counted from the tap like the opening: the door opens until 500 ms, stays open until 1000 and
  // is shut at 1500.
  close.delay = kCloseDelayMs;
  close.easing = engine::easing::outQuad;
  // The number returns as the door starts to close. Holding the shared pointer keeps the text
  // object valid even if the board is cleared first.
  close.onStart = [number](engine::DisplayObject&) {
    if (number && number->pDisplayGroup) number->pDisplayGroup->isVisible = true;
  };
  gEngine->transitions().to(door.image, std::move(close));
}

}  // namespace zendra::maths
