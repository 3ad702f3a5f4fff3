// Listen and recognise, and tap the body part: taps judged by the end of a
// picture's sound, and taps judged by a masked region of a picture.
#include "app/core/booksystem/sceneitems/games/memory/listenandrecognize.h"
#include "app/core/booksystem/sceneitems/games/memory/tapbodypart.h"

#include <set>

#include <gtest/gtest.h>

#include "app/core/booksystem/libs/localize.h"
#include "app/musicgames/musicworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

std::string listenXML(int objects, int positions, int shown) {
  const char* names[] = {"bell", "drum", "trumpet", "whistle", "car", "rain"};
  std::string xml = "<item type=\"game\" gamemodule=\"music.listenandrecognize\" iterations=\"3\">" + kGameSounds +
                    "<puzzles><puzzle numobjects=\"" + std::to_string(shown) + "\"/></puzzles><positions>";
  for (int i = 0; i < positions; ++i) {
    xml += "<position left=\"" + std::to_string(200 + 180 * i) + "\" top=\"500\"/>";
  }
  xml += "</positions><objects>";
  for (int i = 0; i < objects; ++i) {
    const std::string n = names[i];
    xml += "<object imgfile=\"music/listen/" + n + ".png\" width=\"160\" height=\"160\" soundfile=\"music/listen/" + n +
           ".mp3\"/>";
  }
  return xml + R"(</objects><soundbutton width="150" height="150" left="666" top="150">music/listen/soundbutton.png</soundbutton></item>)";
}

class ListenTest : public ::testing::Test {
 protected:
  void start(int objects = 3, int positions = 3, int shown = 3) {
    game = world.buildMusicGame<ListenAndRecognize>(listenXML(objects, positions, shown));
    game->startGame();
  }
  double lengthOf(const ListenPicture& p) {
    return world.engine().audio().virtualBackend()->duration(p.sound.id).value_or(0);
  }
  // Until the sound of the picture has surely ended.
  void hearOut(const ListenPicture& p) { world.advance(lengthOf(p) + 100); }
  ListenPicture& picture(int id) { return *game->pObjects[static_cast<std::size_t>(id - 1)]; }

  MusicWorld world;
  std::shared_ptr<ListenAndRecognize> game;
};

TEST_F(ListenTest, ATapCountsOnlyWhenItsSoundPlaysToTheEnd) {
  start();
  hearOut(picture(1));
  // A wrong picture cut short by the answer: only the answer is judged.
  world.tapOn(*picture(2).image);
  world.advance(100);
  world.tapOn(*picture(1).image);
  EXPECT_TRUE(game->pGameFinished);
  hearOut(picture(1));
  EXPECT_EQ(world.eventNames(), (std::vector<std::string>{"startgame", "gameIterationOK"}));
  EXPECT_DOUBLE_EQ(picture(1).image->xScale, 1);
  EXPECT_DOUBLE_EQ(picture(2).image->xScale, 1);

  // The next round: a wrong picture heard out is wrong, and input opens after 2500 ms.
  world.advance(2500);
  ASSERT_EQ(game->pIteration, 2);
  hearOut(picture(1));
  world.tapOn(*picture(3).image);
  hearOut(picture(3));
  EXPECT_EQ(world.count("gameKO"), 1);
  world.tapOn(*picture(1).image);
  EXPECT_FALSE(picture(1).pulse.running());
  world.advance(2500);
  EXPECT_FALSE(game->pGameFinished);
}

TEST_F(ListenTest, TheSoundButtonCutsAPicturesSoundShortAndStandsFullSizeEachRound) {
  start();
  world.advance(150);
  EXPECT_LT(game->pPlayStatementButton->xScale, 1);
  world.tapOn(*picture(2).image);
  world.tapOn(*game->pPlayStatementButton);
  hearOut(picture(2));
  hearOut(picture(1));
  EXPECT_EQ(world.count("gameKO"), 0);
  EXPECT_DOUBLE_EQ(game->pPlayStatementButton->xScale, 1);

  // The answer tapped while the statement plays again cuts it short; the
  // next round's statement, heard out, leaves the button at full size.
  world.tapOn(*game->pPlayStatementButton);
  world.advance(200);
  world.tapOn(*picture(1).image);
  hearOut(picture(1));
  EXPECT_EQ(world.count("gameIterationOK"), 1);
  world.advance(2500);
  ASSERT_EQ(game->pIteration, 2);
  hearOut(picture(1));
  EXPECT_DOUBLE_EQ(game->pPlayStatementButton->xScale, 1);
}

TEST_F(ListenTest, AnAnswerWhoseSoundIsStoppedElsewhereLetsTheRoundGoOn) {
  start();
  hearOut(picture(1));
  world.tapOn(*picture(1).image);
  ASSERT_TRUE(game->pGameFinished);
  // Something else stops every channel, as a scene's own sound may.
  world.engine().audio().stop(0);
  world.advance(100);
  EXPECT_FALSE(game->pGameFinished);
  EXPECT_EQ(world.count("gameIterationOK"), 0);
  world.tapOn(*picture(1).image);
  hearOut(picture(1));
  EXPECT_EQ(world.count("gameIterationOK"), 1);
}

