/*
 * Keeps the ordered child list and the parent_ links in step, and derives a group's bounds, hits
 * and drawing from its children. insert() makes every check before it changes anything, then moves
 * the child out of its old parent; eraseChild() is the shared way to unlink one child. Removal
 * instead empties the whole list at once and ends each child in turn.
 */
#include "engine/display/group.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

// Levels of groups in an object's subtree (1 for a leaf or an empty group).
// The recursion is bounded: every tree already keeps within kMaxDepth.
int subtreeHeight(const DisplayObject& object) {
  const auto* group = dynamic_cast<const Group*>(&object);
  if (!group) return 1;
  int deepest = 0;
  for (const auto& c : group->children()) deepest = std::max(deepest, subtreeHeight(*c));
  return deepest + 1;
}

}  // namespace

Group::Group() = default;

bool Group::insert(const DisplayObjectPtr& child) { return insert(children_.size(), child); }

bool Group::insert(std::size_t index, const DisplayObjectPtr& child) {
  if (!child || child.get() == this) return false;
  if (child->isRemoved() || isRemoved()) {
    log::error("Display", "cannot insert a removed object");
    return false;
  }
  // Counts this group and its ancestors, and the same walk catches a child that is one of them,
  // which would close a loop. With this group directly under the root, levels is 2; a child of
  // height 2 then reaches level 4.
  int levels = 0;
  for (const Group* p = this; p; p = p->parent_) {
    if (p == child.get()) {
      log::error("Display", "cannot insert a group into its own descendant");
      return false;
    }
    ++levels;
  }
  // A refusal here leaves the child in its old parent, since nothing has been detached yet.
  if (levels + subtreeHeight(*child) > kMaxDepth) {
    log::error("Display", "cannot insert an object nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return false;
  }
  // The argument may refer to the very element of the old parent's list that eraseChild() is about
  // to destroy.
  DisplayObjectPtr keep = child;
  if (child->parent_) child->parent_->eraseChild(child.get());
  // Clamped after the erase, as a move within one group shortens the list. The index counts
  // without the child: moving A to 2 in A, B, C gives B, C, A.
  index = std::min(index, children_.size());
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), keep);
  keep->parent_ = this;
  childrenChanged();
  return true;
}

DisplayObjectPtr Group::detach(DisplayObject* child) {
  int i = indexOf(child);
  if (i < 0) return nullptr;
  DisplayObjectPtr keep = children_[static_cast<std::size_t>(i)];
  eraseChild(child);
  return keep;
}

// Erasing may release the last reference, so a caller that goes on using the child must hold its
// own.
void Group::eraseChild(DisplayObject* child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [child](const DisplayObjectPtr& c) { return c.get() == child; });
  if (it == children_.end()) return;
  (*it)->parent_ = nullptr;
  children_.erase(it);
  childrenChanged();
}

int Group::indexOf(const DisplayObject* child) const {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    if (children_[i].get() == child) return static_cast<int>(i);
  }
  return -1;
}

DisplayObjectPtr Group::findByName(std::string_view wanted) {
  // The group itself is tested first, then its children from the bottom up, each with its subtree;
  // the first match wins.
  if (name == wanted) return shared_from_this();
  for (const auto& c : children_) {
    if (c->name == wanted) return c;
    if (auto* g = dynamic_cast<Group*>(c.get())) {
      if (auto found = g->findByName(wanted)) return found;
    }
  }
  return nullptr;
}

Bounds Group::childrenBounds() const {
  Bounds b;
  // Hidden children count towards the box too.
  for (const auto& c : children_) b.add(c->boundsInParent());
  return b;
}

// The children's box in the group's own frame; with anchorChildren the
// offset that places the box lies in localMatrix().
Bounds Group::selfBounds() const { return childrenBounds(); }

Matrix Group::matrixFor(const Bounds& b) const {
  Matrix m = DisplayObject::localMatrix();
  if (!anchorChildren || b.empty()) return m;
  // Shifts the box's anchor point to the origin before the group's own transform. A box from x 20
  // to 120 with anchorX 0.5 moves by -70, so its middle lands on the group's position.
  return m * Matrix::translate(-(b.xMin + anchorX * b.width()), -(b.yMin + anchorY * b.height()));
}

Matrix Group::localMatrix() const { return anchorChildren ? matrixFor(childrenBounds()) : matrixFor({}); }

Bounds Group::boundsInParent() const {
  Bounds b = childrenBounds();
  return matrixFor(b).apply(b);
}

bool Group::hitTest(Point content) const {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    // Only the children count, so a point in a gap between them misses the group even inside its
    // box.
    if ((*it)->hitTest(content)) return true;
  }
  return false;
}

void Group::drawSelf(RenderContext& ctx, const Matrix& m, double a) {
  // Copy: drawing must not be upset by a child that removes itself.
  auto kids = children_;
  for (const auto& c : kids) c->render(ctx, m, a);
}

void Group::onRemoved() {
  // The list is emptied before any child ends, so code run by a child's end finds no half-removed
  // list here, and kids keeps the children alive until the loop is done.
  auto kids = std::move(children_);
  children_.clear();
  for (const auto& c : kids) {
    c->parent_ = nullptr;
    c->endLife();
  }
}

}  // namespace engine
