#pragma once
// "core.remote.remoter": the simulator's side of the remote link. While the
// service runs, a companion app on a phone or tablet drives the simulator
// with its touches, accelerometer, compass heading, location, pitch tuner
// and keyboard, and can ask for a capture of the screen; the relay answers
// with the screen's size and orientation and asks the device to open and
// close a text input when a text field takes or loses the keyboard focus.
//
// Nothing in the app starts the service: the desktop build's development
// switch (--remote) does. Outside the simulator every service operation
// does nothing.
//
// While serving, the relay stands between the platform and the app:
// - the stage's focus call: a focus on a relayed touch (ids below zero,
//   one for each touch id the device sends) is kept here and never reaches
//   the platform; an object that holds a touch's focus refuses another;
// - the registration of "accelerometer", "heading" and "location"
//   listeners: listeners added meanwhile are held here and hear the
//   device's readings instead of the simulator's; endService hands them
//   back to the platform under their ids.
// A relayed touch goes to the object holding its focus, else to the global
// focus, else to the objects under it front to back until one with touch
// listeners takes it, else to the input system's screen-wide listeners.
// Its focus record is dropped when the touch ends.
//
// Messages run inside the transport's frame poll; nothing thrown by the
// app's listeners leaves it.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/remote/remoterargs.h"
#include "app/core/remote/whnet.h"
#include "engine/core/events.h"
#include "engine/display/touchevent.h"
#include "engine/input/inputsystem.h"
#include "engine/system/simulator.h"

namespace engine {
class Engine;
class TextField;
}  // namespace engine

namespace remoter {

inline constexpr std::uint16_t kServicePort = 1974;
// The name under which "screenCap" sends the stage's picture.
inline const std::string kScreenCapFile = "screen.jpg";

// "openInput"'s text: in double quotes, with backslashes, quotes and line
// ends written as escapes, so that no text can end the value or the line.
std::string quoteText(const std::string& text);
// The text quoteText wrapped (without its quotes).
std::string unquoteText(const std::string& quoted);

class Remoter {
 public:
  // The engine must outlive the relay.
  explicit Remoter(engine::Engine& engine, bool isSimulator = engine::isSimulator());
  ~Remoter();
  Remoter(const Remoter&) = delete;
  Remoter& operator=(const Remoter&) = delete;

  // Starts the server ("udp", anything else TCP) on the service port (a
  // given port replaces it the first time) and, when it is listening,
  // installs the replacements. The first call fixes the protocol and port
  // for good. True when serving (outside the simulator: true, doing
  // nothing); false with the reason, installing nothing, when the server
  // cannot start. A call while serving changes nothing.
  bool startService(const std::string& protocol = "tcp", std::optional<std::uint16_t> port = std::nullopt,
                    std::string* error = nullptr, const std::string& host = engine::kLoopbackHost);
  // Ends the server and restores the platform's calls.
  void endService();
  bool serving() const { return installed_; }
  std::uint16_t servicePort() const { return servicePort_; }
  // The server made by the first start, or none.
  whnet::Endpoint* server() { return server_; }

  void sendScreenInfo();
  void clearAllFakeFocus();

  // One message, as if it had arrived from the device.
  void onMsg(const std::string& line);

  // The pitch tuner: in the simulator the last relayed values.
  void startTuner() {}
  void endTuner() {}
  double getTunerFrequency() const { return tunerFrequency_; }
  double getTunerVolume() const { return tunerVolume_; }

  bool showsTouchPoints() const { return showTouchPoint_; }
  // The platform touch id standing for a device's touch id, while it is down.
  std::optional<engine::TouchId> relayedTouchId(const std::string& deviceId) const;
  engine::DisplayObject* globalFocus() const;

 private:
  struct Installed;

  bool startServer(const std::string& host, std::string* error);
  void install();
  void uninstall();
  void dropFakeRecords(bool log);
  bool platformFocus(engine::DisplayObject* object, std::optional<engine::TouchId> id);
  bool fakeFocus(engine::DisplayObject* object, std::optional<engine::TouchId> id);
  std::optional<engine::TouchId> recordOf(const engine::DisplayObject* object) const;
  void onAccept(whnet::Endpoint& peer);
  void onClose();
  void onAccelerometer(const Args& args);
  void onTouch(Args args);
  void onUserInput(const Args& args);
  void onScreenCap();
  void routeTouch(engine::TouchEvent ev);
  void showTouchPoint(double x, double y);
  void watchTextFocus();
  void activateTextField(const std::shared_ptr<engine::TextField>& field);
  void unActivateTextField();
  engine::TouchId touchIdFor(const std::string& deviceId, bool began);

  engine::Engine& engine_;
  const bool isSimulator_;
  std::unique_ptr<whnet::TcpServer> tcp_;
  std::unique_ptr<whnet::UdpServer> udp_;
  whnet::Endpoint* server_ = nullptr;
  std::uint16_t servicePort_ = kServicePort;
  bool installed_ = false;
  std::unique_ptr<Installed> hooks_;

  double tunerFrequency_ = 0, tunerVolume_ = 0;
  bool showTouchPoint_ = false;
  // Per-touch focus records: touch id -> the object holding it.
  std::map<engine::TouchId, std::weak_ptr<engine::DisplayObject>> focus_;
  std::weak_ptr<engine::DisplayObject> allFocus_;
  // The device's touch ids and the platform ids standing for them.
  std::map<std::string, engine::TouchId> touchIds_;
  engine::TouchId lastTouchId_ = 0;
  // The text field whose input is open on the device, the one before it,
  // and the keyboard focus as last seen.
  std::weak_ptr<engine::TextField> curTextField_, prevTextField_, seenFocus_;
};

}  // namespace remoter
