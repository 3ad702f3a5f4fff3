// Fill the gaps: pieces dragged into the gaps of a picture, judged at each
// drop or by the check button.
#include "app/core/booksystem/sceneitems/games/sortandclassify/fillthegaps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/instructions/drag.h"
#include "app/core/libs/spineobject.h"
#include "app/fillthegaps/gameonstage.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// Builds small fill-the-gaps games from XML text, drags their pieces with injected touches on a
// stepped clock, and checks where the pieces end, which events come out and when an iteration
// closes. The string helpers turn gap and start points into a puzzle; the fixture then builds and
// starts the game in its world, and a drag plays one move. Pieces are mostly found again by their
// start point, so that point has to be unique for the lookup to work. The world outlives a single
// game, which is why the looping tests destroy one game before they start the next.
constexpr engine::Point kGapA{300, 300};
constexpr engine::Point kGapB{600, 300};
constexpr engine::Point kGapC{450, 600};
constexpr engine::Point kStartA{1100, 200};
constexpr engine::Point kStartB{1100, 450};
constexpr engine::Point kStartC{1100, 700};

// The left and top of the item are its gap, the place a drop is measured against, while
// originalleft and originaltop are where the piece waits. With the arguments swapped the piece
// would wait in the gap and have to be dragged out of the picture.
std::string piece(engine::Point gap, engine::Point start) {
  return "<item width=\"120\" height=\"120\" left=\"" + std::to_string(gap.x) + "\" top=\"" + std::to_string(gap.y) +
         "\" originalleft=\"" + std::to_string(start.x) + "\" originaltop=\"" + std::to_string(start.y) +
         "\">fillthegaps/sun.png</item>";
}

const std::string kSounds = R"(<sound>
      <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>
      <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>
      <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file>
      <file id="snap" iscommonresource="1">sound/gamesnap.mp3</file>
      <file id="pieceplaced" iscommonresource="1">sound/magicspell.mp3</file>
      <file id="completed" iscommonresource="1">sound/crowd.mp3</file>
    </sound>)";

// A game of two iterations on one puzzle of the given pieces.
std::string game(const std::string& pieces, const std::string& extra = "", const std::string& puzzleAttrs = "") {
  // The extra text becomes children of the game element itself, next to the puzzles, which is
  // where originalpositions, checkbutton and spines go. The puzzle attributes are glued straight
  // to the tag name, so they have to begin with a space.
  return "<item type=\"game\" iterations=\"2\">" + kSounds + extra + "<puzzles><puzzle" + puzzleAttrs +
         "><base left=\"450\" top=\"450\" width=\"760\" height=\"600\">fillthegaps/garden.png</base><pieces>" + pieces +
         "</pieces></puzzle></puzzles></item>";
}

const std::string kTwoPieces = piece(kGapA, kStartA) + piece(kGapB, kStartB);
const std::string kThreePieces = piece(kGapA, kStartA) + piece(kGapB, kStartB) + piece(kGapC, kStartC);

class FillTheGapsTest : public ::testing::Test {
 protected:
  std::shared_ptr<FillTheGaps> start(const std::string& xml) { return startOnStage<FillTheGaps>(world, xml); }

  // Presses at from, moves to to in a few frames and lets go there.
  void drag(engine::Point from, engine::Point to) {
    world.press(from.x, from.y);
    // The way is cut into thirds: from x 1100 to x 300 the finger passes 833.3 and 566.7 and is
    // exactly on 300 at k = 3. A frame runs after each step, so the game sees a moving finger
    // before the release.
    for (int k = 1; k <= 3; ++k) {
      world.engine().input().injectTouch(engine::TouchPhase::Moved, from.x + (to.x - from.x) * k / 3,
                                         from.y + (to.y - from.y) * k / 3, 1);
      world.advance(engine::Runtime::kFrameMs);
    }
    world.release(to.x, to.y);
  }

  static engine::Point at(const PuzzlePiece& p) { return {p.object->x, p.object->y}; }
  static PuzzlePiece& pieceAt(FillTheGaps& g, engine::Point start) {
    for (auto& p : g.pPuzzlePieces) {
      // Comparing with == works because the starts are whole numbers that survive the trip through
      // the XML text. With a shared start the first listed piece wins.
      if (p.original.x == start.x && p.original.y == start.y) return p;
    }
    // A start that no piece has yields the first piece, not a failure, so callers must pass a
    // start used in the XML and a game that has pieces.
    return g.pPuzzlePieces.front();
  }

  GameWorld world;
};

