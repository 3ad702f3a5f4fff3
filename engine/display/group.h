#pragma once
// Groups hold children drawn in order (last on top). A group's anchors count
// only with anchorChildren: then the bounding box of its children is placed
// so that the box's anchor point lies at the group's position.
#include <functional>
#include <memory>
#include <vector>

#include "engine/display/displayobject.h"

namespace engine {

class Group : public DisplayObject {
 public:
  Group();
  std::string typeName() const override { return "group"; }

  bool anchorChildren = false;

  // Groups nest at most this deep (the stage counts as one level): whatever
  // walks the tree (drawing, hit tests, dumps, removal) recurses, and data
  // nested deeper is refused before it gets here.
  static constexpr int kMaxDepth = 512;

  // Inserts at the end (on top), or at a 0-based index; an object that
  // lies in another group moves here. A removed object is refused, and so
  // is one whose subtree would reach deeper than kMaxDepth.
  bool insert(const DisplayObjectPtr& child);
  bool insert(std::size_t index, const DisplayObjectPtr& child);
  // Detaches a child without ending it (it may be inserted elsewhere).
  DisplayObjectPtr detach(DisplayObject* child);

  std::size_t numChildren() const { return children_.size(); }
  const DisplayObjectPtr& child(std::size_t i) const { return children_.at(i); }
  const std::vector<DisplayObjectPtr>& children() const { return children_; }
  int indexOf(const DisplayObject* child) const;
  // Depth-first search by name, this group included.
  DisplayObjectPtr findByName(std::string_view name);

  Bounds selfBounds() const override;
  Matrix localMatrix() const override;
  Bounds boundsInParent() const override;
  bool hitTest(Point content) const override;

  // Called when a child comes in or goes; the stage keeps its top layer last.
  virtual void childrenChanged() {}

 protected:
  void drawSelf(RenderContext& ctx, const Matrix& m, double alpha) override;
  void onRemoved() override;
  Bounds childrenBounds() const;
  // localMatrix() for a given box of the children, so that one pass over
  // the children serves both the placement and the bounds: nested groups
  // that anchor their children then cost one pass per level, not two.
  Matrix matrixFor(const Bounds& children) const;

 private:
  friend class DisplayObject;
  void eraseChild(DisplayObject* child);
  std::vector<DisplayObjectPtr> children_;
};

using GroupPtr = std::shared_ptr<Group>;

// Builds an object of type T and inserts it into parent (when given).
template <class T, class... Args>
std::shared_ptr<T> make(Group* parent, Args&&... args) {
  auto obj = std::make_shared<T>(std::forward<Args>(args)...);
  if (parent) parent->insert(obj);
  return obj;
}

}  // namespace engine
