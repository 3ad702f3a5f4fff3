/*
 * Moves numeric properties of display objects over time on the runtime's frames. to() and from()
 * store an entry with one track per property; each frame update() passes the live entries to
 * advance(), which eases the progress and writes the values back through apply(). Cancel, pause
 * and resume reach the entries through applyTo() or applyWhere(). User callbacks can re-enter any
 * of this, so entries are only marked done while a loop runs and are erased when the outermost
 * Busy ends. Targets are held weakly: a transition does not keep its object alive.
 */
#include "engine/anim/transitions.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Transition";
// Frame times are sums of 1000/30; see the same tolerance in the timers.
constexpr double kTimeTolerance = 1e-6;

double validDuration(double ms, const char* what) {
  // NaN fails the first comparison and infinity the second, so later time sums stay finite.
  if (ms >= 0 && std::isfinite(ms)) return ms;
  log::error(kTag, std::string("bad ") + what + " " + std::to_string(ms) + ", using 0");
  return 0;
}

}  // namespace

struct Transitions::Entry {
  // For to(), start is a placeholder until the delay ends, and with delta set, end holds just the
  // offset until then.
  struct Track {
    std::string property;
    double start = 0;
    double end = 0;
  };

  TransitionId id = 0;
  std::weak_ptr<DisplayObject> target;
  TransitionParams params;
  std::vector<Track> tracks;
  bool isFrom = false;
  double begin = 0;    // when the delay ends, then when the current iteration began
  // Meaningful only while paused is true.
  double pausedAt = 0;
  int iteration = 0;   // iterations finished
  bool started = false;
  bool paused = false;
  bool done = false;

  bool endless() const { return params.iterations <= 0; }

  // The object, while the transition may still touch it.
  DisplayObjectPtr object() const {
    // Doubles as the test for a live entry: null once it is done, or its object has gone or been
    // removed.
    if (done) return nullptr;
    auto obj = target.lock();
    return obj && !obj->isRemoved() ? obj : nullptr;
  }

  void apply(DisplayObject& obj, double eased) const {
    for (const auto& t : tracks) {
      // The ends are set as they are, so that no rounding shows there.
      double v = eased == 1 ? t.end : eased == 0 ? t.start : t.start + (t.end - t.start) * eased;
      obj.setProperty(t.property, v);
    }
  }
};

// Keeps entries in place while a loop over them (and the callbacks it runs)
// is going on; the outermost one erases the finished entries.
class Transitions::Busy {
 public:
  explicit Busy(Transitions& t) : t_(t) { ++t_.busy_; }
  // Nested loops only lower the counter, so an inner cancel cannot erase an entry that an outer
  // update() still refers to.
  ~Busy() {
    if (--t_.busy_ == 0) t_.compact();
  }
  Busy(const Busy&) = delete;
  Busy& operator=(const Busy&) = delete;

 private:
  Transitions& t_;
};

Transitions::Transitions(Runtime& runtime) : runtime_(runtime) {
  step_ = runtime_.addFrameStep(FramePhase::Transitions, [this](const FrameEvent& ev) { update(ev.time); });
}

// The step captured this, so it must not outlive the object; the runtime has to live longer than
// the Transitions.
Transitions::~Transitions() { runtime_.removeFrameStep(step_); }

TransitionId Transitions::to(const DisplayObjectPtr& target, TransitionParams params) {
  return add(target, std::move(params), false);
}

TransitionId Transitions::from(const DisplayObjectPtr& target, TransitionParams params) {
  return add(target, std::move(params), true);
}

// Returns 0 if nothing was started. An unknown property drops only its own track; the transition
// still runs and makes its callbacks.
TransitionId Transitions::add(const DisplayObjectPtr& target, TransitionParams params, bool isFrom) {
  if (!target || target->isRemoved()) {
    log::error(kTag, target ? "the object has been removed" : "no object to transition");
    return 0;
  }
  auto e = std::make_unique<Entry>();
  e->id = ++lastId_;
  e->target = target;
  e->isFrom = isFrom;
  params.time = validDuration(params.time, "time");
  params.delay = validDuration(params.delay, "delay");
  if (!params.easing) params.easing = easing::linear;
  for (const auto& [property, value] : params.values) {
    double current = 0;
    if (!target->getProperty(property, current)) {
      log::error(kTag, "unknown property \"" + property + "\" of " + target->typeName() + ", skipped");
      continue;
    }
    // to() reads its start when the delay ends; from() knows both ends now.
    double given = params.delta ? current + value : value;
    e->tracks.push_back(isFrom ? Entry::Track{property, given, current} : Entry::Track{property, 0, value});
    // from() jumps to its first value at once, even with a delay. With x at 100 and a delta of 20,
    // x becomes 120 now and later runs back to 100.
    if (isFrom) target->setProperty(property, given);
  }
  e->begin = runtime_.now() + params.delay;
  e->params = std::move(params);
  entries_.push_back(std::move(e));
  return lastId_;
}

void Transitions::update(double now) {
  Busy busy(*this);
  // Transitions started by the callbacks below begin with the next frame.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Entries are allocated one by one, so this reference holds even if a callback adds
    // transitions and the vector moves.
    Entry& e = *entries_[i];
    if (e.done || e.paused) continue;
    // This strong pointer keeps the object alive through advance(), even if a callback drops the
    // last other one.
    auto obj = e.object();
    if (!obj) {
      e.done = true;  // the object went: end without a word
      continue;
    }
    advance(e, *obj, now);
  }
}

