/*
 * Runs a TCP listener and a UDP socket on the loopback address against real clients in the same
 * thread. Port 0 lets the system pick a free port, which port() then tells the client. Accepting
 * and receiving return at once when nothing waits, so the tests poll for up to 100 rounds of 5 ms.
 */
#include "engine/net/boundsockets.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace engine {
namespace {

TEST(BoundSockets, LoopbackListenerIsReachableOnLoopbackOnly) {
  BoundTcpListener listener;
  std::string error;
  ASSERT_TRUE(listener.listen(kLoopbackHost, 0, true, &error)) << error;
  EXPECT_EQ(listener.accept(), nullptr);  // nothing waits: no wait either
  // This succeeds before the connection is accepted, because the system completes it from the
  // listen queue.
  auto client = TcpConnection::connect("127.0.0.1", listener.port(), 1000, &error);
  ASSERT_NE(client, nullptr) << error;
  std::unique_ptr<TcpConnection> served;
  for (int i = 0; i < 100 && !served; ++i) {
    served = listener.accept();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_NE(served, nullptr);
  EXPECT_EQ(served->local()->host, "127.0.0.1");
}

TEST(BoundSockets, RefusesWhatIsNoAddress) {
  BoundTcpListener listener;
  BoundUdpSocket udp;
  std::string error;
  EXPECT_FALSE(listener.listen("localhost.invalid", 0, true, &error));
  EXPECT_NE(error.find("not an IPv4 address"), std::string::npos);
  EXPECT_FALSE(listener.isOpen());
  // Three parts are not enough, though some address parsers would accept them.
  EXPECT_FALSE(udp.bind("1.2.3", 0, true, &error));
  EXPECT_FALSE(udp.isOpen());
}

TEST(BoundSockets, UdpReceivesWithTheSenderAndAnswersIt) {
  BoundUdpSocket server;
  ASSERT_TRUE(server.bind(kLoopbackHost, 0, true));
  EXPECT_FALSE(server.receive().has_value());
  UdpSocket client;
  ASSERT_TRUE(client.connect("127.0.0.1", server.port()));
  ASSERT_TRUE(client.send("ping"));
  std::optional<Datagram> d;
  for (int i = 0; i < 100 && !d; ++i) {
    d = server.receive();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(d.has_value());
  EXPECT_EQ(d->data, "ping");
  // The reply goes to the sender address that came with the datagram.
  ASSERT_TRUE(server.sendTo("pong", d->from));
  ASSERT_TRUE(client.waitReadable(1000));
  EXPECT_EQ(client.receive()->data, "pong");
}

}  // namespace
}  // namespace engine
