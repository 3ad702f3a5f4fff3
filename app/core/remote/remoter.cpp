/*
 * Lets a connected device drive the app: lines from the network become touches, sensor readings
 * and text edits, while the screen size, text input requests and screenshots go back.
 * startService() starts the server, then install() puts the replacements for sensors, focus and
 * text watching in place; endService() ends the server first and then takes them out. onMsg()
 * picks a handler by each line's cmd. Touches pass through two maps: touchIds_ leads from a
 * device's touch id to an engine id, focus_ from that id to the object holding the touch. Objects
 * and text fields are held weakly.
 */
#include "app/core/remote/remoter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/input/hittest.h"
#include "engine/native/textfield.h"
#include "engine/native/textinput.h"
#include "engine/net/framepoll.h"
#include "engine/render/capture.h"
#include "engine/system/engine.h"

namespace remoter {
namespace {

constexpr const char* kTag = "remoter";
constexpr double kTouchPointRadius = 30;
constexpr double kTouchPointFadeMs = 500;

void say(const std::string& line) { engine::log::info(kTag, line); }

std::string textOf(const Args& args, const std::string& key) {
  auto it = args.find(key);
  return it == args.end() ? std::string() : argText(it->second);
}

// A field read as a number; fallback when it is missing, no number, or not
// finite (a device's "nan" must not reach the app's touch and tilt handlers).
double numberOf(const Args& args, const std::string& key, double fallback = 0) {
  auto it = args.find(key);
  if (it == args.end()) return fallback;
  auto value = fromstrbytype(argText(it->second), "number");
  if (!value || !std::holds_alternative<double>(*value) || !std::isfinite(std::get<double>(*value))) return fallback;
  return std::get<double>(*value);
}

// The message's fields but cmd, as text.
std::map<std::string, std::string> fieldsOf(const Args& args) {
  std::map<std::string, std::string> fields;
  for (const auto& [key, value] : args) {
    if (key != "cmd") fields[key] = argText(value);
  }
  return fields;
}

std::optional<engine::TouchPhase> phaseOf(const std::string& name) {
  if (name == "began") return engine::TouchPhase::Began;
  if (name == "moved") return engine::TouchPhase::Moved;
  if (name == "ended") return engine::TouchPhase::Ended;
  if (name == "cancelled") return engine::TouchPhase::Cancelled;
  return std::nullopt;
}

std::string describe(const engine::DisplayObject& object) {
  return object.name.empty() ? object.typeName() : object.typeName() + " " + object.name;
}

// True for the second and later bytes of a UTF-8 character, whose top two bits are 10.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Brings the focused field's text to text the way typing would, so that
// the field's listeners hear the edit.
void retype(engine::TextInputRouter& router, engine::TextField& field, const std::string& text) {
  // A copy, since the key presses below change the field.
  const std::string old = field.text();
  // Keeps the start both texts share and replaces the rest. From "café" to "cafè" the first four
  // bytes match, as é and è both begin with the byte C3; the cut then backs up to byte 3 so that
  // no character is split, and one Backspace and a typed "è" make the edit.
  std::size_t common = 0;
  while (common < old.size() && common < text.size() && old[common] == text[common]) ++common;
  while (common > 0 && common < old.size() && isContinuationByte(old[common])) --common;
  // One Backspace is sent per character, not per byte, so only bytes that begin a character are
  // counted.
  auto letters = std::count_if(old.begin() + static_cast<std::ptrdiff_t>(common), old.end(),
                               [](char c) { return !isContinuationByte(c); });
  for (std::ptrdiff_t i = 0; i < letters; ++i) router.pressKey(engine::EditKey::Backspace);
  if (common < text.size()) router.typeText(text.substr(common));
  router.flush();
}

// The listeners of one sensor registered while the service runs: held here,
// called with the device's readings, and handed back to the registration
// they replaced when this ends.
template <class Event>
class Captured {
 public:
  using Channel = engine::SensorChannel<Event>;
  using Listener = typename Channel::Listener;

