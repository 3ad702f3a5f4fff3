// The three drag-to-blank games played on dictionaries of the tests' own:
// what each deals, what a check decides, and a game without words.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/core/booksystem/sceneitems/games/language/completeword.h"
#include "app/core/booksystem/sceneitems/games/language/createwordfromsyllables.h"
#include "app/core/booksystem/sceneitems/games/language/dragnumbersyllables.h"
#include "engine/core/log.h"
#include "wordgamesworld.h"

namespace zendra::testing {
namespace {

// Holds the three sound entries that all three game descriptions splice in. It has to stay above
// kCreateWordXML and kCountXML, because constants at namespace scope are initialised in the order
// they are written.
const std::string kSounds = R"(<sound>
    <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>
    <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>
    <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file></sound>)";

// The letters argument is a comma-separated list of options, dealt onto four places, and missing
// is how many letters the puzzle asks to blank. Some tests cut or insert text by searching for
// "<position ", "<blankspace" and "<items", so those tags and their order must survive an edit.
std::string completeWordXML(const std::string& letters, int missing) {
  return R"(<item type="game" gamemodule="language.completeword" iterations="2">
      <checkbutton left="1180" top="820">checkbutton.png</checkbutton>)" +
         kSounds + R"(<puzzles><puzzle missingletters=")" + std::to_string(missing) + R"("/></puzzles>
      <optionspositions letters=")" + letters + R"(" colors="#ff0000,#00ff00,#0000ff,#ffff00">
        <position x="300" y="800"/><position x="500" y="800"/><position x="700" y="800"/><position x="900" y="800"/>
      </optionspositions>
      <statement fontsize="100" width="90" left="666" top="560"/>
      <blankspace width="90" height="120">words/letterblank.png</blankspace>
      <items left="666" top="270"/></item>)";
}

// The blanks share one row at y 540 and the tiles start at y 800, so a tile that has not been
// dragged lies well away from a blank.
const std::string kCreateWordXML = R"(<item type="game" gamemodule="language.createwordfromsyllables" iterations="2">
    <checkbutton left="1180" top="820">checkbutton.png</checkbutton>)" + kSounds + R"(
    <buttonspositions><position x="400" y="800"/><position x="666" y="800"/><position x="930" y="800"/></buttonspositions>
    <buttonsbg width="190" height="110">words/syllabletile.png</buttonsbg>
    <textstyle fontsize="60" width="190"/>
    <blankspace width="190" height="110" left="666" top="540" pixelsbetweensyllables="20">words/syllableblank.png</blankspace>
    <imageposition x="666" y="270"/></item>)";

// Tests drag to literal coordinates taken from here: the blanks are at (300, 570) and (1000, 570),
// and the number buttons stand at y 800. Moving one of them means changing the drags in the number
// test as well.
const std::string kCountXML = R"(<item type="game" gamemodule="language.dragnumbersyllables" iterations="2">
    <checkbutton left="1180" top="820">checkbutton.png</checkbutton>)" + kSounds + R"(
    <buttonspositions colors="#ff0000,#00ff00,#0000ff"><position x="500" y="800"/><position x="666" y="800"/><position x="830" y="800"/></buttonspositions>
    <buttonsstyle fontsize="100" width="100"/>
    <positions>
      <position imagex="300" imagey="250" textx="300" texty="430" blankx="300" blanky="570"/>
      <position imagex="1000" imagey="250" textx="1000" texty="430" blankx="1000" blanky="570"/>
    </positions>
    <textstyle fontsize="60" width="360"/>
    <blankspace width="110" height="110">words/numberblank.png</blankspace></item>)";

// Wraps the entries under "en", the language world() starts in. A test in another language has to
// write the whole JSON itself.
std::string dictionaryOf(const std::string& words) {
  return R"({"en": {)" + words + "}}";
}

// Reads where the piece is now, not where it belongs, so comparing it with home tells whether a
// piece has finished travelling back.
engine::Point at(const DragPiecePtr& p) { return {p->group->x, p->group->y}; }
// Must equal the left and top of the checkbutton element in all three descriptions, otherwise
// pressCheck touches empty space and no judgement follows.
engine::Point checkButton() { return {1180, 820}; }

// Presses and releases the check button and waits for its judgement.
void pressCheck(WordWorld& world) {
  // A frame runs between press and release so that the game sees them as two separate steps of one
  // touch.
  world.engine().input().injectTouch(engine::TouchPhase::Began, checkButton().x, checkButton().y, 1);
  world.advance(engine::Runtime::kFrameMs);
  world.engine().input().injectTouch(engine::TouchPhase::Ended, checkButton().x, checkButton().y, 1);
  world.advance(400);
}