TEST_F(FillTheGapsTest, ADropBelowAHundredUnitsLocksAndAnyOtherDropIsWrong) {
  struct Case {
    const char* what;
    engine::Point drop;
    bool locks;
  };
  // The limit is strict: 99 units locks and 100 does not. Gap B lies 300 units from gap A, so
  // dropping A there is as wrong as letting it go where it was.
  const Case cases[] = {
      {"99 units away", {kGapA.x + 99, kGapA.y}, true},
      {"100 units away", {kGapA.x, kGapA.y + 100}, false},
      {"on the other piece's gap", kGapB, false},
      {"where it was picked up", kStartA, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto g = start(game(kTwoPieces));
    // Starting the game has already sent an event, and the comparisons below want the events of
    // the drop alone.
    world.events.clear();
    world.clearPlayed();
    drag(kStartA, c.drop);
    world.advance(500);
    PuzzlePiece& a = pieceAt(*g, kStartA);
    EXPECT_EQ(a.solved, c.locks);
    if (c.locks) {
      EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameOK"});
      EXPECT_DOUBLE_EQ(at(a).x, kGapA.x);
      EXPECT_DOUBLE_EQ(at(a).y, kGapA.y);
      // The counter starts at 1 and moves on with a lock, so one placed piece makes it 2.
      EXPECT_EQ(g->pCurrentPiece, 2);
    } else {
      EXPECT_EQ(world.eventNames(), std::vector<std::string>{"gameKO"});
      EXPECT_DOUBLE_EQ(at(a).x, kStartA.x) << "flies home";
      EXPECT_DOUBLE_EQ(at(a).y, kStartA.y);
      EXPECT_FALSE(g->pGameFinished) << "the lock lasts 100 ms";
    }
    g->destroy();
  }
}

TEST_F(FillTheGapsTest, ATouchBelongsToTheTopmostOfOverlappingPieces) {
  // Both pieces wait at the same point, so a lookup by start could not tell them apart; they are
  // taken by index, and the later one in the list is drawn on top.
  auto g = start(game(piece(kGapA, kStartA) + piece(kGapB, kStartA)));
  PuzzlePiece& beneath = g->pPuzzlePieces[0];
  PuzzlePiece& top = g->pPuzzlePieces[1];
  drag(kStartA, {700, 700});
  // The clock has not moved since the release, so the piece is still at the drop point. That point
  // is over 400 units from either gap, which makes the drop wrong and sends the piece home later.
  EXPECT_DOUBLE_EQ(at(top).x, 700);
  EXPECT_DOUBLE_EQ(at(beneath).x, kStartA.x);
  EXPECT_DOUBLE_EQ(beneath.object->xScale, 1) << "the piece beneath was never picked up";
  EXPECT_FALSE(beneath.dragging);
  world.advance(500);
  // The events were not cleared here, so startgame leads the list; a second gameKO would mean that
  // the piece beneath was judged too.
  EXPECT_EQ(world.eventNames(), (std::vector<std::string>{"startgame", "gameKO"})) << "one drop, judged once";
}

TEST_F(FillTheGapsTest, TheLastPieceEndsTheIterationAndTheHintGoesAtTheFirstLock) {
  auto g = start(game(kTwoPieces));
  ASSERT_TRUE(g->pInstructions) << "a drag hint in the first iteration";
  drag(kStartA, kGapA);
  EXPECT_FALSE(g->pInstructions);
  world.clearPlayed();
  drag(kStartB, kGapB);
  // The iteration ends inside the release of the last piece, with no wait on the clock.
  EXPECT_TRUE(g->pGameFinished);
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
  auto played = world.played();
  EXPECT_NE(std::find(played.begin(), played.end(), "resource/common/sound/crowd.mp3"), played.end());
  // This is long enough for the pause after a solved picture to pass and the second of the two
  // iterations to begin.
  world.advance(2600);
  EXPECT_EQ(g->pIteration, 2);
  EXPECT_FALSE(g->pInstructions) << "no hint after the first iteration";
  // The game has one puzzle, so the second iteration shows it again and its pieces have to start
  // unsolved.
  EXPECT_FALSE(g->pPuzzlePieces.front().solved);
}

TEST_F(FillTheGapsTest, FewerStartPositionsThanPiecesPrePlaceTheSurplus) {
  struct Case {
    const char* positions;
    int prePlaced;
  };
  // Three pieces share the listed positions. One position leaves 3 - 1 = 2 pieces without a start,
  // and those begin in their gaps; four positions are more than enough, and without the element
  // the pieces wait at their own starts.
  const Case cases[] = {
      {R"(<originalpositions><position x="1000" y="800"/></originalpositions>)", 2},
      {R"(<originalpositions><position x="1000" y="800"/><position x="900" y="800"/>
          <position x="800" y="800"/><position x="700" y="800"/></originalpositions>)", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.positions);
    auto g = start(game(kThreePieces, c.positions));
    int solved = 0;
    for (const auto& p : g->pPuzzlePieces) {
      if (p.solved) {
        ++solved;
        EXPECT_DOUBLE_EQ(at(p).x, p.solution.x);
      } else if (c.prePlaced > 0) {
        EXPECT_DOUBLE_EQ(at(p).x, 1000) << "the first position";
      }
    }
    EXPECT_EQ(solved, c.prePlaced);
    // Pre-placed pieces move the same counter as locked ones: with two of them it begins at 3, the
    // number of the last piece.
    EXPECT_EQ(g->pCurrentPiece, 1 + c.prePlaced);
    g->destroy();
  }
}

TEST_F(FillTheGapsTest, PrePlacedPiecesCountAsPlaced) {
  auto g = start(game(kThreePieces, R"(<originalpositions><position x="1000" y="800"/></originalpositions>)"));
  PuzzlePiece* movable = nullptr;
  for (auto& p : g->pPuzzlePieces) {
    if (!p.solved) movable = &p;
  }
  ASSERT_NE(movable, nullptr);
  // A single drop finishes the picture, since two of the three pieces are already in place.
  drag({1000, 800}, movable->solution);
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
}

TEST_F(FillTheGapsTest, TheHintDragsAPieceThatIsNotPrePlaced) {
  // Which pieces start in their gaps depends on the draw: a few seeds cover
  // the first listed piece pre-placed as well as waiting.
  for (std::uint64_t seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    // The seed has to be set before the game starts, because the pieces to pre-place are drawn
    // during the start.
    world.engine().runtime().random().seed(seed);
    auto g = start(game(kThreePieces, R"(<originalpositions><position x="1000" y="800"/></originalpositions>)"));
    const PuzzlePiece* movable = nullptr;
    for (const auto& p : g->pPuzzlePieces) {
      if (!p.solved) movable = &p;
    }
    ASSERT_NE(movable, nullptr);
    // The cast gives null both when there is no hint and when the hint is of another kind, so the
    // next check covers the two cases.
    auto* hint = dynamic_cast<instructions::Drag*>(g->pInstructions.get());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->pFrom, (engine::Point{1000, 800}));
    EXPECT_EQ(hint->pTo, movable->solution);
    g->destroy();
  }
}

