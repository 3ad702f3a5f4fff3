/*
 * Runs the web client against an HTTP server on the loopback address and checks what its listeners
 * are told. Requests move forward with the frames of the runtime, so a typical test registers a
 * route, starts a request and steps the loop until its Recorder holds the end. Time-outs run on
 * the runtime's virtual clock, which lets a 30 s wait pass quickly. Downloads write into a scratch
 * folder, whose entries show whether anything was left behind.
 */
#include "engine/net/curlwebclient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/log.h"
#include "loopbackhttpserver.h"
#include "scratchfolder.h"

namespace engine {
namespace {

using testing::LoopbackHttpServer;
using Route = LoopbackHttpServer::Route;

// Steps the virtual clock while the loopback server works. Waiting on the
// client's sockets keeps the loop from spinning; the frame cap (10 s of
// virtual time) stays far below any time-out under test.
bool stepUntil(Runtime& rt, CurlWebClient& client, const std::function<bool()>& done, int maxFrames = 300) {
  // done() is asked before each frame and once more at the end, so a condition met by the last
  // frame still counts.
  for (int i = 0; i < maxFrames && !done(); ++i) {
    client.waitForActivity(50);
    rt.step();
  }
  return done();
}

// The listener holds a pointer to its Recorder, so the Recorder has to stay in place until the
// request has ended or been cancelled.
struct Recorder {
  std::vector<WebResponse> calls;
  WebListener listener() {
    return [this](const WebResponse& r) { calls.push_back(r); };
  }
  bool ended() const { return !calls.empty() && calls.back().phase == "ended"; }
  std::vector<std::string> phases() const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      // Repeats in a row are folded: began, progress, progress, ended gives began, progress,
      // ended.
      if (out.empty() || out.back() != c.phase) out.push_back(c.phase);
    }
    return out;
  }
};

class CurlWebClientTest : public ::testing::Test {
 protected:
  LogCapture logs;
  Runtime rt;
  // The client is built on rt, so it is declared after it and destroyed before it.
  CurlWebClient client{rt};
  LoopbackHttpServer server;
};

TEST_F(CurlWebClientTest, GetGivesStatusHeadersAndBody) {
  server.route("/hello", Route{LoopbackHttpServer::Kind::Answer, 200, "hi there", {{"X-Greeting", "yes"}}});
  server.route("/gone", Route{LoopbackHttpServer::Kind::Answer, 404, "nothing", {}});
  struct Case {
    std::string path;
    long status;
    std::string body;
  };
  // A 404 is a complete answer, not an error: isError stays false, and status and body are passed
  // on.
  for (const Case& c : {Case{"/hello", 200, "hi there"}, Case{"/gone", 404, "nothing"}}) {
    SCOPED_TRACE(c.path);
    Recorder rec;
    client.get({server.url(c.path)}, rec.listener());
    ASSERT_TRUE(stepUntil(rt, client, [&] { return rec.ended(); }));
    ASSERT_EQ(rec.calls.size(), 1u);
    const WebResponse& r = rec.calls[0];
    EXPECT_FALSE(r.isError) << r.errorMessage;
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.body, c.body);
    EXPECT_EQ(r.header("content-length"), std::to_string(c.body.size()));
    EXPECT_EQ(r.url, server.url(c.path));
  }
  Recorder rec;
  client.get({server.url("/hello")}, rec.listener());
  ASSERT_TRUE(stepUntil(rt, client, [&] { return rec.ended(); }));
  // Header names are found whatever their case: the server sent X-Greeting.
  EXPECT_EQ(rec.calls[0].header("X-GREETING"), "yes");
  EXPECT_EQ(client.pending(), 0u);
}

TEST_F(CurlWebClientTest, RequestHeadersReachTheServerAndInjectionIsRefused) {
  server.route("/h", Route{});
  Recorder good, bad;
  client.get({server.url("/h"), {{"Accept", "text/plain"}}}, good.listener());
  // The line break in the value would start a second header line, here another Host.
  client.get({server.url("/h"), {{"X-Evil", "a\r\nHost: elsewhere"}}}, bad.listener());
  ASSERT_TRUE(stepUntil(rt, client, [&] { return good.ended() && bad.ended(); }));
  EXPECT_FALSE(good.calls[0].isError);
  EXPECT_TRUE(bad.calls[0].isError);
  EXPECT_EQ(server.requestLines().size(), 1u);
}