// The first piece standing for the text that sits in no blank.
DragPiecePtr freePiece(const DragToBlank& board, const std::string& stands) {
  for (const DragPiecePtr& p : board.pieces()) {
    // An expired pBlank means that no blank holds the piece. With several free pieces for the same
    // text, the first in board order is returned.
    if (p->pId == stands && p->pBlank.expired()) return p;
  }
  // at() dereferences its argument, so a caller that drags the result must know that such a piece
  // is on the board.
  return nullptr;
}

// Each test writes its dictionary first and then asks for the world, which is created on that
// first request. Members are destroyed in reverse order, so the world is gone before the resource
// folder it reads from is deleted.
class WordGamesTest : public ::testing::Test {
 protected:
  void useWords(const std::string& words) { resources.bundledAppWithDictionary(dictionaryOf(words)); }
  WordWorld& world() {
    // The folder is handed over here, so useWords has to run before the first call. A test can
    // fill world_ itself to get another language, or reset it to get a new world with an empty
    // journal.
    if (!world_) world_ = std::make_unique<WordWorld>("en", withResources(resources.folder()));
    return *world_;
  }

  ScratchResources resources;
  std::unique_ptr<WordWorld> world_;
};

TEST_F(WordGamesTest, CompleteWordBlanksEachLetterOnceAndNoMoreThanItHas) {
  useWords(R"("nana": {"syllables": ["na", "na"], "image": ["banana.png", 220, 220]})");
  auto game = world().build<CompleteWord>(completeWordXML("a,n,x,z", 3));
  game->startGame();
  // "nana" has four tiles but two distinct letters, n and a. A letter is blanked at most once, so
  // asking for three still gives two blanks.
  ASSERT_EQ(game->pBoard->blanks().size(), 2u) << "three asked, two letters to blank";
  // A multiset keeps duplicates, so blanking the same letter twice, as in {"a", "a"}, would fail
  // the comparison.
  std::multiset<std::string> expected;
  for (const BlankPtr& blank : game->pBoard->blanks()) expected.insert(blank->pId);
  EXPECT_EQ(expected, (std::multiset<std::string>{"a", "n"}));
  // Each blank stands in for one hidden letter of the word, so the four tiles of "nana" leave two
  // visible.
  int hidden = 0;
  for (const auto& letter : game->pLetters) hidden += letter->isVisible ? 0 : 1;
  EXPECT_EQ(hidden, 2);
  ASSERT_EQ(game->pBoard->pieces().size(), 4u) << "one option on each place";
  EXPECT_TRUE(freePiece(*game->pBoard, "a") && freePiece(*game->pBoard, "n")) << "the blanked letters are offered";
}

TEST_F(WordGamesTest, CompleteWordDealsAnotherWordWhenOneHasNothingToBlank) {
  // "xyz" shares no letter with the options a, e, i, o and must be passed over. "bab" shares just
  // the a, so it gets one blank although two are asked.
  useWords(R"("xyz": {"syllables": ["xyz"], "image": ["sun.png", 220, 220]},
              "bab": {"syllables": ["bab"], "image": ["sun.png", 220, 220]})");
  auto game = world().build<CompleteWord>(completeWordXML("a,e,i,o", 2));
  game->startGame();
  // Several deals are looked at because a single one could land on "bab" by luck. Calling
  // nextIteration directly moves on without playing the round.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(game->pWord);
    EXPECT_EQ(game->pWord->word, "bab");
    EXPECT_EQ(game->pBoard->blanks().size(), 1u);
    game->nextIteration();
  }
}

TEST_F(WordGamesTest, CompleteWordCountsAccentedLettersAsOneTile) {
  // The á takes two bytes in UTF-8, so the word is five bytes long but has to give four tiles. Of
  // its letters only á and o are among the options, hence the two accepted blanks.
  useWords(R"("sofá": {"syllables": ["so", "fá"], "image": ["sofa.png", 220, 220]})");
  auto game = world().build<CompleteWord>(completeWordXML("á,o,x,z", 1));
  game->startGame();
  EXPECT_EQ(game->pLetters.size(), 4u);
  ASSERT_EQ(game->pBoard->blanks().size(), 1u);
  const std::string blanked = game->pBoard->blanks()[0]->pId;
  EXPECT_TRUE(blanked == "á" || blanked == "o") << blanked;
}