  // Takes the channel over. The replacement calls hold this, so the object must stay where it is:
  // copying is deleted, and the destructor puts the old registration back.
  explicit Captured(Channel& channel) : channel_(channel) {
    previous_ = channel_.replaceRegistration(typename Channel::Registration{
        [this](engine::ListenerId id, Listener fn, engine::LifeWatch owner) {
          held_.push_back(Held{id, std::move(fn), owner});
        },
        [this](engine::ListenerId id) { return removeHeld(id) || passRemove(id); }});
  }
  // The old registration returns first; then the held listeners are added to it under the ids they
  // already have, so that an id a caller kept still names its listener. Listeners whose owner has
  // died are dropped.
  ~Captured() {
    channel_.replaceRegistration(previous_);
    for (auto& h : held_) {
      if (!h.owner.alive()) continue;
      if (previous_) previous_->add(h.id, std::move(h.fn), h.owner);
      else channel_.platformAdd(h.id, std::move(h.fn), h.owner);
    }
  }
  Captured(const Captured&) = delete;
  Captured& operator=(const Captured&) = delete;

  // Every held listener, in the order they were registered.
  void dispatch(const Event& ev) {
    // Walks a copy of the ids, because a listener may add or remove listeners and so move the
    // elements of held_. One removed meanwhile is no longer found and is skipped; one added
    // meanwhile waits for the next reading.
    std::vector<engine::ListenerId> ids;
    for (const auto& h : held_) ids.push_back(h.id);
    for (engine::ListenerId id : ids) {
      auto it = std::find_if(held_.begin(), held_.end(), [id](const Held& h) { return h.id == id; });
      if (it == held_.end() || !it->owner.alive()) continue;
      Listener fn = it->fn;  // the listener may remove itself
      engine::Runtime::guarded("remote sensor listener", [&] { fn(ev); });
    }
  }
  std::size_t size() const { return held_.size(); }

 private:
  struct Held {
    engine::ListenerId id;
    Listener fn;
    engine::LifeWatch owner;
  };
  bool removeHeld(engine::ListenerId id) {
    auto it = std::find_if(held_.begin(), held_.end(), [id](const Held& h) { return h.id == id; });
    if (it == held_.end()) return false;
    held_.erase(it);
    return true;
  }
  // A listener registered before the service started is still the
  // platform's to remove.
  bool passRemove(engine::ListenerId id) {
    return previous_ ? previous_->remove(id) : channel_.platformRemove(id);
  }

  Channel& channel_;
  // Empty when the channel had no registration of its own before; the platform calls are used
  // then.
  std::optional<typename Channel::Registration> previous_;
  std::vector<Held> held_;
};

}  // namespace

// Escapes line breaks, both quotes and the backslash, so that the text stays on one line of the
// channel and holds no quote that could end it early. For example, it's becomes "it\x27s", outer
// quotes included.
std::string quoteText(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\x22"; break;
      case '\'': out += "\\x27"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// Undoes the escapes of quoteText() but copies outer quotes as they are. For \x22 and \x27 the
// index moves two further, past the digits. Apart from these, \n and \r, a backslash gives way to
// the character after it, so \t yields a plain t; a backslash at the very end is kept.
std::string unquoteText(const std::string& quoted) {
  std::string out;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] != '\\' || i + 1 == quoted.size()) {
      out += quoted[i];
      continue;
    }
    char next = quoted[++i];
    if (next == 'n') out += '\n';
    else if (next == 'r') out += '\r';
    else if (next == 'x' && quoted.compare(i + 1, 2, "22") == 0) out += '"', i += 2;
    else if (next == 'x' && quoted.compare(i + 1, 2, "27") == 0) out += '\'', i += 2;
    else out += next;
  }
  return out;
}

// What exists only while the service is installed. Building it captures the three sensor channels
// and destroying it hands them back. life is declared last and so is destroyed first: listeners
// added with its watch lose their owner before the channels are restored.
struct Remoter::Installed {
  explicit Installed(engine::GlobalEvents& events)
      : accelerometer(events.accelerometer), heading(events.heading), location(events.location) {}

