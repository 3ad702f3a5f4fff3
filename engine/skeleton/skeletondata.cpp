/*
 * Looks up the named parts of a loaded skeleton: -1 or null means not found, and the pointers lead
 * into the data itself.
 */
#include "engine/skeleton/skeletondata.h"

namespace engine {
namespace {

template <class List>
int indexByName(const List& list, const std::string& name) {
  // A linear search in which the first of several equal names wins.
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

const Attachment* Skin::find(int slot, const std::string& name) const {
  // The key pairs slot and name, so one attachment name can stand for different images in
  // different slots.
  auto it = attachments.find({slot, name});
  return it == attachments.end() ? nullptr : &it->second;
}

int SkeletonData::findBone(const std::string& name) const { return indexByName(bones, name); }
int SkeletonData::findSlot(const std::string& name) const { return indexByName(slots, name); }
int SkeletonData::findEvent(const std::string& name) const { return indexByName(events, name); }

const Skin* SkeletonData::findSkin(const std::string& name) const {
  int i = indexByName(skins, name);
  return i < 0 ? nullptr : &skins[static_cast<std::size_t>(i)];
}

const Animation* SkeletonData::findAnimation(const std::string& name) const {
  int i = indexByName(animations, name);
  return i < 0 ? nullptr : &animations[static_cast<std::size_t>(i)];
}

}  // namespace engine
