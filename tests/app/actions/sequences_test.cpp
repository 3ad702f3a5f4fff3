// Sequences: timed task lists with passes, pauses, stops and plays, on the
// virtual clock.
#include <gtest/gtest.h>

#include <algorithm>

#include "actionstestsupport.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

using testing::Journal;

class SequencesTest : public ::testing::Test {
 protected:
  // Declared before the bench, so the engine exists first and goes last; the manager's sequences
  // run on the engine's timers.
  testing::AppEnvironment env;
  testing::ActionsBench bench{{"a", "b"}};

  // Can be called repeatedly: sequences already added stay, unless a new one has the same id. A
  // failed assertion leaves only this helper, not the calling test.
  void add(const std::string& sequencesXML) {
    auto doc = xmlparser::newParser().ParseXmlText(sequencesXML);
    ASSERT_TRUE(doc) << doc.error;
    bench.manager.addSequences(doc.root->child("sequences"));
  }
  std::size_t count(const std::string& entry) const {
    return static_cast<std::size_t>(std::count(bench.journal->begin(), bench.journal->end(), entry));
  }
  // The id must belong to a sequence that was added, because the result of the lookup is used
  // unchecked.
  bool running(const std::string& id) const { return bench.manager.pSequences.find(id)->isRunning(); }
};

TEST_F(SequencesTest, TheLoopAttributeGivesOneFewerPassesThanItSays) {
  struct Case {
    const char* loop;  // nullptr: absent
    std::size_t passes;
  };
  // There is at least one pass, whatever the attribute says. Above 2 the count is one less than
  // the value, rounded up: 3 gives 2, and 2.5 gives 2 from 1.5. Text that isn't a number counts
  // like a missing attribute.
  const Case cases[] = {{nullptr, 1}, {"1", 1}, {"2", 1}, {"3", 2}, {"5", 4}, {"x", 1}, {"2.5", 2}};
  for (const auto& c : cases) {
    bench.journal->clear();
    std::string loop = c.loop ? std::string(" loop=\"") + c.loop + "\"" : "";
    engine::LogCapture quiet;
    // Each case replaces the sequence "s" of the one before, so no pass count carries over.
    add("<sequences><sequence id=\"s\"" + loop +
        "><task time=\"100\" actions=\"x:(reset,[a])\"/><task time=\"50\" actions=\"x:(stop,[a])\"/>"
        "</sequence></sequences>");
    bench.manager.playSequence("s");
    env.advance(3000);
    EXPECT_EQ(count("a:reset"), c.passes) << (c.loop ? c.loop : "absent");
    EXPECT_EQ(count("a:stop"), c.passes) << (c.loop ? c.loop : "absent");
    EXPECT_FALSE(running("s"));
  }
}

// A count no int can hold is clamped to the largest (or smallest) one, never
// cast: a huge count goes on pass after pass, a hugely negative one runs once.
TEST_F(SequencesTest, AHugeLoopCountIsClampedNotCast) {
  struct Case {
    const char* loop;
    bool endless;  // still passing after 3000 ms of 150 ms passes
  };
  // 2147483648 is one more than the largest 32-bit int, the smallest value that needs clamping at
  // the upper end.
  for (const Case& c : {Case{"1e20", true}, Case{"-1e20", false}, Case{"2147483648", true}}) {
    bench.journal->clear();
    add(std::string("<sequences><sequence id=\"s\" loop=\"") + c.loop +
        "\"><task time=\"100\" actions=\"x:(reset,[a])\"/><task time=\"50\" actions=\"x:(stop,[a])\"/>"
        "</sequence></sequences>");
    bench.manager.playSequence("s");
    env.advance(3000);
    if (c.endless) {
      // 3000 ms hold about 20 passes of 150 ms; 15 leaves room for the frame steps of the clock.
      EXPECT_GE(count("a:reset"), 15u) << c.loop;
    } else {
      EXPECT_EQ(count("a:reset"), 1u) << c.loop;
    }
    EXPECT_EQ(running("s"), c.endless) << c.loop;
    // Ends the sequence that is still going before the next case; on one that has finished it
    // changes nothing.
    bench.manager.stopSequence("s");
  }
}

TEST_F(SequencesTest, EachTaskWaitsItsOwnTimeAndTheFirstTimeSeparatesRepetitions) {
  // A task's time is the wait before it, and the first play skips the wait of the first task. The
  // tasks therefore run at 0, 200 and 500 ms, and the first one again at 600, after its own 100.
  add(R"xml(<sequences><sequence id="s" loop="0">
           <task time="100" actions="x:(reset,[a])"/>
           <task time="200" actions="x:(stop,[a])"/>
           <task time="300" actions="x:(play,[a])"/>
         </sequence></sequences>)xml");
  bench.manager.playSequence("s");
  EXPECT_EQ(*bench.journal, (Journal{"a:reset"})) << "the first task runs at once";
  env.advance(150);
  EXPECT_EQ(bench.journal->size(), 1u);
  env.advance(200);  // 350: the second task ran at 200
  EXPECT_EQ(bench.journal->size(), 2u);
  env.advance(210);  // 560: the third at 500
  EXPECT_EQ(*bench.journal, (Journal{"a:reset", "a:stop", "a:play"}));
  env.advance(140);  // 700: the first again at 600
  EXPECT_EQ(bench.journal->size(), 4u);
  EXPECT_TRUE(running("s")) << "an endless sequence goes on";
  bench.manager.stopSequence("s");
  // Long enough for three more rounds of 600 ms, had a timer been left over.
  env.advance(2000);
  EXPECT_EQ(bench.journal->size(), 4u);
}

