// Counting pictures: the counts a round deals and shows, the number
// choices beside them, and how a tapped number is judged.
#include "app/core/booksystem/sceneitems/games/maths/countitems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/counting/countingtest.h"

namespace zendra::testing {
namespace {

using maths::CountItems;

// Attributes only, without a tag, so that countGame can put a position of its own in front of them
// for each object.
const std::string kCat = R"(type="spineobject" path="books/common/characters/" skeletonfile="cat.json"
                            atlasfile="cat.atlas" imagespath="" xscale="0.2" yscale="0.2")";

// objects cats in a row, places choices along the bottom, a number picture
// per object.
std::string countGame(int objects, int places) {
  std::string xml = R"(<item type="game" gamemodule="maths.countitems" iterations="2">)" + kChoiceSounds + "<objects>";
  // Four objects stand at x 150, 270, 390 and 510; three places below are at x 300, 550 and 800.
  for (int i = 0; i < objects; ++i) {
    xml += "<object left=\"" + std::to_string(150 + 120 * i) + "\" top=\"300\" " + kCat + "/>";
  }
  xml += "</objects><numberspositions>";
  for (int i = 0; i < places; ++i) xml += "<position x=\"" + std::to_string(300 + 250 * i) + "\" y=\"750\"/>";
  xml += "</numberspositions><numbers>";
  // One number per object, not per place: with 4 objects and 3 places, a round has to leave one
  // number out. The audio name ends in the number itself, which lets a test tie a choice to its
  // sound; the fixed 0 in front suits counts up to 9.
  for (int i = 1; i <= objects; ++i) {
    xml += "<number width=\"100\" height=\"100\" audiofile=\"ES_05_0" + std::to_string(i) + ".mp3\">speechpaused.png</number>";
  }
  return xml + "</numbers></item>";
}

// Gives the first choice that is, or isn't, the solution. The reference points into the current
// round's choices, so ask again after a new round. A failed search is reported but still returns
// the front choice, so pNumbers must not be empty.
const CountItems::NumberChoice& choiceWhere(const CountItems& game, bool right) {
  for (const auto& choice : game.pNumbers) {
    if (choice->pIsSolution == right) return *choice;
  }
  ADD_FAILURE() << "no such choice";
  return *game.pNumbers.front();
}

TEST(CountItems, EveryRoundShowsAsManyObjectsAsTheRightChoiceSays) {
  struct Case {
    int objects, places;
  };
  // The cases cover the smallest deal, fewer places than objects, as many places as objects, and a
  // single place, where the one choice offered has to be the right one.
  for (const Case& c : std::vector<Case>{{2, 2}, {4, 3}, {5, 5}, {3, 1}}) {
    std::set<int> shownCounts;
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
      // A new world for each seed, so no deal depends on the one before and a failing seed can be
      // run alone.
      CountingWorld world;
      auto game = world.start<CountItems>(countGame(c.objects, c.places), seed);
      ASSERT_EQ(game->pNumbers.size(), static_cast<std::size_t>(c.places));
      const int shown = game->shownCount();
      shownCounts.insert(shown);
      std::set<int> numbers;
      for (const auto& choice : game->pNumbers) {
        numbers.insert(choice->number);
        EXPECT_GE(choice->number, 1);
        EXPECT_LE(choice->number, c.objects);
        EXPECT_EQ(choice->pAudioFile, "ES_05_0" + std::to_string(choice->number) + ".mp3");
      }
      // A set drops repeats, so equal sizes mean that no number was offered twice.
      EXPECT_EQ(numbers.size(), game->pNumbers.size()) << "the choices differ";
      EXPECT_EQ(choiceWhere(*game, true).number, shown);
      // Two objects with two places leave nothing to chance: the choices are 2 and then 1 for each
      // seed. That is why the check for varying counts below leaves this case out.
      if (c.objects == 2) {
        EXPECT_EQ(shown, 2) << "two objects are always both shown";
        EXPECT_EQ(game->pNumbers[0]->number, 2);
        EXPECT_EQ(game->pNumbers[1]->number, 1);
      }
    }
    if (c.objects > 2) EXPECT_GT(shownCounts.size(), 1u) << "the count changes from round to round";
  }
}

TEST(CountItems, ANumberReleasedOffItsPictureIsStillChosenAndAWrongOneLetsTheChildTryAgain) {
  CountingWorld world;
  auto game = world.start<CountItems>(countGame(4, 3), 5);
  world.advance(500);
  const auto& wrong = choiceWhere(*game, false);
  const int shown = game->shownCount();
  // Remembers which objects are shown, not just how many, since a new deal could show the same
  // count with other cats.
  std::vector<bool> visible;
  for (const auto& object : game->pObjects) visible.push_back(object.displayGroup->isVisible);

  world.clearPlayed();
  world.press(wrong.image->x, wrong.image->y);
  world.release(wrong.image->x + 300, wrong.image->y - 300);  // the finger slid off
  EXPECT_TRUE(game->pGameFinished) << "input closes at the release";
  const auto spoken = world.played();
  const std::string voice = "books/common/speech/en/" + wrong.pAudioFile;
  EXPECT_TRUE(std::any_of(spoken.begin(), spoken.end(), [&](const std::string& f) {
    // Played names may have a folder in front, so only the end is compared. The length test must
    // come first: for a shorter name the unsigned subtraction would wrap around and compare would
    // throw.
    return f.size() >= voice.size() && f.compare(f.size() - voice.size(), voice.size(), voice) == 0;
  })) << "the tapped number is spoken";
  const auto& right = choiceWhere(*game, true);
  // If this tap got through, gameIterationOK would no longer be 0 below.
  world.tap(right.image->x, right.image->y);  // closed: nothing
  world.advance(1000);
  EXPECT_EQ(world.count("gameKO"), 1u);
  EXPECT_EQ(world.count("gameIterationOK"), 0u);
  // 1250 ms after the release: the judgement has come within the first 1000, and the 200 ms pause
  // after it is over.
  world.advance(250);
  EXPECT_FALSE(game->pGameFinished) << "open again 200 ms after the judgement";
  EXPECT_EQ(game->shownCount(), shown);
  for (std::size_t i = 0; i < game->pObjects.size(); ++i) {
    EXPECT_EQ(game->pObjects[i].displayGroup->isVisible, visible[i]) << "the same objects stay";
  }

  world.tap(right.image->x, right.image->y);
  EXPECT_FALSE(game->pInstructions) << "the right number removes the hint";
  world.advance(1050);
  EXPECT_EQ(world.count("gameIterationOK"), 1u);
  EXPECT_EQ(world.count("gameKO"), 1u);
  world.advance(2600);
  ASSERT_EQ(game->pIteration, 2);
  // The second round has dealt new choices, so the right one is looked up again instead of reusing
  // the reference from round one.
  world.tap(choiceWhere(*game, true).image->x, choiceWhere(*game, true).image->y);
  world.advance(1050 + 2600);
  EXPECT_EQ(world.count("gameCompleted"), 1u);
}

TEST(CountItems, DestroyRemovesItsCharacters) {
  CountingWorld world;
  const std::size_t before = registeredSpineObjects();
  auto game = world.start<CountItems>(countGame(3, 2), 2);
  // Three more, whatever count the deal shows: hidden characters are registered as well and have
  // to be removed too.
  EXPECT_EQ(registeredSpineObjects(), before + 3);
  game->destroy();
  EXPECT_EQ(registeredSpineObjects(), before);
  // The game is still held here, so a timer left running after destroy would fire into it during
  // these 3 seconds.
  world.advance(3000);
}

}  // namespace
}  // namespace zendra::testing