  Captured<engine::AccelerometerEvent> accelerometer;
  Captured<engine::HeadingEvent> heading;
  Captured<engine::LocationEvent> location;
  engine::InputSystem::FocusCall previousFocus;
  engine::ListenerId exitListener = 0, orientationListener = 0, touchEnds = 0;
  std::unique_ptr<engine::FramePoll> textFocusPoll;
  engine::LifeGuard life;
};

Remoter::Remoter(engine::Engine& engine, bool isSimulator) : engine_(engine), isSimulator_(isSimulator) {}

// The calls that install() puts into the engine hold this, so they must be gone before the object
// is.
Remoter::~Remoter() { endService(); }

// --- Service ---------------------------------------------------------------

bool Remoter::startService(const std::string& protocol, std::optional<std::uint16_t> port, std::string* error,
                           const std::string& host) {
  // Outside a simulator nothing is started, and that counts as success.
  if (!isSimulator_) return true;
  if (installed_) {
    say("**** service already running at port:" + std::to_string(servicePort_));
    return true;
  }
  // The server is made once and kept through endService(), so protocol and port matter only on the
  // call that makes it; a later start uses the same server and servicePort_.
  if (!server_) {
    if (port) servicePort_ = *port;
    auto* runtime = &engine_.runtime();
    if (protocol == "udp") {
      say("**** starting UDP server ...");
      udp_ = std::make_unique<whnet::UdpServer>(runtime);
      server_ = udp_.get();
    } else {
      say("**** starting TCP server ...");
      tcp_ = std::make_unique<whnet::TcpServer>(runtime);
      server_ = tcp_.get();
    }
    // Set before the server starts, so that the first client finds them in place.
    server_->onAccept = [this](whnet::Endpoint& peer) { onAccept(peer); };
    server_->onClose = [this](whnet::Endpoint&) { onClose(); };
    server_->onMsg = [this](whnet::Endpoint&, const std::string& line) { onMsg(line); };
  }
  // Installs only once the server runs: a failed start leaves focus, sensors and listeners as they
  // were.
  if (!startServer(host, error)) return false;
  install();
  return true;
}

bool Remoter::startServer(const std::string& host, std::string* error) {
  std::string why;
  // Exactly one of tcp_ and udp_ exists here, as startService() makes one before it calls this.
  bool ok = tcp_ ? tcp_->startServer(servicePort_, true, &why, host) : udp_->startServer(servicePort_, true, &why, host);
  // Port 0 asked for any free port: the one taken is the service's from now on.
  if (ok && servicePort_ == 0) servicePort_ = tcp_ ? tcp_->port() : udp_->port();
  say("**** startServer at port:" + std::to_string(servicePort_) + "\trst:" + (ok ? "true" : "false"));
  if (!ok && error) *error = why;
  return ok;
}

void Remoter::endService() {
  // Makes a second call do nothing, as when the exit event has ended the service and the
  // destructor runs later.
  if (!isSimulator_ || !installed_) return;
  // The device closes its input before the link goes; the client's end
  // clears the fake focus while the replacements still stand.
  unActivateTextField();
  if (tcp_) tcp_->endServer();
  if (udp_) udp_->endServer();
  dropFakeRecords(false);
  uninstall();
}