TEST_F(FillTheGapsTest, WaitingPiecesKeepTheirScale) {
  auto g = start(game(kTwoPieces, "", " initscale=\"0.5\""));
  PuzzlePiece& a = pieceAt(*g, kStartA);
  EXPECT_DOUBLE_EQ(a.object->xScale, 0.5);
  world.press(kStartA.x, kStartA.y);
  world.advance(600);
  // A piece in the hand grows to 1.07 whatever its waiting scale was, hence the growth from 0.5
  // here.
  EXPECT_NEAR(a.object->xScale, 1.07, 1e-9);
  // Let go at its start, the piece is about 806 units from its gap, so this is a wrong drop and it
  // returns to its waiting scale as well as its place.
  world.release(kStartA.x, kStartA.y);
  world.advance(500);
  EXPECT_DOUBLE_EQ(a.object->xScale, 0.5) << "home again";
  drag(kStartA, kGapA);
  world.advance(200);
  EXPECT_DOUBLE_EQ(a.object->xScale, 1) << "in its gap";
}

TEST_F(FillTheGapsTest, AStartScaleWithoutSizeIsLoggedAndThePiecesCanStillBeTaken) {
  for (const char* scale : {"0", "-0.5"}) {
    SCOPED_TRACE(scale);
    // The capture must exist before the game is built, or the message logged on the way would be
    // missed.
    engine::LogCapture capture;
    auto g = start(game(kTwoPieces, "", std::string(" initscale=\"") + scale + "\""));
    EXPECT_TRUE(capture.contains("[FILL THE GAPS] - Error"));
    EXPECT_DOUBLE_EQ(pieceAt(*g, kStartA).object->xScale, 1);
    drag(kStartA, kGapA);
    drag(kStartB, kGapB);
    // Events pile up over both scales, but a leftover cannot pass here: the new game has sent its
    // own events since.
    EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
    g->destroy();
  }
}

