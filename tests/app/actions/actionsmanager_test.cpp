// The action lists of scene XML: the literal grammar, the listeners on the
// carriers' groups and the callbacks they run.
#include <gtest/gtest.h>

#include <algorithm>

#include "actionstestsupport.h"
#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "engine/audio/virtualaudiobackend.h"
#include "engine/core/log.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

using testing::ActionsBench;
using testing::occurrences;

// Quotes strings and marks booleans with #, so that the boolean true (#true) and a string that
// merely reads true ('true') can't be mistaken for each other. No parameters at all give an empty
// string.
std::string describe(const std::vector<ActionParam>& params) {
  std::string out;
  for (const auto& p : params) {
    if (!out.empty()) out += ",";
    // The branch below relies on a parameter being either a bool or a string; with a third
    // alternative in the variant, std::get would throw here.
    if (const bool* b = std::get_if<bool>(&p)) {
      out += *b ? "#true" : "#false";
    } else {
      out += "'" + std::get<std::string>(p) + "'";
    }
  }
  return out;
}

// The quotes make blanks and empty ids visible: the ids b and " c" give 'b',' c', one empty id
// gives '', and an empty list gives nothing.
std::string joined(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& s : list) out += (out.empty() ? "" : ",") + ("'" + s + "'");
  return out;
}

// ---------------------------------------------------------------- grammar

struct GrammarCase {
  const char* list;
  // Serves twice: it decides whether the list is parsed without a carrier, and it is the answer
  // expected from isSequencer().
  bool fromSequencer;
  const char* event;
  const char* callback;
  const char* affected;  // as joined()
  const char* params;    // as describe()
};

// Each row is one list that must yield exactly one record. Empty brackets and a missing list
// differ: "[]" names one empty id, shown as '', while no list falls back to the carrier's id.
TEST(ActionGrammar, EntriesAreReadLiterally) {
  const GrammarCase cases[] = {
      // Without an id list, the carrier's own id.
      {"tap:(show)", false, "tap", "show", "'a'", ""},
      {"tap:(show,[b|c])", false, "tap", "show", "'b','c'", ""},
      // Blanks are part of names, events and callbacks alike.
      {"tap:(show,[b| c])", false, "tap", "show", "'b',' c'", ""},
      {" tap:( show )", false, " tap", " show ", "'a'", ""},
      // Only exact "true" and "false" become booleans.
      {"gameOK:(playFX,[a],[true|false|1|0|True| true])", false, "gameOK", "playFX", "'a'",
       "#true,#false,'1','0','True',' true'"},
      // The list's first and last characters go, whatever they are.
      {"tap:(show,{b|c})", false, "tap", "show", "'b','c'", ""},
      {"tap:(show,[])", false, "tap", "show", "''", ""},
      // Text after a second ":" and fields after the third are ignored;
      // only the first balanced parentheses count.
      {"tap:(show,[b],[5],[x]):(hide)", false, "tap", "show", "'b'", "'5'"},
      {"tap:x(show,[b])y(hide)", false, "tap", "show", "'b'", ""},
      {"tap:(show,[b],[f(1)])", false, "tap", "show", "'b'", "'f(1)'"},
      // The sequencer has no id: without a list nothing is affected.
      {"x:(playVoiceOff)", true, "x", "playVoiceOff", "", ""},
      {"x:(playVoiceOff,[v],[G_1])", true, "x", "playVoiceOff", "'v'", "'G_1'"},
  };
  ActionsBench bench({"a"});
  for (const auto& c : cases) {
    // A null carrier marks the list as the sequencer's, which leaves no id to fall back on.
    auto records = bench.manager.parseActions(c.fromSequencer ? nullptr : bench.entry("a"), c.list);
    // An assertion rather than an expectation, since the next line indexes the first record and
    // must not run on an empty result.
    ASSERT_EQ(records.size(), 1u) << c.list;
    const ActionRecord& r = *records[0];
    EXPECT_EQ(r.event, c.event) << c.list;
    EXPECT_EQ(r.callback, c.callback) << c.list;
    EXPECT_EQ(joined(r.affected), c.affected) << c.list;
    EXPECT_EQ(describe(r.params), c.params) << c.list;
    EXPECT_EQ(r.isSequencer(), c.fromSequencer) << c.list;
  }
}

