// The drop-on-target word games: what each deals, how a drop is judged at
// once, and the bees' flowers.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/core/booksystem/sceneitems/games/language/addtocreatesyllable.h"
#include "app/core/booksystem/sceneitems/games/language/letterwordsyllable.h"
#include "app/core/booksystem/sceneitems/games/language/placefirstletter.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "wordplayworld.h"

namespace zendra::testing {
namespace {

// Two letter sets, with a row of starting places for each side at y = 700. The slots at (400, 360)
// and (900, 360) are the points the drag test aims at, so the two have to change together.
const std::string kSyllableXML = R"(<item type="game" gamemodule="language.addtocreatesyllable" iterations="2">)" +
                                 kPlaySounds + R"(
    <groups><group letters="m,p,s"/><group letters="a,e"/></groups>
    <operatorapositions><position x="200" y="700"/><position x="360" y="700"/></operatorapositions>
    <operatorbpositions><position x="900" y="700"/><position x="1060" y="700"/></operatorbpositions>
    <operatora fontsize="100" width="140" left="400" top="360"/>
    <operatorb fontsize="100" width="140" left="900" top="360"/>
    <result fontsize="120" left="666" top="160"/></item>)";

// Builds the game with the given number of starting places, 200 apart from x = 300: three places
// lie at 300, 500 and 700. The callers pass as many places as letters, so every letter offered has
// one.
std::string firstLetterXML(const std::string& letters, int places) {
  std::string positions;
  for (int i = 0; i < places; ++i) positions += "<position x=\"" + std::to_string(300 + 200 * i) + "\" y=\"800\"/>";
  return R"(<item type="game" gamemodule="language.placefirstletter" iterations="2">)" + kPlaySounds +
         R"(<optionspositions letters=")" + letters + R"(" colors="#ff0000,#00ff00,#0000ff,#ffff00">)" + positions +
         R"(</optionspositions>
      <statement left="945" top="372"><options fontsize="100" width="140"/><firstletter fontsize="100" width="140"/>
        <word fontsize="80" width="500" align="left"/></statement>
      <items left="420" top="330"/></item>)";
}

// Three starting places for the three bees. The check button's position, (1180, 820), is tapped by
// number in the bee test.
const std::string kBeesXML = R"(<item type="game" gamemodule="language.letterwordsyllable" iterations="2">
    <checkbutton left="1180" top="820">checkbutton.png</checkbutton>)" + kPlaySounds + R"(
    <button skeletonfile="wordgames/bee.json" atlasfile="wordgames/bee.atlas" imagespath="wordgames/"/>
    <buttonspositions><position x="300" y="210"/><position x="666" y="180"/><position x="1030" y="210"/></buttonspositions>
    <textstyle fontsize="50" width="400"/>
    <blankspace width="240" height="420">wordgames/flower.png</blankspace></item>)";

// Gives the first piece of that name, or null. A right answer is called "piece_right_" plus its
// letter and a decoy "piece_" plus its letter, so finding a name also tells how the game marked
// the piece.
DropPiecePtr pieceNamed(const DropOnTarget& drops, const std::string& name) {
  for (const DropPiecePtr& p : drops.pieces()) {
    if (p->group->name == name) return p;
  }
  return nullptr;
}

using DropTargetGamesTest = WordPlayTest;

TEST(FlowerTexts, HideTheWordTheSyllableAndOneWholeLetter) {
  struct Case {
    std::vector<std::string> syllables;
    std::size_t syllable, letter;
    std::vector<std::string> flowers;
  };
  // The flowers hide the whole word, then one syllable, then one letter of that syllable. For
  // "ca", "mió" with syllable 0 and letter 1 they read "_____", "__mió" and "c_mió". Each letter
  // costs one underscore, although "ó" and the Cyrillic letters take two bytes in UTF-8.
  const std::vector<Case> cases = {
      {{"so", "pa"}, 1, 0, {"____", "so__", "so_a"}},
      {{"лу", "на"}, 1, 0, {"____", "лу__", "лу_а"}},
      {{"so", "fá"}, 1, 1, {"____", "so__", "sof_"}},
      {{"ca", "mió"}, 0, 1, {"_____", "__mió", "c_mió"}},
  };
  for (const Case& c : cases) EXPECT_EQ(flowerTexts(c.syllables, c.syllable, c.letter), c.flowers) << c.flowers[2];
}

