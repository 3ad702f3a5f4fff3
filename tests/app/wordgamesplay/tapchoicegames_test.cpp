// The tap-choice word games: what each deals, which taps are right, the
// decoys of the letter game and when the first voice is spoken.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/core/booksystem/sceneitems/games/language/chooseimage.h"
#include "app/core/booksystem/sceneitems/games/language/findthem.h"
#include "app/core/booksystem/sceneitems/games/language/findwords.h"
#include "app/core/booksystem/sceneitems/games/language/selectcorrectsyllable.h"
#include "engine/core/log.h"
#include "wordplayworld.h"

namespace zendra::testing {
namespace {

// These tests run four tap-choice games in a simulated world. Each one sets the dictionary with
// useWords, builds a game from an XML string put together here, starts or deals it, and touches
// the places where its options lie. Results are read from the game's own fields, from
// world().events and from the log of played files. useWords replaces the world, so it has to come
// before build. Where a loop builds one game after another, it destroys each before the next.
const std::string kPlaces6 = R"(<position x="300" y="400"/><position x="600" y="400"/><position x="900" y="400"/>
    <position x="300" y="700"/><position x="600" y="700"/><position x="900" y="700"/>)";
// The tile template and found mark shared by the letter, word and syllable games; the picture game
// brings its own XML instead.
const std::string kOption = R"(<option colors="#ff0000,#00ff00"><image width="150" height="150">wordgames/lettertile.png</image>
    <textstyle fontsize="60" width="200"/></option><foundmark width="120" height="120">wordgames/foundmark.png</foundmark>)";

// The bounds least and most limit the wrong tiles of a deal. Passing the same number twice, as in
// (2, 2), takes the chance out of how many are asked for.
std::string findThemXML(const std::string& letters, int friendly, int least = 2, int most = 4) {
  return R"(<item type="game" gamemodule="language.findthem" iterations="3">)" + kPlaySounds + "<letters colors=\"#ff0000\">" +
         letters + "</letters><positions>" + kPlaces6 + R"(</positions><statement fontsize="100" left="666" top="150"/>)" +
         kOption + R"(<puzzles><puzzle mincorrectanswers=")" + std::to_string(least) + R"(" maxcorrectanswers=")" +
         std::to_string(most) + R"(" friendlyfactor=")" + std::to_string(friendly) + R"("/></puzzles></item>)";
}

// One letter for each kind of mirroring: F may flip both ways, R only horizontally, E not at all.
const std::string kThreeLetters =
    R"(<letter text="F" audiofile="wordgames_letter3.mp3" fliphorizontal="true" flipvertical="true"/>
       <letter text="R" audiofile="wordgames_letter1.mp3" fliphorizontal="true"/>
       <letter text="E" audiofile="wordgames_letter2.mp3"/>)";

// The letters to find come as a comma-separated list, such as "z,o". The limit of five has to
// count letters and not bytes: "árbol" has five letters but six bytes in UTF-8, and a test below
// expects it to be dealt.
std::string findWordsXML(const std::string& tofind) {
  return R"(<item type="game" gamemodule="language.findwords" iterations="3">)" + kPlaySounds +
         R"(<diccionaries><diccionary tofind=")" + tofind + R"(" wordmaxlength="5"/></diccionaries><positions>
         <position x="300" y="400"/><position x="600" y="400"/><position x="900" y="400"/></positions>
         <statement fontsize="100" left="666" top="150"/>)" + kOption + "</item>";
}

// Joined during static initialisation from kPlaySounds and kOption, so it has to stay below both:
// globals of one file are constructed in the order they are defined.
const std::string kSyllableXML = R"(<item type="game" gamemodule="language.selectcorrectsyllable" iterations="2">)" +
                                 kPlaySounds + R"(<buttonspositions><position x="300" y="800"/><position x="600" y="800"/>
    <position x="900" y="800"/></buttonspositions><imageposition x="666" y="270"/>
    <statement fontsize="90" width="900" left="666" top="560"/>)" + kOption + "</item>";

