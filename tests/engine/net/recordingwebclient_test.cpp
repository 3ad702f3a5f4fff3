/*
 * Checks a web client that records requests and takes its answers from the test. The Runtime is
 * stepped by hand, so a test can look at the state between giving an answer and its delivery to
 * the callback. Answers are given by request id, or beforehand for a URL.
 */
#include "engine/net/recordingwebclient.h"

#include <gtest/gtest.h>

#include "scratchfolder.h"

namespace engine {
namespace {

TEST(RecordingWebClient, RecordsRequestsAndAnswersOnTheNextFrame) {
  Runtime rt;
  RecordingWebClient web(rt);
  std::vector<WebResponse> got;
  RequestId id = web.get({"https://example.test/a", {{"Accept", "x"}}}, [&](const WebResponse& r) { got.push_back(r); });
  ASSERT_EQ(web.requests().size(), 1u);
  EXPECT_EQ(web.requests()[0].request.headers.at("Accept"), "x");
  rt.step();
  EXPECT_TRUE(got.empty()) << "nothing answers until the test does";
  WebResponse answer;
  answer.status = 200;
  answer.body = "ok";
  web.answer(id, answer);
  EXPECT_TRUE(got.empty());
  rt.step();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].id, id);
  EXPECT_EQ(got[0].body, "ok");
  EXPECT_EQ(got[0].url, "https://example.test/a");
  EXPECT_EQ(web.pending(), 0u);
}

TEST(RecordingWebClient, CannedAnswersServeLaterRequestsAndCancelStopsThem) {
  Runtime rt;
  RecordingWebClient web(rt);
  WebResponse failure;
  failure.isError = true;
  web.answerUrl("https://example.test/down", failure);
  int calls = 0;
  // The callbacks add 1, 100 or 1000, so the total shows which of them ran: exactly 1 means one
  // error answer and nothing from the cancelled request.
  web.get({"https://example.test/down"}, [&](const WebResponse& r) { calls += r.isError ? 1 : 100; });
  RequestId cancelled = web.get({"https://example.test/down"}, [&](const WebResponse&) { calls += 1000; });
  EXPECT_TRUE(web.cancel(cancelled));
  rt.step();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(web.requests()[1].cancelled);
}

TEST(RecordingWebClient, ADownloadAnswerWritesItsFile) {
  Runtime rt;
  RecordingWebClient web(rt);
  testing::ScratchFolder folder;
  std::vector<std::string> phases;
  std::string saved;
  RequestId id = web.download({"https://example.test/p.png"}, folder.str(), "p.png", [&](const WebResponse& r) {
    phases.push_back(r.phase);
    saved = r.filePath;
  });
  WebResponse answer;
  answer.status = 200;
  answer.body = "PNGDATA";
  web.answer(id, answer);
  rt.step();
  // One answer brings a download two callbacks within a single step. The path kept in saved comes
  // from the later one.
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "ended"}));
  EXPECT_EQ(testing::readWhole(saved), "PNGDATA");
}

}  // namespace
}  // namespace engine
