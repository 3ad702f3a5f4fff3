// The paint studio: the sticker drag-direction rule and list sizes, the
// options menu's places and fold timings, the studio's 45 s reward (once),
// its tool menu driving the canvas, stickers lifted, dropped, slid out from
// under the menu and closed, the reset question, and the easel's road in.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/config.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/core/libs/navigationbuttons/optionsmenu.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/mainmenu/shellfixture.h"
#include "app/scenes/activitystart.h"
#include "app/scenes/genericpopup.h"
#include "app/scenes/mainmenu.h"
#include "app/scenes/parentalgate.h"
#include "app/specialgames/paint/paint.h"
#include "app/specialgames/paint/paintcanvas.h"
#include "app/specialgames/paint/paintmenu.h"
#include "app/specialgames/paint/stickers.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

using stickers::DragKind;
using testing::ShellFixture;

// ---------------------------------------------------------------- stickers

TEST(StickerDrag, TheDirectionIsDecidedAtSevenUnitsOfTravel) {
  // Each row gives sideways and upright travel with the verdict expected. Two things decide it:
  // the straight-line length must reach 7, then the ratio dx / dy chooses, with anything above 0.5
  // lifting. So (5, 5), 7.07 units long with a ratio of 1, lifts.
  struct Case {
    double dx, dy;
    DragKind kind;
  };
  const Case cases[] = {
      {0, 7, DragKind::Scroll},      // purely upright
      {7, 0, DragKind::Lift},        // purely sideways
      {3.5, 7, DragKind::Scroll},    // Dx / Dy = 0.5 exactly still scrolls
      {3.6, 7, DragKind::Lift},      // just past 0.5 lifts
      {5, 5, DragKind::Lift},        // diagonal
      {4, 4, DragKind::Undecided},   // 5.66 units: not yet
      {0, 6.99, DragKind::Undecided},
  };
  // The inputs are printed on failure because every row shares this one assertion.
  for (const Case& c : cases) EXPECT_EQ(stickers::classify(c.dx, c.dy), c.kind) << c.dx << ", " << c.dy;
}

// The distances are summed without their sign, so a finger moving to and fro still gathers travel.
// After the third step the sums are 6 and 2, a length of 6.32 and still undecided; the fourth
// makes them 7 and 2, a length of 7.28 with a ratio of 3.5, which lifts.
TEST(StickerDrag, TravelAddsUpAxisByAxisWhicheverWayTheFingerGoes) {
  stickers::DragDirection drag;
  EXPECT_EQ(drag.add(3, 0), DragKind::Undecided);
  EXPECT_EQ(drag.add(-3, 0), DragKind::Undecided);  // back again: 6 units sideways
  EXPECT_EQ(drag.add(0, -2), DragKind::Undecided);
  EXPECT_EQ(drag.add(1, 0), DragKind::Lift);
  EXPECT_DOUBLE_EQ(drag.dx(), 7);
  EXPECT_DOUBLE_EQ(drag.dy(), 2);
}

// The longer side decides and the scale never goes above 1: 110 / 220 gives 0.5 whichever side is
// long, 110 / 200 gives 0.55, and an 80 by 60 picture is not enlarged.
TEST(StickerList, ALongPictureIsFittedToOneHundredTen) {
  EXPECT_DOUBLE_EQ(stickers::listScale(220, 100), 0.5);
  EXPECT_DOUBLE_EQ(stickers::listScale(80, 60), 1);
  EXPECT_DOUBLE_EQ(stickers::listScale(110, 110), 1);
  EXPECT_DOUBLE_EQ(stickers::listScale(100, 220), 0.5);
  EXPECT_DOUBLE_EQ(stickers::listScale(200, 200), 0.55);
}

TEST(StickerList, AStickerUnderTheMenuIsMovedBesideIt) {
  // The arguments are the sticker's centre, its width and the menu's right edge. A sticker 80 wide
  // centred at 100 lies under a menu ending at 300, so its centre moves to that edge plus half its
  // width plus the margin.
  EXPECT_DOUBLE_EQ(stickers::clearOfMenu(100, 80, 300), 300 + 40 + stickers::kClearOfMenu);
  // Here the left edge is at 500 - 40 = 460, already past 300, so the place is left as it was.
  EXPECT_DOUBLE_EQ(stickers::clearOfMenu(500, 80, 300), 500);
}

