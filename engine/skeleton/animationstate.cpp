/*
 * Advances animation tracks with the clock, cross-fades between entries and poses a skeleton from
 * the result. update moves the times, starts queued entries and records notices; apply turns the
 * current state into a pose. A cross-fade is a chain: the newest entry owns the one it fades from
 * through mixingFrom, which may own an older one in turn. Notices gather in pending_ and go out
 * through drain once the tracks have been changed, and animations that leave wait in ended_ until
 * apply undoes them.
 */
#include "engine/skeleton/animationstate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/skeleton/skeleton.h"

namespace engine {
namespace {

constexpr const char* kTag = "Skeleton";
// Events and completes of more loops than this in one update are skipped:
// a tiny looping animation under a long step must not flood listeners.
constexpr int kMaxLoopsPerUpdate = 100;

double mixAlpha(const TrackEntry& e) {
  if (!e.mixingFrom || e.mixDuration <= 0) return 1;
  // Mixing for 0.1 of 0.4 seconds gives 0.25.
  return std::min(1.0, e.mixTime / e.mixDuration);
}

// Puts what an animation keys back to the setup pose; `all` also resets
// attachments and the draw order (for animations that have left).
void resetKeyed(const Animation& anim, Skeleton& sk, bool all) {
  for (int b : anim.keyedBones) sk.bones()[static_cast<std::size_t>(b)].setToSetupPose();
  for (int s : anim.keyedColorSlots) {
    Slot& slot = sk.slots()[static_cast<std::size_t>(s)];
    slot.color = slot.data->color;
  }
  if (!all) return;
  for (int s : anim.keyedAttachmentSlots) {
    Slot& slot = sk.slots()[static_cast<std::size_t>(s)];
    slot.attachment = slot.data->attachment.empty() ? nullptr : sk.findAttachment(s, slot.data->attachment);
  }
  if (!anim.drawOrder.empty()) {
    auto& order = sk.drawOrder();
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  }
}

}  // namespace

double TrackEntry::animationTime() const {
  double d = animation->duration;
  double t = std::max(0.0, trackTime);
  if (d <= 0) return 0;
  // With a length of 1 and a track time of 2.3, a loop gives 0.3 and a single play holds 1. A
  // length of 0 has to be caught before this, as fmod would give NaN.
  return loop ? std::fmod(t, d) : std::min(t, d);
}

const char* noticeKindName(AnimationNotice::Kind kind) {
  switch (kind) {
    case AnimationNotice::Kind::Start: return "start";
    case AnimationNotice::Kind::End: return "end";
    case AnimationNotice::Kind::Complete: return "complete";
    case AnimationNotice::Kind::Event: return "event";
  }
  return "start";
}

double MixTable::mix(const std::string& from, const std::string& to) const {
  auto it = mixes_.find({from, to});
  return it == mixes_.end() ? defaultMix_ : it->second;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

const Animation* AnimationState::findAnimation(const std::string& name) const {
  const Animation* a = data_ ? data_->findAnimation(name) : nullptr;
  if (!a) log::warning(kTag, "no animation named " + name);
  return a;
}

AnimationState::Track* AnimationState::track(int index) {
  if (index < 0 || index >= kMaxTracks) {
    log::error(kTag, "track " + std::to_string(index) + " is out of range");
    return nullptr;
  }
  // Tracks are made on first use, so track 3 on a new state makes 0 to 3. Growing may move the
  // Track objects, so don't hold a Track pointer across this call; the entries stay where they
  // are.
  if (static_cast<std::size_t>(index) >= tracks_.size()) tracks_.resize(static_cast<std::size_t>(index) + 1);
  return &tracks_[static_cast<std::size_t>(index)];
}

std::unique_ptr<TrackEntry> AnimationState::makeEntry(int trackIndex, const Animation* anim, bool loop) const {
  auto e = std::make_unique<TrackEntry>();
  e->animation = anim;
  e->track = trackIndex;
  e->loop = loop;
  return e;
}

TrackEntry* AnimationState::setAnimation(int trackIndex, const std::string& name, bool loop) {
  const Animation* anim = findAnimation(name);
  Track* t = anim ? track(trackIndex) : nullptr;
  if (!t) return nullptr;
  t->queue.clear();  // never started: nothing to tell
  auto entry = makeEntry(trackIndex, anim, loop);
  TrackEntry* result = entry.get();
  replace(*t, std::move(entry));
  drain();
  return result;
}

TrackEntry* AnimationState::addAnimation(int trackIndex, const std::string& name, bool loop, double delay) {
  const Animation* anim = findAnimation(name);
  Track* t = anim ? track(trackIndex) : nullptr;
  if (!t) return nullptr;
  auto entry = makeEntry(trackIndex, anim, loop);
  TrackEntry* result = entry.get();
  if (!t->current) {
    entry->trackTime = delay > 0 ? -delay : 0;
    replace(*t, std::move(entry));
    drain();
    return result;
  }
  const TrackEntry& prev = t->queue.empty() ? *t->current : *t->queue.back();
  if (delay <= 0) {
    double d = prev.duration();
    double end = d;
    // A current loop of 1 second at 2.3 ends next at 3; with a mix of 0.2 and delay 0 the new
    // entry starts at 2.8. A queued loop counts as one pass.
    if (prev.loop && &prev == t->current.get() && d > 0) end = d * (std::floor(std::max(0.0, prev.trackTime) / d) + 1);
    delay = std::max(0.0, end - mixes_.mix(prev.animation->name, name) + delay);
  }
  entry->delay = delay;
  t->queue.push_back(std::move(entry));
  return result;
}

void AnimationState::clearTrack(int trackIndex) {
  if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return;
  Track& t = tracks_[static_cast<std::size_t>(trackIndex)];
  t.queue.clear();
  endChain(std::move(t.current));
  drain();
}

void AnimationState::clearTracks() {
  for (Track& t : tracks_) {
    t.queue.clear();
    endChain(std::move(t.current));
  }
  drain();
}

TrackEntry* AnimationState::current(int trackIndex) {
  if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return nullptr;
  return tracks_[static_cast<std::size_t>(trackIndex)].current.get();
}

const TrackEntry* AnimationState::current(int trackIndex) const {
  return const_cast<AnimationState*>(this)->current(trackIndex);
}

std::string AnimationState::currentAnimation(int trackIndex) const {
  const TrackEntry* e = current(trackIndex);
  return e ? e->animation->name : std::string();
}

void AnimationState::replace(Track& t, std::unique_ptr<TrackEntry> next) {
  std::unique_ptr<TrackEntry> old = std::move(t.current);
  if (old) {
    double mix = mixes_.mix(old->animation->name, next->animation->name);
    // An entry still waiting was never posed, so there is nothing to fade from and it ends at
    // once.
    if (mix > 0 && old->trackTime >= 0) {
      next->mixDuration = mix;
      next->mixTime = 0;
      next->mixingFrom = std::move(old);
    } else {
      endChain(std::move(old));
    }
  }
  t.current = std::move(next);
  notify(AnimationNotice::Kind::Start, *t.current);
}

void AnimationState::endChain(std::unique_ptr<TrackEntry> entry) {
  while (entry) {
    notify(AnimationNotice::Kind::End, *entry);
    ended_.push_back(entry->animation);
    entry = std::move(entry->mixingFrom);
  }
}

void AnimationState::dropFinishedMixes(TrackEntry& entry) {
  for (TrackEntry* e = &entry; e->mixingFrom; e = e->mixingFrom.get()) {
    // A finished fade ends not just the entry below it but also the older ones that one was still
    // fading from.
    if (e->mixTime >= e->mixDuration) {
      endChain(std::move(e->mixingFrom));
      return;
    }
  }
}

void AnimationState::update(double dt) {
  if (!(dt > 0)) dt = 0;  // also refuses NaN
  for (Track& t : tracks_) updateTrack(t, dt);
  // Sent only after the loop, since a listener may start a higher track and so resize tracks_.
  drain();
}

void AnimationState::updateTrack(Track& t, double dt) {
  if (!t.current) return;
  TrackEntry& e = *t.current;
  double last = e.trackTime;
  e.trackTime += dt;
  // Entries fading out keep moving, but only the current one goes through progress, so they send
  // no more events or completes.
  for (TrackEntry* x = &e; x->mixingFrom; x = x->mixingFrom.get()) {
    x->mixTime += dt;
    x->mixingFrom->trackTime += dt;
  }
  progress(e, last, e.trackTime);
  while (!t.queue.empty() && t.current->trackTime >= t.queue.front()->delay) {
    std::unique_ptr<TrackEntry> next = std::move(t.queue.front());
    t.queue.pop_front();
    // The time past the start is carried over: at 1.3 with a delay of 1.0 the new entry begins at
    // 0.3. A long step can start several queued entries this way.
    next->trackTime = t.current->trackTime - next->delay;
    replace(t, std::move(next));
    progress(*t.current, 0, t.current->trackTime);
  }
  // e may be gone after replace, so the entry is read again from the track.
  dropFinishedMixes(*t.current);
}

// Sends the events keyed between two track times and a complete at each
// loop end crossed. A negative `from` counts keys at time 0.
void AnimationState::progress(TrackEntry& e, double from, double to) {
  // Still waiting: fresh stays set, so keys at 0 are sent once the start is reached.
  if (to < 0) return;
  if (e.fresh) from = -1;
  e.fresh = false;
  if (to <= from) return;
  const Animation& anim = *e.animation;
  std::vector<SkeletonEvent> events;
  auto sendEvents = [&](double a, double b) {
    events.clear();
    collectEvents(anim, data_->events, a, b, events);
    for (SkeletonEvent& ev : events) notify(AnimationNotice::Kind::Event, e, 0, std::move(ev));
  };
  const double d = anim.duration;
  if (d <= 0) {
    if (from < 0) {
      sendEvents(-1, 0);
      notify(AnimationNotice::Kind::Complete, e, 1);
    }
    return;
  }
  if (!e.loop) {
    if (from < d) sendEvents(from < 0 ? -1 : from, std::min(to, d));
    if (from < d && to >= d) notify(AnimationNotice::Kind::Complete, e, 1);
    return;
  }
  // The loop is counted, never found again from the time: with a length
  // that is no whole number of steps, t / d lands a hair below the loop just
  // reached and would complete it once more on every pass.
  double loop = std::floor(std::max(0.0, from) / d);
  // Rounding may put from on the wrong side of a loop end: the loop is the
  // one whose end the last update (to >= end) did not reach.
  if (loop > 0 && loop * d > from) loop -= 1;
  // An end at or before from was completed by the last update; staying on it would send its
  // complete twice.
  if ((loop + 1) * d <= from) loop += 1;
  bool atLoopStart = from < 0;
  for (int loops = 0; loops < kMaxLoopsPerUpdate; ++loops, loop += 1) {
    const double start = loop * d, end = (loop + 1) * d;
    // With length 1, going from 1.8 to 3.2 sends (0.8, 1] and complete 2, then the whole next loop
    // from its key at 0 and complete 3, then the keys up to 0.2.
    const double localFrom = atLoopStart ? -1 : std::max(0.0, from - start);
    if (to < end) {
      sendEvents(localFrom, to - start);
      return;
    }
    sendEvents(localFrom, d);
    notify(AnimationNotice::Kind::Complete, e, static_cast<int>(std::min(loop + 1, 2e9)));
    atLoopStart = true;
  }
}

void AnimationState::apply(Skeleton& sk) {
  // Entries refer to bones and slots by index, so only a skeleton built on this very data is
  // posed.
  if (!data_ || &sk.data() != data_.get()) return;
  for (const Animation* anim : ended_) resetKeyed(*anim, sk, true);
  ended_.clear();
  // All resets come before any posing: resetting track by track would wipe what lower tracks had
  // just laid down. Without them each frame would blend from the last frame's result, and weights
  // below 1 would drift towards the key.
  for (Track& t : tracks_) {
    for (TrackEntry* e = t.current.get(); e; e = e->mixingFrom.get()) resetKeyed(*e->animation, sk, false);
  }
  for (Track& t : tracks_) {
    if (t.current) applyEntry(*t.current, sk, nullptr, 0);
  }
}

// The entry being mixed out is laid down first at full weight; this entry
// then blends over it by its mix fraction.
void AnimationState::applyEntry(TrackEntry& e, Skeleton& sk, const Animation* successor, double successorMix) {
  double m = mixAlpha(e);
  // The older entry is told this one's animation and mix. At a mix of 0.25, what only the older
  // one keys is applied at 0.75 of its weight, and this entry goes on top at 0.25.
  if (e.mixingFrom) applyEntry(*e.mixingFrom, sk, e.animation, m);
  if (e.trackTime < 0) return;
  ApplyOptions o;
  o.alpha = e.mixingFrom ? m : 1;
  o.successor = successor;
  o.successorMix = successorMix;
  applyAnimation(*e.animation, sk, e.animationTime(), o);
}

void AnimationState::notify(AnimationNotice::Kind kind, const TrackEntry& entry, int loopCount, SkeletonEvent event) {
  AnimationNotice n;
  n.kind = kind;
  n.track = entry.track;
  n.animation = entry.animation->name;
  n.loopCount = loopCount;
  n.event = std::move(event);
  pending_.push_back(std::move(n));
}

void AnimationState::drain() {
  // A listener that changes the state gets here again; returning leaves its notices to the outer
  // loop, which sends them in order.
  if (draining_) return;
  // A throwing listener must not leave the state deaf to later notices.
  struct Draining {
    bool& flag;
    explicit Draining(bool& f) : flag(f) { flag = true; }
    ~Draining() { flag = false; }
  } guard(draining_);
  while (!pending_.empty()) {
    AnimationNotice n = std::move(pending_.front());
    pending_.pop_front();
    notices_.dispatch(n);
  }
}

}  // namespace engine