TEST_F(ListenTest, SomeObjectsAtSomePlacesInANewDrawEachRound) {
  start(4, 6, 3);
  std::set<std::string> seenPictures;
  std::set<std::pair<double, double>> seenPlaces;
  for (int round = 0; round < 12; ++round) {
    ASSERT_EQ(game->pObjects.size(), 3u);
    std::set<std::string> names;
    for (const auto& p : game->pObjects) {
      names.insert(p->image->name.substr(9));
      seenPlaces.insert({p->image->x, p->image->y});
    }
    EXPECT_EQ(names.size(), 3u);
    seenPictures.insert(names.begin(), names.end());
    game->nextIteration();
  }
  EXPECT_EQ(seenPictures.size(), 4u);
  EXPECT_EQ(seenPlaces.size(), 6u);
}

std::string bodyXML(const std::string& audio = R"(audiofile="tapbody_head.mp3")") {
  return "<item type=\"game\" gamemodule=\"nature.tapbodypart\" iterations=\"2\">" + kGameSounds +
         R"(<textstyle left="666" top="90" fontsize="60" width="1100"/><puzzles>
             <puzzle background="music/body/body.png" backgroundwidth="400" backgroundheight="760" backgroundleft="666"
                     backgroundtop="540" toucharea="music/body/toucharea.png" touchareawidth="400" touchareaheight="760"
                     toucharealeft="666" touchareatop="540" mask="music/body/mask_head.png" )" +
         audio + R"(>
               <text><translation lang="en">Where is the head?</translation>
                     <translation lang="ru">Где голова?</translation>
                     <translation lang="fr">Où est la tête ?</translation></text>
             </puzzle></puzzles></item>)";
}

class TapBodyPartTest : public ::testing::Test {
 protected:
  void start(const std::string& xml = bodyXML()) {
    game = world.buildMusicGame<TapBodyPart>(xml);
    game->startGame();
  }
  // A point of the body picture, in its own pixels from its top-left corner.
  engine::Point onPicture(double px, double py) const {
    return game->pGameGroup->localToContent({666 - 200 + px, 540 - 380 + py});
  }

  MusicWorld world;
  std::shared_ptr<TapBodyPart> game;
};

TEST_F(TapBodyPartTest, OnlyTheMaskedRegionIsRightAndASecondTapWaits) {
  struct Case {
    engine::Point at;  // in the picture's pixels; the head is a circle round (200, 120)
    const char* event;
  };
  for (const Case& c : {Case{{200, 120}, "gameIterationOK"}, Case{{200, 40}, "gameIterationOK"},
                        Case{{200, 500}, "gameKO"}, Case{{40, 420}, "gameKO"}, Case{{200, 225}, "gameKO"}}) {
    world.events.clear();
    start();
    world.tapAt(onPicture(c.at.x, c.at.y));
    EXPECT_EQ(world.count(c.event), 1) << c.at.x << ", " << c.at.y;
    // Taps during the 2500 ms after either are ignored.
    world.tapAt(onPicture(200, 120));
    world.tapAt(onPicture(200, 500));
    EXPECT_EQ(world.count("gameIterationOK") + world.count("gameKO"), 1);
    game->destroy();
  }
}

TEST_F(TapBodyPartTest, TheQuestionIsShownInCapitalsOfEveryLanguage) {
  struct Case {
    const char* language;
    const char* shown;
  };
  for (const Case& c : {Case{"en", "WHERE IS THE HEAD?"}, Case{"ru", "ГДЕ ГОЛОВА?"}, Case{"fr", "OÙ EST LA TÊTE ?"}}) {
    gConfig->pLanguage = c.language;
    _ = std::make_unique<Localize>();
    start();
    EXPECT_EQ(game->pText->pMultiLineText->text(), c.shown);
    game->destroy();
  }
  _.reset();
}

TEST_F(TapBodyPartTest, TheQuestionIsSpokenAgainOnATapButNotWhileLocked) {
  start();
  EXPECT_EQ(world.playsOf("zendra/speech/en/tapbody_head.mp3"), 1);
  world.advance(3000);
  world.tapOn(*game->pTextGroup);
  EXPECT_EQ(world.playsOf("zendra/speech/en/tapbody_head.mp3"), 2);
  world.tapAt(onPicture(200, 500));
  world.tapOn(*game->pTextGroup);
  EXPECT_EQ(world.playsOf("zendra/speech/en/tapbody_head.mp3"), 2);

  // Without a voice file the question is shown and tapping it says nothing.
  game->destroy();
  world.clearPlayed();
  start(bodyXML(""));
  world.tapOn(*game->pTextGroup);
  EXPECT_EQ(world.playsOf("tapbody_head.mp3"), 0);
}

}  // namespace
}  // namespace zendra::testing