// ---------------------------------------------------------------- options menu

struct OptionsFixture : ShellFixture {
  // The callback writes into this fixture, so the fixture has to outlive the menu. The tests get
  // this by declaring the fixture first, since locals are destroyed in reverse order.
  std::unique_ptr<OptionsMenu> make(std::vector<OptionsMenuEntry> entries, const std::string& direction = "up") {
    auto menu = std::make_unique<OptionsMenu>(entries, [this](bool folded) { toggles.push_back(folded); },
                                              direction);
    menu->pDisplayGroup->x = 600;
    menu->pDisplayGroup->y = 600;
    env.engine().stage().insert(menu->pDisplayGroup);
    return menu;
  }
  // Touches are given in content coordinates, so the object's own origin is converted at the
  // moment of the press; an entry that is moving is hit where it is now.
  void press(const engine::DisplayObjectPtr& object) {
    const engine::Point at = object->localToContent({0, 0});
    tap(at.x, at.y);
  }
  // These are places relative to the menu's group, so the 600 it was put at does not appear in
  // them.
  std::vector<double> ys(const OptionsMenu& menu) {
    std::vector<double> out;
    for (const auto& b : menu.pButtons) out.push_back(b.group->y);
    return out;
  }
  // One value for each call of the menu's callback, in order: false when it opened, true when it
  // folded.
  std::vector<bool> toggles;
};

TEST(OptionsMenu, EntriesUnfoldToTheirPlacesInEitherDirection) {
  OptionsFixture f;
  auto up = f.make({{"savebutton", {}}, {"resetbutton", {}}});
  // Folded entries all wait at the main button's own place, hidden, and unfold from there.
  EXPECT_EQ(f.ys(*up), (std::vector<double>{0, 0}));
  EXPECT_FALSE(up->pButtons[0].group->isVisible);
  up->toggleOptions();
  f.env.advance(OptionsMenu::kUnfoldMs + 50);
  // The first entry stands 103 units from the main button and the next 93 further, hence 103 + 93
  // = 196. The 50 ms added to the unfold time let the movement end, as the places are compared
  // exactly.
  EXPECT_EQ(f.ys(*up), (std::vector<double>{-103, -196}));
  EXPECT_TRUE(up->pButtons[1].group->isVisible);
  auto down = f.make({{"savebutton", {}}, {"resetbutton", {}}}, "down");
  down->toggleOptions();
  f.env.advance(OptionsMenu::kUnfoldMs + 50);
  // Downwards the distances are the same and only the sign changes.
  EXPECT_EQ(f.ys(*down), (std::vector<double>{103, 196}));
}

TEST(OptionsMenu, OnOemTheShareAndRateEntriesTakeNoPlace) {
  OptionsFixture f;
  gConfig->pPlatform = "OEM";
  auto menu = f.make({{"ratebutton", {}}, {"musicon", {}}, {"sharebutton", {}}, {"savebutton", {}}, {"resetbutton", {}}});
  menu->toggleOptions();
  f.env.advance(OptionsMenu::kUnfoldMs + 50);
  // Five entries are asked for and three remain. They close up without gaps at 103, 196 and 289,
  // so the music entry, second in the list, takes the first place.
  EXPECT_EQ(f.ys(*menu), (std::vector<double>{-103, -196, -289}));
  EXPECT_EQ(menu->pButtons[0].group->name, "musicon");
}

TEST(OptionsMenu, AnOpenColumnFoldsByItselfAfterFiveSeconds) {
  OptionsFixture f;
  auto menu = f.make({{"savebutton", {}}, {"resetbutton", {}}});
  f.press(menu->pMainButton);
  EXPECT_FALSE(menu->pIsFolded);
  // The clock is read after the press, because the tap may itself take time; the limits below are
  // counted from here.
  const double opened = f.now();
  f.advanceTo(opened, OptionsMenu::kAutoFoldMs - 100);
  EXPECT_FALSE(menu->pIsFolded);
  // The fold starts at kAutoFoldMs and needs kFoldMs more before the entries are back at 0 and
  // hidden, so both are waited for.
  f.advanceTo(opened, OptionsMenu::kAutoFoldMs + OptionsMenu::kFoldMs + 50);
  EXPECT_TRUE(menu->pIsFolded);
  EXPECT_FALSE(menu->pButtons[0].group->isVisible);
  EXPECT_EQ(f.ys(*menu), (std::vector<double>{0, 0}));
  // The automatic fold must report itself through the same callback as the press that opened the
  // column.
  EXPECT_EQ(f.toggles, (std::vector<bool>{false, true}));
}