TEST_F(CurlWebClientTest, EveryFailureEndsInTheListenerOnALaterFrame) {
  server.route("/garbage", Route{LoopbackHttpServer::Kind::Raw, 0, "NOT HTTP AT ALL\r\n\r\n", {}});
  // 100 bytes are promised but only 5 sent, so the answer is cut short.
  server.route("/cut", Route{LoopbackHttpServer::Kind::Raw, 0, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", {}});
  const std::string closed = "http://127.0.0.1:" + std::to_string(testing::closedLoopbackPort()) + "/x";
  struct Case {
    std::string name;
    std::string url;
  };
  for (const Case& c : {Case{"unreachable host", closed}, Case{"malformed answer", server.url("/garbage")},
                        Case{"answer cut short", server.url("/cut")}, Case{"other scheme", "ftp://127.0.0.1/x"},
                        Case{"file scheme", "file:///etc/passwd"}, Case{"not an address", "::::"}}) {
    SCOPED_TRACE(c.name);
    Recorder rec;
    client.get({c.url}, rec.listener());
    // Even an address that is refused outright must not call back from within get(), as the caller
    // may not have finished its own set-up.
    EXPECT_TRUE(rec.calls.empty()) << "answered before the loop ran";
    ASSERT_TRUE(stepUntil(rt, client, [&] { return rec.ended(); }));
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_TRUE(rec.calls[0].isError);
    EXPECT_FALSE(rec.calls[0].errorMessage.empty());
    // The 5 bytes that did arrive from /cut are not handed out.
    EXPECT_TRUE(rec.calls[0].body.empty());
  }
  EXPECT_TRUE(logs.contains("[Network] - Error:"));
  EXPECT_EQ(client.pending(), 0u);
}

TEST_F(CurlWebClientTest, AServerThatNeverAnswersTimesOutOnTheRuntimeClock) {
  server.route("/silent", Route{LoopbackHttpServer::Kind::Silent, 0, "", {}});
  Recorder shortWait, defaultWait;
  const double start = rt.now();
  WebRequest quick{server.url("/silent")};
  quick.timeoutMs = 2000;
  client.get(quick, shortWait.listener());
  client.get({server.url("/silent")}, defaultWait.listener());
  // Both requests have reached the server before time is moved on.
  ASSERT_TRUE(stepUntil(rt, client, [&] { return server.requestLines().size() == 2; }));
  // stepUntil has already moved the clock by some frames. Subtracting now() aims at 1900 ms after
  // start, and the next 200 ms cross the 2000 ms limit.
  rt.advance(start + 1900 - rt.now());
  EXPECT_TRUE(shortWait.calls.empty());
  rt.advance(200);
  ASSERT_EQ(shortWait.calls.size(), 1u);
  EXPECT_TRUE(shortWait.calls[0].isError);
  EXPECT_NE(shortWait.calls[0].errorMessage.find("2000 ms"), std::string::npos);
  EXPECT_TRUE(defaultWait.calls.empty());
  // The same way, 29900 ms and then 30100 ms bracket the default limit.
  rt.advance(start + 29900 - rt.now());
  EXPECT_TRUE(defaultWait.calls.empty()) << "the default is 30 s";
  rt.advance(200);
  ASSERT_EQ(defaultWait.calls.size(), 1u);
  EXPECT_TRUE(defaultWait.calls[0].isError);
}

TEST_F(CurlWebClientTest, CancelEndsARequestWithoutCallingBack) {
  server.route("/silent", Route{LoopbackHttpServer::Kind::Silent, 0, "", {}});
  testing::ScratchFolder folder;
  Recorder get, dl;
  RequestId a = client.get({server.url("/silent")}, get.listener());
  RequestId b = client.download({server.url("/silent")}, folder.str(), "file.bin", dl.listener());
  ASSERT_TRUE(stepUntil(rt, client, [&] { return server.requestLines().size() == 2; }));
  EXPECT_TRUE(client.cancel(a));
  EXPECT_TRUE(client.cancel(b));
  EXPECT_FALSE(client.cancel(a));
  EXPECT_EQ(client.pending(), 0u);
  // 40 s is beyond the default time-out of 30 s, so a request still alive would report its
  // time-out here.
  rt.advance(40000);
  EXPECT_TRUE(get.calls.empty());
  EXPECT_TRUE(dl.calls.empty());
  EXPECT_TRUE(folder.entries().empty()) << "a cancelled download leaves no temporary file";
}

TEST_F(CurlWebClientTest, DownloadReportsItsPhasesAndSavesTheWholeFile) {
  std::string payload(300 * 1024, '\0');
  // The pattern repeats every 251 bytes (0, 138, 25 and so on), which fits no power-of-two block
  // size, so lost or swapped blocks change the content.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>((i * 7919) % 251);
  server.route("/big.bin", Route{LoopbackHttpServer::Kind::Answer, 200, payload, {}});
  testing::ScratchFolder folder;
  Recorder rec;
  // The test does not make the folder sub beforehand; the download has to create it.
  client.download({server.url("/big.bin")}, (folder.path() / "sub").string(), "big.bin", rec.listener());
  ASSERT_TRUE(stepUntil(rt, client, [&] { return rec.ended(); }));
  EXPECT_EQ(rec.phases(), (std::vector<std::string>{"began", "progress", "ended"}));
  const WebResponse& end = rec.calls.back();
  ASSERT_FALSE(end.isError) << end.errorMessage;
  EXPECT_EQ(end.status, 200);
  EXPECT_EQ(end.filePath, (folder.path() / "sub" / "big.bin").string());
  EXPECT_EQ(end.bytesTransferred, payload.size());
  EXPECT_TRUE(end.body.empty());
  EXPECT_EQ(testing::readWhole(end.filePath), payload);
  EXPECT_EQ(folder.entries("sub"), std::vector<std::string>{"big.bin"});
  for (size_t i = 1; i < rec.calls.size(); ++i) {
    EXPECT_GE(rec.calls[i].bytesTransferred, rec.calls[i - 1].bytesTransferred);
  }
}

TEST_F(CurlWebClientTest, ADownloadThatFailsKeepsNoFileAndLeavesAnOldOneAlone) {
  server.route("/cut", Route{LoopbackHttpServer::Kind::Raw, 0, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort", {}});
  testing::ScratchFolder folder;
  ASSERT_TRUE(testing::writeWhole(folder.path() / "keep.png", "old"));
  struct Case {
    std::string path;
    long status;
    bool isError;
  };
  // The 404 ends without an error but saves nothing; the cut answer ends as an error, and its
  // status is not compared.
  for (const Case& c : {Case{"/missing", 404, false}, Case{"/cut", 200, true}}) {
    SCOPED_TRACE(c.path);
    Recorder rec;
    client.download({server.url(c.path)}, folder.str(), "keep.png", rec.listener());
    ASSERT_TRUE(stepUntil(rt, client, [&] { return rec.ended(); }));
    EXPECT_EQ(rec.calls.back().isError, c.isError);
    if (!c.isError) {
      EXPECT_EQ(rec.calls.back().status, c.status);
    }
    EXPECT_TRUE(rec.calls.back().filePath.empty());
    // The old file survives, so a download must not touch its target before the whole answer is
    // in.
    EXPECT_EQ(testing::readWhole(folder.path() / "keep.png"), "old");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"keep.png"});
  }
}

TEST_F(CurlWebClientTest, DownloadRefusesANameThatLeavesItsFolder) {
  testing::ScratchFolder folder;
  for (const std::string name : {"../escape.txt", "a/b.txt", "", "..", "."}) {
    SCOPED_TRACE(name);
    Recorder rec;
    client.download({server.url("/x")}, folder.str(), name, rec.listener());
    // The refusal needs no network, so a single frame delivers it.
    rt.step();
    ASSERT_EQ(rec.calls.size(), 1u);
    EXPECT_TRUE(rec.calls[0].isError);
  }
  EXPECT_TRUE(server.requestLines().empty());
}

TEST_F(CurlWebClientTest, AListenerWhoseOwnerEndedIsNotCalled) {
  server.route("/a", Route{});
  auto owner = std::make_unique<LifeGuard>();
  Recorder rec;
  client.get({server.url("/a")}, rec.listener(), owner->watch());
  // The owner goes before the first frame, so the watch has expired by the time an answer could
  // come.
  owner.reset();
  // pending() is the sign to wait for, as the Recorder will hear nothing.
  ASSERT_TRUE(stepUntil(rt, client, [&] { return client.pending() == 0; }));
  EXPECT_TRUE(rec.calls.empty());
}

TEST_F(CurlWebClientTest, AListenerMayStartAndCancelRequests) {
  server.route("/a", Route{});
  server.route("/silent", Route{LoopbackHttpServer::Kind::Silent, 0, "", {}});
  Recorder second;
  RequestId hanging = client.get({server.url("/silent")}, [](const WebResponse&) { FAIL() << "cancelled"; });
  bool firstDone = false;
  client.get({server.url("/a")}, [&](const WebResponse&) {
    firstDone = true;
    // Cancelling and starting here changes the client's set of requests while it is delivering an
    // answer, which it has to withstand.
    EXPECT_TRUE(client.cancel(hanging));
    client.get({server.url("/a")}, second.listener());
  });
  ASSERT_TRUE(stepUntil(rt, client, [&] { return second.ended(); }));
  EXPECT_TRUE(firstDone);
  EXPECT_EQ(client.pending(), 0u);
}

// The first frame is drawn before libcurl is loaded: what is asked before
// or during it waits for a later frame, and may be cancelled meanwhile.
TEST_F(CurlWebClientTest, RequestsAskedBeforeTheSecondFrameWaitForIt) {
  server.route("/a", Route{});
  Recorder kept, dropped;
  client.get({server.url("/a")}, kept.listener());
  RequestId gone = client.get({server.url("/a")}, dropped.listener());
  EXPECT_EQ(client.pending(), 2u);
  rt.step();  // the first frame
  // Gives a request sent too early the time to show up at the server.
  client.waitForActivity(50);
  EXPECT_TRUE(server.requestLines().empty()) << "nothing was sent within the first frame";
  EXPECT_TRUE(client.cancel(gone));
  EXPECT_EQ(client.pending(), 1u);
  ASSERT_TRUE(stepUntil(rt, client, [&] { return kept.ended(); }));
  EXPECT_EQ(kept.calls.back().status, 200);
  // Only the kept request was sent; the other was cancelled while still waiting.
  EXPECT_EQ(server.requestLines().size(), 1u);
  EXPECT_TRUE(dropped.calls.empty());
}

}  // namespace
}  // namespace engine
