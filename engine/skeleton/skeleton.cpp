/*
 * Poses a skeleton from shared data and works out where its bones and attachments lie. The pose
 * starts from the setup values, and callers may then change bones, slots and the skeleton's
 * placement. updateWorldTransform turns the local values into world matrices, which
 * attachmentVertices and bounds read as they stand, so it must run again after a pose change and
 * before either of them. Attachments are looked up in the active skin first and then in the
 * default one, and slots point straight into the shared data.
 */
#include "engine/skeleton/skeleton.h"

#include <cmath>
#include <numeric>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Skeleton";
constexpr double kDegrees = M_PI / 180.0;

struct Mat2 {
  double a, b, c, d;
  Mat2 operator*(const Mat2& m) const {
    return {a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d};
  }
};

// The part of the parent's transform (without the skeleton's own scale)
// that a bone takes on.
Mat2 inherited(const Mat2& p, BoneInherit inherit) {
  switch (inherit) {
    case BoneInherit::Normal: return p;
    case BoneInherit::OnlyTranslation: return {1, 0, 0, 1};
    case BoneInherit::NoRotationOrReflection:
      // The column lengths are the parent's scales along its axes, without direction: {0, -2, 3,
      // 0} becomes {3, 0, 0, 2}.
      return {std::hypot(p.a, p.c), 0, 0, std::hypot(p.b, p.d)};
    case BoneInherit::NoScale:
    case BoneInherit::NoScaleOrReflection: {
      double len = std::hypot(p.a, p.c);
      // A parent x axis squeezed to nothing has no direction to normalise, so the bone gets the
      // identity instead of a division by zero.
      if (len < 1e-12) return {1, 0, 0, 1};
      double ca = p.a / len, sa = p.c / len;
      // A negative determinant means the parent is mirrored, and NoScale keeps that by negating
      // the second column. For {2, 0, 0, -3} NoScale gives {1, 0, 0, -1}, while
      // NoScaleOrReflection gives {1, 0, 0, 1}.
      double sign = inherit == BoneInherit::NoScale && p.a * p.d - p.b * p.c < 0 ? -1 : 1;
      return {ca, -sa * sign, sa, ca * sign};
    }
  }
  return p;
}

}  // namespace

void Bone::setToSetupPose() {
  x = data->x;
  y = data->y;
  rotation = data->rotation;
  scaleX = data->scaleX;
  scaleY = data->scaleY;
  shearX = data->shearX;
  shearY = data->shearY;
}

double Bone::worldRotation() const { return std::atan2(c, a) / kDegrees; }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  for (const BoneData& bd : data_->bones) {
    Bone b;
    // Bones and slots point into the shared data, which data_ keeps alive as long as the skeleton
    // holds it.
    b.data = &bd;
    b.parent = bd.parent;
    bones_.push_back(b);
  }
  for (const SlotData& sd : data_->slots) {
    Slot s;
    s.data = &sd;
    slots_.push_back(s);
  }
  setToSetupPose();
  updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
  int i = data_->findBone(name);
  return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

Slot* Skeleton::findSlot(const std::string& name) {
  int i = data_->findSlot(name);
  return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

void Skeleton::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
  for (Bone& b : bones_) b.setToSetupPose();
}

void Skeleton::setSlotsToSetupPose() {
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    Slot& s = slots_[i];
    s.color = s.data->color;
    s.attachment = s.data->attachment.empty() ? nullptr : findAttachment(static_cast<int>(i), s.data->attachment);
  }
  drawOrder_.resize(slots_.size());
  std::iota(drawOrder_.begin(), drawOrder_.end(), 0);
}

void Skeleton::updateWorldTransform() {
  // Each bone reads its parent's finished world transform, so parents must stand before their
  // children in the list; otherwise a child would follow the parent's previous pose.
  for (Bone& b : bones_) updateBone(b);
}