void Remoter::install() {
  // Comes first, since the watch and the listener ids below live in it.
  hooks_ = std::make_unique<Installed>(engine_.runtime().events());
  auto& events = engine_.runtime().events();
  auto watch = hooks_->life.watch();
  hooks_->exitListener = events.system.add(
      [this](const engine::SystemEvent& ev) {
        if (ev.type == engine::kApplicationExit) {
          say("**** onexit_service ...");
          endService();
        }
        return false;
      },
      watch);
  hooks_->orientationListener = events.orientation.add(
      [this](const engine::OrientationEvent&) {
        sendScreenInfo();
        return false;
      },
      watch);
  auto& input = engine_.input();
  // From here on focus requests come to fakeFocus(). The call it replaces is kept for
  // platformFocus(), and for uninstall() to put back.
  hooks_->previousFocus = input.replaceFocusCall(
      [this](engine::DisplayObject* object, std::optional<engine::TouchId> id) { return fakeFocus(object, id); });
  // A platform touch's record goes when the touch does.
  hooks_->touchEnds = input.touch().add(
      [this](const engine::TouchEvent& ev) {
        if (ev.phase == engine::TouchPhase::Ended || ev.phase == engine::TouchPhase::Cancelled) focus_.erase(ev.id);
        return false;
      },
      watch);
  hooks_->textFocusPoll = std::make_unique<engine::FramePoll>(engine_.runtime(), [this] { watchTextFocus(); });
  // A field focused before the service started counts as seen, so the first openInput waits for a
  // change of focus.
  seenFocus_ = engine_.textInput().focus();
  installed_ = true;
}

void Remoter::uninstall() {
  auto& events = engine_.runtime().events();
  events.system.remove(hooks_->exitListener);
  events.orientation.remove(hooks_->orientationListener);
  auto& input = engine_.input();
  input.touch().remove(hooks_->touchEnds);
  // Moved out and put back before the reset below would destroy it.
  input.replaceFocusCall(std::move(hooks_->previousFocus));
  installed_ = false;
  // Hands the captured sensor listeners back to the platform.
  hooks_.reset();
  // The records of platform touches go too, since fakeFocus() no longer sees their requests.
  focus_.clear();
  touchIds_.clear();
  allFocus_.reset();
}

// A new client is first told the screen size. Then whatever an earlier client left is dropped:
// relayed touches, the global focus and an open text field.
void Remoter::onAccept(whnet::Endpoint& peer) {
  auto address = peer.getpeername();
  say("**** client from " + (address ? address->host + ":" + std::to_string(address->port) : std::string("?")));
  sendScreenInfo();
  clearAllFakeFocus();
  unActivateTextField();
}

void Remoter::onClose() {
  say("**** client disconnected");
  clearAllFakeFocus();
  unActivateTextField();
}

// Goes out for each new client and again on each orientation change, with the size of the stage's
// content area.
void Remoter::sendScreenInfo() {
  if (!server_) return;
  const auto& area = engine_.stage().contentArea();
  server_->sendMsg("cmd=screenInfo w=" + argText(area.width) + " h=" + argText(area.height) +
                   " orientation=" + engine_.input().tilt().orientation());
}

// --- Focus -----------------------------------------------------------------

bool Remoter::platformFocus(engine::DisplayObject* object, std::optional<engine::TouchId> id) {
  // Goes to the call that was in place before install(). Asking through the replaced call would
  // lead back into fakeFocus() without end.
  if (hooks_ && hooks_->previousFocus) return hooks_->previousFocus(object, id);
  return engine_.input().platformFocus(object, id);
}

// Searches by object where the map is keyed by touch, so it walks the records. One whose object
// has died never matches.
std::optional<engine::TouchId> Remoter::recordOf(const engine::DisplayObject* object) const {
  for (const auto& [id, holder] : focus_) {
    auto held = holder.lock();
    if (held && held.get() == object) return id;
  }
  return std::nullopt;
}

// Answers focus requests while the service runs. Without an id the request concerns the global
// focus, which is noted here and passed on. With an id, a relayed touch is settled in focus_
// alone, without asking the platform, while a platform touch must be accepted by the platform
// before it is recorded.
bool Remoter::fakeFocus(engine::DisplayObject* object, std::optional<engine::TouchId> id) {
  if (!id) {
    // The global focus: kept here for relayed touches, and the platform's.
    if (object) allFocus_ = object->weak_from_this();
    else allFocus_.reset();
    return platformFocus(object, id);
  }
  const bool remote = engine::InputSystem::isRemoteTouchId(*id);
  // Clearing succeeds for a relayed touch even when it held nothing.
  if (!object) {
    focus_.erase(*id);
    return remote || platformFocus(nullptr, id);
  }
  // Asking again for the same touch succeeds and changes nothing; a second touch is refused until
  // the first lets go.
  if (auto held = recordOf(object)) return *held == *id;  // one touch's focus at a time
  if (object->isRemoved()) return false;
  if (!remote && !platformFocus(object, id)) return false;
  focus_[*id] = object->weak_from_this();
  return true;
}