TEST(OptionsMenu, ChoosingAnEntryRunsItAndFoldsASecondLater) {
  OptionsFixture f;
  // The entry's action holds a reference to this counter, so it is declared before the menu and
  // outlives it.
  int saves = 0;
  auto menu = f.make({{"savebutton", [&] { ++saves; }}, {"resetbutton", {}}});
  menu->toggleOptions();
  f.env.advance(OptionsMenu::kUnfoldMs + 50);
  f.press(menu->pButtons[0].group);
  EXPECT_EQ(saves, 1);
  const double chosen = f.now();
  f.advanceTo(chosen, OptionsMenu::kFoldAfterChoiceMs - 100);
  EXPECT_FALSE(menu->pIsFolded);
  // No kFoldMs is added here, because only the flag is checked and not the places of the entries.
  f.advanceTo(chosen, OptionsMenu::kFoldAfterChoiceMs + 50);
  EXPECT_TRUE(menu->pIsFolded);
}

TEST(OptionsMenu, PressingAnEntryWhileItUnfoldsStopsItWhereItIs) {
  OptionsFixture f;
  auto menu = f.make({{"savebutton", {}}, {"resetbutton", {}}});
  menu->toggleOptions();
  // Stops the clock part of the way through the unfolding, so the entry is caught between 0 and
  // -196.
  f.env.advance(100);
  auto& entry = menu->pButtons[1];
  const engine::Point at = entry.group->localToContent({0, 0});
  f.env.engine().input().injectTouch(engine::TouchPhase::Began, at.x, at.y);
  // One frame passes before the place is read, so that the touch has taken effect and the value is
  // the resting one.
  f.env.advance(engine::Runtime::kFrameMs);
  const double stopped = entry.group->y;
  f.env.advance(400);
  EXPECT_DOUBLE_EQ(entry.group->y, stopped);
  // Without this the test would also pass if the entry had simply arrived before the finger came
  // down.
  EXPECT_NE(stopped, -196);
  f.env.engine().input().injectTouch(engine::TouchPhase::Ended, at.x, at.y);
  // The release counts as a choice, so the wait covers the delay after a choice and the fold
  // itself. The halted entry must still find its way back to 0.
  f.env.advance(OptionsMenu::kFoldAfterChoiceMs + OptionsMenu::kFoldMs + 100);
  EXPECT_TRUE(menu->pIsFolded);
  EXPECT_DOUBLE_EQ(entry.group->y, 0);
}

TEST(OptionsMenu, TheMusicEntryShowsTheMusicOption) {
  OptionsFixture f;
  // The option is set before the menu is made, since the first two checks look at the pictures the
  // entry starts with.
  gConfig->setMusicOn(false);
  auto menu = f.make({{"musicon", {}}});
  EXPECT_FALSE(menu->pButtons[0].musicOn->isVisible);
  EXPECT_TRUE(menu->pButtons[0].musicOff->isVisible);
  // A single call has to change both the stored option and the picture shown, or the two would
  // disagree.
  menu->toggleMusic(menu->pButtons[0]);
  EXPECT_TRUE(gConfig->getMusicOn());
  EXPECT_TRUE(menu->pButtons[0].musicOn->isVisible);
}

// ---------------------------------------------------------------- the studio

