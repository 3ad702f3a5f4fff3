/*
 * Exercises the TCP and UDP sockets over real loopback connections. Listeners and servers ask for
 * port 0 and the peers use the port they report, so no fixed number can clash. Accepting and
 * receiving return at once when there is nothing to take, so the tests step a Runtime until a
 * condition holds, retry a limited number of times, or wait with a time limit.
 */
#include "engine/net/sockets.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/net/framepoll.h"
#include "loopbackhttpserver.h"

namespace engine {
namespace {

// Loopback data is there at once, but the loop is given a few frames anyway.
bool stepUntil(Runtime& rt, const std::function<bool()>& done, int maxFrames = 60) {
  // The condition is tested before each step, so one that already holds costs no frame, and once
  // more at the end to count what the last step did.
  for (int i = 0; i < maxFrames && !done(); ++i) rt.step();
  return done();
}

TEST(TcpSockets, ALineExchangeOnLoopbackPolledOnceAFrame) {
  Runtime rt;
  TcpListener listener;
  std::string error;
  ASSERT_TRUE(listener.listen(0, true, &error)) << error;
  ASSERT_NE(listener.port(), 0);
  EXPECT_EQ(listener.accept(), nullptr) << "accept does not wait for a peer";

  // The server side as a frame step: accept while alone, then drain lines.
  std::unique_ptr<TcpConnection> served;
  std::vector<std::string> received;
  bool peerGone = false;
  // The callback writes to served, received and peerGone by reference. They are declared before
  // it, so they are destroyed after it.
  FramePoll server(rt, [&] {
    if (!served) {
      served = listener.accept();
      if (served) served->setNoDelay(true);
      // The frame that tries to accept reads nothing; draining starts on a later frame.
      return;
    }
    std::string line;
    while (served->readable()) {
      LineStatus s = served->receiveLine(line);
      if (s == LineStatus::Line) {
        received.push_back(line);
        served->sendLine("echo " + line);
      } else {
        // Any status but Line ends the drain. Without the break, a half-received line would keep
        // the loop spinning inside one frame, as readable() may still be true.
        if (s == LineStatus::Closed) peerGone = true;
        break;
      }
    }
  });

  auto client = TcpConnection::connect("127.0.0.1", listener.port(), 1000, &error);
  ASSERT_NE(client, nullptr) << error;
  EXPECT_TRUE(client->setNoDelay(true));
  ASSERT_TRUE(stepUntil(rt, [&] { return served != nullptr; }));
  // The peer of one end is the local address of the other, so both objects belong to the same
  // connection.
  EXPECT_EQ(served->peer(), client->local());

  // A line that arrives in parts is handed over only once it is whole.
  ASSERT_TRUE(client->send("hello\r\nwor"));
  ASSERT_TRUE(stepUntil(rt, [&] { return received.size() == 1; }));
  // One more frame gives the unfinished "wor" a chance to be handed over too early.
  rt.step();
  EXPECT_EQ(received, std::vector<std::string>{"hello"});
  // Completes "world", then sends an empty line. A bare newline ends a line just as the earlier
  // carriage return and newline did.
  ASSERT_TRUE(client->send("ld\n\n"));
  ASSERT_TRUE(stepUntil(rt, [&] { return received.size() == 3; }));
  EXPECT_EQ(received, (std::vector<std::string>{"hello", "world", ""}));

  std::vector<std::string> echoes;
  ASSERT_TRUE(stepUntil(rt, [&] {
    std::string line;
    while (client->receiveLine(line) == LineStatus::Line) echoes.push_back(line);
    return echoes.size() == 3;
  }));
  EXPECT_EQ(echoes, (std::vector<std::string>{"echo hello", "echo world", "echo "}));
  std::string line;
  // With the echoes taken and the connection still open, the answer is Waiting, not Closed.
  EXPECT_EQ(client->receiveLine(line), LineStatus::Waiting);

  client->close();
  EXPECT_FALSE(client->sendLine("late"));
  ASSERT_TRUE(stepUntil(rt, [&] { return peerGone; }));
}

TEST(TcpSockets, AcceptTakesWaitingPeersInTurnWithoutWaiting) {
  TcpListener listener;
  ASSERT_TRUE(listener.listen(0, true));
  // Both connects succeed before any accept, because the kernel completes them and queues the
  // peers on the listener.
  auto first = TcpConnection::connect("127.0.0.1", listener.port(), 1000);
  auto second = TcpConnection::connect("127.0.0.1", listener.port(), 1000);
  ASSERT_TRUE(first && second);
  auto a = listener.accept();
  auto b = listener.accept();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->peer(), first->local());
  EXPECT_EQ(b->peer(), second->local());
  EXPECT_EQ(listener.accept(), nullptr);
}

TEST(TcpSockets, FailuresGiveTheReasonAndNoSocket) {
  std::string error;
  // The port was bound a moment ago and closed without listening, so the connect is refused.
  auto refused = TcpConnection::connect("127.0.0.1", static_cast<std::uint16_t>(testing::closedLoopbackPort()), 1000, &error);
  EXPECT_EQ(refused, nullptr);
  EXPECT_NE(error.find("refused"), std::string::npos) << error;

  TcpListener one, two;
  ASSERT_TRUE(one.listen(0, true));
  error.clear();
  EXPECT_FALSE(two.listen(one.port(), true, &error));
  EXPECT_FALSE(two.isOpen());
  EXPECT_FALSE(error.empty());
}

TEST(TcpSockets, APeerThatNeverEndsItsLineIsCutOff) {
  LogCapture logs;
  TcpListener listener;
  ASSERT_TRUE(listener.listen(0, true));
  auto client = TcpConnection::connect("127.0.0.1", listener.port(), 1000);
  ASSERT_NE(client, nullptr);
  std::unique_ptr<TcpConnection> served;
  for (int i = 0; i < 100 && !served; ++i) served = listener.accept();
  ASSERT_NE(served, nullptr);
  // Forty chunks of 64 KiB are 2.5 MiB without a newline, so the line limit must be reached within
  // that. The loop ends at the first status other than Waiting.
  const std::string chunk(64 * 1024, 'x');
  LineStatus status = LineStatus::Waiting;
  std::string line;
  for (int i = 0; i < 40 && status == LineStatus::Waiting; ++i) {
    client->send(chunk);
    status = served->receiveLine(line);
  }
  EXPECT_EQ(status, LineStatus::Closed);
  EXPECT_FALSE(served->isOpen());
  EXPECT_TRUE(logs.contains("line too long"));
}

TEST(UdpSockets, AnExchangeOnLoopbackWithTheSendersAddress) {
  UdpSocket server, client, stranger;
  std::string error;
  ASSERT_TRUE(server.bind(0, true, &error)) << error;
  EXPECT_FALSE(server.receive().has_value()) << "receive does not wait";
  EXPECT_FALSE(server.waitReadable(0));

  ASSERT_TRUE(client.connect("127.0.0.1", server.port(), &error)) << error;
  ASSERT_TRUE(client.send("cmd=hello"));
  ASSERT_TRUE(server.waitReadable(1000));
  auto got = server.receive();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->data, "cmd=hello");
  EXPECT_EQ(got->from.port, client.port());
  EXPECT_EQ(got->from.host, "127.0.0.1");

