#pragma once
// Plays animations on numbered tracks. Each track has a current entry and a
// queue; higher tracks are laid over lower ones. Replacing an entry
// cross-fades from it for the mix time of the pair (or the default mix).
//
// Timing, all in seconds of the owner's clock:
// - setAnimation starts at once, replacing the current entry and dropping
//   the queue.
// - addAnimation queues after the last entry of the track. With delay > 0
//   the entry starts once the previous one has played that long. With
//   delay <= 0 it starts at the previous entry's end (for a looping current
//   entry: the end of its current loop) minus the mix time, plus delay, so
//   the cross-fade is over when the previous one ends. On an empty track it
//   starts after delay.
// - A one-shot entry holds its last pose until replaced or cleared.
//
// Notices, sent from the call that causes them (update, setAnimation,
// addAnimation, clearTrack): start when an entry becomes current; complete
// each time an entry reaches the end of a loop or of its single play, with
// the number of loops done; end when an entry will never be applied again
// (at once when replaced without a mix, else when its mix is over); event
// for each keyed event the current entry passes. A listener may change the
// state; what that causes is sent after the notices already due.
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/skeleton/animation.h"
#include "engine/skeleton/skeletondata.h"

namespace engine {

class Skeleton;

struct TrackEntry {
  const Animation* animation = nullptr;
  int track = 0;
  bool loop = false;
  double delay = 0;      // queued: the previous entry's time at which this starts
  double trackTime = 0;  // since the start; negative while waiting
  double mixTime = 0, mixDuration = 0;
  std::unique_ptr<TrackEntry> mixingFrom;
  bool fresh = true;  // no time has been passed yet: keys at 0 are still due

  // The time within the animation: wrapped when looping, else held at the end.
  double animationTime() const;
  double duration() const { return animation->duration; }
};

struct AnimationNotice {
  enum class Kind { Start, End, Complete, Event };
  Kind kind = Kind::Start;
  int track = 0;
  std::string animation;
  int loopCount = 0;     // complete: loops done so far
  SkeletonEvent event;  // event: what was keyed
};

const char* noticeKindName(AnimationNotice::Kind kind);  // "start", "end", ...

// Cross-fade times between pairs of animations, by name.
class MixTable {
 public:
  void setMix(const std::string& from, const std::string& to, double seconds) { mixes_[{from, to}] = seconds; }
  void setDefaultMix(double seconds) { defaultMix_ = seconds; }
  double defaultMix() const { return defaultMix_; }
  double mix(const std::string& from, const std::string& to) const;

 private:
  std::map<std::pair<std::string, std::string>, double> mixes_;
  double defaultMix_ = 0;
};

class AnimationState {
 public:
  static constexpr int kMaxTracks = 64;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;

  MixTable& mixes() { return mixes_; }
  const MixTable& mixes() const { return mixes_; }

  // The new entry (valid until it leaves the track), or null for an unknown
  // animation or a bad track; the track is then left as it was.
  TrackEntry* setAnimation(int track, const std::string& name, bool loop);
  TrackEntry* addAnimation(int track, const std::string& name, bool loop, double delay);
  void clearTrack(int track);
  void clearTracks();

  TrackEntry* current(int track);
  const TrackEntry* current(int track) const;
  std::string currentAnimation(int track) const;

  void update(double dtSeconds);
  // Poses the skeleton; the caller then updates its world transform.
  void apply(Skeleton& skeleton);

  Signal<AnimationNotice>& notices() { return notices_; }

 private:
  struct Track {
    std::unique_ptr<TrackEntry> current;
    std::deque<std::unique_ptr<TrackEntry>> queue;
  };

  const Animation* findAnimation(const std::string& name) const;
  Track* track(int index);
  std::unique_ptr<TrackEntry> makeEntry(int track, const Animation* anim, bool loop) const;
  void updateTrack(Track& t, double dt);
  void replace(Track& t, std::unique_ptr<TrackEntry> next);
  void endChain(std::unique_ptr<TrackEntry> entry);
  void dropFinishedMixes(TrackEntry& entry);
  void progress(TrackEntry& entry, double from, double to);
  void applyEntry(TrackEntry& entry, Skeleton& skeleton, const Animation* successor, double successorMix);
  void notify(AnimationNotice::Kind kind, const TrackEntry& entry, int loopCount = 0, SkeletonEvent event = {});
  void drain();

  std::shared_ptr<const SkeletonData> data_;
  MixTable mixes_;
  std::vector<Track> tracks_;
  // Animations that left since the last apply: what they keyed goes back
  // to the setup pose.
  std::vector<const Animation*> ended_;
  std::deque<AnimationNotice> pending_;
  bool draining_ = false;
  Signal<AnimationNotice> notices_;
};

}  // namespace engine
