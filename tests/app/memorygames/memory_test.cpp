// The pairs game: the deal and its fitting, the three states of the taps,
// the judging of two cards and the game's one completion.
#include "app/core/booksystem/sceneitems/games/memory/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "app/memorygames/memorybasketworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

using State = Memory::State;

// Deals pairs of cards from XML, taps them and checks the state machine behind them: ALLDOWN,
// ONEUP after a first card, TWOUP after a mismatch, and back. Taps do nothing until the cards have
// grown, so most tests go through start(), which waits for that, and then look cards up by pair
// number, since their places are not fixed. Timed effects such as the stars and the turn-down are
// checked by advancing the clock to just before or after they are due. This list offers five
// objects, enough for the largest grid used here, and must begin with the bare objects tag because
// one test replaces its first nine characters.
const std::string kObjects = R"(<objects>
      <object><item width="150" height="150">memory/cards/sun.png</item></object>
      <object><item width="150" height="150">memory/cards/apple.png</item></object>
      <object><item width="150" height="150">memory/cards/fish.png</item></object>
      <object><item width="150" height="150">memory/cards/star.png</item></object>
      <object><item width="150" height="150">memory/cards/flower.png</item></object>
    </objects>)";

// Passing an empty attributes string leaves iterations out of the element altogether, as the tests
// that play at most one round do.
std::string pairsXML(const std::string& puzzles, const std::string& attributes = "iterations=\"2\"",
                     const std::string& objects = kObjects) {
  return "<item type=\"game\" gamemodule=\"memory.memory\" " + attributes + ">" +
         withSound(R"(<file id="flipcard">memory/sound/flipcard.mp3</file>)") + R"(
            <cardback width="180" height="220">memory/cards/back.png</cardback>
            <cardfront width="180" height="220">memory/cards/front.png</cardfront>)" +
         "<puzzles>" + puzzles + "</puzzles>" + objects + "</item>";
}

class MemoryTest : public ::testing::Test {
 protected:
  // The wait matters: a tap made while pIsAnimating is true is ignored. Tests that look at the
  // deal itself or at the growing cards build the game directly instead.
  std::shared_ptr<Memory> start(const std::string& xml) {
    game = world.buildGame<Memory>(xml);
    game->startGame();
    world.advance(3000);  // every card has grown
    return game;
  }
  // The cards of a pair, and a card of another pair.
  std::pair<MemoryCardPtr, MemoryCardPtr> pair(int id) {
    // Searched anew on each call because a new round deals new cards; a pair kept from the last
    // round would be stale. With fewer than two matches at() throws, which fails the test instead
    // of reading past the end.
    std::vector<MemoryCardPtr> found;
    for (const auto& card : game->pCards) {
      if (card->pId == id) found.push_back(card);
    }
    return {found.at(0), found.at(1)};
  }
  // The back only supplies the point. The touch then passes through the engine's input, unlike a
  // direct call of onTapCard().
  void tap(const MemoryCardPtr& card) { world.tapOn(*card->pBack); }
  // Waits out the flip and the turn-downs.
  void settle() { world.advance(1500); }

  MemoryBasketWorld world;
  std::shared_ptr<Memory> game;
};

TEST_F(MemoryTest, TheDealMakesTwoCardsAPairAndLeavesAnOddPlaceEmpty) {
  struct Case {
    int columns, rows;
    std::size_t cards;
  };
  // Nine places hold 9 / 2 = 4 pairs, so 3 x 3 deals 8 cards and leaves one place empty.
  for (const Case& c : {Case{3, 2, 6}, Case{3, 3, 8}, Case{2, 1, 2}}) {
    MemoryBasketWorld local;
    auto g = local.buildGame<Memory>(pairsXML("<puzzle columns=\"" + std::to_string(c.columns) + "\" rows=\"" +
                                              std::to_string(c.rows) + "\"/>"));
    g->startGame();
    ASSERT_EQ(g->pCards.size(), c.cards) << c.columns << "x" << c.rows;
    std::map<int, int> perPair;
    std::set<std::pair<double, double>> places;
    for (const auto& card : g->pCards) {
      ++perPair[card->pId];
      places.insert({card->group->x, card->group->y});
      EXPECT_EQ(card->group->name.rfind("card_", 0), 0u);
    }
    for (const auto& [id, n] : perPair) EXPECT_EQ(n, 2) << "pair " << id;
    // The set drops equal positions, so a smaller size would mean two cards on one place.
    EXPECT_EQ(places.size(), c.cards) << "every card has its own place";
    EXPECT_EQ(g->pState, State::ALLDOWN);
  }
}