// The counts expected for one list: the records that survive and the two kinds of message. An
// entry that is empty or has no ":" is a syntax error. One that has its ":" but no callback name
// in balanced parentheses after it is reported as having no callback.
struct BadListCase {
  const char* list;
  std::size_t records;
  std::size_t syntaxErrors;
  std::size_t noCallback;
};

// A bad entry costs only itself. In "tap:(show);tap:hide;onLoad:(reset)" the middle entry is
// dropped with one message and the records on both sides of it are kept.
TEST(ActionGrammar, BadEntriesAreReportedWithTheWholeListAndSkipped) {
  const BadListCase cases[] = {
      {"tap:(show);", 1, 1, 0},  // the empty entry after the last ";"
      {"tap:(show);;onLoad:(hide)", 2, 1, 0},
      {"", 0, 1, 0},
      {"tap(show)", 0, 1, 0},
      {"tap:show", 0, 0, 1},
      {"tap:(,[a])", 0, 0, 1},
      {"tap:(show", 0, 0, 1},
      {"tap:(show);tap:hide;onLoad:(reset)", 2, 0, 1},
  };
  ActionsBench bench({"a"});
  for (const auto& c : cases) {
    // Made anew for each list, so that the counts below cover the messages of this list alone.
    engine::LogCapture log;
    auto records = bench.manager.parseActions(bench.entry("a"), c.list);
    EXPECT_EQ(records.size(), c.records) << c.list;
    EXPECT_EQ(occurrences(log.text(), "Syntax Error in Actions: "), c.syntaxErrors) << c.list;
    EXPECT_EQ(occurrences(log.text(), "No callback defined: "), c.noCallback) << c.list;
    if (c.syntaxErrors + c.noCallback > 0) {
      // The message may be followed by a line break or be the last text in the log, hence the two
      // forms.
      EXPECT_TRUE(log.contains(std::string(": ") + c.list + "\n") || log.text().ends_with(c.list))
          << "the whole list is quoted: " << log.text();
    }
  }
}

// Writing back gives the record as it was resolved, not the original text: "onLoad:(reset)"
// returns as "onLoad:(reset,[a])", because parsing has already filled in the carrier's id.
TEST(ActionGrammar, RecordsAreWrittenBackInTheirSyntax) {
  ActionsBench bench({"a"});
  const std::string list = "tap:(show,[b|c],[300|true]);onLoad:(reset)";
  auto records = bench.manager.parseActions(bench.entry("a"), list);
  EXPECT_EQ(ActionsManager::actionsToString(records), "tap:(show,[b|c],[300|true]);onLoad:(reset,[a])");
  // The flag alone makes a task a pause; it needs no records to be written as the word that
  // sequence XML uses.
  SequenceTask pause;
  pause.pIsPause = true;
  EXPECT_EQ(ActionsManager::actionsToString(pause), "pause");
}

// A book manager whose current scene is the one given, in the book "zendra".
void openBook(const std::vector<std::string>& sceneIds, int current = 1) {
  // Replaces the global manager, so nothing of a book opened earlier carries over. Tests that
  // record a completed game need this first, because the completion is stored under the book's id
  // and the current scene's id.
  gBookManager = std::make_unique<BookManager>();
  gBookManager->pId = "zendra";
  gBookManager->pScenes.clear();
  for (const auto& id : sceneIds) gBookManager->pScenes.push_back(SceneRecord{id, "bookscene", nullptr});
  // Counts from 1: with a single scene in the list, the default of 1 names that scene.
  gBookManager->pCurrentScene = current;
}

// ---------------------------------------------------------------- running

class ActionsTest : public ::testing::Test {
 protected:
  // Built before the test body and torn down after it, so the engine outlives the benches that
  // tests create as locals. Its advance() moves the virtual clock that fades run on.
  testing::AppEnvironment env;