  ASSERT_TRUE(server.sendTo("cmd=hello", got->from, &error)) << error;
  ASSERT_TRUE(client.waitReadable(1000));
  auto reply = client.receive();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(reply->data, "cmd=hello");
  EXPECT_EQ(reply->from.port, server.port());
  EXPECT_EQ(client.peer()->port, server.port());

  // A socket fixed to one peer hears nobody else.
  ASSERT_TRUE(stranger.sendTo("intruder", SocketAddress{"127.0.0.1", client.port()}));
  // The server is not fixed to a peer, so it does hear the stranger. That shows the stranger can
  // send, and the client's silence below comes from its fixed peer.
  ASSERT_TRUE(stranger.sendTo("second device", SocketAddress{"127.0.0.1", server.port()}));
  ASSERT_TRUE(server.waitReadable(1000));
  auto other = server.receive();
  ASSERT_TRUE(other.has_value());
  EXPECT_EQ(other->from.port, stranger.port());
  // Waits 50 ms, so that a datagram still on its way would be noticed.
  EXPECT_FALSE(client.waitReadable(50));
  EXPECT_FALSE(client.receive().has_value());
}

TEST(UdpSockets, SendingNeedsAPeer) {
  UdpSocket unconnected;
  std::string error;
  EXPECT_FALSE(unconnected.send("x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(unconnected.peer().has_value());
}

}  // namespace
}  // namespace engine
