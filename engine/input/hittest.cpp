#include "engine/input/hittest.h"

namespace engine {
namespace {

bool collect(const DisplayObjectPtr& obj, Point p, std::vector<DisplayObjectPtr>& out);

bool collectChildren(Group& group, Point p, std::vector<DisplayObjectPtr>& out) {
  // A group's own hitTest says whether anything of its geometry lies under
  // the point; it also keeps a clipping group's hidden parts out of reach.
  if (!group.hitTest(p) || !group.maskAllowsTouch(p)) return false;
  // Copy: the list must not change under us if a child is moved meanwhile.
  const auto kids = group.children();
  bool any = false;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    if (collect(*it, p, out)) any = true;
  }
  return any;
}

bool collect(const DisplayObjectPtr& obj, Point p, std::vector<DisplayObjectPtr>& out) {
  if (!obj || !obj->takesInput()) return false;
  if (auto* group = dynamic_cast<Group*>(obj.get())) {
    if (!collectChildren(*group, p, out)) return false;
  } else if (!obj->hitTest(p) || !obj->maskAllowsTouch(p)) {
    return false;
  }
  out.push_back(obj);
  return true;
}

}  // namespace

std::vector<DisplayObjectPtr> hitObjects(Group& root, Point content) {
  std::vector<DisplayObjectPtr> out;
  if (!root.takesInput()) return out;
  if (collectChildren(root, content, out)) {
    // The root itself is listed too when it is shared (made by makeStage).
    if (auto self = root.weak_from_this().lock()) out.push_back(self);
  }
  return out;
}

}  // namespace engine
