#include "app/core/remote/remoter.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <random>
#include <sstream>
#include <thread>

#include "app/runner/commandline.h"
#include "engine/display/shapes.h"
#include "engine/native/textfield.h"
#include "engine/system/engine.h"
#include "tests/app/remote/linkfixture.h"
#include "tests/engine/net/scratchfolder.h"
#include "tools/remote/scriptclient.h"

namespace remoter {
namespace {

using engine::TouchEvent;
using engine::TouchPhase;

// A headless engine that draws, a relay on it and a way to run frames.
class RemoterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineSettings s;
    s.headless = true;
    s.temporaryFolder = (scratch_.path() / "tmp").string();
    s.documentsFolder = (scratch_.path() / "docs").string();
    engine_ = std::make_unique<engine::Engine>(s);
    ASSERT_TRUE(engine_->open());
    relay_ = std::make_unique<Remoter>(*engine_);
  }
  void TearDown() override {
    relay_.reset();
    engine_.reset();
  }

  engine::InputSystem& input() { return engine_->input(); }
  engine::Stage& stage() { return engine_->stage(); }

  // A rectangle centred at (x, y) that records the touches it hears.
  // A began touch that it accepts makes it take that touch's focus when
  // focusing is set.
  std::shared_ptr<engine::Rect> target(const std::string& name, double x, double y, bool accepts = true,
                                       bool focusing = false) {
    auto r = std::make_shared<engine::Rect>(x, y, 100, 100);
    r->name = name;
    stage().insert(r);
    r->touch().add([this, name, accepts, focusing, self = r.get()](const TouchEvent& ev) {
      heard_.push_back(name + ":" + engine::touchPhaseName(ev.phase));
      if (focusing && ev.phase == TouchPhase::Began) EXPECT_TRUE(input().setFocus(self, ev.id));
      return accepts;
    });
    return r;
  }

  void touch(const std::string& id, const std::string& phase, double x, double y) {
    relay_->onMsg("cmd=touch id=" + id + " phase=" + phase + " x=" + std::to_string(x) + " y=" + std::to_string(y));
  }

