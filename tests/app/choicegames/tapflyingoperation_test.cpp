// The flying game: the statement by level, the chain of things sent up and
// how often they carry the answer, the judgement of a tapped thing, and a
// board that stays in place while things fly below it.
#include "app/core/booksystem/sceneitems/games/maths/tapflyingoperation.h"

#include <gtest/gtest.h>

#include "choicegamestest.h"

namespace zendra::testing {
namespace {

using maths::TapFlyingOperation;

std::string flyingGame(const std::string& puzzle) {
  // The puzzle argument lands inside the puzzle element as further attributes. The result type
  // stays spelled out here because one test below finds that text and replaces it.
  return R"(<item type="game" gamemodule="maths.tapflyingoperation" iterations="3">)" + kChoiceSounds +
         "<puzzles><puzzle operations=\"addition\" resulttype=\"value\" max=\"9\" " + puzzle + "/></puzzles>" +
         R"(<operation left="666" top="120" fontsize="90" width="500"/>
            <objects><item width="160" height="160">balloon.png</item></objects>
            <textstyle fontsize="60" width="160" colors="#ff0000,#00ff00"/></item>)";
}

// Slow flights and a thing every 100 ms.
const std::string kFrequent =
    R"(minspeed="20000" maxspeed="20000" mincreationtime="100" maxcreationtime="100")";

TEST(TapFlyingOperation, TheStatementShowsTheResultAtLevelOneAndTheOperationAfter) {
  for (int level : {1, 2}) {
    ChoiceGameWorld world;
    auto game = world.make<TapFlyingOperation>(flyingGame(kFrequent));
    game->startGame(level);
    const std::string shown = shownText(game->pOperation);
    const std::string answer = maths::resultText(game->pSolution);
    if (level == 1) {
      EXPECT_EQ(shown, answer);
    } else {
      const std::size_t plus = shown.find('+');
      ASSERT_NE(plus, std::string::npos) << shown;
      // std::stoi skips leading blanks and stops at the first character that isn't a digit, so
      // both halves parse with or without spaces around the plus.
      EXPECT_EQ(std::to_string(std::stoi(shown.substr(0, plus)) + std::stoi(shown.substr(plus + 1))), answer);
    }
    // Read before any time passes: the board starts at almost no size and reaches full scale
    // within 800 ms.
    EXPECT_DOUBLE_EQ(game->pOperation->pDisplayGroup->xScale, 0.0001) << "it grows in";
    world.advance(800);
    EXPECT_DOUBLE_EQ(game->pOperation->pDisplayGroup->xScale, 1);
  }
}

TEST(TapFlyingOperation, ALevelOnePuzzleOfRewritesAlwaysAsksASum) {
  // The statement is a sum whatever the result drawn (one too small for a
  // rewrite included), and the thing that carries the answer shows its
  // number, so the child works the sum out rather than matching it.
  for (std::uint64_t seed = 1; seed <= 12; ++seed) {
    ChoiceGameWorld world;
    std::string xml = flyingGame(kFrequent);
    // 18 is the length of the text being replaced, quotes included. It must change along with that
    // text, or the XML breaks.
    xml.replace(xml.find("resulttype=\"value\""), 18, "resulttype=\"operation\"");
    auto game = world.make<TapFlyingOperation>(xml, seed);
    game->startGame(1);
    const std::string shown = shownText(game->pOperation);
    // The search starts at index 1 so that a minus in front of the first number isn't taken for
    // the operator.
    const std::size_t sign = shown.find_first_of("+-", 1);
    ASSERT_NE(sign, std::string::npos) << "seed " << seed << ": \"" << shown << "\" is not a sum";
    const int value = shown[sign] == '+' ? std::stoi(shown.substr(0, sign)) + std::stoi(shown.substr(sign + 1))
                                         : std::stoi(shown.substr(0, sign)) - std::stoi(shown.substr(sign + 1));
    EXPECT_EQ(maths::resultValue(game->pSolution), value) << "seed " << seed;
    // Stops 10 ms short of the first thing at 1000 ms. Each 100 ms step after that brings one new
    // thing, so back() is the one just sent up.
    world.advance(990);
    for (int spawn = 0; spawn < 25; ++spawn) {
      world.advance(100);
      const auto& object = game->pFlyingObjects.back();
      if (game->isAnswer(object->pValue)) {
        // isAnswer also accepts a rewrite of equal value, so the text is compared as well: for 5,
        // a thing showing 2+3 would pass the first check and fail this one.
        EXPECT_EQ(maths::resultText(object->pValue), std::to_string(value)) << "seed " << seed;
      }
    }
  }
}

TEST(TapFlyingOperation, TheAnswerComesByTheTwentyFirstThingAtTheLatest) {
  for (std::uint64_t seed = 1; seed <= 5; ++seed) {
    ChoiceGameWorld world;
    auto game = world.make<TapFlyingOperation>(flyingGame(kFrequent), seed);
    game->startGame(2);
    world.advance(990);
    EXPECT_TRUE(game->pFlyingObjects.empty()) << "the first thing comes a second after the round starts";
    int sinceForced = 0;
    for (int spawn = 0; spawn < 60; ++spawn) {
      world.advance(100);
      // The speed is the flight's length in milliseconds. At 20000 no thing leaves during the
      // seven seconds of this test, so the list grows by exactly one a step.
      ASSERT_EQ(game->pFlyingObjects.size(), static_cast<std::size_t>(spawn + 1));
      ++sinceForced;
      // A pProb of 0 after a spawn is taken as the sign that the count towards a forced answer has
      // started again. Twenty spawns without it are allowed, and the twenty-first must bring it.
      if (game->pProb == 0) sinceForced = 0;
      ASSERT_LT(sinceForced, 21) << "seed " << seed;
      const auto& object = game->pFlyingObjects.back();
      EXPECT_EQ(object->group->name, game->isAnswer(object->pValue) ? "flying_right" : "flying");
    }
  }
}

TEST(TapFlyingOperation, AWrongTapKeepsThingsComingAndARightTapStopsThemUntilTheNextRound) {
  ChoiceGameWorld world;
  auto game = world.make<TapFlyingOperation>(flyingGame(kFrequent), 3);
  game->startGame(2);
  world.advance(1000 + 100 * 40);
  // The newest thing of the kind on the screen: nothing lies in front of it.
  auto find = [&](bool right) {
    // Walks from the newest back, and the limit on y passes over things still rising from below
    // the screen. With no match it returns an empty pointer, which the callers assert on before
    // use.
    for (auto it = game->pFlyingObjects.rbegin(); it != game->pFlyingObjects.rend(); ++it) {
      if (game->isAnswer((*it)->pValue) == right && (*it)->group->y < 800) return *it;
    }
    return TapFlyingOperation::FlyingObjectPtr{};
  };
  auto wrong = find(false);
  ASSERT_TRUE(wrong);
  // A copy of the pointer, so the group can still be read after it has stopped and shrunk,
  // whatever the list does with its entry.
  auto group = wrong->group;
  world.press(group->x, group->y);
  EXPECT_EQ(world.count("gameKO"), 1u);
  EXPECT_LT(group->xScale, 0.6) << "a tapped thing stops and pops";
  world.release(group->x, group->y);
  const double stoppedAt = group->y;
  const std::size_t flying = game->pFlyingObjects.size();
  world.advance(1300);
  EXPECT_EQ(group->y, stoppedAt);
  EXPECT_FALSE(group->isVisible) << "then shrinks away";
  EXPECT_FALSE(group->isRemoved());
  // 1300 ms make room for about thirteen new things. Asking for more than ten leaves some slack
  // while still failing if the chain had paused for the lock.
  EXPECT_GT(game->pFlyingObjects.size(), flying + 10) << "the chain runs on through the short lock";

  auto right = find(true);
  ASSERT_TRUE(right);
  // This name is neither of the two allowed in the next round, so the loop there fails if the
  // tapped thing is still listed and wasn't named anew.
  right->group->name = "tapped";
  const TapFlyingOperation::FlyingObjectPtr keep = right;
  engine::TouchEvent began;
  // Calls the handler directly instead of pressing at a point, so the result doesn't depend on
  // which thing lies in front there.
  game->onTouchObject(keep, began);
  EXPECT_EQ(world.count("gameIterationOK"), 1u);
  EXPECT_TRUE(game->pRoundWon);
  const std::size_t after = game->pFlyingObjects.size();
  world.advance(2400);
  EXPECT_EQ(game->pFlyingObjects.size(), after) << "nothing new until the next round";
  // Completes the 2500 ms from the right tap to the next round.
  world.advance(100);
  EXPECT_EQ(game->pIteration, 2);
  for (const auto& object : game->pFlyingObjects) {
    EXPECT_EQ(object->group->name, game->isAnswer(object->pValue) ? "flying_right" : "flying")
        << "things left over are named by the new answer";
  }
  world.advance(1100);
  // The first thing comes 1000 ms into the round and the second 100 ms later. If the old chain had
  // also survived, more than two would have been added.
  EXPECT_EQ(game->pFlyingObjects.size(), after + 2) << "the next round starts a new chain";
}

TEST(TapFlyingOperation, ThingsAreJudgedByValueAgainstTheCurrentAnswer) {
  ChoiceGameWorld world;
  auto game = world.make<TapFlyingOperation>(flyingGame(kFrequent));
  game->startGame();
  struct Case {
    maths::OperationResult answer, shown;
    bool right;
  };
  const std::vector<Case> cases = {
      {5, 5, true}, {5, 4, false}, {std::string("2+3"), std::string("2+3"), true},
      {std::string("2+3"), 5, true}, {std::string("9-4"), std::string("1+4"), true}, {std::string("9-4"), 4, false},
  };
  for (const Case& c : cases) {
    // Sets the answer straight into the running game, so numbers and written sums can be paired
    // freely. Both sides are worked out first: 9-4 and 1+4 are both 5 and match, though their
    // texts differ.
    game->pSolution = c.answer;
    EXPECT_EQ(game->isAnswer(c.shown), c.right) << maths::resultText(c.answer) << " / " << maths::resultText(c.shown);
  }
}

TEST(TapFlyingOperation, TheBoardStaysInPlaceWhileThingsFlyBelowIt) {
  ChoiceGameWorld world;
  auto game = world.make<TapFlyingOperation>(flyingGame(kFrequent));
  game->startGame();
  // Waits until the board has grown in, so its own animation can't account for a difference in
  // position.
  world.advance(800);
  const engine::Point before = game->pOperation->pDisplayGroup->localToContent({0, 0});
  world.advance(1500);
  ASSERT_FALSE(game->pFlyingObjects.empty());
  // Makes sure the comparison means something: the oldest thing is only about 1300 ms into a 20000
  // ms flight and still lies below 960 when the board is measured again.
  EXPECT_GT(game->pFlyingObjects.front()->group->y, 960);
  EXPECT_EQ(game->pOperation->pDisplayGroup->localToContent({0, 0}), before);
}

TEST(TapFlyingOperation, ThingsLeaveWhenTheirFlightEndsAndNothingComesAfterDestroy) {
  ChoiceGameWorld world;
  auto game = world.make<TapFlyingOperation>(
      flyingGame(R"(minspeed="1000" maxspeed="1000" mincreationtime="5000" maxcreationtime="5000")"));
  game->startGame();
  // The first thing starts at 1000 ms and flies for 1000 ms. The next is due 5000 ms after it, so
  // the list holds just this one and is empty once it lands.
  world.advance(1100);
  ASSERT_EQ(game->pFlyingObjects.size(), 1u);
  auto group = game->pFlyingObjects.front()->group;
  world.advance(1000);
  EXPECT_TRUE(group->isRemoved());
  EXPECT_TRUE(game->pFlyingObjects.empty());
  game->destroy();
  // Runs well past the moment the second thing was due, so a creation timer that outlived destroy
  // would fill the list again.
  world.advance(6000);
  EXPECT_TRUE(game->pFlyingObjects.empty());
}

}  // namespace
}  // namespace zendra::testing
