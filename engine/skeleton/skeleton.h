#pragma once
// One posed skeleton made from shared skeleton data: bones with their local
// and world transforms, slots with colour and attachment, the active skin
// and the draw order. World coordinates are the skeleton's own frame; the
// root's scale can flip it (scaleY = -1 turns the file's y-up into a y-down
// display).
#include <memory>
#include <string>
#include <vector>

#include "engine/display/color.h"
#include "engine/display/geometry.h"
#include "engine/skeleton/skeletondata.h"

namespace engine {

struct Bone {
  const BoneData* data = nullptr;
  int parent = -1;
  // Local transform, relative to the parent.
  double x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  // World transform: (wx, wy) = (a x + b y + worldX, c x + d y + worldY).
  double a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

  void setToSetupPose();
  Point localToWorld(Point p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
  // The bone's direction in the world, degrees counter-clockwise.
  double worldRotation() const;
};

struct Slot {
  const SlotData* data = nullptr;
  Color color;
  const Attachment* attachment = nullptr;
};

class Skeleton {
 public:
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& data() const { return *data_; }
  const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

  std::vector<Bone>& bones() { return bones_; }
  const std::vector<Bone>& bones() const { return bones_; }
  std::vector<Slot>& slots() { return slots_; }
  const std::vector<Slot>& slots() const { return slots_; }
  // Slot indices, back to front.
  std::vector<int>& drawOrder() { return drawOrder_; }
  const std::vector<int>& drawOrder() const { return drawOrder_; }

  Bone* findBone(const std::string& name);
  Slot* findSlot(const std::string& name);

  // Root placement and tint of the whole skeleton.
  double x = 0, y = 0, scaleX = 1, scaleY = 1;
  Color color;

  void setToSetupPose();
  void setBonesToSetupPose();
  // Colours, setup attachments (through the skin) and the draw order.
  void setSlotsToSetupPose();
  void updateWorldTransform();

  // Unknown skin: false and nothing changes. An empty name leaves only the
  // default skin. Slots go back to their setup pose under the new skin.
  bool setSkin(const std::string& name);
  const std::string& skinName() const;

  // The attachment of that name for the slot, from the active skin, else
  // the default skin.
  const Attachment* findAttachment(int slot, const std::string& name) const;
  // Name of the slot's current attachment; empty when it has none.
  std::string getAttachment(const std::string& slot) const;
  // An empty name clears the slot; an unknown slot or attachment logs and
  // gives false.
  bool setAttachment(const std::string& slot, const std::string& attachment);

  // World positions of a slot's attachment vertices (skeleton frame); false
  // when the slot shows nothing.
  bool attachmentVertices(const Slot& slot, std::vector<Point>& out) const;
  // Box of every region and mesh attachment in the current pose.
  Bounds bounds() const;

 private:
  void updateBone(Bone& bone);

  std::shared_ptr<const SkeletonData> data_;
  std::vector<Bone> bones_;
  std::vector<Slot> slots_;
  std::vector<int> drawOrder_;
  const Skin* skin_ = nullptr;  // null: the default skin only
};

}  // namespace engine
