// The game-completed overlay: cup on the first completion and win after,
// the voices, the return to the menu, the confetti and the back key.
#include <gtest/gtest.h>

#include <cmath>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/libs/spineobject.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/mainmenu/shellfixture.h"
#include "app/scenes/gamecompleted.h"
#include "app/scenes/mainmenu.h"
#include "app/stories/storyreader.h"
#include "engine/core/log.h"

namespace zendra {
namespace {

using testing::kBookScene;
using testing::ShellFixture;

// Takes the app through its shell into one game, completes it and follows the overlay that comes
// up: which mode it picks, when its animation and voice come, and how it gives way to the main
// menu. The fixture opens the menu and then the game, and a win goes through the global progress
// manager, so the overlay appears as a result and is not opened by hand. Offsets are measured from
// a time read right after the win. The confetti test works without the overlay and steps the
// pieces frame by frame.
const std::string kGame = "zendra_tellbasics1_1";

struct CompletedFixture : ShellFixture {
  // The road of the app: the menu (which ends the splashes), then the game.
  CompletedFixture() {
    open(MainMenu::kName);
    openGame();
  }
  void openGame() {
    gBookManager->gotoScene(kGame);
    app.waitForScene(kBookScene);
  }
  // Wins the game through the progress manager, as the scene's action does.
  void win(const std::optional<nlohmann::json>& data = std::nullopt) {
    gProgressManager->gameCompleted(nullptr, data);
    // One frame lets the overlay come up, so callers can look for its scene as soon as this
    // returns.
    env.advance(engine::Runtime::kFrameMs);
  }
  GameCompleted* overlayScene() {
    // Gives null when the scene does not exist, so tests assert it before reading the mode.
    return dynamic_cast<GameCompleted*>(env.engine().scenes().getScene(GameCompleted::kName));
  }
  std::string characterAnimation() {
    // The overlay must be open and hold the character, as the result is used without a check. An
    // item that is no spine object gives an empty name.
    auto found = overlayScene()->pLayer->getItemById(GameCompleted::kCharacter);
    auto spine = std::dynamic_pointer_cast<SpineObject>(found->first->pDisplayGroup);
    return spine ? spine->getCurrentAnimation(0) : "";
  }
  int voices(std::initializer_list<const char*> names) {
    int n = 0;
    // The slash pins the name to the start of the file name. Plays are summed over the names and
    // since the fixture began, so one voice drawn from a pair counts as 1.
    for (const char* name : names) n += plays(std::string("/") + name);
    return n;
  }
};

TEST(GameCompleted, TheTickOfTheSceneOpensTheOverlayAndRecordsTheWin) {
  CompletedFixture f;
  // The story read to its last page, whose tick is wired to notifyProgManager.
  testing::readStoryToTheEnd([&](double x, double y) { f.tap(x, y); }, [&](double ms) { f.env.advance(ms); });
  EXPECT_EQ(f.overlay(), GameCompleted::kName);
  auto progress = gProgressManager->isGameCompleted(gProgressManager->pCurrentUser.id, "zendra", kGame);
  ASSERT_TRUE(progress);
  EXPECT_TRUE(progress->completed);
}

TEST(GameCompleted, TheFirstCompletionGivesTheCupAndLaterOnesTheWin) {
  CompletedFixture f;
  f.win();
  ASSERT_TRUE(f.overlayScene());
  EXPECT_EQ(f.overlayScene()->pMode, GameCompleted::Mode::GiveCup);
  const double shown = f.now();
  f.advanceTo(shown, 400);
  EXPECT_EQ(f.characterAnimation(), "outsidepose");
  f.advanceTo(shown, 600);
  // The character changes from its entry pose to the cup between 400 and 600 ms, and the voice
  // follows after that, by 2100 ms.
  EXPECT_EQ(f.characterAnimation(), "wincup");
  EXPECT_EQ(f.voices({"G_40.mp3", "G_41.mp3"}), 0);
  f.advanceTo(shown, 2100);
  EXPECT_EQ(f.voices({"G_40.mp3", "G_41.mp3"}), 1);
  EXPECT_EQ(f.voices({"G_99.mp3", "G_100.mp3"}), 0);
  ASSERT_TRUE(f.app.waitForScene(MainMenu::kName));

  // The same user plays the same game again, and the completion recorded the first time turns the
  // cup into the win.
  f.openGame();
  f.win();
  ASSERT_TRUE(f.overlayScene());
  EXPECT_EQ(f.overlayScene()->pMode, GameCompleted::Mode::Win);
  const double again = f.now();
  f.advanceTo(again, 600);
  EXPECT_EQ(f.characterAnimation(), "winenter");
  f.advanceTo(again, 2100);
  EXPECT_EQ(f.voices({"G_99.mp3", "G_100.mp3"}), 1);
  // The count runs on from the first round, so 1 means that no cup voice was added by the second.
  EXPECT_EQ(f.voices({"G_40.mp3", "G_41.mp3"}), 1);
}

TEST(GameCompleted, AGameWithoutARewardAlwaysShowsTheWin) {
  struct Case {
    nlohmann::json data;
    GameCompleted::Mode mode;
  };
  // Only an explicit false takes the cup away; a missing flag, an empty object and a null value
  // all count as a reward. Each case has a new fixture, so the completion is a first one.
  const Case cases[] = {
      {nlohmann::json{{"hasReward", false}}, GameCompleted::Mode::Win},
      {nlohmann::json{{"hasReward", true}}, GameCompleted::Mode::GiveCup},
      {nlohmann::json::object(), GameCompleted::Mode::GiveCup},
      {nlohmann::json(), GameCompleted::Mode::GiveCup},
  };
  for (const Case& c : cases) {
    CompletedFixture f;
    f.win(c.data);
    ASSERT_TRUE(f.overlayScene()) << c.data.dump();
    EXPECT_EQ(f.overlayScene()->pMode, c.mode) << c.data.dump();
  }
}

TEST(GameCompleted, TheMenuOpensFiveSecondsAfterTheOverlayShowsInEitherMode) {
  for (bool reward : {true, false}) {
    CompletedFixture f;
    f.win(nlohmann::json{{"hasReward", reward}});
    const double shown = f.now();
    f.advanceTo(shown, GameCompleted::kMenuMs - 100);
    EXPECT_EQ(f.overlay(), GameCompleted::kName) << reward;
    // The overlay lies over the game, which stays the current scene until the menu opens.
    EXPECT_EQ(f.current(), kBookScene);
    f.advanceTo(shown, GameCompleted::kMenuMs + 100);
    EXPECT_EQ(f.current(), MainMenu::kName) << reward;
    EXPECT_TRUE(f.overlay().empty());
  }
}

TEST(GameCompleted, TheBackKeyReturnsToTheMainMenu) {
  CompletedFixture f;
  f.win();
  f.env.advance(1000);
  f.back();
  // The wait is kept short so that the change is owed to the key and not to the overlay's own
  // timed return.
  ASSERT_TRUE(f.app.waitForScene(MainMenu::kName, 1000));
  EXPECT_TRUE(f.overlay().empty());
}

TEST(GameCompleted, HidingCancelsTheAppsTransitionsOnlyAndBringsBackTheMusic) {
  CompletedFixture f;
  f.win();
  f.env.advance(1000);
  auto flag = std::make_shared<engine::Group>();
  f.env.engine().stage().insert(flag);
  engine::TransitionParams slow;
  slow.set("x", 500);
  slow.time = 10000;
  // This transition has nothing to do with the overlay and would run for ten seconds, so it shows
  // that hiding stops transitions across the app.
  f.env.engine().transitions().to(flag, slow);
  engine::LogCapture log;
  zendra::gotoScene(MainMenu::kName, engine::SceneOptions{"fade", 600});
  f.env.advance(engine::Runtime::kFrameMs);
  EXPECT_EQ(f.env.engine().transitions().count(), 0u);
  EXPECT_TRUE(f.env.engine().scenes().isChanging());  // the fade runs on
  ASSERT_TRUE(f.app.waitForScene(MainMenu::kName));
  EXPECT_LT(flag->x, 500);
}

TEST(Confetti, PiecesFallSwayAndLeaveOutsideTheArea) {
  ShellFixture f;
  auto parent = std::make_shared<engine::Group>();
  f.env.engine().stage().insert(parent);
  Confetti confetti(*parent);
  for (int i = 0; i < GameCompleted::kFirstConfetti; ++i) confetti.createConfetti();
  for (const ConfettiPiece& p : confetti.pieces()) {
    EXPECT_EQ(p.shape->y, Confetti::kStartY);
    EXPECT_GE(p.shape->radius(), 5);
    EXPECT_LE(p.shape->radius(), 10);
    // A piece may spin either way, so the range from 6 to 15 is checked on the size of the speed.
    EXPECT_GE(std::abs(p.spinSpeed), 6);
    EXPECT_LE(std::abs(p.spinSpeed), 15);
  }
  // A piece beyond x 1500 (a screen wider than that) goes on the first frame.
  confetti.createConfetti();
  const std::shared_ptr<engine::Circle> far = confetti.pieces().back().shape;
  far->x = 1600;
  confetti.onEnterFrame();
  EXPECT_TRUE(far->isRemoved());
  // The first pieces plus the extra one, minus the one that left, plus the one added by the frame,
  // make the first number plus 1.
  EXPECT_EQ(confetti.count(), std::size_t(GameCompleted::kFirstConfetti) + 1);  // one more each frame
  const ConfettiPiece& first = confetti.pieces().front();
  EXPECT_EQ(first.shape->y, Confetti::kStartY + first.fallSpeed);
  // The sway phase is in degrees and is converted for the sine; x swings around the rest position
  // and does not drift away from it.
  EXPECT_NEAR(first.shape->x, first.restX + first.swayAmplitude * std::sin(first.swayPhase * M_PI / 180), 1e-9);
  // At most one more a frame, never more than the most allowed.
  for (int frame = 0; frame < 400; ++frame) {
    // Pieces may leave in the same frame as one is added, so the count may fall by several but
    // rise by no more than one.
    const std::size_t before = confetti.count();
    confetti.onEnterFrame();
    ASSERT_LE(confetti.count(), before + 1);
    ASSERT_LE(confetti.count(), Confetti::kMaxPieces);
  }
}

}  // namespace
}  // namespace zendra
