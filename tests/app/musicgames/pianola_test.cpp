// Piano score: the judgement of a key press by the distance of the nearest
// note, the step mode's glides, the missed notes of autoplay, the end of a
// song with its playback, and the level after a failed song. The songs are
// the book's song file, walked in its order: the first is
// [1,1] [1,1] [5,1] [5,1] [6,1] [6,1] [5,2] [4,1] [4,1] [3,1] [3,1] [2,1] [2,1] [1,2].
#include "app/core/booksystem/sceneitems/games/memory/pianola.h"

#include <gtest/gtest.h>

#include "app/musicgames/musicworld.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/libs/widgets/advancedtext.h"
#include "engine/display/text.h"

namespace zendra::testing {
namespace {

constexpr double kMarkX = 300;

std::string pianoXML(const std::string& puzzles = R"(<puzzle tempo="10" autoplay="0"/>)") {
  std::string keys, notes;
  for (int i = 1; i <= 8; ++i) {
    const std::string n = std::to_string(i);
    keys += "<key width=\"130\" height=\"300\" left=\"" + std::to_string(100 + 140 * i) +
            "\" top=\"760\" soundfile=\"music/pianola/key" + n + ".mp3\">music/pianola/key" + n + ".png</key>";
    notes += "<note width=\"80\" height=\"80\">music/pianola/note" + n + ".png</note>";
  }
  return "<item type=\"game\" gamemodule=\"music.pianola\" iterations=\"1\">" + kGameSounds + "<puzzles>" + puzzles +
         "</puzzles><keys>" + keys + R"(</keys>
           <partituremark width="110" height="220" left="300" top="222">music/pianola/mark.png</partituremark>
           <partiture left="1500" top="222" blackdistance="300">)" + notes + R"(</partiture>
           <progressbar left="666" top="440" rotation="90"/>
           <scoremessage font="Andika-Bold" fontsize="52" verygoodcolor="#00ff00" welldonecolor="#0000ff"
                         notbadcolor="#ffff00" wrongcolor="#ff0000"/>
           <finalmessage font="Andika-Bold" fontsize="100" stroke="4" color="#ffffff"/></item>)";
}

class PianolaTest : public ::testing::Test {
 protected:
  void start(const std::string& xml = pianoXML(), int level = 1) {
    game = world.buildMusicGame<Pianola>(xml);
    game->startGame(level);
  }
  void press(int key) {
    world.press(world.centreOf(*game->pKeys[key - 1].image).x, world.centreOf(*game->pKeys[key - 1].image).y);
    world.release(world.centreOf(*game->pKeys[key - 1].image).x, world.centreOf(*game->pKeys[key - 1].image).y);
  }
  // The judgement texts shown, oldest first.
  std::vector<std::string> messages() const {
    std::vector<std::string> shown;
    for (const auto& child : game->pGameGroup->children()) {
      if (child->name == "scoremessage") shown.push_back(static_cast<const engine::Text&>(*child).text());
    }
    return shown;
  }
  ScoreNote& note(std::size_t place) { return game->pPartitureNotes[place - 1]; }
  // Moves the whole score so that the note stands d right of the mark.
  void putNoteAt(std::size_t place, double d) {
    const double shift = kMarkX + d - note(place).group->x;
    for (ScoreNote& n : game->pPartitureNotes) n.group->x += shift;
  }
  int keySounds() {
    int n = 0;
    for (const std::string& file : world.played()) n += file.find("music/pianola/key") != std::string::npos ? 1 : 0;
    return n;
  }