std::string chooseImageXML(const std::string& elastic = "1") {
  std::string items;
  // Three pictures for six places: the game shows each picture twice, so a deal has two right
  // pictures and four wrong ones.
  for (const char* name : {"sun", "cat", "ball"}) {
    items += std::string("<item image=\"wordgames/pictures/") + name + ".png\" width=\"200\" height=\"200\" audiofile=\"wordgames_" +
             name + ".mp3\"><text><translation lang=\"en\">" + name + "</translation></text></item>";
  }
  return R"(<item type="game" gamemodule="language.chooseimage" iterations="2">)" + kPlaySounds +
         R"(<objects random="1" elasticbuttons=")" + elastic + "\">" + items + "</objects><itempositions>" + kPlaces6 +
         R"(</itempositions><spines><item type="spineobject" id="bee" path="books/zendra/wordgames/" skeletonfile="bee.json"
         atlasfile="bee.atlas" imagespath="" left="500" top="330" idle="idle" wrong="wrong" finish="happy"/></spines>
         <audiobutton width="130" height="130" left="666" top="150" iscommonresource="1">wordgames/audiobutton.png</audiobutton>
         <textstyle fontsize="60" left="666" top="100"/></item>)";
}

// Fakes the end of the spoken instructions by dispatching the completed event for the id
// "speechbutton", then runs one frame before the caller looks at the result.
void sayInstructionsEnded(WordWorld& world) {
  world.engine().runtime().events().app.dispatchEvent("soundManager", {{"completed", true}, {"id", "speechbutton"}});
  world.advance(engine::Runtime::kFrameMs);
}

using TapChoiceGamesTest = WordPlayTest;

TEST_F(TapChoiceGamesTest, FriendlyFactorZeroNeverMirrorsAndAboveAHundredMirrorsEveryDecoy) {
  useWords("");
  for (int friendly : {0, 101}) {
    auto game = world().build<FindThem>(findThemXML(kThreeLetters, friendly));
    game->startGame();
    std::set<std::string> mirrorings;
    for (int deal = 0; deal < 12; ++deal) {
      const std::string target = game->pLetter->attr("text", "");
      // Only F may flip both ways, so the check that every decoy is mirrored is kept to deals
      // asking for F. With factor 101, deals of R and E check just their right tiles.
      const bool bothWays = target == "F";
      for (const ChoiceOptionPtr& option : game->pButtons) {
        // A negative scale on either axis is what shows a letter mirrored.
        const bool mirrored = option->text->xScale < 0 || option->text->yScale < 0;
        // The flag has to decide here, not the id: a mirrored decoy carries the same id as the
        // target and is still wrong.
        if (option->pIsSolution) {
          EXPECT_FALSE(mirrored);
          EXPECT_EQ(option->pId, target);
        } else if (friendly == 0) {
          EXPECT_FALSE(mirrored) << option->pId;
          EXPECT_NE(option->pId, target);
        } else if (bothWays) {
          EXPECT_TRUE(mirrored && option->pId == target) << "every decoy is the letter mirrored";
          mirrorings.insert(option->text->xScale < 0 ? "h" : "v");
        }
      }
      game->nextIteration();
    }
    if (friendly == 101) {
      // Over the twelve deals F has to come up, with at least one decoy flipped along each axis.
      // The set records only which axes occurred, not how often.
      EXPECT_EQ(mirrorings, (std::set<std::string>{"h", "v"})) << "half of them each way on average";
    }
    game->destroy();
  }
}

TEST_F(TapChoiceGamesTest, EveryRightTileMustBeFoundAndAFoundTileIsDone) {
  useWords("");
  auto game = world().build<FindThem>(findThemXML(kThreeLetters, 0, 2, 2));
  game->startGame();
  // The pointers are collected before the first tap, so both tiles stay at hand whatever the taps
  // do to the game.
  std::vector<ChoiceOptionPtr> right;
  for (const ChoiceOptionPtr& o : game->pButtons) {
    if (o->pIsSolution) right.push_back(o);
  }
  ASSERT_EQ(right.size(), 2u);
  tap(right[0]->place);
  tap(right[0]->place);
  EXPECT_TRUE(world().events.empty()) << "a found tile does nothing";
  // kPlaySounds gives magicspell.mp3 to the id "iterationok". A second play would mean the found
  // tile had been counted again.
  EXPECT_EQ(playsOf("magicspell.mp3"), 1);
  EXPECT_FALSE(game->pInstructions) << "the hint goes at the first right tap";
  tap(right[1]->place);
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameIterationOK"}));
}