  // Calls the group's tap listeners directly, with no position and no hit test, so a hidden group
  // reacts as well. Several tests depend on that.
  void tap(const engine::GroupPtr& group) { group->tap().dispatchUntilHandled(engine::TapEvent{}); }
};

TEST_F(ActionsTest, AnEntryWithoutIdsActsOnItsCarrierAndAListOnlyOnTheNamedItems) {
  ActionsBench bench({"a", "b", "c", " c"});
  // Everything starts hidden, so a group that is visible later can only have been shown by an
  // action.
  for (const auto& item : bench.items) item->pDisplayGroup->isVisible = false;
  bench.manager.addActions(bench.item("a"), "tap:(show)");
  bench.manager.addActions(bench.item("b"), "tap:(show,[c| c])");
  bench.manager.enableActions();

  tap(bench.item("a")->pDisplayGroup);
  EXPECT_TRUE(bench.item("a")->pDisplayGroup->isVisible);
  tap(bench.item("b")->pDisplayGroup);
  EXPECT_FALSE(bench.item("b")->pDisplayGroup->isVisible) << "the tapped item is not in its list";
  EXPECT_TRUE(bench.item("c")->pDisplayGroup->isVisible);
  EXPECT_TRUE(bench.item(" c")->pDisplayGroup->isVisible) << "the blank belongs to the id";
}

// Two callbacks treat unknown ids differently. playFX never needs the item, so [nobody|a] plays
// twice; reset needs one, so ghost does nothing.
TEST_F(ActionsTest, TheCallbackRunsOncePerIdEvenWithoutAnItem) {
  gConfig = std::make_unique<Config>("en");
  // The sound must be loaded under the name "snap" before the tap, since the action refers to it
  // by that name only.
  gSoundManager = std::make_unique<SoundManager>();
  gSoundManager->init();
  gSoundManager->preload("snap", "resource/common/sound/gamesnap.mp3", engine::BaseFolder::Resource);
  ActionsBench bench({"a"});
  bench.manager.addActions(bench.item("a"), "tap:(playFX,[nobody|a],[snap]);tap:(reset,[a|ghost|a])");
  bench.manager.enableActions();
  engine::LogCapture quiet;
  tap(bench.item("a")->pDisplayGroup);
  auto plays = env.engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play);
  EXPECT_EQ(plays.size(), 2u) << "a sound callback runs for an id that names no item too";
  // Ids are not made unique: [a|ghost|a] resets the item twice.
  EXPECT_EQ(*bench.journal, (testing::Journal{"a:reset", "a:reset"}))
      << "the second tap record runs too; the unknown id is skipped";
}

TEST_F(ActionsTest, EventsReachTheirCarriersInListOrderAndAreTakenAsHandled) {
  ActionsBench bench({"a"});
  auto pageGroup = std::make_shared<engine::Group>();
  // This carrier is never registered as an item, yet its actions work: carrying a list and being
  // found by id are separate matters. Its group is also outside the scene group.
  auto page = ActionItem::make("page1", pageGroup);
  bench.manager.addActions(bench.scene, "enterScene:(reset,[a]);onLoad:(stop,[a])");
  bench.manager.addActions(page, "enterPage:(startEmitter,[a])");
  // Two records listen for the same event, which is how the order within a list becomes visible in
  // the journal.
  bench.manager.addActions(bench.item("a"), "onLoad:(play);onLoad:(reset);touch:(stop)");
  bench.manager.enableActions();

  bench.sceneGroup->dispatchEvent("enterScene");
  pageGroup->dispatchEvent("enterPage");
  bench.sceneGroup->dispatchEvent("enterPage");  // a page event never comes from the scene group
  // startEmitter shows up as "start", the operation it calls on the item. The enterPage sent to
  // the scene group has added nothing.
  EXPECT_EQ(*bench.journal, (testing::Journal{"a:reset", "a:start"}));
  bench.journal->clear();

  auto group = bench.item("a")->pDisplayGroup;
  group->isVisible = false;  // hidden items still hear what is dispatched on them
  // The return value matters as much as the journal: true tells the sender that the event was
  // handled.
  EXPECT_TRUE(group->dispatchEvent("onLoad"));
  EXPECT_EQ(*bench.journal, (testing::Journal{"a:play", "a:reset"}));

  bench.journal->clear();
  for (auto phase : {engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Ended}) {
    engine::TouchEvent touch;
    touch.phase = phase;
    EXPECT_TRUE(group->touch().dispatchUntilHandled(touch)) << "an action takes the touch";
  }
  EXPECT_EQ(bench.journal->size(), 3u) << "touch actions run on every phase";
}