  MusicWorld world;
  std::shared_ptr<Pianola> game;
};

TEST_F(PianolaTest, StepModeStartsWithANoteOnTheMarkAndAPerfectPressGlidesToTheNext) {
  start();
  ASSERT_EQ(game->pPartitureNotes.size(), 14u);
  EXPECT_EQ(note(1).group->x, kMarkX);
  EXPECT_EQ(note(2).group->x, kMarkX + 300);
  EXPECT_DOUBLE_EQ(note(1).group->xScale, 1);
  press(1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Perfect!"}));
  EXPECT_NEAR(game->scoreLevel(), 0.10, 1e-9);
  EXPECT_EQ(keySounds(), 1);
  EXPECT_EQ(game->pNoteCursor, 2u);
  world.advance(400);  // 300 units glide in 300 ms at tempo 10
  EXPECT_NEAR(note(2).group->x, kMarkX, 1e-6);
  EXPECT_NEAR(game->pProgressBar->pBar->yScale, 0.10, 1e-6);
}

TEST_F(PianolaTest, APressIsJudgedByTheDistanceOfTheNearestNote) {
  struct Case {
    double d;
    int key;
    std::vector<std::string> shown;
    double points;
    bool sounds;
  };
  const std::vector<Case> cases = {
      {0, 1, {"Perfect!"}, 10, true},     {9, 1, {"Perfect!"}, 9, true},        {-25, 1, {"Well Done!"}, 8, true},
      {50, 1, {"Not Bad!"}, 5, true},     {-69, 1, {"Not Bad!"}, 3, true},      {100, 1, {"Too Soon!"}, 0, true},
      {-100, 1, {"Too Late!"}, 0, true},  {70, 1, {"Too Soon!"}, 0, true},      {149, 1, {"Too Soon!"}, 0, true},
      {150, 1, {"Wrong Note!"}, 0, false}, {0, 2, {}, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("d " + std::to_string(c.d) + " key " + std::to_string(c.key));
    world.clearPlayed();
    start();
    // The notes stand 300 apart, so the second is always the nearest.
    putNoteAt(2, c.d);
    press(c.key);
    EXPECT_EQ(messages(), c.shown);
    EXPECT_NEAR(game->scoreLevel(), c.points / 100, 1e-9);
    EXPECT_EQ(keySounds(), c.sounds ? 1 : 0);
    EXPECT_EQ(world.playsOf("sound/gamewrong.mp3"), c.sounds ? 0 : 1);
    game->destroy();
  }
}

TEST_F(PianolaTest, AutoplayMarksAnUnplayedNoteMissingOnceAndAJudgedOneNever) {
  start(pianoXML(R"(<puzzle tempo="20" autoplay="1"/>)"));
  EXPECT_EQ(note(1).group->x, 1500);
  // Note 1 reaches the mark after 60 frames; a wrong key then judges it.
  world.advance(60 * engine::Runtime::kFrameMs);
  ASSERT_NEAR(note(1).group->x, kMarkX, 20);
  press(2);
  EXPECT_TRUE(note(1).pPlayed);
  // Note 1 passes 200 left of the mark unmarked; note 2, 300 behind it,
  // goes missing once, and so does note 3 after it.
  world.advance(20 * engine::Runtime::kFrameMs);
  EXPECT_TRUE(messages().empty());
  world.advance(10 * engine::Runtime::kFrameMs);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Missing!"}));
  world.advance(15 * engine::Runtime::kFrameMs);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Missing!", "Missing!"}));
  EXPECT_EQ(keySounds(), 0);
}

TEST_F(PianolaTest, ThePassIsJudgedOnTheBarsFinalLevel) {
  start();
  // Thirteen notes at 50 from the mark (5 points each), the last on it:
  // the bar still moves towards 0.75 when the song ends.
  const int keys[] = {1, 1, 5, 5, 6, 6, 5, 4, 4, 3, 3, 2, 2, 1};
  for (std::size_t i = 1; i <= 14; ++i) {
    world.advance(500);
    putNoteAt(i, i < 14 ? 50 : 0);
    press(keys[i - 1]);
  }
  ASSERT_TRUE(game->pGameFinished);
  EXPECT_LT(game->pProgressBar->pBar->yScale, 0.7);
  EXPECT_NEAR(game->scoreLevel(), 0.75, 1e-9);
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  auto final = game->pGameGroup->findByName("finalmessage");
  ASSERT_NE(final, nullptr);
  EXPECT_EQ(static_cast<AdvancedText&>(*final).mainText().text(), "Score: 75");
  // The playback plays the song's keys in order, then the game is completed.
  world.clearPlayed();
  world.advance(400 + 16 * 400 + 100);
  std::vector<std::string> expected;
  for (int k : keys) expected.push_back("key" + std::to_string(k) + ".mp3");
  EXPECT_EQ(world.playedSince(0, "pianola"), expected);
  EXPECT_EQ(world.count("gameCompleted"), 1);
  EXPECT_NEAR(game->pProgressBar->pBar->yScale, 0.75, 1e-6);
}

TEST_F(PianolaTest, AFailedSongStartsAgainALevelLowerDownToOne) {
  const std::string puzzles = R"(<puzzle level="1" tempo="10" autoplay="0"/><puzzle level="2" tempo="10" autoplay="0"/>
                                 <puzzle level="3" tempo="10" autoplay="0"/>)";
  for (const auto& [from, to] : {std::pair{3, 2}, std::pair{2, 1}, std::pair{1, 1}}) {
    world.events.clear();
    start(pianoXML(puzzles), from);
    game->endGame();
    EXPECT_EQ(world.count("gameKO"), 1);
    world.advance(400 + 16 * 400 + 100);
    ASSERT_EQ(world.count("startgame"), 2);
    EXPECT_EQ(world.last("startgame")->params["level"], to) << "from " << from;
    EXPECT_EQ(world.playsOf("gamebetter.mp3"), 1);
    // The same song is dealt again.
    EXPECT_EQ(game->pPartitureNotes.size(), 14u);
    EXPECT_FALSE(game->pGameFinished);
    world.clearPlayed();
    game->destroy();
  }
}

TEST_F(PianolaTest, TheJudgementTextsAreTranslatedInEveryOfferedLanguage) {
  Localize texts;
  texts.init();
  for (const char* text : {"Perfect!", "Well Done!", "Not Bad!", "Too Soon!", "Too Late!", "Wrong Note!", "Missing!",
                           "Score: "}) {
    for (const char* language : {"es", "la", "de", "fr", "it", "pt", "ru", "ca"}) {
      EXPECT_NE(texts.t(text, language), text) << text << " in " << language;
    }
  }
  // The game shows them in the current language.
  gConfig->pLanguage = "de";
  _ = std::make_unique<Localize>();
  _->init();
  start();
  press(1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"Perfekt!"}));
  _.reset();
}

}  // namespace
}  // namespace zendra::testing