TEST_F(TapChoiceGamesTest, TheFirstLetterWaitsForTheInstructionsAndLaterOnesDoNotTalkOverAVoice) {
  useWords("");
  auto game = world().build<FindThem>(findThemXML(kThreeLetters, 0));
  game->startGame();
  const std::string first = game->pLetter->attr("audiofile", "");
  // Time alone must not start the letter; it takes the completed event sent below.
  world().advance(500);
  EXPECT_EQ(playsOf(first), 0);
  sayInstructionsEnded(world());
  EXPECT_EQ(playsOf(first), 1);
  sayInstructionsEnded(world());
  EXPECT_EQ(playsOf(first), 1) << "once";
  // A voice-over still playing keeps the next letter silent.
  game->nextIteration();
  const std::string second = game->pLetter->attr("audiofile", "");
  // The next letter may be the first one again, and its earlier play is still in the log. The
  // expected count is then 1, while a different letter must have 0.
  EXPECT_EQ(playsOf(second), second == first ? 1 : 0);
}

TEST_F(TapChoiceGamesTest, ASingleLetterDealsWithoutEndAndSaysWhy) {
  useWords("");
  // The capture starts before the game is built, so messages logged during building and starting
  // are both caught.
  engine::LogCapture capture;
  auto game = world().build<FindThem>(findThemXML(R"(<letter text="E" audiofile="wordgames_letter2.mp3"/>)", 50, 2, 2));
  game->startGame();
  EXPECT_TRUE(capture.contains("single letter"));
  // Two decoys are asked for, but E is the only letter and has no flip attributes, so neither
  // another letter nor a mirrored E can fill those tiles.
  EXPECT_EQ(game->pButtons.size(), 2u) << "the right tiles only: no decoy can be drawn";
  EXPECT_FALSE(game->pGameFinished);
}

TEST_F(TapChoiceGamesTest, FindWordsFindsLettersWithoutRegardToCaseAndKeepsThemWhole) {
  // The three words fill the three places, so every deal shows them all and the set of right ones
  // is known in advance. The accented and Cyrillic letters take two bytes in UTF-8, so matching or
  // changing case byte by byte would not do.
  struct Case {
    std::string language, words, letter;
    std::set<std::string> right;
  };
  const auto word = [](const std::string& w) { return "\"" + w + "\": {\"syllables\": [\"" + w + "\"]}"; };
  const std::vector<Case> cases = {
      {"de", word("Apfel") + "," + word("Hund") + "," + word("Mama"), "a", {"Apfel", "Mama"}},
      {"es", word("sofá") + "," + word("árbol") + "," + word("sol"), "Á", {"sofá", "árbol"}},
      {"ca", word("pà") + "," + word("mà") + "," + word("sol"), "à", {"pà", "mà"}},
      {"ru", word("дом") + "," + word("кот") + "," + word("луна"), "О", {"дом", "кот"}},
  };
  for (const Case& c : cases) {
    // A new world for each language also starts with an empty event list, which lets the check
    // below compare the whole list.
    useWords(c.words, c.language);
    auto game = world().build<FindWords>(findWordsXML(c.letter));
    game->startGame();
    std::set<std::string> right;
    for (const ChoiceOptionPtr& o : game->pButtons) {
      if (o->pIsSolution) right.insert(o->pId);
    }
    EXPECT_EQ(right, c.right) << c.language;
    // The event may come only once all the right words are tapped: two in each case.
    for (const ChoiceOptionPtr& o : game->pButtons) {
      if (o->pIsSolution) tap(o->place);
    }
    EXPECT_EQ(world().events, (std::vector<std::string>{"gameIterationOK"})) << c.language;
    game->destroy();
  }
}