// The skeleton's scale F is applied last, W = F * W', so that a flipped
// skeleton flips bones that ignore their parent's rotation or scale too.
void Skeleton::updateBone(Bone& bone) {
  // The two axes are turned separately, so unequal shears make them no longer perpendicular. With
  // rotation 90 and no shear, the x axis points along (0, scaleX) and the y axis along (-scaleY,
  // 0).
  double rx = (bone.rotation + bone.shearX) * kDegrees;
  double ry = (bone.rotation + 90 + bone.shearY) * kDegrees;
  Mat2 local{std::cos(rx) * bone.scaleX, std::cos(ry) * bone.scaleY, std::sin(rx) * bone.scaleX,
             std::sin(ry) * bone.scaleY};
  Mat2 parentPart{1, 0, 0, 1};
  if (bone.parent < 0) {
    bone.worldX = bone.x * scaleX + x;
    bone.worldY = bone.y * scaleY + y;
  } else {
    const Bone& p = bones_[static_cast<std::size_t>(bone.parent)];
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
    // A zero skeleton scale draws nothing anyway; avoid dividing by it.
    double fx = std::abs(scaleX) > 1e-12 ? scaleX : 1e-12;
    double fy = std::abs(scaleY) > 1e-12 ? scaleY : 1e-12;
    // The parent's matrix already contains the skeleton's scale. It is divided out row by row here
    // because it is multiplied in again below; left in, it would count twice for a child bone.
    parentPart = inherited({p.a / fx, p.b / fx, p.c / fy, p.d / fy}, bone.data->inherit);
  }
  Mat2 w = parentPart * local;
  bone.a = w.a * scaleX;
  bone.b = w.b * scaleX;
  bone.c = w.c * scaleY;
  bone.d = w.d * scaleY;
}

bool Skeleton::setSkin(const std::string& name) {
  const Skin* skin = nullptr;
  if (!name.empty()) {
    skin = data_->findSkin(name);
    if (!skin) {
      log::error(kTag, "no skin named " + name);
      return false;
    }
  }
  // The skin has to be in place before the slots are reset, since the reset looks up their
  // attachments through it.
  skin_ = skin;
  setSlotsToSetupPose();
  return true;
}

const std::string& Skeleton::skinName() const { return skin_ ? skin_->name : data_->defaultSkin().name; }

const Attachment* Skeleton::findAttachment(int slot, const std::string& name) const {
  if (skin_) {
    if (const Attachment* a = skin_->find(slot, name)) return a;
  }
  return data_->defaultSkin().find(slot, name);
}

std::string Skeleton::getAttachment(const std::string& slotName) const {
  int i = data_->findSlot(slotName);
  if (i < 0) return {};
  const Attachment* a = slots_[static_cast<std::size_t>(i)].attachment;
  return a ? a->name : std::string();
}

bool Skeleton::setAttachment(const std::string& slotName, const std::string& name) {
  int i = data_->findSlot(slotName);
  if (i < 0) {
    log::error(kTag, "no slot named " + slotName);
    return false;
  }
  Slot& slot = slots_[static_cast<std::size_t>(i)];
  if (name.empty()) {
    slot.attachment = nullptr;
    return true;
  }
  const Attachment* a = findAttachment(i, name);
  if (!a) {
    log::error(kTag, "no attachment " + name + " for slot " + slotName);
    return false;
  }
  slot.attachment = a;
  return true;
}

bool Skeleton::attachmentVertices(const Slot& slot, std::vector<Point>& out) const {
  out.clear();
  const Attachment* att = slot.attachment;
  if (!att) return false;
  const Bone& bone = bones_[static_cast<std::size_t>(slot.data->bone)];
  if (att->type == AttachmentType::Region) {
    for (const Point& p : att->corners) out.push_back(bone.localToWorld(p));
    return true;
  }
  if (!att->weighted()) {
    for (const Point& p : att->local) out.push_back(bone.localToWorld(p));
    return true;
  }
  // weightStart has one entry more than there are vertices: {0, 2, 3} gives vertex 0 the weights 0
  // and 1, and vertex 1 the weight 2. The sum is not divided by the total weight, so the weights
  // of a vertex should add up to 1.
  for (std::size_t v = 0; v + 1 < att->weightStart.size(); ++v) {
    Point sum;
    for (int w = att->weightStart[v]; w < att->weightStart[v + 1]; ++w) {
      const MeshWeight& mw = att->weights[static_cast<std::size_t>(w)];
      Point p = bones_[static_cast<std::size_t>(mw.bone)].localToWorld({mw.x, mw.y});
      sum.x += p.x * mw.weight;
      sum.y += p.y * mw.weight;
    }
    out.push_back(sum);
  }
  return true;
}

Bounds Skeleton::bounds() const {
  Bounds box;
  std::vector<Point> points;
  for (int index : drawOrder_) {
    if (attachmentVertices(slots_[static_cast<std::size_t>(index)], points)) {
      for (const Point& p : points) box.add(p);
    }
  }
  return box;
}

}  // namespace engine