// Forgets relayed touches only; the records of platform touches stay, as those touches may still
// be going on. With touchIds_ empty, a later message for an old device id gets a new touch id.
void Remoter::dropFakeRecords(bool log) {
  for (auto it = focus_.begin(); it != focus_.end();) {
    if (!engine::InputSystem::isRemoteTouchId(it->first)) {
      ++it;
      continue;
    }
    if (auto held = it->second.lock(); held && log) {
      say("**** clear fake foucs:" + describe(*held) + "\t" + std::to_string(it->first));
    }
    it = focus_.erase(it);
  }
  touchIds_.clear();
}

// The platform was given the global focus too, so it must be told to release it; dropping
// allFocus_ alone would leave it set there.
void Remoter::clearAllFakeFocus() {
  if (auto all = allFocus_.lock()) {
    say("**** clear fake global foucs:" + describe(*all));
    platformFocus(nullptr, std::nullopt);
  }
  allFocus_.reset();
  dropFakeRecords(true);
}

// Null also when the object was removed but something still keeps it alive.
engine::DisplayObject* Remoter::globalFocus() const {
  auto all = allFocus_.lock();
  return all && !all->isRemoved() ? all.get() : nullptr;
}

std::optional<engine::TouchId> Remoter::relayedTouchId(const std::string& deviceId) const {
  auto it = touchIds_.find(deviceId);
  return it == touchIds_.end() ? std::nullopt : std::optional<engine::TouchId>(it->second);
}

// Gives a touch its engine id, counting down so that no id is used twice. If the last one was -7,
// a began from device id "1" gets -8, and so do its moves and its end; the next began gets -9. A
// move or end whose began never arrived gets a fresh id as well.
engine::TouchId Remoter::touchIdFor(const std::string& deviceId, bool began) {
  auto it = touchIds_.find(deviceId);
  if (it != touchIds_.end() && !began) return it->second;
  if (it != touchIds_.end()) focus_.erase(it->second);  // the end of the earlier touch was lost
  engine::TouchId id = --lastTouchId_;
  touchIds_[deviceId] = id;
  return id;
}

// --- Messages --------------------------------------------------------------

void Remoter::onMsg(const std::string& line) {
  Args args = ParseArgs(line);
  const std::string cmd = textOf(args, "cmd");
  if (cmd == "touch") return onTouch(std::move(args));
  if (cmd == "accelerometer") return onAccelerometer(args);
  if (cmd == "heading") {
    // hooks_ is null unless the service is installed; a reading that arrives then is dropped.
    if (hooks_) hooks_->heading.dispatch(engine::HeadingEvent{{fieldsOf(args)}});
    return;
  }
  if (cmd == "location") {
    if (hooks_) hooks_->location.dispatch(engine::LocationEvent{{fieldsOf(args)}});
    return;
  }
  if (cmd == "tuner") {
    // The current value is the fallback, so a field that is missing or no number changes nothing.
    tunerFrequency_ = numberOf(args, "Frequency", tunerFrequency_);
    tunerVolume_ = numberOf(args, "Volume", tunerVolume_);
    return;
  }
  if (cmd == "userInput") return onUserInput(args);
  if (cmd == "screenCap") return onScreenCap();
  if (cmd == "showTouchPoint") {
    showTouchPoint_ = textOf(args, "value") == "true";
    return;
  }
  // Anything else is not ours: dropped.
}

