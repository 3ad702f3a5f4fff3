#pragma once
// An animation: timelines that key bones, slots, events and the draw order
// over time (seconds). Values are kept as the file gives them; applying
// turns them into a pose relative to the setup pose.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/skeleton/curve.h"

namespace engine {

class Skeleton;
struct EventData;

enum class BoneProperty : std::uint8_t { Rotate, X, Y, ScaleX, ScaleY, ShearX, ShearY };

// Rotation and shear add to the setup pose, translation adds, scale
// multiplies it.
struct BoneTimeline {
  int bone = 0;
  std::vector<BoneProperty> properties;  // one per value of a key
  KeyedValues keys;
};

// Channels 0..3 are red, green, blue and alpha.
struct ColorTimeline {
  int slot = 0;
  std::vector<int> channels;
  KeyedValues keys;
};

struct AttachmentTimeline {
  int slot = 0;
  std::vector<double> times;
  std::vector<std::optional<std::string>> names;  // nothing: no attachment
};

struct EventKey {
  double time = 0;
  int event = 0;  // index into the skeleton's events
  int intValue = 0;
  double floatValue = 0;
  std::string stringValue;
};

struct DrawOrderKey {
  double time = 0;
  std::vector<int> order;  // slot indices back to front; empty: setup order
};

// A fired event as listeners see it.
struct SkeletonEvent {
  std::string name;
  int intValue = 0;
  double floatValue = 0;
  std::string stringValue;
  double time = 0;  // within the animation
};

struct Animation {
  std::string name;
  double duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<ColorTimeline> colors;
  std::vector<AttachmentTimeline> attachments;
  std::vector<EventKey> events;
  std::vector<DrawOrderKey> drawOrder;

  // What the animation keys, filled by finish(): sorted property ids, and
  // the bones and slots they touch.
  std::vector<std::uint32_t> keyed;
  std::vector<int> keyedBones;
  std::vector<int> keyedColorSlots;
  std::vector<int> keyedAttachmentSlots;

  // Works out the duration and the keyed sets once all timelines are in.
  void finish();
  bool keys(std::uint32_t property) const;

  static std::uint32_t boneProperty(int bone, BoneProperty p);
  static std::uint32_t colorProperty(int slot, int channel);
  static std::uint32_t attachmentProperty(int slot);
  static std::uint32_t drawOrderProperty();
};

// How one animation is laid onto the pose.
struct ApplyOptions {
  double alpha = 1;  // 1 replaces what lies below, less blends towards it
  // An animation mixing in over this one: what it also keys keeps this
  // one's full weight (the successor blends over it); the rest fades out
  // as the successor's mix goes from 0 to 1.
  const Animation* successor = nullptr;
  double successorMix = 0;
  bool attachmentsAndOrder = true;
};

// Poses the skeleton at `time` (seconds within the animation).
void applyAnimation(const Animation& animation, Skeleton& skeleton, double time, const ApplyOptions& options);

// Events keyed in (from, to]; from < 0 includes a key at time 0.
void collectEvents(const Animation& animation, const std::vector<EventData>& events, double from, double to,
                   std::vector<SkeletonEvent>& out);

}  // namespace engine
