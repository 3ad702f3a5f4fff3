#pragma once
// What a skeleton file describes, read once and shared by every skeleton
// made from it: bones, slots, skins with their attachments, events and
// animations. Coordinates are the file's: y points up.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/display/color.h"
#include "engine/display/geometry.h"
#include "engine/skeleton/animation.h"
#include "engine/skeleton/atlas.h"

namespace engine {

// How a bone takes its parent's transform.
enum class BoneInherit { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
  std::string name;
  int parent = -1;
  double length = 0;
  double x = 0, y = 0, rotation = 0;
  double scaleX = 1, scaleY = 1;
  double shearX = 0, shearY = 0;
  BoneInherit inherit = BoneInherit::Normal;
};

enum class SlotBlend { Normal, Additive, Multiply, Screen };

struct SlotData {
  std::string name;
  int bone = 0;
  Color color;
  std::string attachment;  // setup attachment; empty: none
  SlotBlend blend = SlotBlend::Normal;
};

enum class AttachmentType { Region, Mesh };

struct MeshWeight {
  int bone = 0;
  double x = 0, y = 0;  // in that bone's frame
  double weight = 0;
};

struct Attachment {
  AttachmentType type = AttachmentType::Region;
  std::string name;
  std::string path;  // atlas region name
  Color color;
  int page = 0;

  // Region: corners in the slot bone's frame and their page coordinates,
  // in the order bottom-left, top-left, top-right, bottom-right.
  Point corners[4];
  Point cornerUVs[4];

  // Mesh: page coordinates per vertex, triangles, and the vertices either
  // in the slot bone's frame (unweighted) or as weights over bones, vertex
  // v using weights[weightStart[v] .. weightStart[v + 1]).
  std::vector<Point> uvs;
  std::vector<int> triangles;
  std::vector<Point> local;
  std::vector<int> weightStart;
  std::vector<MeshWeight> weights;
  int hullLength = 0;

  bool weighted() const { return !weightStart.empty(); }
  std::size_t vertexCount() const { return type == AttachmentType::Region ? 4 : uvs.size(); }
};

struct Skin {
  std::string name;
  // (slot index, attachment name) -> attachment
  std::map<std::pair<int, std::string>, Attachment> attachments;
  const Attachment* find(int slot, const std::string& name) const;
};

struct EventData {
  std::string name;
  int intValue = 0;
  double floatValue = 0;
  std::string stringValue;
};

struct SkeletonData {
  std::string version;
  double x = 0, y = 0, width = 0, height = 0;
  std::string images;  // the file's own images folder hint
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;
  std::vector<Skin> skins;  // the first is the default skin
  std::vector<EventData> events;
  std::vector<Animation> animations;
  std::vector<AtlasPage> pages;

  int findBone(const std::string& name) const;
  int findSlot(const std::string& name) const;
  const Skin* findSkin(const std::string& name) const;
  const Animation* findAnimation(const std::string& name) const;
  int findEvent(const std::string& name) const;
  const Skin& defaultSkin() const { return skins.front(); }
};

}  // namespace engine
