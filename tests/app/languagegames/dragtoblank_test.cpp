// The drag behaviour: where a dropped piece goes, the two-way link between
// pieces and blanks, and what judging sends home.
#include <gtest/gtest.h>

#include "app/core/booksystem/sceneitems/games/language/dragtoblank.h"
#include "engine/display/shapes.h"
#include "wordgamesworld.h"

namespace zendra::testing {
namespace {

// The area is put on the stage unmoved, so the coordinates of pieces, blanks and touches agree.
// Boards are local to each test and go before the fixture, whose lock flag they read.
class DragToBlankTest : public ::testing::Test {
 protected:
  DragToBlankTest() {
    world.engine().stage().insert(area);
    blankspace = parseElement(R"(<blankspace width="100" height="100">words/numberblank.png</blankspace>)");
  }

  std::unique_ptr<DragToBlank> makeBoard(DragToBlankOptions options = {}) {
    // The board gets a function and not a value, so a test can set `locked` in the middle of a
    // drag and the board sees it at its next question.
    return std::make_unique<DragToBlank>(*area, [this] { return locked; }, options);
  }
  DragPiecePtr piece(DragToBlank& board, const std::string& stands, engine::Point home) {
    return board.addPiece(std::make_shared<engine::Rect>(0, 0, 80, 80), stands, home);
  }
  // Each blank is 100 by 100 and each piece 80 by 80; `expects` is compared with the piece's
  // `stands` when the board is judged.
  BlankPtr blank(DragToBlank& board, engine::Point at, const std::string& expects) {
    return board.addBlank(*blankspace, "books/zendra/", at, expects);
  }
  static engine::Point at(const DragPiecePtr& p) { return {p->group->x, p->group->y}; }