struct StudioFixture : ShellFixture {
  // A null params leaves the scene options untouched, which opens the normal layout. The opening
  // time is taken only once the scene is there, so the reward tests count from the visit and not
  // from the request.
  explicit StudioFixture(nlohmann::json params = nullptr) {
    engine::SceneOptions options;
    if (!params.is_null()) options.params = std::move(params);
    zendra::gotoScene(PaintStudio::kName, options);
    app.waitForScene(PaintStudio::kName);
    opened = now();
  }
  // Looks the scene up anew at each call, so it stays right after a test leaves and returns. It
  // gives null when the studio does not exist, and menu() and canvas() follow it unchecked.
  PaintStudio* studio() {
    return dynamic_cast<PaintStudio*>(env.engine().scenes().getScene(PaintStudio::kName));
  }
  PaintMenu& menu() { return *studio()->menu(); }
  PaintCanvas& canvas() { return *studio()->canvas(); }
  // Counts from 1, as the menu's own tool numbers do, and gives 0 for a type that is not there.
  // The tool() helper below subtracts the one again, so it may only be asked for a type the menu
  // has.
  int toolOfType(const std::string& type) {
    const auto& tools = menu().tools();
    for (std::size_t i = 0; i < tools.size(); ++i)
      if (tools[i]->pType == type) return int(i) + 1;
    return 0;
  }
  PaintMenu::Tool& tool(const std::string& type) { return *menu().tools()[std::size_t(toolOfType(type) - 1)]; }
  // False covers two cases: no record for this user and game, and a record that is not completed.
  bool completed(const std::string& game) {
    const auto stored = gProgressManager->isGameCompleted(gProgressManager->pCurrentUser.id, PaintStudio::kBookId, game);
    return stored && stored->completed;
  }
  // Each phase gets a frame of its own, so the app sees a press, its moves and its release one
  // after another.
  void touch(engine::TouchPhase phase, engine::Point at) {
    env.engine().input().injectTouch(phase, at.x, at.y);
    env.advance(engine::Runtime::kFrameMs);
  }
  // A drag in small steps, finger down at `from`.
  void drag(engine::Point from, engine::Point to, int steps = 10) {
    // The moves are evenly spaced and the last one lands exactly on `to`. The step count matters
    // to the direction rule, which judges the travel gathered so far: 200 units in 20 steps pass
    // the 7 unit mark on the first move.
    touch(engine::TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i)
      touch(engine::TouchPhase::Moved, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
    touch(engine::TouchPhase::Ended, to);
  }
  // Gives the object's origin in content coordinates, which is its centre only for objects built
  // around their origin.
  static engine::Point centreOf(const engine::DisplayObject& object) { return object.localToContent({0, 0}); }
  double opened = 0;
};

TEST(PaintStudio, ExactlyOneRewardAtFortyFiveSeconds) {
  StudioFixture f;
  const std::string game = PaintStudio::normalMode().rewardGame;
  // The checks at 200 ms before and 100 ms after hold the reward to a window of 300 ms.
  f.advanceTo(f.opened, PaintStudio::kRewardMs - 200);
  EXPECT_FALSE(f.completed(game));
  EXPECT_EQ(f.studio()->pMascot, nullptr);
  f.advanceTo(f.opened, PaintStudio::kRewardMs + 100);
  EXPECT_TRUE(f.completed(game));
  ASSERT_NE(f.studio()->pMascot, nullptr);
  EXPECT_FALSE(f.studio()->isRewardPending());
  // A handle of its own, so that the later comparison shows whether the same mascot is still there
  // or another one was made.
  auto mascot = f.studio()->pMascot;
  f.env.advance(1000);
  EXPECT_DOUBLE_EQ(mascot->x, PaintStudio::kMascotStartX + PaintStudio::kMascotWalk);
  EXPECT_EQ(f.plays("gamecompleted.mp3"), 1);
  // Two more reward periods pass, enough for a repeating timer to show itself by a second sound or
  // a new mascot.
  f.advanceTo(f.opened, PaintStudio::kRewardMs * 3);
  EXPECT_EQ(f.studio()->pMascot, mascot);
  EXPECT_DOUBLE_EQ(mascot->alpha, 0);
  EXPECT_EQ(f.plays("gamecompleted.mp3"), 1);
}

TEST(PaintStudio, LeavingEarlyRecordsNothingAndALaterVisitOnlyWelcomes) {
  StudioFixture f;
  const std::string game = PaintStudio::normalMode().rewardGame;
  f.advanceTo(f.opened, PaintStudio::kRewardMs - 1000);
  f.open(MainMenu::kName);
  // Only 1000 ms were left when the studio was closed, so a timer that outlived its scene would
  // fire well within this wait.
  f.env.advance(PaintStudio::kRewardMs);
  EXPECT_FALSE(f.completed(game));
  // The game is marked complete by hand, so the next visit starts with its reward already earned.
  gProgressManager->completeGame(gProgressManager->pCurrentUser.id, PaintStudio::kBookId, game, 1);
  f.open(PaintStudio::kName);
  f.env.advance(PaintStudio::kRewardMs + 1000);
  EXPECT_EQ(f.studio()->pMascot, nullptr);
  // One welcome is expected from each of the two visits.
  EXPECT_GE(f.plays("C_23.mp3"), 2);
}

TEST(PaintStudio, TheStickersLayoutHasItsOwnRewardAndNoOptionsMenu) {
  StudioFixture f(nlohmann::json{{"isStickers", true}});
  // The addresses are compared, as a mode is a shared object handed out by reference and not a
  // copy.
  EXPECT_EQ(&f.studio()->mode(), &PaintStudio::stickersMode());
  EXPECT_EQ(f.studio()->optionsMenu(), nullptr);
  ASSERT_NE(f.studio()->pRestartButton, nullptr);
  EXPECT_GE(f.plays("C_24.mp3"), 1);
  f.advanceTo(f.opened, PaintStudio::kRewardMs + 100);
  EXPECT_TRUE(f.completed(PaintStudio::stickersMode().rewardGame));
  // Each layout records under a game name of its own, so earning one reward must leave the other
  // open.
  EXPECT_FALSE(f.completed(PaintStudio::normalMode().rewardGame));
}

TEST(PaintStudio, TheOptionsMenuSitsSeventyUnitsFromTheVisibleCorner) {
  StudioFixture f;
  ASSERT_NE(f.studio()->optionsMenu(), nullptr);
  auto& group = *f.studio()->optionsMenu()->pDisplayGroup;
  // The place is worked out from the edges of the device's visible area, so it holds on screens of
  // other shapes, where a fixed coordinate would not.
  EXPECT_DOUBLE_EQ(group.x, fromDeviceRightValue(70));
  EXPECT_DOUBLE_EQ(group.y, fromDeviceBottomValue(70));
  EXPECT_EQ(f.studio()->optionsMenu()->pButtons.size(), 2u);
}

TEST(PaintStudio, TheFirstToolAndItsFirstColourAreChosenAtEveryVisit) {
  StudioFixture f;
  EXPECT_EQ(f.menu().selectedTool(), 1);
  EXPECT_EQ(f.canvas().brushType(), f.menu().tools().front()->pType);
  // The colour is taken from the tool's own first option, so the test still holds when the palette
  // changes.
  const engine::Color first = hex2rgb(f.menu().tools().front()->pOptions.front()->pValue);
  EXPECT_DOUBLE_EQ(f.canvas().color().r, first.r);
  EXPECT_DOUBLE_EQ(f.canvas().color().g, first.g);
  // Two silent choices each asked for an interstitial.
  EXPECT_GE(std::count(f.ads->requests.begin(), f.ads->requests.end(), "interstitial/startgame"), 2);
}

TEST(PaintStudio, ToolsKeepOrRestoreTheirBrushAndColour) {
  StudioFixture f;
  PaintMenu& menu = f.menu();
  // The marker's third colour, then the stickers tool and the paper: both
  // keep the marker and its colour.
  menu.chooseTool(f.toolOfType("marker"));
  menu.chooseOption(*f.tool("marker").pOptions[2], false);
  const engine::Color third = hex2rgb(f.tool("marker").pOptions[2]->pValue);
  menu.chooseTool(f.toolOfType("stickers"));
  menu.chooseTool(f.toolOfType("paper"));
  EXPECT_EQ(f.canvas().brushType(), "marker");
  // From here on the blue part alone stands for the whole colour.
  EXPECT_DOUBLE_EQ(f.canvas().color().b, third.b);
  // The eraser sets no colour; the pencil brings back its own first colour.
  menu.chooseTool(f.toolOfType("eraser"));
  EXPECT_EQ(f.canvas().brushType(), "eraser");
  EXPECT_DOUBLE_EQ(f.canvas().color().b, third.b);
  menu.chooseTool(f.toolOfType("marker"));
  // Choosing a tool again must return to its last option; falling back to the first is right only
  // when a visit begins.
  EXPECT_DOUBLE_EQ(f.canvas().color().b, third.b);
  // A special brush comes back as last chosen.
  menu.chooseTool(f.toolOfType("specialbrush"));
  menu.chooseOption(*f.tool("specialbrush").pOptions[3], false);
  // For this tool the brush name is the value of the option, while the marker and the eraser use
  // the tool's type as the brush.
  const std::string brush = f.tool("specialbrush").pOptions[3]->pValue;
  // Another tool comes in between, so the brush really changes and has to be restored.
  menu.chooseTool(f.toolOfType("pencil"));
  menu.chooseTool(f.toolOfType("specialbrush"));
  EXPECT_EQ(f.canvas().brushType(), brush);
  EXPECT_TRUE(f.tool("specialbrush").pOptions[3]->selected->isVisible);
  EXPECT_FALSE(f.tool("specialbrush").pOptions[0]->selected->isVisible);
}

TEST(PaintStudio, TappingTheSelectedToolDoesNothing) {
  StudioFixture f;
  PaintMenu::Tool& first = *f.menu().tools().front();
  // A selected tool hides its normal button and shows pSelectedButton in its place, so the tap
  // below is aimed at that one.
  EXPECT_FALSE(first.pButton->isVisible);
  // The opening may already have played this sound, so the count is compared with its value here
  // and not with zero.
  const int before = f.plays("gamesnap.mp3");
  const engine::Point at = StudioFixture::centreOf(*first.pSelectedButton);
  f.tap(at.x, at.y);
  EXPECT_EQ(f.plays("gamesnap.mp3"), before);
  EXPECT_EQ(f.menu().selectedTool(), 1);
}

TEST(PaintStudio, ALongStickerShowsAtHalfSizeInItsList) {
  StudioFixture f;
  bool found = false;
  for (const auto& option : f.tool("stickers").pOptions) {
    if (option->pictureWidth == 220 && option->pictureHeight == 100) {
      EXPECT_DOUBLE_EQ(option->group->xScale, 0.5);
      found = true;
    }
  }
  // Guards the loop: with no 220 by 100 picture in the list, nothing above would have been
  // checked.
  EXPECT_TRUE(found);
}

TEST(PaintStudio, AnUprightDragScrollsTheStickerListAndASidewaysOneLiftsASticker) {
  StudioFixture f;
  f.menu().chooseTool(f.toolOfType("stickers"));
  PaintMenu::Option& entry = *f.tool("stickers").pOptions.front();
  ASSERT_NE(entry.pScrollView, nullptr);
  const engine::Point at = StudioFixture::centreOf(*entry.group);
  // Each of the 20 steps goes 10 units up and 0.05 sideways, so the first one already decides for
  // scrolling, with a ratio of 0.005.
  f.drag(at, {at.x + 1, at.y - 200}, 20);
  EXPECT_GT(entry.pScrollView->scrollPosition().y, 50);
  EXPECT_TRUE(f.menu().liftedStickers().empty());
  EXPECT_TRUE(f.canvas().isBlank());

  // The list goes back to its start so that the first entry can be seen and touched again; its
  // place is then read anew.
  entry.pScrollView->scrollTo(0, 0);
  f.env.advance(100);
  const engine::Point again = StudioFixture::centreOf(*entry.group);
  const engine::Point drop{800, 400};
  // The touches are sent one by one, as drag() would also lift the finger and the held state could
  // not be looked at.
  f.touch(engine::TouchPhase::Began, again);
  for (int i = 1; i <= 20; ++i)
    f.touch(engine::TouchPhase::Moved, {again.x + (drop.x - again.x) * i / 20, again.y + (drop.y - again.y) * i / 20});
  ASSERT_EQ(f.menu().liftedStickers().size(), 1u);
  const Sticker& sticker = *f.menu().liftedStickers().front();
  EXPECT_TRUE(sticker.isHeld());
  // While held, the sticker hangs in the stage's top layer, above the menu it came from. The
  // release moves it into the canvas's group.
  EXPECT_EQ(sticker.group()->parent(), &f.env.engine().stage().topLayer());
  f.env.advance(200);
  EXPECT_NEAR(sticker.group()->xScale, stickers::kLiftedScale, 1e-9);
  f.touch(engine::TouchPhase::Ended, drop);
  f.env.advance(300);
  EXPECT_EQ(sticker.group()->parent(), f.canvas().displayGroup().get());
  EXPECT_NEAR(sticker.group()->xScale, 1, 1e-9);
  EXPECT_FALSE(f.canvas().isBlank());
  ASSERT_EQ(f.canvas().stickers().size(), 1u);
  // It keeps the grab offset of the lift, taken at the first step.
  const engine::Point firstStep{again.x + (drop.x - again.x) / 20, again.y + (drop.y - again.y) / 20};
  const engine::Point placed = StudioFixture::centreOf(*sticker.group());
  // With the entry at (200, 300), for example, the first step would be (30, 5) and the sticker
  // would come to rest at (770, 395) instead of (800, 400).
  EXPECT_NEAR(placed.x, drop.x - (firstStep.x - again.x), 1);
  EXPECT_NEAR(placed.y, drop.y - (firstStep.y - again.y), 1);

  // Dropped again, it is still listed once.
  f.drag(placed, {placed.x + 60, placed.y + 30});
  f.env.advance(300);
  EXPECT_EQ(f.canvas().stickers().size(), 1u);
}

TEST(PaintStudio, AStickerDroppedUnderTheMenuCanStillBeReached) {
  StudioFixture f;
  f.menu().chooseTool(f.toolOfType("stickers"));
  PaintMenu::Option& entry = *f.tool("stickers").pOptions.front();
  const engine::Point from = StudioFixture::centreOf(*entry.group);
  // Sideways first (the lift), then back over the tool column.
  f.touch(engine::TouchPhase::Began, from);
  // Steps of 4 units sideways reach 8 at the second move, past the 7 needed, so the sticker is
  // lifted before it turns back.
  for (int i = 1; i <= 5; ++i) f.touch(engine::TouchPhase::Moved, {from.x + 4.0 * i, from.y});
  ASSERT_EQ(f.menu().liftedStickers().size(), 1u);
  const engine::Point under{from.x - 150, from.y + 40};
  // Goes on from where the last move ended, 20 units right of the start, and reaches `under` at
  // the tenth step.
  for (int i = 1; i <= 10; ++i) f.touch(engine::TouchPhase::Moved, {from.x + 20 + (under.x - from.x - 20) * i / 10, under.y});
  f.touch(engine::TouchPhase::Ended, under);
  f.env.advance(500);
  const Sticker& sticker = *f.menu().liftedStickers().front();
  const auto box = sticker.group()->contentBounds();
  // The whole box has to be clear of the menu, not only the centre, so its left edge is compared.
  EXPECT_GE(box.xMin, f.menu().coveredRight());
  // And it can be picked up again where it now lies.
  const engine::Point now = StudioFixture::centreOf(*sticker.group());
  f.drag(now, {now.x + 100, now.y});
  f.env.advance(500);
  // The tolerance leaves room for one step of this drag, 100 / 10 = 10 units, which the grab may
  // use up.
  EXPECT_NEAR(StudioFixture::centreOf(*sticker.group()).x, now.x + 100, 15);
}

TEST(PaintStudio, TheCloseButtonTakesTapsOnlyWhileItShows) {
  StudioFixture f;
  f.menu().chooseTool(f.toolOfType("stickers"));
  PaintMenu::Option& entry = *f.tool("stickers").pOptions.front();
  const engine::Point from = StudioFixture::centreOf(*entry.group);
  f.drag(from, {700, 500}, 20);
  f.env.advance(300);
  ASSERT_EQ(f.menu().liftedStickers().size(), 1u);
  ASSERT_EQ(f.canvas().stickers().size(), 1u);
  const Sticker& sticker = *f.menu().liftedStickers().front();
  // Faded out two seconds after the drop: a tap there reaches nothing.
  f.env.advance(stickers::kCloseShowsMs + stickers::kCloseFadeMs + 100);
  // The button is only transparent and still has a place, so the tap below really lands on it.
  EXPECT_DOUBLE_EQ(sticker.closeButton()->alpha, 0);
  engine::Point close = StudioFixture::centreOf(*sticker.closeButton());
  f.tap(close.x, close.y);
  EXPECT_EQ(f.canvas().stickers().size(), 1u);
  // Touched again it shows, and then a tap closes the sticker.
  const engine::Point body = StudioFixture::centreOf(*sticker.group());
  f.drag(body, {body.x + 30, body.y});
  f.env.advance(300);
  // The button moved with the sticker, so its place is read again.
  close = StudioFixture::centreOf(*sticker.closeButton());
  f.tap(close.x, close.y);
  EXPECT_TRUE(f.canvas().stickers().empty());
  // The sticker is still read after closing, so this relies on the menu keeping the object once
  // the canvas has let it go.
  EXPECT_TRUE(sticker.group()->isRemoved());
}

TEST(PaintStudio, ResetAsksOnlyOnADrawing) {
  StudioFixture f;
  // On a blank canvas there is nothing to lose, so no question may come up.
  f.menu().onResetCanvas();
  f.env.advance(500);
  EXPECT_TRUE(f.overlay().empty());
  f.canvas().drawLine({0, 0}, {50, 50});
  ASSERT_FALSE(f.canvas().isBlank());
  f.menu().onResetCanvas();
  f.env.advance(500);
  EXPECT_EQ(f.overlay(), GenericPopup::kName);
}

TEST(PaintStudio, ABucketTapOnASwatchNeverReachesTheCanvas) {
  StudioFixture f;
  f.menu().chooseTool(f.toolOfType("bucket"));
  PaintMenu::Option& swatch = *f.tool("bucket").pOptions[1];
  const engine::Point at = StudioFixture::centreOf(*swatch.group);
  f.tap(at.x, at.y);
  EXPECT_TRUE(f.canvas().isBlank());
  // Option numbers count from 1, so pOptions[1] is number 2. The blank canvas above shows that the
  // tap chose a colour without also filling the paper behind the menu.
  EXPECT_EQ(f.tool("bucket").pSelectedOption, 2);
}

TEST(PaintStudio, ABackgroundEntryReachesTheCanvasAndKeepsNoMark) {
  StudioFixture f;
  f.menu().chooseTool(f.toolOfType("paper"));
  PaintMenu::Tool& paper = f.tool("paper");
  // Searched by value, so the order of the paper entries may change.
  auto garden = std::find_if(paper.pOptions.begin(), paper.pOptions.end(),
                             [](const auto& o) { return o->pValue == "garden"; });
  ASSERT_NE(garden, paper.pOptions.end());
  const engine::Point at = StudioFixture::centreOf(*(*garden)->group);
  f.tap(at.x, at.y);
  EXPECT_NE(f.canvas().vectorBg(), nullptr);
  EXPECT_FALSE(paper.pSelectedOption.has_value());
  // The entry is still remembered as the current option, although the tool shows no selection for
  // it.
  EXPECT_EQ(f.menu().currentOption(), garden->get());
}

TEST(PaintStudio, TheRestartButtonOfTheStickersLayoutAsksBeforeClearing) {
  StudioFixture f(nlohmann::json{{"isStickers", true}});
  ASSERT_NE(f.studio()->pRestartButton, nullptr);
  // Something has to be drawn first, as a blank canvas is cleared without asking.
  f.canvas().drawLine({0, 0}, {40, 40});
  const engine::Point at = StudioFixture::centreOf(*f.studio()->pRestartButton->pDisplayGroup);
  f.tap(at.x, at.y);
  f.env.advance(1500);
  EXPECT_EQ(f.overlay(), GenericPopup::kName);
}

TEST(PaintStudio, ShareShowsTheParentalGateFirst) {
  StudioFixture f;
  ASSERT_NE(f.studio()->gate(), nullptr);
  f.studio()->onShareDrawing();
  EXPECT_TRUE(f.studio()->gate()->pActive);
  // Hiding the gate has to end its active state as well, or it would still count as open.
  f.studio()->gate()->hide();
  EXPECT_FALSE(f.studio()->gate()->pActive);
}

TEST(PaintStudio, TheEaselOfTheMainMenuOpensTheStudio) {
  ShellFixture f;
  f.open(MainMenu::kName);
  // A fixed point in content coordinates, so it has to follow the easel if the menu's picture is
  // rearranged.
  f.tap(1166, 500);
  ASSERT_TRUE(f.app.waitForScene(PaintStudio::kName));
  EXPECT_EQ(f.ads->requests.front(), "interstitial/startgame");
}

TEST(PaintStudio, TheBookDoorOpensTheStudioAndIsNotGoneBackTo) {
  ShellFixture f;
  f.open(MainMenu::kName);
  ASSERT_TRUE(loadBundledBook());
  gBookManager->gotoScene("zendra_paintstudio");
  ASSERT_TRUE(f.app.waitForScene(PaintStudio::kName));
  ASSERT_GE(gBackButton->pHistory.size(), 2u);
  // The newest entry comes first. The studio is followed directly by the main menu, so the book's
  // door leaves no entry of its own and going back skips it.
  EXPECT_EQ(gBackButton->pHistory[0].scene, PaintStudio::kName);
  EXPECT_EQ(gBackButton->pHistory[1].scene, MainMenu::kName);
}

}  // namespace
}  // namespace zendra