// A reading that is missing or no number counts as 0, and anything but "true" means no shake.
void Remoter::onAccelerometer(const Args& args) {
  if (!hooks_) return;
  engine::AccelerometerEvent ev;
  ev.isShake = textOf(args, "isShake") == "true";
  ev.xGravity = numberOf(args, "xGravity");
  ev.yGravity = numberOf(args, "yGravity");
  ev.zGravity = numberOf(args, "zGravity");
  ev.xInstant = numberOf(args, "xInstant");
  ev.yInstant = numberOf(args, "yInstant");
  ev.zInstant = numberOf(args, "zInstant");
  hooks_->accelerometer.dispatch(ev);
}

void Remoter::onTouch(Args args) {
  if (!installed_) return;
  args.erase("cmd");
  const std::string deviceId = textOf(args, "id");
  auto phase = phaseOf(textOf(args, "phase"));
  if (deviceId.empty() || !phase) {
    engine::log::warning(kTag, "touch without an id or a known phase dropped");
    return;
  }
  engine::TouchEvent ev;
  ev.phase = *phase;
  ev.x = numberOf(args, "x");
  ev.y = numberOf(args, "y");
  // Without a start position the touch counts as having begun where it is now.
  ev.xStart = numberOf(args, "xStart", ev.x);
  ev.yStart = numberOf(args, "yStart", ev.y);
  // The app's handlers measure touches on the runtime's clock, not the device's.
  ev.time = engine_.runtime().clock().now();
  ev.id = touchIdFor(deviceId, ev.phase == engine::TouchPhase::Began);
  routeTouch(ev);
  // Must follow the routing: the end still has to reach the object that holds the touch.
  if (ev.phase == engine::TouchPhase::Ended || ev.phase == engine::TouchPhase::Cancelled) {
    focus_.erase(ev.id);
    touchIds_.erase(deviceId);
  }
  if (showTouchPoint_) showTouchPoint(ev.x, ev.y);
}

// Finds the receiver in a fixed order: the object holding this touch, the one with the global
// focus, the objects hit until one handles the event, and last the input system's own touch
// listeners. A focused object gets the event alone: its answer is not looked at, and nothing
// further hears the touch.
void Remoter::routeTouch(engine::TouchEvent ev) {
  // Works on an owning pointer, so the object outlives a listener that removes it.
  auto deliverTo = [&ev](const engine::DisplayObjectPtr& object) {
    ev.target = object.get();
    ev.isFocused = true;
    object->touch().dispatchUntilHandled(ev);
  };
  if (auto it = focus_.find(ev.id); it != focus_.end()) {
    auto held = it->second.lock();
    if (held && !held->isRemoved()) return deliverTo(held);
    // The holder has died or was removed, so the touch is free again and falls through to the next
    // step.
    focus_.erase(it);
  }
  if (auto all = allFocus_.lock(); all && !all->isRemoved()) return deliverTo(all);
  for (const auto& object : engine::hitObjects(engine_.stage(), {ev.x, ev.y})) {
    // A listener called earlier in this loop may have removed the object. An object held by
    // another touch is passed over, so a second finger on it goes to the next object hit.
    if (object->isRemoved() || object->touch().empty() || recordOf(object.get())) continue;
    ev.target = object.get();
    ev.isFocused = false;
    if (object->touch().dispatchUntilHandled(ev)) return;
  }
  ev.target = nullptr;
  ev.isFocused = false;
  engine_.input().touch().dispatch(ev);
}

// Each touch message adds its own dot, so a drag leaves a trail that fades over 500 ms. onComplete
// takes the dot off the stage; without it the faded dots would pile up at alpha 0.2.
void Remoter::showTouchPoint(double x, double y) {
  auto dot = std::make_shared<engine::Circle>(x, y, kTouchPointRadius);
  dot->fill = engine::Color{0, 1, 0, 128.0 / 255.0};
  dot->name = "remoteTouchPoint";
  engine_.stage().topLayer().insert(dot);  // above everything
  engine::TransitionParams fade;
  fade.set("alpha", 0.2);
  fade.time = kTouchPointFadeMs;
  fade.onComplete = [](engine::DisplayObject& o) { o.removeSelf(); };
  engine_.transitions().to(dot, std::move(fade));
}