TEST_F(FillTheGapsTest, CheckModeSnapsIntoFreeGapsAndJudgesOnCheck) {
  const std::string check = R"(<checkbutton left="1200" top="880">checkbutton.png</checkbutton>)";
  auto g = start(game(kTwoPieces, check));
  ASSERT_TRUE(g->pInstructions);
  // Swapped into each other's gaps.
  drag(kStartA, {kGapB.x + 150, kGapB.y});
  EXPECT_FALSE(g->pInstructions) << "the hint goes once a piece has been moved";
  world.advance(200);
  PuzzlePiece& a = pieceAt(*g, kStartA);
  PuzzlePiece& b = pieceAt(*g, kStartB);
  // The piece was let go at x 750, 150 units from gap B and 450 from gap A. The limit of 100 units
  // that holds without a check button does not apply in this mode.
  EXPECT_DOUBLE_EQ(at(a).x, kGapB.x) << "snapped into the nearest free gap";
  drag(kStartB, kGapB);
  world.advance(500);
  EXPECT_DOUBLE_EQ(at(b).x, kStartB.x) << "a taken gap sends the piece home";
  // Both pieces now sit in a gap, each in the wrong one, and nothing has been judged yet.
  drag(kStartB, kGapA);
  world.advance(200);
  g->checkResult();
  world.advance(500);
  EXPECT_EQ(world.eventNames().back(), "gameKO");
  EXPECT_DOUBLE_EQ(at(a).x, kStartA.x);
  EXPECT_DOUBLE_EQ(at(b).x, kStartB.x);
  // If a piece kept its gap after going home, that gap would still count as taken and the drops
  // below would be sent back.
  EXPECT_FALSE(a.pPlacedInto || b.pPlacedInto);

  drag(kStartA, kGapA);
  drag(kStartB, kGapB);
  world.advance(200);
  g->checkResult();
  EXPECT_EQ(world.eventNames().back(), "gameIterationOK");
}

TEST_F(FillTheGapsTest, TheCharactersReactToAWrongDropAndToTheFinishedPicture) {
  // The spineobject in the XML is built through the item registry, so its type has to be
  // registered before the game starts.
  registerCoreItems(itemRegistry());
  const std::string spines = R"(<spines>
      <item type="spineobject" id="mibbet" left="-560" top="440" xscale="0.3" yscale="0.3"
            path="books/common/characters/" skeletonfile="mibbet.json" atlasfile="mibbet.atlas" imagespath=""
            idle="idle" wrong="outsidepose" finish="winenter"/>
    </spines>)";
  auto g = start(game(kTwoPieces, spines));
  ASSERT_EQ(g->pCharacter.size(), 1u);
  auto mibbet = std::dynamic_pointer_cast<SpineObject>(g->pCharacter.front().built.displayGroup);
  ASSERT_TRUE(mibbet);
  EXPECT_EQ(mibbet->getCurrentAnimation(0), "idle");
  // The left of -560 counts from the centre at x 666: 666 - 560 = 106.
  EXPECT_DOUBLE_EQ(mibbet->x, 106) << "placed from the centre of the game area";
  drag(kStartA, kStartB);
  EXPECT_EQ(mibbet->getCurrentAnimation(0), "outsidepose");
  // The piece has to be home again before the next drag can pick it up at its start.
  world.advance(500);
  drag(kStartA, kGapA);
  drag(kStartB, kGapB);
  EXPECT_EQ(mibbet->getCurrentAnimation(0), "winenter");
  g->destroy();
  // The test's own pointer keeps the object alive after destroy, so it can still be asked whether
  // it left the stage.
  EXPECT_TRUE(mibbet->isRemoved());
}

TEST_F(FillTheGapsTest, BadDataIsLoggedAndNeverCrashes) {
  struct Case {
    const char* what;
    std::string xml;
  };
  const Case cases[] = {
      {"no pieces", game("")},
      {"no puzzle", "<item type=\"game\">" + kSounds + "</item>"},
      {"an empty originalpositions", game(kTwoPieces, "<originalpositions/>")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture capture;
    auto g = start(c.xml);
    world.advance(100);
    EXPECT_TRUE(capture.contains("FILL THE GAPS"));
    // Of these cases just the last has pieces in its XML. A list with one position would pre-place
    // the surplus, but an empty list must not be read as zero starts for two pieces.
    for (const auto& p : g->pPuzzlePieces) EXPECT_FALSE(p.solved) << "an empty list of starts places nothing";
    g->destroy();
  }
}

}  // namespace
}  // namespace zendra::testing
