#pragma once
// Transitions of numeric display properties on the runtime's clock. Each
// Transitions instance is its own set: the app has one, the scene manager
// another, so cancelling all of the app's transitions leaves scene effects
// running. A transition of a removed object ends without calling back.
//
// to() reads its starting values when its delay ends; from() sets the given
// values at once and runs back to the values the object had. On the last
// frame of an iteration the values are exactly the end values, and a time of
// 0 applies them at the next frame. Callbacks may start, pause or cancel any
// transition, those of their own object included.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/easing.h"
#include "engine/core/runtime.h"
#include "engine/display/displayobject.h"

namespace engine {

using TransitionId = std::uint64_t;  // 0 is no transition

struct TransitionParams {
  // Property name -> value: the target of to(), the starting value of from().
  std::vector<std::pair<std::string, double>> values;
  double time = 500;
  double delay = 0;
  int iterations = 1;  // 0 or -1: endless
  Easing easing = easing::linear;
  std::string tag;
  bool delta = false;  // values are offsets from the current ones
  std::function<void(DisplayObject&)> onStart;
  std::function<void(DisplayObject&)> onComplete;
  std::function<void(DisplayObject&)> onCancel;
  std::function<void(DisplayObject&)> onPause;
  std::function<void(DisplayObject&)> onResume;
  std::function<void(DisplayObject&)> onRepeat;

  TransitionParams& set(std::string property, double value) {
    values.emplace_back(std::move(property), value);
    return *this;
  }
};

class Transitions {
 public:
  explicit Transitions(Runtime& runtime);
  ~Transitions();
  Transitions(const Transitions&) = delete;
  Transitions& operator=(const Transitions&) = delete;

  TransitionId to(const DisplayObjectPtr& target, TransitionParams params);
  TransitionId from(const DisplayObjectPtr& target, TransitionParams params);

  bool cancel(TransitionId id);
  void cancel(const DisplayObject* target);
  void cancelTag(const std::string& tag);
  void cancelAll();
  bool pause(TransitionId id);
  void pause(const DisplayObject* target);
  void pauseTag(const std::string& tag);
  void pauseAll();
  bool resume(TransitionId id);
  void resume(const DisplayObject* target);
  void resumeTag(const std::string& tag);
  void resumeAll();

  // Still to finish (paused ones included).
  bool isRunning(TransitionId id) const;
  std::size_t count() const;

 private:
  struct Entry;
  class Busy;
  using Op = bool (Transitions::*)(Entry&);

  TransitionId add(const DisplayObjectPtr& target, TransitionParams params, bool isFrom);
  void update(double now);
  void advance(Entry& e, DisplayObject& obj, double now);
  void call(Entry& e, const std::function<void(DisplayObject&)>& fn);
  bool cancelEntry(Entry& e);
  bool pauseEntry(Entry& e);
  bool resumeEntry(Entry& e);
  bool applyTo(TransitionId id, Op op);
  void applyWhere(const std::function<bool(const Entry&)>& match, Op op);
  Entry* find(TransitionId id) const;
  void compact();

  Runtime& runtime_;
  ListenerId step_ = 0;
  std::vector<std::unique_ptr<Entry>> entries_;
  TransitionId lastId_ = 0;
  int busy_ = 0;  // entries are only erased when no loop over them is running
};

}  // namespace engine