TEST_F(WordGamesTest, CompleteWordTakesTheLettersOfTheCurrentLanguage) {
  // This JSON is complete, with "ru" as its language, so dictionaryOf is not used. The world is
  // then made by hand, because world() would start it in English.
  resources.bundledAppWithDictionary(R"({"ru": {"луна": {"syllables": ["лу", "на"], "image": ["moon.png", 220, 220]}}})");
  world_ = std::make_unique<WordWorld>("ru", withResources(resources.folder()));
  std::string xml = completeWordXML("a,e,i,o", 2);
  // Replacing zero characters inserts the text before the first place. The description now has a
  // general list and lists for German and Russian, and the check on the pieces below shows that
  // the Russian one is used.
  xml.replace(xml.find("<position "), 0, R"(<letters lang="de">ä,ö</letters><letters lang="ru">у,а,к,л</letters>)");
  auto game = world().build<CompleteWord>(xml);
  game->startGame();
  EXPECT_EQ(game->pLetters.size(), 4u);
  // Both у and а occur in "луна" and in the Russian list, so the two letters asked for can be
  // blanked.
  ASSERT_EQ(game->pBoard->blanks().size(), 2u);
  for (const DragPiecePtr& piece : game->pBoard->pieces()) {
    EXPECT_TRUE(piece->pId == "у" || piece->pId == "а" || piece->pId == "к" || piece->pId == "л") << piece->pId;
  }
}

TEST_F(WordGamesTest, CompleteWordWithoutBlanksOrOptionPlacesIsNotWonByTheCheck) {
  useWords(R"("nana": {"syllables": ["na", "na"], "image": ["banana.png", 220, 220]})");
  std::string noBlank = completeWordXML("a,n", 1);
  // Cuts everything from the blankspace element up to the items element, which leaves the game
  // with no picture or size for a blank.
  noBlank.erase(noBlank.find("<blankspace"), noBlank.find("<items") - noBlank.find("<blankspace"));
  std::string noPlaces = completeWordXML("a,n", 1);
  // Removes the place elements one by one. The 2 added to the end position takes the closing "/>"
  // along, so the XML stays well formed.
  while (noPlaces.find("<position ") != std::string::npos) {
    const std::size_t from = noPlaces.find("<position ");
    noPlaces.erase(from, noPlaces.find("/>", from) + 2 - from);
  }
  for (const std::string& xml : {noBlank, noPlaces}) {
    // A new world for each description keeps the touches and events of one round out of the other.
    world_.reset();
    // Capturing starts before the build, so a message written while the description is read counts
    // as well as one from startGame.
    engine::LogCapture capture;
    auto game = world().build<CompleteWord>(xml);
    game->startGame();
    EXPECT_TRUE(game->pBoard->blanks().empty());
    pressCheck(world());
    EXPECT_TRUE(world().events.empty()) << "nothing to fill, nothing won";
    EXPECT_TRUE(capture.contains(CompleteWord::kModule));
  }
}

TEST_F(WordGamesTest, AFailedCheckSendsOnlyTheWrongPiecesHomeAndARightOneWins) {
  useWords(R"("nana": {"syllables": ["na", "na"], "image": ["banana.png", 220, 220]})");
  // Both distinct letters of "nana" are blanked, and x and z fill the other two places. An x is
  // therefore on offer and wrong in either blank.
  auto game = world().build<CompleteWord>(completeWordXML("a,n,x,z", 2));
  game->startGame();
  const auto& blanks = game->pBoard->blanks();
  ASSERT_EQ(blanks.size(), 2u);
  // The first blank right, the second with a wrong letter.
  DragPiecePtr right = freePiece(*game->pBoard, blanks[0]->pId);
  DragPiecePtr wrong = freePiece(*game->pBoard, "x");
  world().drag(at(right), blanks[0]->centre());
  world().drag(at(wrong), blanks[1]->centre());
  world().advance(200);
  pressCheck(world());
  // The whole journal is compared, so this also proves that the failed check raised exactly one
  // event.
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameKO"}));
  EXPECT_EQ(blanks[0]->pItem.lock(), right) << "the right letter stays";
  EXPECT_TRUE(wrong->pBlank.expired());
  // The wrong piece has left its blank at once but still has to travel, so its position is
  // compared only after this wait.
  world().advance(500);
  EXPECT_EQ(at(wrong), wrong->home);
  EXPECT_FALSE(game->pGameFinished) << "the game takes input again";

  // Only the second blank is filled again. The win that follows depends on the first letter having
  // stayed in place through the failed check.
  world().drag(at(freePiece(*game->pBoard, blanks[1]->pId)), blanks[1]->centre());
  pressCheck(world());
  EXPECT_EQ(world().events.back(), "gameIterationOK");
  for (const auto& letter : game->pLetters) EXPECT_TRUE(letter->isVisible) << "the whole word shows again";
}

