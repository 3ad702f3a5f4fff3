/*
 * Runs ScriptClient against real servers on the loopback address, inside one process. One test
 * plays a whole script over TCP and then over UDP, comparing what the server's Recorder saw with
 * the replies the client kept. The other feeds it single commands that must fail and looks for the
 * reason in the log stream handed to its constructor. While a script runs, both ends share the
 * test's thread, so the pump passed to runScript has to advance server and client alike.
 */
#include "tools/remote/scriptclient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/app/remote/linkfixture.h"
#include "tests/engine/net/scratchfolder.h"

namespace remotetool {
namespace {

using whnet::testing::Recorder;

// Frames of the server and the client, as a device and the desktop would
// run them side by side.
ScriptClient::Pump pumpBoth(whnet::Endpoint& server, ScriptClient& client) {
  // Both ends are captured by reference and must outlive the returned function. The + 1 gives even
  // a wait of 0 one round, and a wait of 100 gets 21 rounds.
  return [&server, &client](int ms) {
    for (int i = 0; i < ms / 5 + 1; ++i) {
      server.enterFrame();
      client.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
}

TEST(ScriptClient, PlaysAScriptAgainstEitherServer) {
  engine::testing::ScratchFolder dir;
  // One byte more than the 512 that fit in a data line, so the file has to be put together from
  // two.
  std::ofstream(dir.path() / "note.txt", std::ios::binary) << std::string(513, 'n');
  for (bool tcp : {true, false}) {
    std::unique_ptr<whnet::Endpoint> server;
    std::uint16_t port;
    if (tcp) {
      auto s = std::make_unique<whnet::TcpServer>();
      ASSERT_TRUE(s->startServer(0, true));
      port = s->port();
      server = std::move(s);
    } else {
      auto s = std::make_unique<whnet::UdpServer>();
      ASSERT_TRUE(s->startServer(0, true));
      port = s->port();
      server = std::move(s);
    }
    Recorder r;
    r.wire(*server);
    server->onMsg = [&r](whnet::Endpoint& e, const std::string& line) {
      r.events.push_back("msg:" + line);
      if (line == "ping") e.sendMsg("pong");
    };
    std::ostringstream log;
    ScriptClient client(log);
    // The UDP hello waits for its answer, so the server runs meanwhile.
    std::atomic<bool> stop{false};
    std::thread frames;
    // TCP needs no such thread: the system completes the connection while it still waits in the
    // listen queue.
    if (!tcp) frames = std::thread([&] { whnet::testing::pumpUntil([&] { return stop.load(); }, {server.get()}); });
    bool opened = client.run(std::string(tcp ? "tcp" : "udp") + " 127.0.0.1:" + std::to_string(port),
                             [](int) {});
    // Stopping and joining come before the ASSERT, which returns from the test on failure:
    // destroying a thread that is still joinable ends the program. After the join, only this
    // thread touches the server and the Recorder.
    stop = true;
    if (frames.joinable()) frames.join();
    ASSERT_TRUE(opened) << log.str();
    std::istringstream script("# a comment\n\nsend ping\nfile " + (dir.path() / "note.txt").string() +
                              "\nwait 100\nsend bye now\nwait 50\nclose\n");
    EXPECT_TRUE(client.runScript(script, pumpBoth(*server, client))) << log.str();
    EXPECT_TRUE(r.has("accept"));
    EXPECT_TRUE(r.has("msg:ping"));
    EXPECT_TRUE(r.has("msg:bye now"));
    ASSERT_EQ(r.files.size(), 1u);
    EXPECT_EQ(r.files[0].data, std::string(513, 'n'));
    // Two messages were sent, but the server answers only "ping", so exactly one reply is kept.
    EXPECT_EQ(client.messages(), std::vector<std::string>{"pong"});
  }
}

TEST(ScriptClient, StopsAtACommandThatFails) {
  std::ostringstream log;
  ScriptClient client(log);
  auto none = [](int) {};
  struct Case {
    const char* line;
    const char* error;
  };
  // The last case shows that leading spaces are skipped: "  send" is known as a command and fails
  // for want of a connection.
  for (Case c : {Case{"send hello", "not connected"}, Case{"jump", "unknown command: jump"},
                 Case{"wait soon", "wait needs milliseconds"}, Case{"  send", "not connected"}}) {
    log.str("");
    EXPECT_FALSE(client.run(c.line, none)) << c.line;
    EXPECT_NE(log.str().find(c.error), std::string::npos) << log.str();
  }

  // Starting and ending a server yields a port that was free a moment ago and has no listener now.
  whnet::TcpServer closed;
  ASSERT_TRUE(closed.startServer(0, true));
  std::uint16_t port = closed.port();
  closed.endServer();
  EXPECT_FALSE(client.run("tcp 127.0.0.1:" + std::to_string(port), none));
  EXPECT_NE(log.str().find("cannot connect"), std::string::npos);
}

}  // namespace
}  // namespace remotetool
