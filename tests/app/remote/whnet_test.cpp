/*
 * Tests the whnet line protocol from the inside out: how a file becomes text lines, how TCP and
 * UDP links carry them over loopback, and the helpers for URLs and received files. Endpoints work
 * in frames, so a test sends something and then pumps frames until the Recorder shows the awaited
 * event. The Recorder keeps accept, close and message events in one ordered list and files in
 * another, which lets a test check order as well as content. Where a UDP client's connect blocks
 * for the server's answer, a second thread pumps the server and is joined before the test goes on.
 */
#include "app/core/remote/whnet.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <thread>

#include "engine/net/base64.h"
#include "engine/net/boundsockets.h"
#include "tests/app/remote/linkfixture.h"
#include "tests/engine/net/scratchfolder.h"

namespace whnet {
namespace {

using testing::LineSink;
using testing::pumpFrames;
using testing::pumpUntil;
using testing::Recorder;

void writeFile(const std::filesystem::path& path, const std::string& data) {
  std::ofstream(path, std::ios::binary) << data;
}

// Since 7 and 256 share no factor, each run of 256 bytes holds every value once, zero and line
// ends included. Data sent without proper encoding would therefore break the line protocol. The
// first values are 0, 7 and 14.
std::string bytes(std::size_t n) {
  std::string s;
  for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(i * 7 % 256);
  return s;
}

// A server on a free loopback port with one raw connection it accepted.
struct RawPeer {
  // Tests unpack these members by position with auto& [server, s, raw], so their order and number
  // must match there.
  TcpServer server;
  Recorder s;
  std::unique_ptr<engine::TcpConnection> raw;