TEST_F(DropTargetGamesTest, TheSyllableTakesALetterOfEachSetAndTheVowelLeadsAboutHalfTheTime) {
  useWords("");
  auto game = world().build<AddToCreateSyllable>(kSyllableXML);
  game->startGame();
  int vowelFirst = 0;
  for (int deal = 0; deal < 100; ++deal) {
    const std::string syllable = game->pLetterA + game->pLetterB;
    const bool vowelLeads = game->pLetterA == "a" || game->pLetterA == "e";
    ASSERT_EQ(vowelLeads, game->pSwapped) << syllable;
    // Together with the line above, exactly one of the two letters is a vowel, whichever side it
    // is on.
    EXPECT_EQ(vowelLeads, game->pLetterB != "a" && game->pLetterB != "e") << syllable;
    vowelFirst += vowelLeads ? 1 : 0;
    // Dealt directly instead of by playing rounds, so the two iterations in the XML do not limit
    // the sample.
    game->nextIteration();
  }
  // An even chance gives about 50 in 100 with a standard deviation of 5, so the limits lie four
  // deviations away and a fair deal hardly ever fails.
  EXPECT_GT(vowelFirst, 30);
  EXPECT_LT(vowelFirst, 70);
}

TEST_F(DropTargetGamesTest, ALetterAnswersOnlyToItsOwnSlotAndStaysPlaced) {
  useWords("");
  auto game = world().build<AddToCreateSyllable>(kSyllableXML);
  game->startGame();
  DropPiecePtr left = pieceNamed(*game->pDrops, "piece_right_" + game->pLetterA);
  DropPiecePtr right = pieceNamed(*game->pDrops, "piece_right_" + game->pLetterB);
  ASSERT_TRUE(left && right);
  // Onto the other side's slot: home again, nothing judged.
  world().drag(placeOf(*left->group), {900, 360});
  // Gives the piece time to travel back before its place is compared with its home.
  world().advance(500);
  EXPECT_TRUE(world().events.empty());
  EXPECT_EQ(placeOf(*left->group), left->home);
  world().drag(placeOf(*left->group), {400, 360});
  world().advance(200);
  EXPECT_TRUE(left->pPlaced);
  EXPECT_EQ(playsOf("magicspell.mp3"), 1);
  // A placed letter cannot be picked up again.
  world().drag({400, 360}, {400, 700});
  world().advance(200);
  EXPECT_EQ(placeOf(*left->group), (engine::Point{400, 360}));
  EXPECT_TRUE(world().events.empty()) << "the round ends only with both letters";
  // A wrong letter on its own slot is a wrong answer.
  DropPiecePtr wrong;
  for (const DropPiecePtr& p : game->pDrops->pieces()) {
    // The decoy must come from the right letter's own set; one from the other set would just go
    // home from this slot without being judged.
    if (p->pSet == right->pSet && !p->pIsSolution) wrong = p;
  }
  ASSERT_TRUE(wrong);
  world().drag(placeOf(*wrong->group), {900, 360});
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameKO"}));
  world().advance(2600);
  world().drag(placeOf(*right->group), {900, 360});
  // The left letter is already in place, so this drop completes the pair. The earlier gameKO is
  // still in the list, hence only the last event is compared.
  EXPECT_EQ(world().events.back(), "gameIterationOK");
}

TEST_F(DropTargetGamesTest, TheFirstLetterKeepsTheWordsCaseBesideCapitalDecoys) {
  useWords(R"("cat": {"syllables": ["cat"], "image": ["cat.png", 220, 220]},
              "Xylo": {"syllables": ["Xy", "lo"], "image": ["cat.png", 220, 220]})");
  auto game = world().build<PlaceFirstLetter>(firstLetterXML("C,M,S", 3));
  game->startGame();
  ASSERT_TRUE(game->pWord);
  EXPECT_EQ(game->pWord->word, "cat") << "a word whose capital is not offered is never played";
  // A multiset, so a letter dealt twice would show up as a difference.
  std::multiset<std::string> shown;
  for (const DropPiecePtr& p : game->pDrops->pieces()) shown.insert(p->pId);
  // The right piece takes its case from the word, "c", while the decoys stay capitals as in the
  // XML. The offered "C" still has to match the word's first letter.
  EXPECT_EQ(shown, (std::multiset<std::string>{"c", "M", "S"}));
  EXPECT_TRUE(pieceNamed(*game->pDrops, "piece_right_c"));
}

TEST_F(DropTargetGamesTest, FirstLettersOfEveryAlphabetAreWholeLetters) {
  struct Case {
    std::string language, words, letters, first;
  };
  // The letters are offered as capitals and the words start in lower case, so matching has to
  // change case beyond ASCII. These first letters take two bytes in UTF-8, and cutting after one
  // byte would break the piece's name.
  const std::vector<Case> cases = {
      {"es", R"("árbol": {"syllables": ["ár", "bol"], "image": ["tree.png", 220, 220]})", "Á,B", "á"},
      {"ca", R"("àvia": {"syllables": ["à", "vi", "a"], "image": ["tree.png", 220, 220]})", "À,B", "à"},
      {"ru", R"("яблоко": {"syllables": ["яб", "ло", "ко"], "image": ["apple.png", 220, 220]})", "Я,Б", "я"},
  };
  for (const Case& c : cases) {
    useWords(c.words, c.language);
    auto game = world().build<PlaceFirstLetter>(firstLetterXML(c.letters, 2));
    game->startGame();
    ASSERT_TRUE(game->pWord) << c.language;
    ASSERT_EQ(game->pDrops->pieces().size(), 2u);
    EXPECT_TRUE(pieceNamed(*game->pDrops, "piece_right_" + c.first)) << c.language;
    // The next row builds another game in the same world, so this one is taken down first.
    game->destroy();
  }
}