void Transitions::advance(Entry& e, DisplayObject& obj, double now) {
  if (!e.started) {
    if (now + kTimeTolerance < e.begin) return;
    e.started = true;
    if (!e.isFrom) {
      for (auto& t : e.tracks) {
        // Read only now, so a move made during the delay counts. With delta, x at 100 and an
        // offset of 20 give an end of 120.
        obj.getProperty(t.property, t.start);
        if (e.params.delta) t.end += t.start;
      }
    }
    call(e, e.params.onStart);
    // onStart may have cancelled or paused the transition or removed the object, and then no value
    // may be written.
    if (!e.object() || e.paused) return;
  }
  const double time = e.params.time;
  // A begin of 1000 and a time of 400 give progress 0.25 at 1100. A time of 0 skips this branch
  // and with it the division.
  if (time > 0 && now + kTimeTolerance < e.begin + time) {
    e.apply(obj, e.params.easing((now - e.begin) / time));
    return;
  }
  e.apply(obj, e.params.easing(1));
  // started stays true, so repeats skip the delay, onStart and the reading of starts. A delta
  // therefore replays the same range and does not add up.
  e.iteration++;
  if (!e.endless() && e.iteration >= e.params.iterations) {
    // Set before the callback, so that within onComplete the transition no longer counts as
    // running and cannot be cancelled.
    e.done = true;
    call(e, e.params.onComplete);
    return;
  }
  // The next iteration counts from this one's end, so repeats keep their
  // rhythm; a time shorter than a frame restarts from the frame instead.
  e.begin = std::min(e.begin + time, now);
  call(e, e.params.onRepeat);
}

void Transitions::call(Entry& e, const std::function<void(DisplayObject&)>& fn) {
  // Locks the target directly because object() is null for a done entry, which would silence
  // onComplete and onCancel. Callers hold a Busy, so the entry and its function stay in place
  // during the call.
  auto obj = e.target.lock();
  if (!fn || !obj || obj->isRemoved()) return;
  Runtime::guarded("transition callback", [&] { fn(*obj); });
}

bool Transitions::cancelEntry(Entry& e) {
  if (!e.object()) return false;
  // The properties stay at their present values. Marking first makes a second cancel from within
  // onCancel return false.
  e.done = true;
  call(e, e.params.onCancel);
  return true;
}

bool Transitions::pauseEntry(Entry& e) {
  if (!e.object() || e.paused) return false;
  e.paused = true;
  e.pausedAt = runtime_.now();
  call(e, e.params.onPause);
  return true;
}

bool Transitions::resumeEntry(Entry& e) {
  if (!e.object() || !e.paused) return false;
  e.paused = false;
  // Moves begin by the length of the pause: begun at 1000, paused at 1200 and resumed at 1500, it
  // becomes 1300, still 200 ms in. A pause during the delay works the same way.
  e.begin += runtime_.now() - e.pausedAt;
  call(e, e.params.onResume);
  return true;
}

bool Transitions::applyTo(TransitionId id, Op op) {
  // Declared before the lookup so that it ends after the operation has finished with the entry.
  Busy busy(*this);
  Entry* e = find(id);
  return e && (this->*op)(*e);
}

void Transitions::applyWhere(const std::function<bool(const Entry&)>& match, Op op) {
  Busy busy(*this);
  // Callbacks may add transitions; those are left alone.
  const std::size_t n = entries_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Entry& e = *entries_[i];
    // The match may also pick finished entries still in place; the operations refuse those
    // themselves.
    if (match(e)) (this->*op)(e);
  }
}

bool Transitions::cancel(TransitionId id) { return applyTo(id, &Transitions::cancelEntry); }
bool Transitions::pause(TransitionId id) { return applyTo(id, &Transitions::pauseEntry); }
bool Transitions::resume(TransitionId id) { return applyTo(id, &Transitions::resumeEntry); }

namespace {

auto ofObject(const DisplayObject* target) {
  // The null check matters: an expired target also locks to null and would otherwise match.
  return [target](const auto& e) { return target && e.target.lock().get() == target; };
}
auto ofTag(const std::string& tag) {
  // Holds the tag by reference, so the matcher must be used up within the call that made it, as
  // below.
  return [&tag](const auto& e) { return e.params.tag == tag; };
}
auto any() {
  return [](const auto&) { return true; };
}

}  // namespace

void Transitions::cancel(const DisplayObject* target) { applyWhere(ofObject(target), &Transitions::cancelEntry); }
void Transitions::cancelTag(const std::string& tag) { applyWhere(ofTag(tag), &Transitions::cancelEntry); }
void Transitions::cancelAll() { applyWhere(any(), &Transitions::cancelEntry); }
void Transitions::pause(const DisplayObject* target) { applyWhere(ofObject(target), &Transitions::pauseEntry); }
void Transitions::pauseTag(const std::string& tag) { applyWhere(ofTag(tag), &Transitions::pauseEntry); }
void Transitions::pauseAll() { applyWhere(any(), &Transitions::pauseEntry); }
void Transitions::resume(const DisplayObject* target) { applyWhere(ofObject(target), &Transitions::resumeEntry); }
void Transitions::resumeTag(const std::string& tag) { applyWhere(ofTag(tag), &Transitions::resumeEntry); }
void Transitions::resumeAll() { applyWhere(any(), &Transitions::resumeEntry); }

// Also true while paused or still waiting out the delay.
bool Transitions::isRunning(TransitionId id) const { return find(id) != nullptr; }

std::size_t Transitions::count() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e->object() != nullptr; }));
}

Transitions::Entry* Transitions::find(TransitionId id) const {
  for (const auto& e : entries_) {
    if (e->id == id) return e->object() ? e.get() : nullptr;
  }
  return nullptr;
}

void Transitions::compact() {
  // Also drops entries whose object went without a cancel. Run it only through Busy, as erasing
  // destroys entries that a running loop may refer to.
  std::erase_if(entries_, [](const auto& e) { return !e->object(); });
}

}  // namespace engine