TEST_F(ActionsTest, DisablingRemovesEveryListenerOfTheCarriersIncludingTheItemsOwn) {
  ActionsBench bench({"a"});
  auto group = bench.item("a")->pDisplayGroup;
  int ownTaps = 0;
  // Counts the tap and returns true, so that this listener would also take the tap if it were
  // still there after disabling.
  group->tap().add([&](const engine::TapEvent&) { return ++ownTaps > 0; });
  bench.manager.addActions(bench.item("a"), "tap:(reset);gameOK:(stop)");
  bench.manager.enableActions();
  EXPECT_TRUE(bench.manager.pTouchActionsEnabled);
  // Clears the carriers' groups instead of picking out the manager's own listeners, which is why
  // the item's counter stays at 0 below. Code that adds listeners to such a group has to add them
  // again afterwards.
  bench.manager.disableActions();
  EXPECT_FALSE(bench.manager.pTouchActionsEnabled);
  tap(group);
  group->dispatchEvent("gameOK");
  EXPECT_EQ(ownTaps, 0);
  EXPECT_TRUE(bench.journal->empty());

  // Brings back part of the records only: the tap works again while gameOK stays silent, although
  // both came from one list.
  bench.manager.enableTouchActions();
  tap(group);
  group->dispatchEvent("gameOK");
  EXPECT_EQ(*bench.journal, (testing::Journal{"a:reset"})) << "only the touch and tap records came back";
}

TEST_F(ActionsTest, ShowAndHideFadeTheGroupAndALaterFadeWins) {
  ActionsBench bench({"a"});
  auto group = bench.item("a")->pDisplayGroup;
  group->isVisible = false;
  group->alpha = 0;
  // Called directly with no parameters, so the default fade time applies; the 70 ms that follow
  // are enough for it to finish.
  bench.manager.showItem(bench.entry("a"), {});
  EXPECT_TRUE(group->isVisible) << "visible at once";
  env.advance(70);
  EXPECT_DOUBLE_EQ(group->alpha, 1);

  bench.manager.hideItem(bench.entry("a"), {});
  env.advance(70);
  EXPECT_FALSE(group->isVisible);
  EXPECT_DOUBLE_EQ(group->alpha, 0);

  // A long hide overtaken by a show must not end invisible.
  group->isVisible = true;
  group->alpha = 1;
  // The time is passed as a string because the grammar leaves numbers as text and converts only
  // true and false.
  bench.manager.hideItem(bench.entry("a"), {std::string("500")});
  env.advance(100);
  bench.manager.showItem(bench.entry("a"), {std::string("100")});
  // The hide would have ended at 500 ms and the show, begun at 100, ends at 200. Running on to
  // 1100 passes both ends, so a hide that was still alive would have made the group invisible by
  // now.
  env.advance(1000);
  EXPECT_TRUE(group->isVisible);
  EXPECT_DOUBLE_EQ(group->alpha, 1);
}