TEST_F(DropTargetGamesTest, AWrongFirstLetterLocksTheGameForASecond) {
  useWords(R"("cat": {"syllables": ["cat"], "image": ["cat.png", 220, 220]})");
  auto game = world().build<PlaceFirstLetter>(firstLetterXML("C,M,S", 3));
  game->startGame();
  DropPiecePtr decoy = pieceNamed(*game->pDrops, "piece_M");
  ASSERT_TRUE(decoy);
  world().drag(placeOf(*decoy->group), PlaceFirstLetter::kTarget);
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameKO"}));
  world().advance(800);
  // Still locked after 800 ms and open again after 1100, which brackets the one-second lock.
  // pGameFinished serves as that lock here, although the round has not been won.
  EXPECT_TRUE(game->pGameFinished);
  world().advance(300);
  EXPECT_FALSE(game->pGameFinished);
  DropPiecePtr right = pieceNamed(*game->pDrops, "piece_right_c");
  world().drag(placeOf(*right->group), {880, 360});
  EXPECT_EQ(world().events.back(), "gameIterationOK");
  EXPECT_TRUE(right->pPlaced);
}

TEST_F(DropTargetGamesTest, ABeeLetGoInEmptySpaceIsWrongAndOnItsFlowerIsPlaced) {
  useWords(R"("sopa": {"syllables": ["so", "pa"]})");
  auto game = world().build<LetterWordSyllable>(kBeesXML);
  game->startGame();
  ASSERT_EQ(game->pBees.size(), 3u);
  EXPECT_EQ(game->pCarried[0], "sopa");
  LetterWordSyllable::Bee& bee = game->pBees[0];
  // Unlike the syllable game, where a letter on the other side's slot goes home unjudged, a bee
  // dropped away from the flowers counts as a wrong answer.
  world().drag(placeOf(*bee.piece->group), {666, 60});
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameKO"}));
  EXPECT_EQ(playsOf("gamewrong.mp3"), 1);
  world().advance(600);
  // Either of the two voices may be picked, so the sum checks that exactly one has played.
  EXPECT_EQ(playsOf("G_10.mp3") + playsOf("G_14.mp3"), 1) << "a wrong-answer voice";
  EXPECT_EQ(placeOf(*bee.piece->group), bee.piece->home);

  // The check button judges nothing: the drops do.
  tap({1180, 820});
  world().advance(400);
  EXPECT_EQ(world().events.size(), 1u);

  // Bee n belongs to flower n, so dropping them in step places all three.
  for (std::size_t n = 0; n < 3; ++n) {
    const LetterWordSyllable::Bee& b = game->pBees[n];
    world().drag(placeOf(*b.piece->group), game->pBlanks[n].top);
    EXPECT_TRUE(b.piece->pPlaced) << n;
    const LetterWordSyllable::Flower& flower = game->pBlanks[n];
    // Whatever part a flower hid, its text is now named after the whole word.
    EXPECT_EQ(flower.text->name, "flowertext_sopa");
    // The stars burst on the flower's text, on the screen, not below its edge.
    const auto& inFlower = flower.group->children();
    auto stars = std::ranges::find_if(inFlower, [](const auto& c) { return c->typeName() == "emitter"; });
    ASSERT_NE(stars, inFlower.end()) << n;
    EXPECT_EQ((*stars)->y, flower.text->y);
    // The emitter sits inside the flower's group, so its y counts from the group; adding the
    // group's own y gives the height on the screen.
    EXPECT_LT(flower.group->y + (*stars)->y, 960);
  }
  EXPECT_EQ(world().events.back(), "gameIterationOK");
  EXPECT_EQ(playsOf("magicspell.mp3"), 3);
}

TEST_F(DropTargetGamesTest, TheBeesLetterIsAWholeCyrillicLetter) {
  useWords(R"("луна": {"syllables": ["лу", "на"]})", "ru");
  auto game = world().build<LetterWordSyllable>(kBeesXML);
  game->startGame();
  // Several deals are tried because a new one may pick another syllable or letter.
  for (int deal = 0; deal < 10; ++deal) {
    const std::string& letter = game->pCarried[2];
    // Counted in letters, not bytes: a lone half of a two-byte Cyrillic letter must not pass.
    EXPECT_EQ(wordtext::letterCount(letter), 1u);
    EXPECT_NE(game->pCarried[1].find(letter), std::string::npos) << "a letter of the syllable";
    game->nextIteration();
  }
}

}  // namespace
}  // namespace zendra::testing