  // Runs frames of the engine (and so of the relay's server) and of the
  // client until done() holds, for at most 3 s.
  template <typename Done>
  bool runUntil(Done done, whnet::Endpoint* client) {
    for (int i = 0; i < 600; ++i) {
      engine_->runtime().step();
      if (client) client->enterFrame();
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }

  engine::testing::ScratchFolder scratch_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<Remoter> relay_;
  std::vector<std::string> heard_;
};

TEST_F(RemoterTest, TouchesGoToFakeFocusThenGlobalFocusThenTheHitTestThenTheGlobalChannel) {
  ASSERT_TRUE(relay_->startService("tcp", 0));
  auto dragger = target("dragger", 200, 200, true, true);
  auto below = target("below", 600, 400);
  auto global = std::make_shared<engine::Rect>(1000, 800, 50, 50);
  global->name = "global";
  stage().insert(global);
  global->touch().add([this](const TouchEvent&) { return heard_.push_back("global"), true; });
  int channel = 0;
  input().touch().add([&](const TouchEvent&) { return ++channel, false; });

  // The hit test: the object under the point.
  touch("a", "began", 600, 400);
  EXPECT_EQ(heard_, (std::vector<std::string>{"below:began"}));

  // A fake focus: the rest of touch "f" goes to the dragger wherever it is,
  // and never reaches the platform's focus.
  heard_.clear();
  touch("f", "began", 200, 200);
  auto fid = relay_->relayedTouchId("f");
  ASSERT_TRUE(fid);
  EXPECT_TRUE(engine::InputSystem::isRemoteTouchId(*fid));
  EXPECT_EQ(input().focus(*fid), nullptr);
  touch("f", "moved", 600, 400);
  // An object holding a touch's focus refuses another touch's.
  EXPECT_FALSE(input().setFocus(dragger.get(), 12345));

  // The global focus comes after the fake focus, before the hit test.
  EXPECT_TRUE(input().setGlobalFocus(global.get()));
  EXPECT_EQ(relay_->globalFocus(), global.get());
  EXPECT_EQ(input().globalFocus(), global.get());  // the platform's too
  touch("f", "moved", 610, 410);
  touch("g", "began", 600, 400);
  EXPECT_EQ(heard_, (std::vector<std::string>{"dragger:began", "dragger:moved", "dragger:moved", "global"}));
  touch("f", "ended", 610, 410);
  EXPECT_FALSE(relay_->relayedTouchId("f"));  // the record went with the touch
  input().setGlobalFocus(nullptr);
  EXPECT_EQ(relay_->globalFocus(), nullptr);

  // With the touch ended, the same device id starts afresh by the hit test.
  heard_.clear();
  touch("f", "began", 600, 400);
  EXPECT_EQ(heard_, (std::vector<std::string>{"below:began"}));

  // What nobody takes goes to the screen-wide listeners.
  EXPECT_EQ(channel, 0);
  touch("h", "began", 20, 900);
  EXPECT_EQ(channel, 1);
}

TEST_F(RemoterTest, AHitObjectThatDeclinesLetsTheOneBelowTryAndBadTouchesAreDropped) {
  ASSERT_TRUE(relay_->startService("tcp", 0));
  auto back = target("back", 600, 400);
  auto front = target("front", 600, 400, false);
  touch("a", "began", 600, 400);
  EXPECT_EQ(heard_, (std::vector<std::string>{"front:began", "back:began"}));
  heard_.clear();
  relay_->onMsg("cmd=touch phase=began x=600 y=400");        // no id
  relay_->onMsg("cmd=touch id=b phase=hover x=600 y=400");   // no known phase
  relay_->onMsg("cmd=touch id=c phase=began x=oops y=400");  // a bad number reads as 0
  relay_->onMsg("cmd=touch id=d phase=began x=nan y=400");   // and so does one not finite
  EXPECT_TRUE(heard_.empty());
}

TEST_F(RemoterTest, SensorListenersHearTheDeviceWhileServingAndThePlatformAgainAfter) {
  auto& events = engine_->runtime().events();
  std::vector<std::string> early, late;
  auto earlyId = events.accelerometer.add([&](const engine::AccelerometerEvent& a) {
    return early.push_back(std::to_string(a.xGravity)), false;
  });
  ASSERT_TRUE(relay_->startService("tcp", 0));
  auto lateId = events.accelerometer.add([&](const engine::AccelerometerEvent& a) {
    late.push_back((a.isShake ? "shake " : "") + std::to_string(static_cast<int>(a.yGravity)));
    return false;
  });
  std::string heading;
  events.heading.add([&](const engine::HeadingEvent& h) { return heading = h.fields.at("magnetic"), false; });

  input().accelerometerNow({0.5, 0, 0});  // the simulator's reading
  relay_->onMsg("cmd=accelerometer isShake=1 xGravity=0.1 yGravity=2 zGravity=0");
  relay_->onMsg("cmd=accelerometer isShake=true yGravity=3");
  relay_->onMsg("cmd=accelerometer yGravity=nan");  // not finite: read as 0
  relay_->onMsg("cmd=heading magnetic=271.5 geographic=270");
  EXPECT_EQ(early, (std::vector<std::string>{std::to_string(0.5)}));
  EXPECT_EQ(late, (std::vector<std::string>{"2", "shake 3", "0"}));
  EXPECT_EQ(heading, "271.5");

  // A listener registered before the service is still the platform's to remove.
  EXPECT_TRUE(events.accelerometer.remove(earlyId));

  relay_->endService();
  EXPECT_FALSE(events.accelerometer.isRegistrationReplaced());
  input().accelerometerNow({0, 4, 0});
  relay_->onMsg("cmd=accelerometer yGravity=9");  // no longer relayed
  EXPECT_EQ(late, (std::vector<std::string>{"2", "shake 3", "0", "4"}));
  EXPECT_EQ(early.size(), 1u);
  // The handed-back listener keeps its id.
  EXPECT_TRUE(events.accelerometer.remove(lateId));
  input().accelerometerNow({0, 5, 0});
  EXPECT_EQ(late.size(), 4u);
}

TEST_F(RemoterTest, StartsOnceInstallsNothingOnFailureAndRestoresOnEnd) {
  // Outside the simulator nothing is done.
  Remoter device(*engine_, false);
  EXPECT_TRUE(device.startService("tcp", 0));
  EXPECT_EQ(device.server(), nullptr);

  // A port that is taken: false with the reason, nothing installed.
  whnet::TcpServer other;
  ASSERT_TRUE(other.startServer(0, false));
  std::string why;
  EXPECT_FALSE(relay_->startService("tcp", other.port(), &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(relay_->serving());
  EXPECT_FALSE(engine_->runtime().events().accelerometer.isRegistrationReplaced());
  other.endServer();

  // A second start while serving installs nothing over the first.
  ASSERT_TRUE(relay_->startService("tcp"));
  ASSERT_TRUE(relay_->serving());
  EXPECT_TRUE(relay_->startService("tcp"));
  relay_->endService();
  EXPECT_FALSE(relay_->serving());
  EXPECT_FALSE(engine_->runtime().events().accelerometer.isRegistrationReplaced());
  EXPECT_FALSE(input().replaceFocusCall({}));  // the platform's own call again

  // The app's exit ends the service.
  ASSERT_TRUE(relay_->startService());
  engine_->runtime().notifyApplicationExit();
  EXPECT_FALSE(relay_->serving());
}

TEST_F(RemoterTest, ScreenCapSendsAJpegOfTheStageSize) {
  auto r = std::make_shared<engine::Rect>(400, 300, 400, 300);
  r->fill = engine::Color{1, 0, 0, 1};
  stage().insert(r);
  ASSERT_TRUE(relay_->startService("tcp", 0));
  whnet::TcpClient device;
  whnet::testing::Recorder rec;
  rec.wire(device);
  ASSERT_TRUE(device.connect("127.0.0.1", relay_->servicePort()));
  ASSERT_TRUE(runUntil([&] { return !rec.events.empty() && rec.events.back().rfind("msg:", 0) == 0; }, &device));
  EXPECT_EQ(rec.events.back(), "msg:cmd=screenInfo w=1332 h=960 orientation=landscapeRight");

  device.sendMsg("cmd=screenCap");
  ASSERT_TRUE(runUntil([&] { return !rec.files.empty(); }, &device));
  EXPECT_EQ(rec.files[0].name, kScreenCapFile);
  const std::string& jpeg = rec.files[0].data;
  SDL_Surface* picture = IMG_LoadTyped_RW(SDL_RWFromConstMem(jpeg.data(), static_cast<int>(jpeg.size())), 1, "JPG");
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_EQ(picture->w, 1332);
  EXPECT_EQ(picture->h, 960);
  // The picture stands the right way up: red where the rectangle is.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  ASSERT_NE(rgba, nullptr);
  auto redAt = [rgba](int x, int y) { return static_cast<const Uint8*>(rgba->pixels)[y * rgba->pitch + x * 4]; };
  EXPECT_GT(redAt(400, 300), 200);
  EXPECT_LT(redAt(400, 700), 50);
  EXPECT_LT(redAt(1000, 300), 50);
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(picture);

  // An orientation change tells the device again.
  input().tilt().setOrientation("landscapeLeft");
  ASSERT_TRUE(runUntil([&] { return rec.has("msg:cmd=screenInfo w=1332 h=960 orientation=landscapeLeft"); },
                       &device));
}

TEST_F(RemoterTest, ATextFieldOpensTheDevicesInputWithItsTextQuoted) {
  auto field = engine::TextField::create(engine_->textInputPtr(), engine_->fonts(), {}, &stage());
  field->setText("say \"hi\"\n cmd=closeInput x='1'");
  std::vector<std::string> phases;
  field->userInput().add([&](const engine::TextFieldEvent& e) { return phases.push_back(e.phase), false; });

  ASSERT_TRUE(relay_->startService("udp", 0));
  whnet::UdpClient device;
  whnet::testing::Recorder rec;
  rec.wire(device);
  // The relay answers the hello in its frames, which run meanwhile.
  bool accepted = false;
  std::thread answer([&] { accepted = runUntil([&] { return relay_->server()->getpeername().has_value(); }, nullptr); });
  std::string why;
  ASSERT_TRUE(device.connect("127.0.0.1", relay_->servicePort(), 2000, &why)) << why;
  answer.join();
  ASSERT_TRUE(accepted);
  ASSERT_TRUE(runUntil([&] { return rec.events.size() >= 1; }, &device));  // screenInfo

  ASSERT_TRUE(field->requestFocus());
  ASSERT_TRUE(runUntil([&] { return rec.events.size() >= 2; }, &device));
  const std::string open = rec.events[1].substr(4);
  EXPECT_EQ(open.find('\n'), std::string::npos);
  Args args = ParseArgs(open);
  EXPECT_EQ(argText(args["cmd"]), "openInput");
  EXPECT_EQ(unquoteText(argText(args["text"])), field->text());
  EXPECT_EQ(args.count("x"), 1u);
  EXPECT_NE(argText(args["x"]), "'1'");  // the text's own pair did not leak out
  EXPECT_EQ(argText(args["fontsize"]), "18");

  // The device's typing reaches the field the way typing does.
  device.sendMsg("cmd=userInput phase=editing text='abc'");
  ASSERT_TRUE(runUntil([&] { return field->text() == "abc"; }, &device));
  device.sendMsg("cmd=userInput phase=submitted text='abd'");
  ASSERT_TRUE(runUntil([&] { return rec.has("msg:cmd=closeInput"); }, &device));
  EXPECT_EQ(field->text(), "abd");
  EXPECT_FALSE(field->hasFocus());
  EXPECT_NE(std::find(phases.begin(), phases.end(), "editing"), phases.end());
  EXPECT_NE(std::find(phases.begin(), phases.end(), "submitted"), phases.end());
  // With no field active any more, a late "ended" changes nothing.
  relay_->onMsg("cmd=userInput phase=ended text='zzz'");
  EXPECT_EQ(field->text(), "abd");
}

TEST_F(RemoterTest, TunerAndTouchPointsHoldTheRelayedValues) {
  ASSERT_TRUE(relay_->startService("tcp", 0));
  EXPECT_EQ(relay_->getTunerFrequency(), 0);
  relay_->onMsg("cmd=tuner Frequency=440 Volume=0.25");
  EXPECT_EQ(relay_->getTunerFrequency(), 440);
  EXPECT_EQ(relay_->getTunerVolume(), 0.25);
  relay_->onMsg("cmd=tuner Frequency=loud");
  EXPECT_EQ(relay_->getTunerFrequency(), 440);

  relay_->onMsg("cmd=showTouchPoint value=true");
  ASSERT_TRUE(relay_->showsTouchPoints());
  touch("a", "began", 100, 100);
  auto& top = stage().topLayer();
  auto dot = top.numChildren() ? top.children().back() : nullptr;
  ASSERT_TRUE(dot);
  EXPECT_EQ(dot->name, "remoteTouchPoint");
  engine_->runtime().advance(600);
  EXPECT_TRUE(dot->isRemoved());
  relay_->onMsg("cmd=showTouchPoint value=1");
  EXPECT_FALSE(relay_->showsTouchPoints());
}

// The device-side tool drives the relay: a touch, a tilt and a capture.
TEST_F(RemoterTest, TheToolsScriptDrivesTheRelay) {
  auto below = target("below", 600, 400);
  ASSERT_TRUE(relay_->startService("tcp", 0));
  std::vector<double> tilts;
  engine_->runtime().events().accelerometer.add(
      [&](const engine::AccelerometerEvent& a) { return tilts.push_back(a.xGravity), false; });
  std::ostringstream log;
  remotetool::ScriptClient client(log);
  auto pump = [&](int ms) {
    for (int i = 0; i < ms / 5 + 1; ++i) {
      engine_->runtime().step();
      client.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  };
  std::istringstream script("tcp 127.0.0.1:" + std::to_string(relay_->servicePort()) +
                            "\n"
                            "send cmd=touch id=t1 phase=began x=600 y=400\n"
                            "send cmd=touch id=t1 phase=ended x=600 y=400\n"
                            "send cmd=accelerometer xGravity=0.5 yGravity=0 zGravity=-1\n"
                            "send cmd=screenCap\n"
                            "wait 1500\n"
                            "close\n");
  ASSERT_TRUE(client.runScript(script, pump)) << log.str();
  EXPECT_EQ(heard_, (std::vector<std::string>{"below:began", "below:ended"}));
  EXPECT_EQ(tilts, (std::vector<double>{0.5}));
  ASSERT_EQ(client.files().size(), 1u) << log.str();
  EXPECT_EQ(client.files()[0].name, kScreenCapFile);
  ASSERT_FALSE(client.messages().empty());
  EXPECT_EQ(client.messages()[0].rfind("cmd=screenInfo ", 0), 0u);
}

TEST(RemoteText, QuotingRoundTrips) {
  for (std::string text : {"", "plain", "a \"b\" 'c'", "line\nend\r", "back\\slash \\x22", "ñandú"}) {
    std::string q = quoteText(text);
    ASSERT_GE(q.size(), 2u);
    std::string inner = q.substr(1, q.size() - 2);
    EXPECT_EQ(inner.find_first_of("\"'\n\r"), std::string::npos) << text;
    EXPECT_EQ(unquoteText(inner), text);
  }
}

TEST(RemoteSwitch, ProtocolAndPort) {
  struct Case {
    const char* text;
    bool ok;
    const char* protocol;
    std::uint16_t port;
  };
  for (Case c : {Case{"tcp", true, "tcp", 1974}, Case{"udp", true, "udp", 1974}, Case{"udp:2000", true, "udp", 2000},
                 Case{"tcp:65535", true, "tcp", 65535}, Case{"tcp:0", false, "", 0}, Case{"tcp:70000", false, "", 0},
                 Case{"tcp:", false, "", 0}, Case{"tcp:12a", false, "", 0}, Case{"http", false, "", 0},
                 Case{"", false, "", 0}}) {
    zendra::RemoteSwitch s;
    ASSERT_EQ(zendra::parseRemoteSwitch(c.text, kServicePort, s), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(s.protocol, c.protocol);
    EXPECT_EQ(s.port, c.port);
  }
}

// A seeded random driver: messages of every command with noise in their
// fields never break the relay, and it serves a real touch afterwards.
TEST_F(RemoterTest, RandomMessagesNeverBreakIt) {
  ASSERT_TRUE(relay_->startService("tcp", 0));
  auto below = target("below", 600, 400, true, true);
  const std::vector<std::string> cmds = {"touch", "accelerometer", "heading", "location", "tuner",
                                         "userInput", "showTouchPoint", "nothing", ""};
  const std::vector<std::string> keys = {"id", "phase", "x", "y", "xStart", "time", "text", "value",
                                         "isShake", "xGravity", "Frequency", "cmd"};
  const std::vector<std::string> values = {"began", "moved", "ended", "cancelled", "1e308", "-0", "nan",
                                           "'a b'", "\"", "=", ">", "600", "400", "true", "\"x=1\""};
  int notFinite = 0;
  input().touch().add([&](const TouchEvent& ev) {
    notFinite += !std::isfinite(ev.x) || !std::isfinite(ev.y);
    return false;
  });
  for (unsigned seed : {1u, 5u, 1974u}) {
    std::mt19937 rng(seed);
    auto pick = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
    for (int i = 0; i < 300; ++i) {
      std::string line = "cmd=" + pick(cmds);
      for (int k = rng() % 6; k > 0; --k) line += " " + pick(keys) + "=" + pick(values);
      relay_->onMsg(line);
    }
  }
  EXPECT_EQ(notFinite, 0);
  relay_->onMsg("cmd=showTouchPoint value=false");
  relay_->clearAllFakeFocus();  // touches left down by the noise
  heard_.clear();
  touch("final", "began", 600, 400);
  EXPECT_EQ(heard_, (std::vector<std::string>{"below:began"}));
}

}  // namespace
}  // namespace remoter
