// Sound sequence: a sequence that grows note by note, the replay after a
// wrong note, the spacing of the notes and the end of the game.
#include "app/core/booksystem/sceneitems/games/memory/simon.h"

#include <gtest/gtest.h>

#include "app/musicgames/musicworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// Pads of the book's content; button 1 plays a longer note (a piano key's)
// than the others.
std::string simonXML(int buttons, int notes, const std::string& delay = "") {
  std::string kinds, places;
  for (int i = 1; i <= buttons; ++i) {
    const std::string n = std::to_string(i);
    kinds += "<button><muteimage width=\"200\" height=\"200\">music/simon/pad" + n +
             ".png</muteimage><soundimage width=\"200\" height=\"200\">music/simon/pad" + n +
             "lit.png</soundimage><audiofile>" + (i == 1 ? "music/pianola/key1.mp3" : "music/simon/note" + n + ".mp3") +
             "</audiofile></button>";
    places += "<buttonpos x=\"" + std::to_string(250 * i) + "\" y=\"400\"/>";
  }
  return "<item type=\"game\" gamemodule=\"memory.simon\">" +
         withSound(R"(<file id="completed">music/simon/completed.mp3</file>)") + "<puzzles><puzzle numiterations=\"" +
         std::to_string(notes) + "\" " + delay + ">" + places + "</puzzle></puzzles><buttons>" + kinds +
         "</buttons></item>";
}

class SimonTest : public ::testing::Test {
 protected:
  void start(int buttons, int notes, const std::string& delay = "") {
    game = world.buildMusicGame<Simon>(simonXML(buttons, notes, delay));
    game->startGame();
  }
  void tapButton(int number) { world.tapOn(*game->pButtons[number - 1]->group); }
  // Waits for the sequence so far to be played, then taps its first count notes.
  void repeat(std::size_t count) {
    world.advance(game->pDelayBetweenNotes * (game->pIndex - 1) + 50);
    ASSERT_FALSE(game->pPlaying);
    for (std::size_t i = 0; i < count; ++i) tapButton(game->pSequence[i]);
  }

  MusicWorld world;
  std::shared_ptr<Simon> game;
};

TEST_F(SimonTest, FourNotesAreFourStepsOfOneToFourNotes) {
  start(3, 4);
  ASSERT_EQ(game->pSequence.size(), 4u);
  for (std::size_t length = 1; length <= 4; ++length) {
    EXPECT_EQ(game->pIndex, static_cast<int>(length));
    repeat(length);
    if (length < 4) world.advance(Simon::kReplayDelayMs);
  }
  std::vector<int> steps;
  for (const auto& e : world.events) {
    if (e.name != "gameIterationOK") continue;
    steps.push_back(e.params["iteration"].get<int>());
    EXPECT_EQ(e.params["maxiterations"], 4);
  }
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(world.playsOf("music/simon/completed.mp3"), 1);
  // Taps after the end do nothing.
  tapButton(game->pSequence[0]);
  EXPECT_EQ(world.count("gameKO"), 0);
  world.advance(Simon::kCompletedDelayMs);
  ASSERT_EQ(world.count("gameCompleted"), 1);
  EXPECT_EQ(world.last("gameCompleted")->params["hasSticker"], false);
}

TEST_F(SimonTest, AWrongNoteReplaysTheSameSequenceAtTheSameLength) {
  start(3, 4);
  repeat(1);
  world.advance(Simon::kReplayDelayMs);
  ASSERT_EQ(game->pIndex, 2);
  const std::vector<int> sequence = game->pSequence;
  world.advance(game->pDelayBetweenNotes + 50);
  tapButton(sequence[0]);
  tapButton(sequence[1] % 3 + 1);  // any button but the second note's
  EXPECT_EQ(world.count("gameKO"), 1);
  EXPECT_EQ(world.playsOf("sound/gamewrong.mp3"), 1);
  // Taps during the wait do nothing.
  tapButton(sequence[0]);
  EXPECT_EQ(world.count("gameKO"), 1);
  world.clearPlayed();
  world.advance(Simon::kReplayDelayMs + game->pDelayBetweenNotes + 50);
  EXPECT_EQ(game->pIndex, 2);
  EXPECT_EQ(game->pSequence, sequence);
  EXPECT_EQ(world.played().size(), 2u);  // the two notes again, no more
  for (int i : {0, 1}) tapButton(sequence[i]);
  EXPECT_EQ(world.count("gameIterationOK"), 2);
}

TEST_F(SimonTest, NotesStartTheDelayApartWhateverTheirLength) {
  start(2, 3, R"(delaybetweennotes="250")");
  repeat(1);
  world.advance(Simon::kReplayDelayMs);
  repeat(2);
  world.clearPlayed();
  world.advance(Simon::kReplayDelayMs);
  const double first = world.now();
  world.advance(1000);
  std::vector<double> starts;
  for (const auto& e : world.engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play)) {
    starts.push_back(e.time - first);
  }
  ASSERT_EQ(starts.size(), 3u);
  // With two buttons the notes alternate; each outlasts the delay, so it
  // sounds on while the next starts.
  EXPECT_NE(game->pSequence[0], game->pSequence[1]);
  EXPECT_EQ(game->pSequence[0], game->pSequence[2]);
  for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 250, 34);
}

TEST_F(SimonTest, OneButtonIsLoggedAndDealsASequenceOfOneNote) {
  engine::LogCapture log;
  start(1, 3);
  EXPECT_TRUE(log.contains("has one button"));
  ASSERT_EQ(game->pSequence, (std::vector<int>{1}));
  repeat(1);
  world.advance(Simon::kCompletedDelayMs);
  EXPECT_EQ(world.count("gameCompleted"), 1);
  EXPECT_EQ(world.last("gameIterationOK")->params["maxiterations"], 1);
}

}  // namespace
}  // namespace zendra::testing
