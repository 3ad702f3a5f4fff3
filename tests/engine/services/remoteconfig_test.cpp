/*
 * Checks how remote settings are fetched from a file, from a web address and from a recording
 * double, and how their values are read. Each fetch takes a listener, and the answer is looked for
 * after the Runtime steps, so the tests fetch, step and then read what ResultRecorder collected. A
 * failed fetch still calls the listener once, with ok false. The recorder's lambda holds its
 * address, so the recorder has to outlive any pending answer.
 */
#include "engine/services/remoteconfig.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/net/recordingwebclient.h"
#include "../net/scratchfolder.h"

namespace engine {
namespace {

const std::string kFixture = std::string(ZENDRA_FIXTURES_DIR) + "/net/remoteconfig.json";

struct ResultRecorder {
  std::vector<RemoteConfigResult> results;
  RemoteConfigListener listener() {
    return [this](const RemoteConfigResult& r) { results.push_back(r); };
  }
};

TEST(RemoteConfig, ALocalFileAnswersOnALaterFrame) {
  Runtime rt;
  FileRemoteConfig config(rt, kFixture);
  ResultRecorder rec;
  config.fetch(rec.listener());
  // Nothing may arrive inside fetch itself; callers can finish their own set-up before the
  // listener runs.
  EXPECT_TRUE(rec.results.empty());
  rt.step();
  ASSERT_EQ(rec.results.size(), 1u);
  const auto& r = rec.results[0];
  ASSERT_TRUE(r.ok) << r.error;
  // The comparison is with the optional itself, so a missing value would fail here and not pass as
  // false.
  EXPECT_EQ(r.boolean("feature_enabled"), false);
  EXPECT_EQ(r.number("timer"), 90.0);
  EXPECT_EQ(r.text("order"), "first, second");
  EXPECT_EQ(r.number("missing"), std::nullopt);
}

TEST(RemoteConfig, ValuesOfAnotherTypeReadAsNothing) {
  // Text is converted where it fits as a whole: "true" reads as a boolean and "12.5" as a number,
  // but "12abc" is refused despite its leading digits. The other way round nothing is converted,
  // so the number 3 is neither text nor a boolean.
  auto r = parseRemoteConfig(R"({"b":"true","n":"12.5","t":3,"x":"12abc","f":"no","o":{}})", "test");
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.boolean("b"), true);
  EXPECT_EQ(r.boolean("f"), std::nullopt);
  EXPECT_EQ(r.boolean("t"), std::nullopt);
  EXPECT_EQ(r.number("n"), 12.5);
  EXPECT_EQ(r.number("x"), std::nullopt);
  EXPECT_EQ(r.number("o"), std::nullopt);
  EXPECT_EQ(r.text("t"), std::nullopt);
}

TEST(RemoteConfig, BadFilesEndInTheFailurePath) {
  testing::ScratchFolder folder;
  struct Case {
    std::string name, content;
  };
  // Three ways to be unusable: cut off in the middle, valid JSON whose root is a list, and no
  // content at all.
  const Case cases[] = {{"broken.json", "{\"a\": "}, {"list.json", "[1, 2]"}, {"empty.json", ""}};
  for (const auto& c : cases) {
    ASSERT_TRUE(testing::writeWhole(folder.path() / c.name, c.content));
  }
  Runtime rt;
  LogCapture logs;
  // missing.json is never written, so it takes the path of a file that cannot be read.
  for (const std::string name : {"broken.json", "list.json", "empty.json", "missing.json"}) {
    SCOPED_TRACE(name);
    FileRemoteConfig config(rt, (folder.path() / name).string());
    ResultRecorder rec;
    config.fetch(rec.listener());
    rt.step();
    ASSERT_EQ(rec.results.size(), 1u);
    EXPECT_FALSE(rec.results[0].ok);
    EXPECT_FALSE(rec.results[0].error.empty());
    EXPECT_TRUE(rec.results[0].values.empty());
  }
  // One capture spans all four names, so this shows that at least one of them logged an error, not
  // that each did.
  EXPECT_TRUE(logs.contains("[Remote Config] - Error:"));
}

// The local file is optional: without it the defaults stay, and that is
// no error. A file nested without end is refused.
TEST(RemoteConfig, AMissingFileIsNoErrorAndADeepOneIsRefused) {
  testing::ScratchFolder folder;
  // The brackets balance, so the text is well-formed JSON and its depth is the one reason to
  // refuse it.
  ASSERT_TRUE(testing::writeWhole(folder.path() / "deep.json",
                                  "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + "}"));
  Runtime rt;
  struct Case {
    std::string name;
    bool logsAnError;
  };
  for (const Case& c : {Case{"missing.json", false}, Case{"deep.json", true}}) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case keeps one case's error out of the next case's check.
    LogCapture logs;
    FileRemoteConfig config(rt, (folder.path() / c.name).string());
    ResultRecorder rec;
    config.fetch(rec.listener());
    rt.step();
    ASSERT_EQ(rec.results.size(), 1u);
    EXPECT_FALSE(rec.results[0].ok);
    EXPECT_TRUE(rec.results[0].values.empty());
    EXPECT_EQ(logs.contains("Error"), c.logsAnError) << logs.text();
  }
}

TEST(RemoteConfig, AnAddressIsFetchedThroughTheWebClient) {
  Runtime rt;
  RecordingWebClient web(rt);
  WebRemoteConfig config(web, "https://config.example.test/app.json", 5000);
  struct Case {
    std::string name;
    WebResponse answer;
    bool ok;
  };
  WebResponse good;
  good.status = 200;
  good.body = R"({"timer": 45})";
  WebResponse notFound;
  notFound.status = 404;
  // The body is usable JSON on purpose: the status alone must turn this answer into a failure.
  notFound.body = R"({"timer": 1})";
  WebResponse garbage;
  garbage.status = 200;
  garbage.body = "<html>";
  WebResponse down;
  down.isError = true;
  down.errorMessage = "Couldn't connect";
  const Case cases[] = {{"success", good, true}, {"not found", notFound, false}, {"not JSON", garbage, false},
                        {"no answer", down, false}};
  LogCapture logs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResultRecorder rec;
    config.fetch(rec.listener());
    const auto& sent = web.requests().back();
    EXPECT_EQ(sent.request.url, "https://config.example.test/app.json");
    EXPECT_EQ(sent.request.timeoutMs, 5000);
    web.answer(sent.id, c.answer);
    rt.step();
    ASSERT_EQ(rec.results.size(), 1u);
    EXPECT_EQ(rec.results[0].ok, c.ok);
    if (c.ok) {
      EXPECT_EQ(rec.results[0].number("timer"), 45.0);
    }
  }
}