  bool open() {
    s.wire(server);
    if (!server.startServer(0, true)) return false;
    // The connection can succeed before the server has taken it, so frames are pumped until the
    // accept is recorded. Only then may a test count on the server reading from it.
    raw = engine::TcpConnection::connect("127.0.0.1", server.port(), 1000);
    return raw && pumpUntil([&] { return s.has("accept"); }, {&server});
  }
};

TEST(WhnetSendFile, SplitsIntoChunksOf512Bytes) {
  engine::testing::ScratchFolder dir;
  engine::Folders folders(dir.path());
  struct Case {
    std::size_t size;
    std::size_t dataLines;
  };
  // The count of data lines is the size divided by 512, rounded up: 1025 bytes make 512 + 512 + 1,
  // so 3 lines. An empty file has none, but still sends its name and end lines, hence the + 2
  // below.
  for (Case c : {Case{0, 0}, Case{1, 1}, Case{512, 1}, Case{513, 2}, Case{1025, 3}}) {
    writeFile(dir.path() / "f.bin", bytes(c.size));
    LineSink sink;
    ASSERT_TRUE(sink.sendFile("f.bin", folders, engine::BaseFolder::Resource));
    ASSERT_EQ(sink.lines.size(), c.dataLines + 2) << c.size;
    EXPECT_EQ(sink.lines.front(), "fname=f.bin");
    EXPECT_EQ(sink.lines.back(), "f=EOF");
    for (std::size_t i = 1; i + 1 < sink.lines.size(); ++i) {
      // 512 bytes make 171 Base64 groups of 4 characters, which is 684, and "fdata=" adds 6.
      EXPECT_LE(sink.lines[i].size(), 690u);
      EXPECT_EQ(sink.lines[i].rfind("fdata=", 0), 0u);
    }
  }
  LineSink sink;
  writeFile(dir.path() / "f.bin", bytes(513));
  ASSERT_TRUE(sink.sendFile("f.bin", folders, engine::BaseFolder::Resource));
  // Each chunk is encoded by itself: the single byte left over from 513 becomes a full group of 4
  // characters, two of them padding. A receiver has to decode line by line, not join the text
  // first.
  EXPECT_EQ(sink.lines[1].size(), 6u + 684u);
  EXPECT_EQ(sink.lines[2].size(), 6u + 4u);
  EXPECT_TRUE(sink.lines[2].ends_with("=="));
}

TEST(WhnetSendFile, SendsNothingForAFileItCannotRead) {
  engine::testing::ScratchFolder dir;
  engine::Folders folders(dir.path());
  LineSink sink;
  EXPECT_FALSE(sink.sendFile("missing.bin", folders, engine::BaseFolder::Resource));
  EXPECT_FALSE(sink.sendFile("../outside.bin", folders, engine::BaseFolder::Resource));
  // Not even the name line may go out, or the receiver would be left with a begun file that never
  // ends.
  EXPECT_TRUE(sink.lines.empty());
}

TEST(WhnetTcp, FileOf513BytesArrivesWholeOverLoopback) {
  engine::testing::ScratchFolder dir;
  engine::Folders folders(dir.path());
  writeFile(dir.path() / "photo.jpg", bytes(513));
  TcpServer server;
  Recorder s;
  s.wire(server);
  std::string error;
  // Port 0 lets the system choose a free port, so tests can run side by side; port() then tells
  // which one it was.
  ASSERT_TRUE(server.startServer(0, true, &error)) << error;
  TcpClient client;
  Recorder c;
  c.wire(client);
  ASSERT_TRUE(client.connect("127.0.0.1", server.port(), 1000, &error)) << error;
  ASSERT_TRUE(pumpUntil([&] { return s.has("accept"); }, {&server}));
  EXPECT_EQ(server.getpeername()->host, "127.0.0.1");

  ASSERT_TRUE(client.sendFile("photo.jpg", folders, engine::BaseFolder::Resource));
  // TCP keeps the order of the lines, so once this message has arrived the whole file before it
  // has been handled too.
  ASSERT_TRUE(client.sendMsg("after"));
  ASSERT_TRUE(pumpUntil([&] { return s.has("msg:after"); }, {&server}));
  ASSERT_EQ(s.files.size(), 1u);
  EXPECT_EQ(s.files[0].name, "photo.jpg");
  EXPECT_EQ(s.files[0].data, bytes(513));
  EXPECT_EQ(s.events, (std::vector<std::string>{"accept", "msg:after"}));  // file lines are no messages

  ASSERT_TRUE(server.sendMsg("reply"));
  ASSERT_TRUE(pumpUntil([&] { return c.has("msg:reply"); }, {&client}));
}

TEST(WhnetTcp, ServesOneClientAndTakesTheNextWhenItLeaves) {
  TcpServer server;
  Recorder s;
  s.wire(server);
  ASSERT_TRUE(server.startServer(0, true));
  TcpClient first, second;
  ASSERT_TRUE(first.connect("127.0.0.1", server.port(), 1000));
  ASSERT_TRUE(pumpUntil([&] { return s.has("accept"); }, {&server}));
  ASSERT_TRUE(second.connect("127.0.0.1", server.port(), 1000));  // waits in the queue
  ASSERT_TRUE(second.sendMsg("from second"));
  ASSERT_TRUE(first.sendMsg("from first"));
  ASSERT_TRUE(pumpUntil([&] { return s.has("msg:from first"); }, {&server}));
  // These further frames give the server time to take the second client by mistake; the events
  // must stay as they were.
  pumpFrames({&server});
  EXPECT_EQ(s.events, (std::vector<std::string>{"accept", "msg:from first"}));

  first.close();
  ASSERT_TRUE(pumpUntil([&] { return s.has("msg:from second"); }, {&server}));
  // The first client's close has to come before the second accept. The line sent while waiting is
  // not lost: it is read after the accept.
  EXPECT_EQ(s.events, (std::vector<std::string>{"accept", "msg:from first", "close", "accept", "msg:from second"}));
}

TEST(WhnetTcp, EndServerClosesTheClientAndCallsOnClose) {
  TcpServer server;
  Recorder s;
  s.wire(server);
  ASSERT_TRUE(server.startServer(0, true));
  // Kept for the connection attempt at the end, when the server no longer runs.
  std::uint16_t port = server.port();
  TcpClient client;
  Recorder c;
  c.wire(client);
  ASSERT_TRUE(client.connect("127.0.0.1", port, 1000));
  ASSERT_TRUE(pumpUntil([&] { return s.has("accept"); }, {&server}));
  // No frame is pumped before the check below, so onClose has to be called within endServer
  // itself.
  server.endServer();
  EXPECT_EQ(s.events, (std::vector<std::string>{"accept", "close"}));
  EXPECT_FALSE(server.running());
  EXPECT_FALSE(server.sendMsg("nobody"));
  // The client's failed read closes it, once.
  ASSERT_TRUE(pumpUntil([&] { return !client.connected(); }, {&client}));
  // Closing a link that is already closed must not add a second "close" event.
  client.close();
  EXPECT_EQ(c.events, (std::vector<std::string>{"accept", "close"}));
  std::string error;
  EXPECT_FALSE(tryConnectTCPServer("127.0.0.1", port, 500, &error));
  EXPECT_FALSE(error.empty());
}

TEST(WhnetTcp, RefusesOverLongLinesAndBadBase64ButKeepsTheLink) {
  TcpServer server;
  Recorder s;
  s.wire(server);
  ASSERT_TRUE(server.startServer(0, true));
  TcpClient client;
  ASSERT_TRUE(client.connect("127.0.0.1", server.port(), 1000));
  ASSERT_TRUE(pumpUntil([&] { return s.has("accept"); }, {&server}));
  // The first line is one byte too long and is dropped. The next four form a file whose second
  // data line holds a "$", which Base64 does not have, so the whole file is discarded although its
  // first data line was good. The last line has exactly the permitted length and must get through,
  // proving that the link survived.
  for (const std::string& line : {std::string(kMaxLineBytes + 1, 'a'), std::string("fname=x.bin"),
                                  std::string("fdata=QUJD"), std::string("fdata=QU$D"), std::string("f=EOF"),
                                  std::string(kMaxLineBytes, 'b')}) {
    ASSERT_TRUE(client.sendMsg(line));
  }
  ASSERT_TRUE(pumpUntil([&] { return s.events.size() == 2; }, {&server}));
  EXPECT_EQ(s.events[1], "msg:" + std::string(kMaxLineBytes, 'b'));
  EXPECT_TRUE(s.files.empty());
}

TEST(WhnetTcp, APartialLineNeverHoldsTheFrame) {
  RawPeer peer;
  ASSERT_TRUE(peer.open());
  auto& [server, s, raw] = peer;
  // With no line end yet, this text has to wait in the server's buffer. A read that blocked until
  // the line was complete would hold up the frames pumped below.
  ASSERT_TRUE(raw->send("half a li"));
  auto start = std::chrono::steady_clock::now();
  pumpFrames({&server}, 5);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  // The rest is joined to the waiting half, and the expected message contains neither the \r nor
  // the \n.
  ASSERT_TRUE(raw->send("ne\r\n"));
  ASSERT_TRUE(pumpUntil([&] { return s.has("msg:half a line"); }, {&server}));
}

TEST(WhnetTcp, StartFailureLeavesNothingOpen) {
  TcpServer first, second;
  ASSERT_TRUE(first.startServer(0, false));
  std::string error;
  // The first server still listens on this port, so the second cannot have it.
  EXPECT_FALSE(second.startServer(first.port(), false, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(second.running());
  EXPECT_FALSE(second.startServer(0, true, &error, "not-an-address"));
}

// Reads line-sized random chunks through a real connection: the server
// must hand on exactly the ordinary lines that fit, in order.
TEST(WhnetTcp, RandomLinesArriveSplitAsSent) {
  RawPeer peer;
  ASSERT_TRUE(peer.open());
  auto& [server, s, raw] = peer;
  // The fixed seed repeats the same lines and cuts on each run with the same standard library, so
  // a failure can be reproduced.
  std::mt19937 rng(1974);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  std::vector<std::string> expected{"accept"};
  std::string stream;
  for (int i = 0; i < 200; ++i) {
    std::string line;
    // About one line in ten is 1 to 50 bytes over the limit and must vanish. The others have 0 to
    // 79 bytes, and an empty one still counts as a message, expected as plain "msg:".
    std::size_t length = pick(10) == 0 ? kMaxLineBytes + 1 + pick(50) : pick(80);
    // Characters run from the space to "~" (32 to 126), so a line never contains a line end of its
    // own.
    for (std::size_t k = 0; k < length; ++k) line += static_cast<char>(' ' + pick(95));
    stream += line + "\n";
    // A random line may happen to begin like a file line; the server would not report it as a
    // message, so it is not expected.
    bool fileLine = line.starts_with("fname") || line.starts_with("fdata") || line.starts_with("f=EOF");
    if (line.size() <= kMaxLineBytes && !fileLine) expected.push_back("msg:" + line);
  }
  stream += "done\n";
  expected.push_back("msg:done");
  for (std::size_t at = 0; at < stream.size();) {
    // Pieces of 1 to 300 bytes ignore line ends, so one may hold several lines or a fraction of
    // one. The last may reach past the end, where substr simply stops.
    std::size_t n = 1 + pick(300);
    ASSERT_TRUE(raw->send(stream.substr(at, n)));
    at += n;
    // A frame after each piece makes the server meet unfinished lines, and keeps unread data from
    // piling up in the socket.
    server.enterFrame();
  }
  ASSERT_TRUE(pumpUntil([&] { return s.has("msg:done"); }, {&server}));
  EXPECT_EQ(s.events, expected);
}

TEST(WhnetUdp, OnePeerHoldsTheSessionUntilItSaysBye) {
  UdpServer server;
  Recorder s;
  s.wire(server);
  ASSERT_TRUE(server.startServer(0, true));
  EXPECT_FALSE(server.sendMsg("nobody yet"));

  // Before any hello, nothing is taken.
  engine::UdpSocket stranger;
  // Connecting a UDP socket only fixes the address it talks to; nothing is sent, so the server
  // does not know this peer yet.
  ASSERT_TRUE(stranger.connect("127.0.0.1", server.port()));
  ASSERT_TRUE(stranger.send("early"));
  pumpFrames({&server});
  EXPECT_TRUE(s.events.empty());

  UdpClient device;
  Recorder d;
  d.wire(device);
  std::string error;
  // connect blocks until the hello is answered, so the server's frames have to run on another
  // thread. The join below hands the server and its Recorder back to this one.
  std::thread answer([&] { pumpUntil([&] { return s.has("accept"); }, {&server}); });
  ASSERT_TRUE(device.connect("127.0.0.1", server.port(), 2000, &error)) << error;
  answer.join();
  ASSERT_TRUE(server.getpeername().has_value());
  EXPECT_EQ(server.getpeername()->host, "127.0.0.1");
  EXPECT_EQ(device.getpeername()->port, server.port());

  // A second address is ignored, whatever it says.
  ASSERT_TRUE(stranger.send("cmd=hello"));
  ASSERT_TRUE(stranger.send("touch from stranger"));
  ASSERT_TRUE(device.sendMsg("touch from device"));
  ASSERT_TRUE(pumpUntil([&] { return s.has("msg:touch from device"); }, {&server}));
  // Gives datagrams of the stranger that were wrongly accepted a chance to show up before the
  // events are compared.
  pumpFrames({&server});
  EXPECT_EQ(s.events, (std::vector<std::string>{"accept", "msg:touch from device"}));
  EXPECT_FALSE(stranger.waitReadable(50));  // and gets no answer

  ASSERT_TRUE(server.sendMsg("to device"));
  ASSERT_TRUE(pumpUntil([&] { return d.has("msg:to device"); }, {&device}));

  // UDP has no end of connection that the server could notice by itself; it has to be told before
  // it frees the session.
  device.close();
  ASSERT_TRUE(pumpUntil([&] { return s.has("close"); }, {&server}));
  EXPECT_FALSE(server.getpeername().has_value());

  // Now another device may take the link.
  ASSERT_TRUE(stranger.send("cmd=hello"));
  // The first session already left an "accept" in the list, so only the last event can tell that a
  // new one has begun.
  ASSERT_TRUE(pumpUntil([&] { return s.events.back() == "accept"; }, {&server}));
  ASSERT_TRUE(stranger.waitReadable(1000));
  // The server answers a hello with the same text, and on ending it says bye to the peer it holds.
  EXPECT_EQ(stranger.receive()->data, "cmd=hello");
  server.endServer();
  ASSERT_TRUE(stranger.waitReadable(1000));
  EXPECT_EQ(stranger.receive()->data, "cmd=bye");
}

TEST(WhnetUdp, FileAndLimitsOverDatagrams) {
  engine::testing::ScratchFolder dir;
  engine::Folders folders(dir.path());
  writeFile(dir.path() / "cap.jpg", bytes(513));
  UdpServer server;
  Recorder s;
  s.wire(server);
  ASSERT_TRUE(server.startServer(0, true));
  UdpClient device;
  std::thread answer([&] { pumpUntil([&] { return s.has("accept"); }, {&server}); });
  ASSERT_TRUE(device.connect("127.0.0.1", server.port(), 2000));
  answer.join();
  // None of these four may show up as a message or a file: one is over the limit, and the others
  // make up a file with bad Base64. The good file sent next must start afresh, untouched by the
  // refused one.
  ASSERT_TRUE(device.sendMsg(std::string(kMaxLineBytes + 1, 'x')));
  ASSERT_TRUE(device.sendMsg("fname=bad.bin"));
  ASSERT_TRUE(device.sendMsg("fdata=not base64!"));
  ASSERT_TRUE(device.sendMsg("f=EOF"));
  ASSERT_TRUE(device.sendFile("cap.jpg", folders, engine::BaseFolder::Resource));
  ASSERT_TRUE(device.sendMsg("end"));
  ASSERT_TRUE(pumpUntil([&] { return s.has("msg:end"); }, {&server}));
  EXPECT_EQ(s.events, (std::vector<std::string>{"accept", "msg:end"}));
  ASSERT_EQ(s.files.size(), 1u);
  EXPECT_EQ(s.files[0].name, "cap.jpg");
  EXPECT_EQ(s.files[0].data, bytes(513));
}

// A stand-in server that answers a hello with the given datagram, or not.
void answerHelloWith(engine::BoundUdpSocket& fake, std::optional<std::string> reply) {
  // Tries for about 2 seconds (400 times 5 ms), far longer than the 300 ms the client waits. It
  // returns after the first datagram, answered or not, so the caller's join ends soon.
  for (int i = 0; i < 400; ++i) {
    if (auto d = fake.receive()) {
      if (reply) fake.sendTo(*reply, d->from);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

TEST(WhnetUdp, ClientJudgesTheHelloAnswer) {
  struct Case {
    std::optional<std::string> reply;
    bool connects;
    std::string error;
    std::vector<std::string> events;
  };
  // A plain hello is used up by connecting. Another command also connects, but is passed on as a
  // message so that it is not lost. Text without "cmd=" is refused and quoted in the error, and
  // silence ends in a timeout.
  const Case cases[] = {
      {"cmd=hello", true, "", {}},
      {"cmd=screenCap", true, "", {"msg:cmd=screenCap"}},
      {"hello", false, "whnet:Wrong server response: hello", {}},
      {std::nullopt, false, "timeout", {}},
  };
  for (const auto& c : cases) {
    engine::BoundUdpSocket fake;
    ASSERT_TRUE(fake.bind(engine::kLoopbackHost, 0, true));
    UdpClient device;
    Recorder d;
    d.wire(device);
    std::thread server([&] { answerHelloWith(fake, c.reply); });
    std::string error;
    bool ok = device.connect("127.0.0.1", fake.port(), 300, &error);
    // The thread uses this round's socket and case by reference, so it has to finish before either
    // goes away.
    server.join();
    EXPECT_EQ(ok, c.connects) << error;
    EXPECT_EQ(device.connected(), c.connects);
    if (!c.connects) {
      EXPECT_EQ(error, c.error);
    }
    // The client was never pumped, so a message listed here was delivered during connect itself.
    EXPECT_EQ(d.events, c.events);
  }
}

TEST(Whnet, AddressAndPortFromURL) {
  struct Case {
    const char* url;
    std::string host;
    std::uint16_t port;
  };
  // Without a usable port, https gives 443 and everything else 80, even ftp or a missing scheme. A
  // port in the text wins over the scheme, unless it is no number or, like 99999, exceeds the
  // 65535 that 16 bits can hold. The path is never part of the host.
  const Case cases[] = {
      {"https://example.org", "example.org", 443},
      {"https://example.org/a/b", "example.org", 443},
      {"http://example.org", "example.org", 80},
      {"ftp://example.org", "example.org", 80},
      {"example.org", "example.org", 80},
      {"https://example.org:8443/x", "example.org", 8443},
      {"192.168.1.5:1974", "192.168.1.5", 1974},
      {"host:notaport", "host", 80},
      {"host:99999", "host", 80},
  };
  for (const auto& c : cases) {
    auto [host, port] = getAddrPortFromURL(c.url);
    EXPECT_EQ(host, c.host) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
  }
}

TEST(Whnet, SavesReceivedFilesByBareNameInTheTemporaryFolder) {
  engine::testing::ScratchFolder dir;
  // Three separate folders, so that a file saved to the wrong one would be noticed.
  engine::Folders folders(dir.path() / "res", dir.path() / "docs", dir.path() / "tmp");
  auto saved = saveReceivedFile(FileRecord{"file", "shot.jpg", "JPEG"}, folders);
  ASSERT_TRUE(saved);
  EXPECT_EQ(*saved, dir.path() / "tmp" / "shot.jpg");
  std::ifstream in(*saved, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "JPEG");
  // Names with a folder part are refused outright, not cut down to their last part, and so is an
  // empty name.
  for (const char* name : {"../escape.jpg", "/abs.jpg", "sub/x.jpg", ""}) {
    EXPECT_FALSE(saveReceivedFile(FileRecord{"file", name, "x"}, folders)) << name;
  }
  // Seen from "tmp", "../escape.jpg" would land right here, one level up.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "escape.jpg"));
}

TEST(Whnet, ACallbackThatThrowsDoesNotLeaveTheFrame) {
  LineSink sink;
  // The exception has to be caught between the callback and the caller of arrive; otherwise one
  // faulty callback would break off the frame that delivered the line.
  sink.onMsg = [](Endpoint&, const std::string&) { throw std::runtime_error("boom"); };
  EXPECT_NO_THROW(sink.arrive("hello"));
}

TEST(Whnet, RunsEachFrameWhenGivenARuntime) {
  engine::Runtime rt;
  TcpServer server(&rt);
  Recorder s;
  s.wire(server);
  ASSERT_TRUE(server.startServer(0, true));
  TcpClient client;
  ASSERT_TRUE(client.connect("127.0.0.1", server.port(), 1000));
  ASSERT_TRUE(client.sendMsg("tick"));
  // Nothing calls enterFrame here: the runtime's own steps have to drive the server. The loop
  // gives up after about 2 seconds, so a failure cannot hang the test.
  for (int i = 0; i < 400 && !s.has("msg:tick"); ++i) {
    rt.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(s.has("msg:tick"));
}

}  // namespace
}  // namespace whnet