TEST_F(SequencesTest, APauseTaskHaltsUntilThePlayThatRunsTheNextTaskAtOnce) {
  add(R"xml(<sequences><sequence id="s">
           <task time="0" actions="x:(reset,[a])"/>
           <task actions="pause"/>
           <task time="500" actions="x:(stop,[a])"/>
         </sequence></sequences>)xml");
  bench.manager.playSequence("s");
  env.advance(2000);
  EXPECT_EQ(*bench.journal, (Journal{"a:reset"}));
  EXPECT_FALSE(running("s"));
  // If this stop had gone back to the first task, the next play would journal "a:reset" instead of
  // "a:stop".
  bench.manager.stopSequence("s");  // a sequence at a pause is not running: untouched
  bench.manager.playSequence("s");
  // Checked without moving the clock: the task runs inside playSequence, although its time says
  // 500.
  EXPECT_EQ(*bench.journal, (Journal{"a:reset", "a:stop"})) << "no wait for the task's own time";
  EXPECT_EQ(bench.manager.pSequences.find("s")->pIndex, 1u) << "finished: back to the first task";
}

TEST_F(SequencesTest, AStopReturnsToTheFirstTaskButKeepsThePassCount) {
  add(R"xml(<sequences><sequence id="s" loop="3">
           <task time="100" actions="x:(reset,[a])"/>
           <task time="100" actions="x:(stop,[a])"/>
         </sequence></sequences>)xml");
  bench.manager.playSequence("s");
  // A second start would have run the first task again and made the count below 2.
  bench.manager.playSequence("s");  // ignored while running
  EXPECT_EQ(count("a:reset"), 1u);
  // Resets have run at 0 and 200 and one stop at 100. The next stop is due at 300, so the sequence
  // is halted halfway through its second pass.
  env.advance(250);  // pass 2 has begun (task 1 again at 200)
  ASSERT_EQ(count("a:reset"), 2u);
  ASSERT_EQ(count("a:stop"), 1u);
  bench.manager.stopSequence("s");
  EXPECT_FALSE(running("s"));
  EXPECT_EQ(bench.manager.pSequences.find("s")->pIndex, 1u);
  env.advance(1000);
  EXPECT_EQ(count("a:stop"), 1u) << "stopped";

  bench.manager.playSequence("s");
  env.advance(2000);
  // loop="3" means two passes, and the second had begun when it was stopped. This play repeats
  // that pass from its first task and then ends: one more reset, one more stop.
  EXPECT_EQ(count("a:reset"), 3u) << "one more pass only: the pass count was not reset";
  EXPECT_EQ(count("a:stop"), 2u);
  // Only a sequence that runs to its end sets the count back to 1; stopSequence leaves it alone.
  EXPECT_EQ(bench.manager.pSequences.find("s")->pCurrentLoop, 1);
}

TEST_F(SequencesTest, PausesAtTheEdgesOfASequence) {
  add(R"xml(<sequences>
           <sequence id="head" loop="0"><task actions="pause"/><task time="100" actions="x:(reset,[a])"/></sequence>
           <sequence id="tail"><task actions="x:(stop,[a])"/><task time="100" actions="x:(play,[a])"/>
                               <task actions="pause"/></sequence>
         </sequences>)xml");
  // The leading pause doesn't hold up the first play. It takes effect when the pass is over and
  // the sequence comes back to it.
  bench.manager.playSequence("head");
  env.advance(2000);
  EXPECT_EQ(count("a:reset"), 1u) << "a first pause ends even an endless sequence after one pass";
  bench.manager.playSequence("head");
  EXPECT_EQ(count("a:reset"), 2u) << "the next play skips the pause";

  bench.manager.playSequence("tail");
  env.advance(500);
  EXPECT_EQ(count("a:play"), 1u);
  engine::LogCapture log;
  // The sequence halted at its closing pause, so this play has no next task to run. It reports
  // that and doesn't start over.
  bench.manager.playSequence("tail");
  EXPECT_TRUE(log.contains("Last task of a sequence cannot be pause")) << log.text();
  // Cleared so that the message expected from the third play can't be confused with that of the
  // second.
  log.clear();
  bench.manager.playSequence("tail");
  EXPECT_TRUE(log.contains("No current task assigned. Maybe pause task in last position?")) << log.text();
  EXPECT_EQ(count("a:stop"), 1u);
}

