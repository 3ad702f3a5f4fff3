/*
 * Shows a solved operation and several rows of jigsaw pieces, and judges the row the child presses
 * and releases. nextIteration draws one operation per row and writes the statement from the row
 * chosen at random as the solution; buildRow turns the two operands into interlocking pieces.
 * onTouchButton finds its row by index, tracks the press in row.focused and passes a finished
 * press to judge. pGameFinished blocks new presses and further verdicts once it is set.
 */
#include "app/core/booksystem/sceneitems/games/maths/chooseoperationjigsaw.h"

#include <algorithm>

#include "app/core/booksystem/sceneitems/games/maths/choicegameparts.h"
#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "CHOOSE OPERATION JIGSAW";
// Far more rows than fit the screen; keeps a wild @numoptions bounded.
constexpr int kMaxRows = 12;

// The two piece shapes of a list, or fewer when the content gives fewer.
std::vector<XmlNodePtr> pieceShapes(const XmlNodePtr& game, const char* list) {
  XmlNodePtr node = game ? game->child(list) : nullptr;
  std::vector<XmlNodePtr> items = node ? node->childList("item") : std::vector<XmlNodePtr>{};
  // Only logged: buildRow copes with a short list by reusing its first shape or drawing no piece.
  if (items.size() < 2) {
    engine::log::error(kTag, std::string("the game needs two pieces in ") + list + ", it has " +
                                 std::to_string(items.size()));
  }
  return items;
}

}  // namespace

ChooseOperationJigsaw::ChooseOperationJigsaw() { pGameModule = kGameModule; }

engine::GroupPtr ChooseOperationJigsaw::build(const std::string& id, const XmlNodePtr& itemXML,
                                              const std::string& resourcePath, engine::BaseFolder basePath,
                                              SceneItem* parentItem) {
  pOperations.emplace(operationRulesFor("chooseoperationjigsaw"), gameRandom());
  return beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
}

void ChooseOperationJigsaw::clearBoard() {
  for (Row& row : pButtons) {
    if (row.group) row.group->removeSelf();
  }
  pButtons.clear();
  if (pStatement) pStatement->destroy();
  pStatement.reset();
}

void ChooseOperationJigsaw::nextIteration() {
  beforeNextIteration();
  if (!pOperations) return;
  pOperations->onRoundStart();
  pGameFinished = false;
  clearBoard();
  const int rows = puzzleWhole(pCurrentPuzzle, "numoptions", 1, kTag);
  if (rows < 1 || rows > kMaxRows) {
    engine::log::error(kTag, "@numoptions " + std::to_string(rows) + " is outside 1.." + std::to_string(kMaxRows));
  }
  // Content out of range still gives a playable board: 0 becomes one row and 20 becomes kMaxRows.
  const int count = std::clamp(rows, 1, kMaxRows);
  const int max = puzzleWhole(pCurrentPuzzle, "max", 5, kTag);
  const std::string operations = puzzleText(pCurrentPuzzle, "operations", "addition", kTag);
  const double firstY = puzzleWhole(pCurrentPuzzle, "firstrowy", static_cast<int>(pHeight / 2), kTag);
  const double stepY = puzzleWhole(pCurrentPuzzle, "rowoffsety", 0, kTag);
  const int right = randomWhole(1, count);
  for (int k = 1; k <= count; ++k) {
    const auto op = std::get<NumbersAndSign>(pOperations->createComplexOperation(operations, "value", max));
    Row row;
    row.pIsSolution = k == right;
    row.group = buildRow(op.a, op.b);
    row.group->name = row.pIsSolution ? "row_right" : "row";
    row.group->x = kRowCentreX;
    // With a first row at 300 and a step of 80, the third row stands at 460. The default step 0
    // puts the rows on top of each other.
    row.group->y = firstY + (k - 1) * stepY;
    const std::size_t index = pButtons.size();
    row.group->touch().add(
        [this, index](const engine::TouchEvent& event) { return onTouchButton(index, event); }, watch());
    pButtons.push_back(std::move(row));
    // The statement is written inside the loop because the operation of the chosen row exists only
    // during its own pass.
    if (k == right) {
      XmlNodePtr style = pItemXML ? pItemXML->child("textstyle") : nullptr;
      const double left = style ? attrNumber(*style, "left") : pWidth / 2;
      const double top = style ? attrNumber(*style, "top") : 0;
      pStatement = newStyledText(style, spacedOperation(op.a, op.sign, op.b) + " = " + std::to_string(op.result),
                                 *pGameGroup, left, top);
      pStatement->pDisplayGroup->name = "statement";
    }
  }
}