// The lookup goes from item to transitions to id and stops at the first step that fails, each with
// its own message. The rows follow that order, and the last one passes all three.
TEST_F(ActionsTest, TransitionsAreLookedUpWithTheirMessages) {
  ActionsBench bench({"plain", "moving"});
  bench.item("moving")->transitions = {"in"};
  struct Case {
    const char* id;
    const char* transition;
    const char* message;  // nullptr: it runs
  };
  const Case cases[] = {
      {"ghost", "in", "Trying to play a transition of a non existing item in"},
      {"plain", "in", "Item has no transitions plain"},
      {"moving", "out", "Item han no transition with id out"},
      {"moving", "in", nullptr},
  };
  for (const auto& c : cases) {
    engine::LogCapture log;
    bench.journal->clear();
    ActionRecord record;
    record.callback = "playTransition";
    record.affected = {c.id};
    record.params = {std::string(c.transition)};
    // A record built by hand runs without a listener or an event, which lets each row choose its
    // id and transition freely.
    bench.manager.processEvent(nullptr, record);
    if (c.message) {
      EXPECT_TRUE(log.contains(c.message)) << log.text();
      EXPECT_TRUE(bench.journal->empty());
    } else {
      EXPECT_EQ(*bench.journal, (testing::Journal{"moving:transition in"}));
    }
  }
}

TEST_F(ActionsTest, UpdateReadsTheGamesIterationValuesAndASequenceGivesNone) {
  ActionsBench bench({"bar", "game"});
  bench.manager.addActions(bench.item("game"), "gameIterationOK:(update,[bar])");
  bench.manager.enableActions();
  // The two values travel in the event's data and reach the item as "2/5".
  bench.item("game")->pDisplayGroup->dispatchEvent("gameIterationOK", {{"iteration", 2}, {"maxiterations", 5}});
  auto records = bench.manager.parseActions(nullptr, "t:(update,[bar])");
  // With no event there is no data to read, so both values arrive empty and are journaled as
  // "-/-".
  bench.manager.processEvent(nullptr, *records[0]);
  EXPECT_EQ(*bench.journal, (testing::Journal{"bar:update 2/5", "bar:update -/-"}));
}

TEST_F(ActionsTest, ACompletedGameOpensTheOverlayThenRecordsAtTheGamesLevel) {
  openBook({"zendra_game_1"});
  gProgressManager = std::make_unique<ProgressManager>();

  // The overlay reads the store when it is made; it must see the old state.
  std::vector<std::string> seen;
  // Notes what the store says at the moment the scene is created. That is the only way to see the
  // order, since after the event both the overlay and the record exist.
  struct Overlay : engine::Scene {
    std::vector<std::string>* seen;
    void create(const engine::SceneEvent& e) override {
      auto done = gProgressManager->isGameCompleted(3, std::string("zendra"), std::string("zendra_game_1"));
      // The lookup may find no entry at all, so it is tested before its completed flag is read;
      // both outcomes count as "new".
      seen->push_back(e.params.value("gameitem", "") + (done && done->completed ? " done" : " new") + " " +
                      e.params["data"].dump());
    }
  };
  // Has to be registered before the event is sent, because the action opens the overlay by this
  // name.
  env.engine().scenes().registerScene(ProgressManager::kGameCompletedScene, [&] {
    auto o = std::make_unique<Overlay>();
    o->seen = &seen;
    return o;
  });

  ActionsBench bench({"game"});
  bench.item("game")->level = 2;
  bench.manager.addActions(bench.item("game"), "gameCompleted:(notifyProgManager)");
  bench.manager.enableActions();
  bench.item("game")->pDisplayGroup->dispatchEvent("gameCompleted", {{"hasReward", false}});
  env.advance(40);
  ASSERT_EQ(seen.size(), 1u);
  // "new" proves that the overlay was created before the completion was stored; the lookup that
  // follows proves that it was stored afterwards. The event's data reaches the overlay unchanged
  // under "data".
  EXPECT_EQ(seen[0], "game new {\"hasReward\":false}");
  auto done = gProgressManager->isGameCompleted(3, std::string("zendra"), std::string("zendra_game_1"));
  ASSERT_TRUE(done && done->completed);
  EXPECT_EQ(done->level, 2);
  // The progress manager holds the item weakly, so it must be locked for the comparison. The bench
  // still owns the item here.
  EXPECT_EQ(gProgressManager->pCompletedGameItem.lock(), bench.item("game"));
}