TEST_F(SequencesTest, TasksNameTheirIdsAndCanDriveOtherSequences) {
  add(R"xml(<sequences>
           <sequence id="main"><task actions="x:(reset);x:(playSequence,[any],[other]);x:(reset,[b|a])"/></sequence>
           <sequence id="other"><task actions="x:(stop,[b])"/></sequence>
           <sequence id="empty"/>
         </sequences>)xml");
  // The played sequence runs its first task at once, inside the callback, so "b:stop" comes before
  // the resets that follow in the same list.
  bench.manager.playSequence("main");
  EXPECT_EQ(*bench.journal, (Journal{"b:stop", "b:reset", "a:reset"}))
      << "no id list affects nothing; a sequence callback needs an id, any id";
  auto ids = bench.manager.getSequencesId();
  // Sorted because the order in which the ids are returned is not part of what is tested.
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<std::string>{"main", "other"})) << "a sequence without tasks is left out";

  engine::LogCapture log;
  bench.manager.playSequence("nope");
  bench.manager.stopSequence("nope");
  // One message from the play and one from the stop; an unknown id is otherwise ignored.
  EXPECT_EQ(testing::occurrences(log.text(), "Sequence doesn't exist nope"), 2u) << log.text();
}

TEST_F(SequencesTest, ALaterSequenceWithTheSameIdReplacesTheEarlierAndItsTimer) {
  add(R"xml(<sequences><sequence id="s"><task actions="x:(reset,[a])"/><task time="100" actions="x:(reset,[a])"/>
         </sequence></sequences>)xml");
  bench.manager.playSequence("s");
  // Added while the old sequence waits for its second task at 100 ms. Had that timer survived,
  // another "a:reset" would appear in the next 500 ms. The new sequence doesn't start by itself.
  add(R"xml(<sequences><sequence id="s"><task actions="x:(stop,[a])"/></sequence></sequences>)xml");
  env.advance(500);
  EXPECT_EQ(*bench.journal, (Journal{"a:reset"}));
  bench.manager.playSequence("s");
  EXPECT_EQ(*bench.journal, (Journal{"a:reset", "a:stop"}));
}

TEST_F(SequencesTest, ATaskThatPlaysOrStopsItsOwnSequenceDoesNotUpsetIt) {
  add(R"xml(<sequences>
           <sequence id="self"><task actions="x:(playSequence,[s],[self]);x:(reset,[a])"/>
                               <task time="100" actions="x:(stop,[a])"/></sequence>
           <sequence id="quit" loop="0"><task time="100" actions="x:(stopSequence,[s],[quit]);x:(play,[b])"/>
                               <task time="100" actions="x:(stop,[b])"/></sequence>
         </sequences>)xml");
  // The sequence counts as running while its task is carried out, so the inner play is refused and
  // the second task still comes at 100 ms.
  bench.manager.playSequence("self");
  env.advance(1000);
  EXPECT_EQ(*bench.journal, (Journal{"a:reset", "a:stop"})) << "the play from inside is ignored";

  bench.journal->clear();
  bench.manager.playSequence("quit");
  env.advance(1000);
  // Stopping from inside doesn't cut the task short: the play after it in the list still runs.
  // Only the following task is never scheduled, even though the sequence is endless.
  EXPECT_EQ(*bench.journal, (Journal{"b:play"})) << "the task ends, nothing comes after it";
  EXPECT_FALSE(running("quit"));
}

TEST_F(SequencesTest, DestroyCancelsThePendingTimers) {
  add(R"xml(<sequences><sequence id="s" loop="0"><task time="100" actions="x:(reset,[a])"/></sequence></sequences>)xml");
  bench.manager.playSequence("s");
  bench.manager.destroy();
  env.advance(1000);
  EXPECT_EQ(*bench.journal, (Journal{"a:reset"}));
  EXPECT_TRUE(bench.manager.getSequencesId().empty());
  // Counts all timers of the engine, so it shows that the pending one was cancelled and not just
  // left to fire without effect.
  EXPECT_EQ(env.engine().timers().count(), 0u);
}

TEST_F(SequencesTest, InEditingModeEachStepIsAnnounced) {
  gConfig = std::make_unique<Config>("en");
  // The announcements depend on this flag, which is set on the global config before the sequence
  // is played.
  gConfig->pEditingMode = true;
  std::vector<std::string> heard;
  env.engine().runtime().events().app.addEventListener("nextSequenceTask", [&](const engine::AppEvent& e) {
    heard.push_back(e.params["sequence"].get<std::string>() + "#" + std::to_string(e.params["index"].get<int>()) +
                    " " + e.params["task"]["actions"].get<std::string>());
    // Returns false so that the event isn't taken as handled by this listener.
    return false;
  });
  add(R"xml(<sequences><sequence id="s"><task actions="x:(reset,[a])"/><task actions="pause"/>
         <task time="10" actions="x:(stop,[a])"/></sequence></sequences>)xml");
  bench.manager.playSequence("s");
  bench.manager.playSequence("s");
  // The clock never moves: the second play runs the task after the pause at once, despite its 10
  // ms. The pause is announced twice, once when it is reached and once when the play leaves it.
  EXPECT_EQ(heard, (std::vector<std::string>{"s#1 x:(reset,[a])", "s#2 pause", "s#2 pause", "s#3 x:(stop,[a])"}));
}

}  // namespace
}  // namespace zendra