// a pieces of the first kind, then b of the second; counted from 1 along
// the row, odd places take a list's second shape and even places its first,
// so neighbouring pieces interlock.
engine::GroupPtr ChooseOperationJigsaw::buildRow(int a, int b) {
  auto row = std::make_shared<engine::Group>();
  // Makes the group's position refer to its anchor within the whole row, so rows with different
  // numbers of pieces line up on kRowCentreX.
  row->anchorChildren = true;
  pGameGroup->insert(row);
  const std::vector<XmlNodePtr> first = pieceShapes(pItemXML, "piecesa");
  const std::vector<XmlNodePtr> second = pieceShapes(pItemXML, "piecesb");
  double x = 0;
  for (int place = 1; place <= a + b; ++place) {
    const std::vector<XmlNodePtr>& shapes = place <= a ? first : second;
    // The shape follows the place in the whole row, not within one kind, so the alternation runs
    // on across the seam. For 3 + 2 the indices are 1, 0, 1, 0, 1, and place 4, the first piece of
    // the second kind, takes shape 0.
    const std::size_t shape = place % 2 == 1 ? 1 : 0;
    XmlNodePtr piece = shape < shapes.size() ? shapes[shape] : (shapes.empty() ? nullptr : shapes.front());
    // Each piece brings its own distance from the one before it; the first stays at 0. With
    // offsets of 40 the pieces stand at 0, 40 and 80.
    if (place > 1 && piece) x += attrNumber(*piece, "offset");
    auto image = newElementImage(piece, pResourcePath, pBasePath, *row, kTag);
    image->name = place <= a ? "piecea" : "pieceb";
    image->x = x;
    image->y = piece ? attrNumber(*piece, "y") : 0;
  }
  return row;
}

bool ChooseOperationJigsaw::onTouchButton(std::size_t index, const engine::TouchEvent& event) {
  if (index >= pButtons.size() || !gEngine) return true;
  Row& row = pButtons[index];
  if (event.phase == engine::TouchPhase::Began) {
    if (pGameFinished) return true;
    // Focus sends the rest of this finger's touch to the row even when it slides off, so the row
    // cannot stay stuck at its pressed size.
    gEngine->input().setFocus(row.group.get(), event.id);
    row.focused = true;
    // A spring still running from an earlier release would otherwise overwrite the pressed scale.
    gEngine->transitions().cancel(row.group.get());
    row.group->xScale = row.group->yScale = kPressedScale;
    return true;
  }
  if ((event.phase != engine::TouchPhase::Ended && event.phase != engine::TouchPhase::Cancelled) || !row.focused) {
    return true;
  }
  row.focused = false;
  gEngine->input().setFocus(nullptr, event.id);
  engine::TransitionParams spring;
  spring.set("xScale", 1).set("yScale", 1);
  spring.time = kSpringMs;
  spring.easing = engine::easing::outElastic;
  gEngine->transitions().to(row.group, std::move(spring));
  // A second finger lifted after the first was judged is not judged again.
  if (!pGameFinished) judge(row);
  return true;
}

void ChooseOperationJigsaw::judge(const Row& row) {
  if (row.pIsSolution) {
    goodAnswer();
  } else {
    // The same rows stay on the board after a wrong choice; clearing the flag lets the child press
    // again.
    badAnswer([this] { pGameFinished = false; }, kRetryDelayMs);
  }
}

}  // namespace zendra::maths