// When the picture cannot be drawn or saved, that is logged and nothing is sent to the device.
void Remoter::onScreenCap() {
  if (!server_) return;
  engine::Renderer* renderer = engine_.renderer();
  if (!renderer) {
    engine::log::error(kTag, "screenCap: nothing draws in this run");
    return;
  }
  auto& stage = engine_.stage();
  const auto& area = stage.contentArea();
  // One pixel a design unit, so that the picture matches the screenInfo size.
  auto capture = engine::captureStageArea(*renderer, stage, engine::Bounds::of(0, 0, area.width, area.height), 1);
  auto& folders = engine_.folders();
  if (!capture || !folders.ensureWritable() ||
      !engine::saveCapture(*capture, folders.path(engine::BaseFolder::Temporary), kScreenCapFile)) {
    engine::log::error(kTag, "screenCap: the stage could not be saved");
    return;
  }
  server_->sendFile(kScreenCapFile, folders, engine::BaseFolder::Temporary);
}

// --- Text input ------------------------------------------------------------

void Remoter::watchTextFocus() {
  // Compares with the focus last seen, so the device hears only of changes.
  auto now = engine_.textInput().focus();
  if (now == seenFocus_.lock()) return;
  seenFocus_ = now;
  if (now) activateTextField(now);
  else unActivateTextField();
}

void Remoter::activateTextField(const std::shared_ptr<engine::TextField>& field) {
  if (curTextField_.lock() == field) return;
  // Closes the earlier field first, so that the device gets its closeInput before the new
  // openInput.
  unActivateTextField();
  curTextField_ = field;
  if (!server_) return;
  engine::Bounds b = field->contentBounds();
  server_->sendMsg("cmd=openInput text=" + quoteText(field->text()) + " w=" + argText(b.width()) +
                   " h=" + argText(b.height()) + " x=" + argText(b.empty() ? 0 : b.xMin) +
                   " y=" + argText(b.empty() ? 0 : b.yMin) + " fontsize=" + argText(field->label().fontSize()));
}

// With no active field nothing is sent, so repeated calls give a single closeInput.
void Remoter::unActivateTextField() {
  auto field = curTextField_.lock();
  if (!field) return;
  prevTextField_ = field;
  curTextField_.reset();
  if (server_) server_->sendMsg("cmd=closeInput");
}

// The text is the field's whole new content, not the change. Messages are ignored while no field
// is active.
void Remoter::onUserInput(const Args& args) {
  auto active = curTextField_.lock();
  if (!active || active->isRemoved()) return;
  const std::string phase = textOf(args, "phase");
  const std::string text = textOf(args, "text");
  auto& router = engine_.textInput();
  if (phase == "editing" || phase == "submitted") {
    // Key presses go to the field with the keyboard focus, so only a focused field can be retyped;
    // another is set directly.
    if (active->hasFocus()) retype(router, *active, text);
    else active->setText(text);
    if (phase == "submitted") {
      // Return submits and takes the keyboard focus away, which closes the
      // device's input.
      if (active->hasFocus()) {
        router.pressKey(engine::EditKey::Return);
        router.flush();
      }
      // Reports a lost focus at once instead of at the next poll. If the field never had the
      // focus, this sees no change, and the next line closes the input. If the focus went on to
      // another field, that one is active by now and stays open.
      watchTextFocus();
      if (curTextField_.lock() == active) unActivateTextField();
    }
    return;
  }
  if (phase == "ended") {
    auto concerned = prevTextField_.lock();
    if (!concerned || concerned->isRemoved()) concerned = active;
    concerned->setText(text);
    if (concerned->hasFocus()) concerned->releaseFocus();
    // Lets the device hear of the released focus now rather than at the next poll.
    watchTextFocus();
    if (concerned == active && curTextField_.lock() == active) unActivateTextField();
  }
}

}  // namespace remoter