TEST_F(TapChoiceGamesTest, FindWordsPassesOverALetterNoWordHolds) {
  useWords(R"("sol": {"syllables": ["sol"]}, "mar": {"syllables": ["mar"]})");
  engine::LogCapture capture;
  auto game = world().build<FindWords>(findWordsXML("z,o"));
  for (int deal = 0; deal < 3; ++deal) {
    game->nextIteration();
    EXPECT_EQ(game->pTarget, "o");
    // Only "sol" has an o, so "mar" can never be the right option.
    EXPECT_EQ(game->pButtons.front()->pId, "sol") << "the first option holds the letter";
  }
  EXPECT_TRUE(capture.contains("no word holds the letter z"));
}

TEST_F(TapChoiceGamesTest, TooFewSyllablesFillWhatTheyCanAndTheGapCloses) {
  useWords(R"("papa": {"syllables": ["pa", "pa"], "image": ["house.png", 220, 220]})");
  engine::LogCapture capture;
  auto game = world().build<SelectCorrectSyllable>(kSyllableXML);
  game->startGame();
  // Both syllables of "papa" are "pa", so one distinct syllable is left for three button places.
  ASSERT_EQ(game->pButtons.size(), 1u) << "the right syllable is never offered twice";
  EXPECT_TRUE(capture.contains("different syllables"));
  const std::string gapped = game->pStatement->name;
  // Either syllable may be the one left out. The gap shows as two underscores, after or before the
  // remaining "pa".
  EXPECT_TRUE(gapped == "statement_pa__" || gapped == "statement___pa") << gapped;
  tap(game->pButtons.front()->place);
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameIterationOK"}));
  EXPECT_EQ(game->pStatement->name, "statement_papa");
}

TEST_F(TapChoiceGamesTest, AWrongPictureBetweenTheTwoRightOnesKeepsTheCount) {
  useWords("");
  auto game = world().build<ChooseImage>(chooseImageXML());
  game->startGame();
  ASSERT_EQ(game->pObjects.size(), 6u);
  std::vector<ChooseImage::PicturePtr> right, wrong;
  for (const auto& p : game->pObjects) (p->right ? right : wrong).push_back(p);
  ASSERT_EQ(right.size(), 2u) << "each picture twice";
  tap(placeOf(*right[0]->image));
  EXPECT_EQ(game->pGoodAnswers, 1);
  EXPECT_FALSE(game->pGameFinished);
  tap(placeOf(*wrong[0]->image));
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameKO"}));
  // The wait gives whatever the wrong answer set going a chance to disturb the count before it is
  // read.
  world().advance(600);
  EXPECT_EQ(game->pGoodAnswers, 1) << "a wrong tap does not undo a right one";
  tap(placeOf(*right[1]->image));
  // Only the last event is compared, because the earlier "gameKO" is still in the list.
  EXPECT_EQ(world().events.back(), "gameIterationOK");
}

TEST_F(TapChoiceGamesTest, PicturesSquashOnlyWhenElastic) {
  useWords("");
  for (const std::string& elastic : {std::string("1"), std::string("0")}) {
    auto game = world().build<ChooseImage>(chooseImageXML(elastic));
    game->startGame();
    const auto& picture = game->pObjects.front();
    // The touch is injected by hand because tap() also lifts the finger, and the squash has to be
    // read while the picture is held.
    world().engine().input().injectTouch(engine::TouchPhase::Began, picture->image->x, picture->image->y, 1);
    world().advance(engine::Runtime::kFrameMs);
    EXPECT_EQ(picture->image->xScale, elastic == "0" ? 1.0 : ChooseImage::kSquashX) << elastic;
    world().engine().input().injectTouch(engine::TouchPhase::Ended, picture->image->x, picture->image->y, 1);
    // The finger is lifted and the picture given time to recover before the game is destroyed.
    world().advance(1200);
    game->destroy();
  }
}

}  // namespace
}  // namespace zendra::testing
