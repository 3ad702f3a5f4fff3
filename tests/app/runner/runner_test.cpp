// The desktop runner: its command line, the script host's checkpoints and
// how a stop signal ends a headless run.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "app/runner/commandline.h"
#include "app/runner/scripthost.h"
#include "app/runner/stopsignal.h"
#include "engine/core/log.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

CommandLineResult parse(std::vector<std::string> words) {
  words.insert(words.begin(), "zendra");
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  return parseCommandLine(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, TheLogSwitchKeepsTheAppsLogOn) {
  struct Case {
    std::vector<std::string> words;
    bool log;
  };
  for (const Case& c : {Case{{}, false}, Case{{"--log"}, true}, Case{{"--headless", "--log", "--seed", "4"}, true}}) {
    auto result = parse(c.words);
    ASSERT_TRUE(result.options);
    EXPECT_EQ(result.options->log, c.log);
  }
}

// The refusal names the rule, and is said even when the app has switched
// its printing off, as a release build does after start-up.
TEST(ScriptHost, ACheckpointOutsideTheOutputFolderIsRefusedNamingTheRule) {
  testing::AppEnvironment env;
  EngineScriptHost host(env.engine(), env.documents());
  for (const std::string file : {"../up.png", "/etc/x.txt", "a/../../b.txt"}) {
    SCOPED_TRACE(file);
    engine::LogCapture log;
    engine::log::setEnabled(false);
    EXPECT_FALSE(host.dump(file));
    engine::log::setEnabled(true);
    EXPECT_TRUE(log.contains("[Script] - Error: refused the checkpoint file \"" + file + "\"")) << log.text();
    EXPECT_TRUE(log.contains("relative to the output folder")) << log.text();
    EXPECT_TRUE(log.contains("no \"..\" part")) << log.text();
  }
  EXPECT_TRUE(host.dump("sub/tree.txt"));
}

// A signal only notes the request; the host then lets no more time run, so
// a wait of a day ends within a slice and the app shuts down as usual.
TEST(StopSignal, SigtermAndSigintEndAHeadlessRunAtItsNextStep) {
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    testing::AppEnvironment env;
    EngineScriptHost host(env.engine(), env.documents());
    stopsignal::reset();
    stopsignal::catchStopSignals();
    int frames = 0;
    env.engine().runtime().addFrameStep(engine::FramePhase::Input, [&](const engine::FrameEvent&) {
      if (++frames == 45) std::raise(signal);
    });
    auto script = engine::parseInputScript("wait 86400000\ntap 10 10\n");
    ASSERT_FALSE(script.error);
    engine::playInputScript(script.commands, host);
    EXPECT_EQ(stopsignal::requested(), signal);
    EXPECT_TRUE(host.stopped());
    EXPECT_LE(frames, 60) << "the run stopped within one slice of the signal";
    stopsignal::reset();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
  }
}

}  // namespace
}  // namespace zendra