TEST_F(MemoryTest, TheGridShrinksToTheLargestSizeButIsNeverEnlarged) {
  struct Case {
    const char* objects;
    double scale;
  };
  // 3 x 2 cards of 180 x 220 with gaps of 20: a grid of 580 x 460.
  for (const Case& c : {Case{R"(maxwidth="290" maxheight="1000")", 0.5}, Case{R"(maxwidth="1000" maxheight="230")", 0.5},
                        Case{R"(maxwidth="2000" maxheight="2000")", 1},
                        // Sizes without room are logged and take the default 500.
                        Case{R"(maxwidth="0" maxheight="-5")", 500.0 / 580}}) {
    MemoryBasketWorld local;
    std::string objects = kObjects;
    objects.replace(0, 9, std::string("<objects ") + c.objects + ">");
    auto g = local.buildGame<Memory>(pairsXML(R"(<puzzle columns="3" rows="2"/>)", "", objects));
    g->startGame();
    EXPECT_DOUBLE_EQ(g->pCardsGroup->xScale, c.scale) << c.objects;
    // Cards that are still growing would make the bounds smaller than the finished grid, so the
    // centre is measured afterwards.
    local.advance(3000);
    const engine::Point centre = g->pCardsGroup->contentBounds().center();
    EXPECT_NEAR(centre.x, 666, 0.5) << "centred in the area";
    EXPECT_NEAR(centre.y, 480, 0.5);
  }
}

TEST_F(MemoryTest, TapsWhileTheCardsAppearAndOnCardsUpOrMatchedDoNothing) {
  game = world.buildGame<Memory>(pairsXML(R"(<puzzle columns="3" rows="2"/>)"));
  game->startGame();
  world.advance(200);
  ASSERT_TRUE(game->pIsAnimating);
  auto [a, b] = pair(1);
  // Called directly so that the refusal comes from the game's own check and not from a touch
  // missing a card that is still small.
  game->onTapCard(a);
  EXPECT_FALSE(a->pIsUp) << "the cards are still appearing";
  world.advance(2000);
  ASSERT_FALSE(game->pIsAnimating);

  tap(a);
  EXPECT_TRUE(a->pIsUp);
  EXPECT_EQ(game->pState, State::ONEUP);
  tap(a);
  EXPECT_EQ(game->pState, State::ONEUP) << "a card that is up takes no tap";
  tap(b);
  EXPECT_TRUE(a->pIsOK && b->pIsOK);
  settle();
  auto [c, d] = pair(2);
  tap(c);
  // With c up, a tap that counted would make a the second card and leave ONEUP, so the unchanged
  // state and pCard1 prove that it was ignored.
  tap(a);
  EXPECT_EQ(game->pState, State::ONEUP) << "a matched card takes no tap";
  EXPECT_EQ(game->pCard1, c);
}

TEST_F(MemoryTest, AThirdTapInTwoUpTurnsBothCardsDownAtOnceAndStartsANewPair) {
  start(pairsXML(R"(<puzzle columns="3" rows="2"/>)"));
  auto [a1, a2] = pair(1);
  auto [b1, b2] = pair(2);
  auto [c1, c2] = pair(3);
  tap(a1);
  tap(b1);
  EXPECT_EQ(game->pState, State::TWOUP);
  ASSERT_EQ(world.last("gameKO").has_value(), true);
  // Forgets the flips of a1 and b1, so that the count of flipcard sounds below starts with the
  // third tap.
  world.clearPlayed();

  tap(c1);
  EXPECT_EQ(game->pState, State::ONEUP);
  EXPECT_EQ(game->pCard1, c1);
  EXPECT_EQ(game->pCard2, nullptr);
  world.advance(250);
  EXPECT_FALSE(a1->pIsUp) << "turned down at once, not after 1200 ms";
  EXPECT_FALSE(b1->pIsUp);
  EXPECT_TRUE(a1->pBack->isVisible && !a1->pFront->isVisible);
  EXPECT_TRUE(c1->pIsUp && c1->pFront->isVisible);
  EXPECT_EQ(world.playsOf("flipcard.mp3"), 2) << "one for the two turned down, one for the new card";

  // The cancelled turn-down never comes: the new card stays up.
  world.advance(2000);
  EXPECT_TRUE(c1->pIsUp);
  EXPECT_EQ(game->pState, State::ONEUP);
  tap(c2);
  EXPECT_TRUE(c1->pIsOK && c2->pIsOK);
}

TEST_F(MemoryTest, AMismatchSaysGameKOWithoutAWrongSoundAndTurnsDownLater) {
  start(pairsXML(R"(<puzzle columns="3" rows="2"/>)"));
  world.clearPlayed();
  auto [a1, a2] = pair(1);
  auto [b1, b2] = pair(2);
  tap(a1);
  tap(b1);
  EXPECT_EQ(world.count("gameKO"), 1);
  EXPECT_EQ(world.playsOf("gamewrong.mp3"), 0);
  EXPECT_FALSE(game->pGameFinished) << "a mismatch is no wrong answer";
  // The turn-down is due 1200 ms after the mismatch: at 1000 both cards are still up, and by 1500
  // they are down again.
  world.advance(1000);
  EXPECT_TRUE(a1->pIsUp && b1->pIsUp);
  world.advance(500);
  EXPECT_FALSE(a1->pIsUp || b1->pIsUp);
  EXPECT_EQ(game->pState, State::ALLDOWN);
  world.advance(2000);
  EXPECT_EQ(world.playsOf("G_10.mp3") + world.playsOf("G_14.mp3"), 0) << "no wrong voice either";
}

