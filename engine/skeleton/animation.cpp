/*
 * Poses a skeleton from an animation's timelines at one time and picks out the events keyed in a
 * time span. Bones and colours are blended from the value already in the pose towards the keyed
 * one, so the result depends on what was reset or applied before. While another animation mixes
 * in, property ids decide which values keep their weight and which fade. Animation::finish must
 * run once the timelines are filled, because that lookup searches the sorted list it builds.
 */
#include "engine/skeleton/animation.h"

#include <algorithm>
#include <cmath>

#include "engine/skeleton/skeleton.h"

namespace engine {
namespace {

double lerp(double from, double to, double alpha) { return from + (to - from) * alpha; }

// Blends angles along the shorter way round.
double lerpAngle(double from, double to, double alpha) {
  // remainder gives a difference within -180..180. From 350 to 10 it turns -340 into 20, so alpha
  // 0.5 gives 360; the result isn't wrapped back below 360.
  double diff = std::remainder(to - from, 360.0);
  return from + diff * alpha;
}

double alphaFor(std::uint32_t property, const ApplyOptions& o) {
  // With alpha 1 and a successor mix of 0.25, a property the successor doesn't key gets 0.75. One
  // it does key stays at 1, as fading both would let the pose sag towards setup mid-mix.
  if (o.successor && !o.successor->keys(property)) return o.alpha * (1 - o.successorMix);
  return o.alpha;
}

void applyBoneValue(Bone& bone, BoneProperty p, double v, double alpha) {
  const BoneData& s = *bone.data;
  switch (p) {
    case BoneProperty::Rotate: bone.rotation = lerpAngle(bone.rotation, s.rotation + v, alpha); break;
    case BoneProperty::X: bone.x = lerp(bone.x, s.x + v, alpha); break;
    case BoneProperty::Y: bone.y = lerp(bone.y, s.y + v, alpha); break;
    case BoneProperty::ScaleX: bone.scaleX = lerp(bone.scaleX, s.scaleX * v, alpha); break;
    case BoneProperty::ScaleY: bone.scaleY = lerp(bone.scaleY, s.scaleY * v, alpha); break;
    case BoneProperty::ShearX: bone.shearX = lerp(bone.shearX, s.shearX + v, alpha); break;
    case BoneProperty::ShearY: bone.shearY = lerp(bone.shearY, s.shearY + v, alpha); break;
  }
}

double& channel(Color& c, int i) {
  switch (i) {
    case 0: return c.r;
    case 1: return c.g;
    case 2: return c.b;
    default: return c.a;
  }
}

// Index of the last key at or before t, or -1.
template <class Times>
int keyAt(const Times& times, double t) {
  // upper_bound finds the first later time, so with times 0, 0.5 and 1 a t of 0.5 gives 2 - 1 = 1.
  // The times must be in ascending order.
  return static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
}

void applyBones(const Animation& anim, Skeleton& sk, double time, const ApplyOptions& o) {
  double values[8];
  for (const BoneTimeline& tl : anim.bones) {
    if (!tl.keys.evaluate(time, values)) continue;
    Bone& bone = sk.bones()[static_cast<std::size_t>(tl.bone)];
    for (std::size_t i = 0; i < tl.properties.size(); ++i) {
      double a = alphaFor(Animation::boneProperty(tl.bone, tl.properties[i]), o);
      applyBoneValue(bone, tl.properties[i], values[i], a);
    }
  }
}

void applyColors(const Animation& anim, Skeleton& sk, double time, const ApplyOptions& o) {
  double values[4];
  for (const ColorTimeline& tl : anim.colors) {
    if (!tl.keys.evaluate(time, values)) continue;
    Color& c = sk.slots()[static_cast<std::size_t>(tl.slot)].color;
    for (std::size_t i = 0; i < tl.channels.size(); ++i) {
      double& ch = channel(c, tl.channels[i]);
      ch = lerp(ch, values[i], alphaFor(Animation::colorProperty(tl.slot, tl.channels[i]), o));
    }
  }
}

void applyAttachments(const Animation& anim, Skeleton& sk, double time) {
  for (const AttachmentTimeline& tl : anim.attachments) {
    int key = keyAt(tl.times, time);
    // Before the first key the slot keeps what it has. A name that isn't found leaves it alone
    // too, while a key without a name empties it.
    if (key < 0) continue;
    Slot& slot = sk.slots()[static_cast<std::size_t>(tl.slot)];
    const auto& name = tl.names[static_cast<std::size_t>(key)];
    if (!name) {
      slot.attachment = nullptr;
    } else if (const Attachment* a = sk.findAttachment(tl.slot, *name)) {
      slot.attachment = a;
    }
  }
}

void applyDrawOrder(const Animation& anim, Skeleton& sk, double time) {
  if (anim.drawOrder.empty()) return;
  int key = -1;
  for (std::size_t i = 0; i < anim.drawOrder.size() && anim.drawOrder[i].time <= time; ++i) key = static_cast<int>(i);
  if (key < 0) return;
  const std::vector<int>& order = anim.drawOrder[static_cast<std::size_t>(key)].order;
  std::vector<int>& target = sk.drawOrder();
  if (order.empty()) {
    for (std::size_t i = 0; i < target.size(); ++i) target[i] = static_cast<int>(i);
  } else {
    target = order;
  }
}

}  // namespace

std::uint32_t Animation::boneProperty(int bone, BoneProperty p) {
  // The kind sits from bit 28 up, the bone from bit 3 and the property in the low three bits: bone
  // 2 with ScaleX (3) gives 0x10000013. A bone index must stay below 2^25 to keep out of the kind.
  return (1u << 28) | (static_cast<std::uint32_t>(bone) << 3) | static_cast<std::uint32_t>(p);
}
std::uint32_t Animation::colorProperty(int slot, int ch) {
  return (2u << 28) | (static_cast<std::uint32_t>(slot) << 3) | static_cast<std::uint32_t>(ch);
}
std::uint32_t Animation::attachmentProperty(int slot) { return (3u << 28) | static_cast<std::uint32_t>(slot); }
std::uint32_t Animation::drawOrderProperty() { return 4u << 28; }

bool Animation::keys(std::uint32_t property) const { return std::binary_search(keyed.begin(), keyed.end(), property); }

void Animation::finish() {
  auto unique = [](auto& list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  };
  // Starts from the given duration, so keys can lengthen the animation but never shorten it: 1.0
  // with a last key at 1.2 becomes 1.2.
  double end = duration;
  keyed.clear();
  keyedBones.clear();
  keyedColorSlots.clear();
  keyedAttachmentSlots.clear();
  for (const BoneTimeline& tl : bones) {
    end = std::max(end, tl.keys.lastTime());
    keyedBones.push_back(tl.bone);
    for (BoneProperty p : tl.properties) keyed.push_back(boneProperty(tl.bone, p));
  }
  for (const ColorTimeline& tl : colors) {
    end = std::max(end, tl.keys.lastTime());
    keyedColorSlots.push_back(tl.slot);
    for (int ch : tl.channels) keyed.push_back(colorProperty(tl.slot, ch));
  }
  for (const AttachmentTimeline& tl : attachments) {
    if (!tl.times.empty()) end = std::max(end, tl.times.back());
    keyedAttachmentSlots.push_back(tl.slot);
    keyed.push_back(attachmentProperty(tl.slot));
  }
  for (const EventKey& e : events) end = std::max(end, e.time);
  for (const DrawOrderKey& k : drawOrder) end = std::max(end, k.time);
  if (!drawOrder.empty()) keyed.push_back(drawOrderProperty());
  duration = end;
  // Sorted for the binary search in keys(), and without duplicates since several timelines may key
  // the same bone or slot.
  unique(keyed);
  unique(keyedBones);
  unique(keyedColorSlots);
  unique(keyedAttachmentSlots);
}

void applyAnimation(const Animation& anim, Skeleton& sk, double time, const ApplyOptions& o) {
  applyBones(anim, sk, time, o);
  applyColors(anim, sk, time, o);
  // These switch at once instead of blending, whatever alpha is.
  if (o.attachmentsAndOrder) {
    applyAttachments(anim, sk, time);
    applyDrawOrder(anim, sk, time);
  }
}

void collectEvents(const Animation& anim, const std::vector<EventData>& events, double from, double to,
                   std::vector<SkeletonEvent>& out) {
  for (const EventKey& k : anim.events) {
    // Leaving out from and keeping to means adjoining spans send a key once: a key at 1.0 falls in
    // (0.5, 1.0] and not in (1.0, 1.5].
    if (k.time <= from || k.time > to) continue;
    SkeletonEvent e;
    e.name = events[static_cast<std::size_t>(k.event)].name;
    e.intValue = k.intValue;
    e.floatValue = k.floatValue;
    e.stringValue = k.stringValue;
    e.time = k.time;
    out.push_back(std::move(e));
  }
}

}  // namespace engine