// No overlay is registered, so opening it fails with a log message. The completion must not depend
// on that: it is stored all the same.
TEST_F(ActionsTest, WithoutTheOverlaySceneTheCompletionIsStillRecorded) {
  openBook({"zendra_game_2"});
  gProgressManager = std::make_unique<ProgressManager>();
  ActionsBench bench({"game"});
  ActionRecord record;
  record.callback = "notifyProgManager";
  record.affected = {"game"};
  engine::LogCapture log;
  bench.manager.processEvent(nullptr, record);
  EXPECT_FALSE(log.text().empty()) << "the missing overlay is logged";
  auto done = gProgressManager->isGameCompleted(3, std::string("zendra"), std::string("zendra_game_2"));
  ASSERT_TRUE(done && done->completed);
  EXPECT_EQ(done->level, 1) << "a game without a level counts as level 1";
}

TEST_F(ActionsTest, ACallbackThatEndsTheManagerStopsTheRestOfItsList) {
  // Held by pointer so that a callback can destroy the bench, and the manager in it, in the middle
  // of a list.
  auto bench = std::make_unique<ActionsBench>(std::vector<std::string>{"a"});
  // These copies keep the journal and the group alive after the bench is gone; the tap and the
  // last check still use them.
  auto journal = bench->journal;
  auto group = bench->item("a")->pDisplayGroup;
  struct Ender : SceneItem, ActionTarget {
    // Points to the test's own unique_ptr rather than to the bench, so the test can see that it
    // has become empty.
    std::unique_ptr<ActionsBench>* owner = nullptr;
    engine::GroupPtr build(const std::string&, const XmlNodePtr&, const std::string&, engine::BaseFolder,
                           SceneItem*) override {
      return pDisplayGroup;
    }
    void destroy() override {}
    // This is the reset of the unique_ptr: it deletes the bench while the manager is still working
    // through the id list. The item itself survives the call because the test holds a reference to
    // it.
    void reset() override { owner->reset(); }
  };
  auto ender = std::make_shared<Ender>();
  ender->pId = "end";
  ender->pDisplayGroup = std::make_shared<engine::Group>();
  ender->owner = &bench;
  bench->manager.addItem(ender);
  // The order of the ids is the point: "end" destroys the manager first, and "a" would leave
  // "a:reset" in the journal if the loop went on.
  bench->manager.addActions(bench->item("a"), "tap:(reset,[end|a])");
  bench->manager.enableActions();
  group->tap().dispatchUntilHandled(engine::TapEvent{});
  EXPECT_FALSE(bench);
  EXPECT_TRUE(journal->empty()) << "nothing ran on the manager that had gone";
}

TEST_F(ActionsTest, ItemsAreFoundByIdFirstMatchFirstAndTheSceneCounts) {
  ActionsBench bench({"a", "a"});
  // Two items share the id "a"; the one registered first is found, and the second can't be reached
  // by id.
  EXPECT_EQ(bench.manager.getItemById("a")->item(), bench.items[0]);
  EXPECT_EQ(bench.manager.getItemById("scene")->group(), bench.sceneGroup);
  EXPECT_EQ(bench.manager.getItemById("b"), nullptr);
  EXPECT_EQ(bench.manager.getItemById(""), nullptr) << "an id-less item is never named";

  // Without a list the action falls back to its carrier's id, "scene", which is registered like
  // any item and so can be hidden.
  bench.manager.addActions(bench.scene, "enterScene:(hide)");
  bench.manager.enableActions();
  bench.sceneGroup->dispatchEvent("enterScene");
  env.advance(70);
  EXPECT_FALSE(bench.sceneGroup->isVisible) << "the scene's id stands for the whole scene group";

  // Must leave nothing behind: the items, the records and the scene pointer are all dropped.
  bench.manager.destroy();
  EXPECT_TRUE(bench.manager.pItems.empty());
  EXPECT_TRUE(bench.manager.pActions.empty());
  EXPECT_EQ(bench.manager.pBookScene, nullptr);
}

}  // namespace
}  // namespace zendra