TEST_F(MemoryTest, PairsFoundSayGameOKAndTheLastRoundCompletesTheGameOnce) {
  start(pairsXML(R"(<puzzle columns="2" rows="2"/>)"));
  for (int round = 1; round <= 2; ++round) {
    // Looked up inside the loop, as the second round has its own cards.
    auto [a1, a2] = pair(1);
    auto [b1, b2] = pair(2);
    tap(a1);
    tap(a2);
    // Each round of two pairs adds one gameOK, for its first pair only, so the total equals the
    // round number.
    EXPECT_EQ(world.count("gameOK"), round) << "a pair that is not the last";
    settle();
    tap(b1);
    tap(b2);
    EXPECT_TRUE(game->pGameFinished) << "the round is won";
    EXPECT_EQ(world.count("gameOK"), round) << "the last pair ends the round instead";
    EXPECT_EQ(world.last("gameIterationOK")->params["iteration"], round);
    world.advance(3000 + 1500);  // the next deal has grown
  }
  EXPECT_EQ(world.count("gameCompleted"), 1);
  // Event names are compared exactly, so the lower-case spelling is a different event and must not
  // be sent as well.
  EXPECT_EQ(world.count("gamecompleted"), 0);
  world.advance(5000);
  EXPECT_EQ(world.count("gameCompleted"), 1);
}

TEST_F(MemoryTest, TheStarsOfAPairComeAlsoWhenTheNextTapFollowsAtOnce) {
  start(pairsXML(R"(<puzzle columns="3" rows="2"/>)"));
  world.clearPlayed();
  auto [a1, a2] = pair(1);
  auto [b1, b2] = pair(2);
  tap(a1);
  tap(a2);
  // Each tap takes two frames, so b1 is already up when the stars of the first pair fall due;
  // starting a new pair must not cancel them.
  tap(b1);  // within the 200 ms of the stars
  world.advance(300);
  EXPECT_EQ(world.playsOf("gameok.mp3"), 1);
  std::size_t emitters = 0;
  for (const auto& child : game->pCardsGroup->children()) emitters += child->typeName() == "emitter" ? 1 : 0;
  // One emitter for each card of the pair, placed in the cards' group.
  EXPECT_EQ(emitters, 2u);
}

TEST_F(MemoryTest, TooFewObjectsDealFewerPairsAndSayWhy) {
  engine::LogCapture log;
  const std::string one = R"(<objects><object><item>memory/cards/sun.png</item></object></objects>)";
  start(pairsXML(R"(<puzzle columns="3" rows="2"/>)", "", one));
  // The grid has room for three pairs, but one object gives only one pair, hence two cards.
  EXPECT_EQ(game->pCards.size(), 2u);
  EXPECT_TRUE(log.contains("[MEMORY] - Error"));
}

TEST_F(MemoryTest, AGridOfOnePlaceIsLoggedAndDealsOnePairToWin) {
  engine::LogCapture log;
  start(pairsXML(R"(<puzzle columns="1" rows="1"/>)"));
  // One place would round down to 1 / 2 = 0 pairs, a round nobody could finish, so one pair is
  // dealt all the same.
  ASSERT_EQ(game->pCards.size(), 2u);
  EXPECT_TRUE(log.contains("[MEMORY] - Error"));
  auto [a, b] = pair(1);
  tap(a);
  tap(b);
  EXPECT_EQ(world.count("gameIterationOK"), 1);
}

TEST_F(MemoryTest, TwoItemsPutTheirOwnPictureOnEachCardOfThePair) {
  const std::string twoPictures = R"(<objects>
      <object><item>memory/cards/sun.png</item><item>memory/cards/star.png</item></object>
    </objects>)";
  start(pairsXML(R"(<puzzle columns="2" rows="1"/>)", "", twoPictures));
  ASSERT_EQ(game->pCards.size(), 2u);
  // The names come from the picture files, and the check relies on pCards keeping the order of the
  // items. The shared pId, not the picture, makes the two cards a match.
  EXPECT_EQ(game->pCards[0]->group->name, "card_sun");
  EXPECT_EQ(game->pCards[1]->group->name, "card_star");
  EXPECT_EQ(game->pCards[0]->pId, game->pCards[1]->pId);
}

TEST_F(MemoryTest, ADestroyedGameStopsMidFlipAndMidTurnDown) {
  start(pairsXML(R"(<puzzle columns="3" rows="2"/>)"));
  auto [a1, a2] = pair(1);
  auto [b1, b2] = pair(2);
  tap(a1);
  tap(a2);  // stars and a wiggle pending
  tap(b1);
  tap(a1);  // nothing: matched
  // Kept in a local before destroy(), so the check does not depend on what the game still holds
  // afterwards.
  auto group = game->pDisplayGroup;
  game->destroy();
  // Long enough for the stars, due 200 ms after the match, and for the flip of b1 to have run had
  // they survived.
  world.advance(3000);
  EXPECT_TRUE(group->isRemoved());
  EXPECT_EQ(world.playsOf("gameok.mp3"), 0) << "the stars of a destroyed game never come";
}

}  // namespace
}  // namespace zendra::testing