  WordWorld world{"en"};
  engine::GroupPtr area = std::make_shared<engine::Group>();
  XmlNodePtr blankspace;
  bool locked = false;
};

TEST_F(DragToBlankTest, ADropNearTwoFreeBlanksGoesToTheOneDealtFirst) {
  auto board = makeBoard();
  BlankPtr first = blank(*board, {300, 300}, "a");
  BlankPtr second = blank(*board, {420, 300}, "a");
  DragPiecePtr a = piece(*board, "a", {600, 700});
  // Nearer the second blank, but within reach of both.
  world.drag({600, 700}, {380, 300});
  // The link is made at the drop, while the piece is still on its way; its position is right only
  // after the wait below.
  EXPECT_EQ(first->pItem.lock(), a);
  EXPECT_EQ(a->pBlank.lock(), first);
  EXPECT_TRUE(second->pItem.expired());
  world.advance(200);
  EXPECT_EQ(at(a), first->centre()) << "the piece settles on the blank's centre";
}

TEST_F(DragToBlankTest, ADropNearOnlyAnOccupiedBlankFliesHome) {
  auto board = makeBoard();
  BlankPtr only = blank(*board, {300, 300}, "a");
  DragPiecePtr a = piece(*board, "a", {600, 700});
  DragPiecePtr b = piece(*board, "b", {800, 700});
  world.drag({600, 700}, {300, 300});
  world.advance(200);
  // Only 20 across and 10 down from the blank's centre, so the piece is refused because the blank
  // is taken, not because it is too far away.
  world.drag({800, 700}, {320, 310});
  EXPECT_EQ(only->pItem.lock(), a);
  EXPECT_TRUE(b->pBlank.expired());
  world.advance(500);
  EXPECT_EQ(at(b), b->home);
  EXPECT_DOUBLE_EQ(b->group->xScale, 1) << "the piece shrinks back after the drag";
}

TEST_F(DragToBlankTest, PickingAPieceOutOfABlankFreesItAtOnceAndItCanMoveOn) {
  auto board = makeBoard();
  BlankPtr left = blank(*board, {300, 300}, "a");
  BlankPtr right = blank(*board, {700, 300}, "a");
  DragPiecePtr a = piece(*board, "a", {600, 700});
  world.drag({600, 700}, {300, 300});
  world.advance(200);
  // Single touches instead of world.drag(), because the links have to be looked at while the
  // finger is still down. Each touch needs a frame to be delivered.
  world.engine().input().injectTouch(engine::TouchPhase::Began, 300, 300, 1);
  world.advance(engine::Runtime::kFrameMs);
  // Both ends of the link are cut when the piece is picked up. If the blank were freed only at the
  // drop, it would count as taken for as long as the piece is held.
  EXPECT_TRUE(left->pItem.expired()) << "free while the piece is still held";
  EXPECT_TRUE(a->pBlank.expired());
  world.engine().input().injectTouch(engine::TouchPhase::Moved, 700, 300, 1);
  world.engine().input().injectTouch(engine::TouchPhase::Ended, 700, 300, 1);
  world.advance(engine::Runtime::kFrameMs);
  EXPECT_EQ(right->pItem.lock(), a);
}

TEST_F(DragToBlankTest, JudgingSendsHomeOnlyTheWrongPieces) {
  auto board = makeBoard();
  BlankPtr forA = blank(*board, {300, 300}, "a");
  BlankPtr forB = blank(*board, {600, 300}, "b");
  // Stays without a piece, so judging also has to get past an empty blank.
  BlankPtr empty = blank(*board, {900, 300}, "c");
  DragPiecePtr a = piece(*board, "a", {300, 700});
  DragPiecePtr wrong = piece(*board, "x", {600, 700});
  world.drag({300, 700}, {300, 300});
  world.drag({600, 700}, {600, 300});
  world.advance(200);
  EXPECT_FALSE(board->judge());
  EXPECT_EQ(forA->pItem.lock(), a) << "a right piece stays";
  // Judging cuts the link at once, while the flight home takes time; hence the wait before the
  // positions are compared.
  EXPECT_TRUE(forB->pItem.expired());
  EXPECT_TRUE(wrong->pBlank.expired());
  world.advance(500);
  EXPECT_EQ(at(a), forA->centre());
  EXPECT_EQ(at(wrong), wrong->home);
  (void)empty;
}

TEST_F(DragToBlankTest, EqualTextsTakeEachOthersBlanks) {
  auto board = makeBoard();
  blank(*board, {300, 300}, "pa");
  blank(*board, {600, 300}, "pa");
  piece(*board, "pa", {300, 700});
  piece(*board, "pa", {600, 700});
  // The pieces are crossed on purpose: each goes to the blank above the other. Judging compares
  // texts, so either "pa" fits either blank.
  world.drag({300, 700}, {600, 300});
  world.drag({600, 700}, {300, 300});
  EXPECT_TRUE(board->judge());
}

TEST_F(DragToBlankTest, APieceSentAwayFliesHomeIgnoringTouchesAndIsRemoved) {
  auto board = makeBoard({.homeMs = 200, .removeWhenSentHome = true});
  blank(*board, {300, 300}, "2");
  DragPiecePtr copy = piece(*board, "2", {600, 700});
  // The drop is 700 away from the only blank, so the piece is sent home and, with
  // removeWhenSentHome, marked to be removed.
  world.drag({600, 700}, {1000, 300});
  EXPECT_TRUE(copy->pMustDie);
  // Aimed at where the piece is now, in flight, so that the touch would hit if the piece still
  // took any.
  world.engine().input().injectTouch(engine::TouchPhase::Began, copy->group->x, copy->group->y, 1);
  world.advance(engine::Runtime::kFrameMs);
  EXPECT_FALSE(copy->heldBy) << "a copy in flight takes no touch";
  world.engine().input().injectTouch(engine::TouchPhase::Ended, 0, 0, 1);
  // Longer than the 200 ms flight. The test's own pointer keeps the piece, so its group can still
  // be asked whether it was removed.
  world.advance(250);
  EXPECT_TRUE(copy->group->isRemoved());
  EXPECT_TRUE(board->pieces().empty()) << "removed copies are not kept";
}

TEST_F(DragToBlankTest, ALockedGameIgnoresThePieces) {
  auto board = makeBoard();
  BlankPtr target = blank(*board, {300, 300}, "a");
  DragPiecePtr a = piece(*board, "a", {600, 700});
  locked = true;
  world.drag({600, 700}, {300, 300});
  // Checked without a wait, so the piece was never moved, rather than moved and flown back.
  EXPECT_EQ(at(a), a->home);
  EXPECT_TRUE(target->pItem.expired());
}

TEST_F(DragToBlankTest, APieceHeldWhenTheGameLocksGoesHomeWhenTheFingerLifts) {
  auto board = makeBoard();
  BlankPtr target = blank(*board, {300, 300}, "a");
  DragPiecePtr a = piece(*board, "a", {600, 700});
  auto& input = world.engine().input();
  input.injectTouch(engine::TouchPhase::Began, 600, 700, 1);
  world.advance(engine::Runtime::kFrameMs);
  input.injectTouch(engine::TouchPhase::Moved, 300, 300, 1);
  world.advance(engine::Runtime::kFrameMs);
  // Makes sure the drag had really begun before the lock; otherwise the checks below would pass
  // for a piece that was never picked up.
  ASSERT_TRUE(a->heldBy);
  // Another finger presses the check button meanwhile.
  locked = true;
  // Lifted right on the free blank's centre, where an unlocked game would have seated the piece.
  input.injectTouch(engine::TouchPhase::Ended, 300, 300, 1);
  world.advance(engine::Runtime::kFrameMs);
  EXPECT_FALSE(a->heldBy) << "a lifted finger holds nothing";
  EXPECT_TRUE(target->pItem.expired()) << "nothing is seated while the game is locked";
  world.advance(600);
  EXPECT_EQ(at(a), a->home);
  EXPECT_DOUBLE_EQ(a->group->xScale, 1);
}

}  // namespace
}  // namespace zendra::testing