TEST_F(WordGamesTest, SyllableTilesNeverStartInReadingOrderAndEqualSyllablesSwap) {
  useWords(R"("papa": {"syllables": ["pa", "pa"], "image": ["house.png", 220, 220]})");
  auto game = world().build<CreateWordFromSyllables>(kCreateWordXML);
  game->startGame();
  // A copy, so the places to compare with stay the same while the game deals again.
  const std::vector<engine::Point> places = game->pPositions;
  // Repeated because the deal is random. If two tiles were put in either order with even odds,
  // twenty deals would all avoid reading order about once in a million runs.
  for (int deal = 0; deal < 20; ++deal) {
    const auto& pieces = game->pBoard->pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_FALSE(pieces[0]->home == places[0] && pieces[1]->home == places[1]) << "deal " << deal;
    game->nextIteration();
  }
  // The tile of the first syllable into the second blank and the other way.
  const auto& blanks = game->pBoard->blanks();
  world().drag(at(game->pBoard->pieces()[0]), blanks[1]->centre());
  world().drag(at(game->pBoard->pieces()[1]), blanks[0]->centre());
  world().advance(600);
  pressCheck(world());
  // Both tiles stand for "pa", so the check has to compare the syllable and not which tile it is.
  // A single event in the journal shows that no failure came first.
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameIterationOK"}));
}

TEST_F(WordGamesTest, ANumberCopyFollowsTheFingerAndAMissIsRemoved) {
  useWords(R"("apple": {"syllables": ["ap", "ple"], "image": ["apple.png", 220, 220]})");
  auto game = world().build<DragNumberSyllables>(kCountXML);
  game->startGame();
  const auto& blanks = game->pBoard->blanks();
  ASSERT_EQ(blanks.size(), 2u) << "one word shown at both positions";
  EXPECT_EQ(game->pTexts.size(), 2u);
  // The second button is the right answer for the two syllables of "apple". Its place is the start
  // of both drags, and each drag makes a new copy there.
  const engine::Point two = game->pButtons[1].place;
  // The first drag ends on the right-hand blank. The second ends between the two pictures, where
  // there is no blank.
  world().drag(two, {1000, 570});
  world().drag(two, {666, 300});
  // A copy that missed is still on the board right after the release and disappears a little
  // later, so the count is two now and one after the wait.
  ASSERT_EQ(game->pBoard->pieces().size(), 2u);
  world().advance(250);
  EXPECT_EQ(game->pBoard->pieces().size(), 1u) << "the copy that missed is gone";
  // The copy moves from one blank to the other before the check.
  world().drag({1000, 570}, {300, 570});
  EXPECT_EQ(blanks[0]->pItem.lock(), game->pBoard->pieces()[0]);
  // One blank holds the right number and the other is empty again after the move, which is enough
  // for the check to fail.
  pressCheck(world());
  EXPECT_EQ(world().events, (std::vector<std::string>{"gameKO"}));
  world().advance(500);
  // Filling only the empty blank is enough to win, because the correct copy stayed in the other
  // one.
  world().drag(game->pButtons[1].place, {1000, 570});
  pressCheck(world());
  EXPECT_EQ(world().events.back(), "gameIterationOK");
  // Long enough for the game to go on to its next deal by itself, without a call to nextIteration.
  world().advance(3000);
  EXPECT_TRUE(game->pBoard->pieces().empty()) << "the next deal clears the copies in the blanks";
  world().drag(game->pButtons[0].place, {300, 570});
  ASSERT_EQ(game->pBoard->pieces().size(), 1u);
  // Keeps hold of the copy's group so that its state can still be read after the game has been
  // destroyed.
  const auto copy = game->pBoard->pieces()[0]->group;
  game->destroy();
  EXPECT_TRUE(copy->isRemoved()) << "a destroyed game takes its copies with it";
}

TEST_F(WordGamesTest, WithoutADictionaryEveryGameWaitsWithoutWordsAndSaysSo) {
  // The dictionary file exists, but its JSON breaks off in the middle and yields no words.
  resources.bundledAppWithDictionary(R"({"en": {"sun": )");
  // One world serves all three games, so the journal has to stay empty across the whole loop. The
  // capture is new on each pass, so every game must report the dictionary itself.
  for (const std::string& xml : {completeWordXML("a,e", 1), kCreateWordXML, kCountXML}) {
    engine::LogCapture capture;
    std::shared_ptr<DragToBlankGame> game;
    // The description decides which class is built, and text equal to neither constant belongs to
    // CompleteWord.
    if (xml == kCreateWordXML) game = world().build<CreateWordFromSyllables>(xml);
    else if (xml == kCountXML) game = world().build<DragNumberSyllables>(xml);
    else game = world().build<CompleteWord>(xml);
    game->startGame();
    EXPECT_TRUE(game->pBoard->blanks().empty());
    // With nothing dealt the game counts as finished from the start, and the press that follows
    // raises no event.
    EXPECT_TRUE(game->pGameFinished) << "nothing to play, nothing to win";
    pressCheck(world());
    EXPECT_TRUE(world().events.empty());
    EXPECT_TRUE(capture.contains("SYLLABIC DICCIONARY")) << game->pGameModule;
    EXPECT_TRUE(capture.contains(game->pGameModule));
    // Takes the game down before the next one is put at the same spot on the same stage.
    game->destroy();
  }
}

}  // namespace
}  // namespace zendra::testing