TEST(RemoteConfig, TheRecordingDoubleHoldsFetchesUntilAnswered) {
  Runtime rt;
  RecordingRemoteConfig config(rt);
  ResultRecorder first, second;
  config.fetch(first.listener());
  // Time passing does not answer the double; a fetch waits until succeed or fail is called.
  rt.advance(1000);
  EXPECT_TRUE(first.results.empty());
  EXPECT_EQ(config.waiting(), 1u);
  config.succeed({{"x", true}});
  // The first fetch has been answered by now, so the failure below goes to this one.
  config.fetch(second.listener());
  config.fail("offline");
  // Answers given by the double are also held back until the next step.
  EXPECT_TRUE(first.results.empty());
  rt.step();
  ASSERT_EQ(first.results.size(), 1u);
  EXPECT_EQ(first.results[0].boolean("x"), true);
  ASSERT_EQ(second.results.size(), 1u);
  EXPECT_FALSE(second.results[0].ok);
  EXPECT_EQ(second.results[0].error, "offline");
  EXPECT_EQ(config.fetches(), 2);
}

TEST(RemoteConfig, AListenerWhoseOwnerEndedIsNotCalled) {
  Runtime rt;
  FileRemoteConfig config(rt, kFixture);
  auto owner = std::make_unique<LifeGuard>();
  ResultRecorder rec;
  config.fetch(rec.listener(), owner->watch());
  // The owner goes away between the fetch and its answer. The recorder is still alive, so a wrong
  // call would show up as a recorded result.
  owner.reset();
  rt.step();
  EXPECT_TRUE(rec.results.empty());
}

}  // namespace
}  // namespace engine
