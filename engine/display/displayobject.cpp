/*
 * Gives each node of the display tree its placement, lifetime, events and mask. Local matrices
 * chain upward through parent_ into content coordinates, and hit tests invert that chain to bring
 * a touch into the object's own frame, while render() hands matrix and alpha downward. Removal
 * goes from removeSelf() through endLife() to onRemoved(), where a group ends its children. The
 * event channel and the mask are created on first need, so either pointer may be null.
 */
#include "engine/display/displayobject.h"

#include "engine/display/group.h"
#include "engine/display/mask.h"

namespace engine {

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  // Reached only by a value that no case above names.
  return "began";
}

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

double DisplayObject::width() const { return selfBounds().width(); }
double DisplayObject::height() const { return selfBounds().height(); }

// When the name is unknown, out keeps the value it had.
bool DisplayObject::getProperty(std::string_view n, double& out) const {
  if (n == "x") out = x;
  else if (n == "y") out = y;
  else if (n == "xScale") out = xScale;
  else if (n == "yScale") out = yScale;
  else if (n == "rotation") out = rotation;
  else if (n == "alpha") out = alpha;
  else if (n == "anchorX") out = anchorX;
  else if (n == "anchorY") out = anchorY;
  else if (n == "width") out = width();
  else if (n == "height") out = height();
  else if (n == "fill.r") out = fill.r;
  else if (n == "fill.g") out = fill.g;
  else if (n == "fill.b") out = fill.b;
  else if (n == "fill.a") out = fill.a;
  else if (n == "strokeWidth") out = strokeWidth;
  else return getMaskProperty(n, out);
  return true;
}

// Width and height go through the virtual setters, so an object that ignores resizing still
// answers true for them.
bool DisplayObject::setProperty(std::string_view n, double v) {
  if (n == "x") x = v;
  else if (n == "y") y = v;
  else if (n == "xScale") xScale = v;
  else if (n == "yScale") yScale = v;
  else if (n == "rotation") rotation = v;
  else if (n == "alpha") alpha = v;
  else if (n == "anchorX") anchorX = v;
  else if (n == "anchorY") anchorY = v;
  else if (n == "width") setWidth(v);
  else if (n == "height") setHeight(v);
  else if (n == "fill.r") fill.r = v;
  else if (n == "fill.g") fill.g = v;
  else if (n == "fill.b") fill.b = v;
  else if (n == "fill.a") fill.a = v;
  else if (n == "strokeWidth") strokeWidth = v;
  else return setMaskProperty(n, v);
  return true;
}

Matrix DisplayObject::localMatrix() const {
  // The rightmost factor applies first: scale, then turn, then move. With x 100, y 0, rotation 90
  // and xScale 2, the local point (10, 0) becomes (20, 0), then (0, 20), then (100, 20).
  return Matrix::translate(x, y) * Matrix::rotateDegrees(rotation) * Matrix::scale(xScale, yScale);
}

Bounds DisplayObject::boundsInParent() const { return localMatrix().apply(selfBounds()); }

Matrix DisplayObject::contentMatrix() const {
  Matrix m = localMatrix();
  // Each ancestor multiplies from the left because its transform applies after those below it. The
  // call is virtual, so a group's anchorChildren offset is included.
  for (const Group* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Bounds DisplayObject::contentBounds() const { return contentMatrix().apply(selfBounds()); }

bool DisplayObject::hitTest(Point content) const {
  Matrix m = contentMatrix();
  // A scale of 0 has no inverse, and inverse() would answer with the identity, which would test
  // the content point as if it were local.
  if (std::abs(m.determinant()) < 1e-12) return false;
  return selfBounds().contains(m.inverse().apply(content));
}

bool DisplayObject::takesInput() const {
  if (isRemoved()) return false;
  // This comes before the visibility test, so a hidden or fully transparent object can still take
  // input.
  if (isHitTestable) return true;
  return isVisible && alpha > 0;
}

bool DisplayObject::isVisibleInTree() const {
  for (const DisplayObject* o = this; o; o = o->parent_) {
    // Only the flags count here; an ancestor with alpha 0 does not make the object invisible.
    if (!o->isVisible) return false;
  }
  return true;
}

void DisplayObject::removeSelf() {
  if (isRemoved()) return;
  // Keep ourselves alive until the end of this call.
  auto keep = shared_from_this();
  // Detaching comes first, so the parent's childrenChanged() runs before this object's life ends.
  if (parent_) parent_->eraseChild(this);
  endLife();
}

void DisplayObject::endLife() {
  if (isRemoved()) return;
  // The life ends before onRemoved(), so a removeSelf() called from within it returns at once
  // instead of ending the object twice.
  life_.end();
  onRemoved();
  touch_.clear();
  tap_.clear();
  if (events_) events_->removeAll();
}

void DisplayObject::toFront() {
  if (!parent_) return;
  Group* p = parent_;
  // The group may hold the last reference, and eraseChild() clears parent_, so both the object and
  // the group are kept in locals. The group's childrenChanged() runs twice, for the erase and for
  // the insert.
  auto keep = shared_from_this();
  p->eraseChild(this);
  p->insert(keep);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  Group* p = parent_;
  auto keep = shared_from_this();
  p->eraseChild(this);
  // Index 0 is drawn first and so lies below its siblings.
  p->insert(0, keep);
}

EventChannel& DisplayObject::events() {
  if (!events_) events_ = std::make_unique<EventChannel>();
  return *events_;
}

bool DisplayObject::dispatchEvent(const std::string& eventName, nlohmann::json params) {
  // An object whose events() was never called has no listeners, so no channel is created just to
  // dispatch.
  if (!events_ || isRemoved()) return false;
  return events_->dispatchEvent(eventName, std::move(params));
}

void DisplayObject::render(RenderContext& ctx, const Matrix& parentMatrix, double parentAlpha) {
  if (!isVisible || isRemoved()) return;
  // Alpha multiplies down the tree: 0.5 inside a group at 0.5 draws at 0.25. A product of 0 skips
  // the whole subtree.
  double a = parentAlpha * alpha;
  if (a <= 0) return;
  Matrix m = parentMatrix * localMatrix();
  // A mask may exist with only its placement set; without an image the object draws unmasked.
  if (mask_ && mask_->image) drawMasked(ctx, parentMatrix, m, a);
  else drawSelf(ctx, m, a);
}

void DisplayObject::drawMasked(RenderContext& ctx, const Matrix& parentMatrix, const Matrix& m, double a) {
  // The mask follows the object's position, turn and scale, but not the
  // offset by which a group anchors its children.
  if (!ctx.pushMask(*mask_->image, mask_->corners(parentMatrix * DisplayObject::localMatrix()))) {
    // No mask layer was pushed, so popMask() must not be called on this path.
    drawSelf(ctx, m, a);
    return;
  }
  // The object's blend mode applies once, when the masked drawing is laid
  // onto what lies below; inside the mask layer it draws normally.
  BlendMode own = blendMode;
  blendMode = BlendMode::Normal;
  // The destructor puts the blend mode back on every way out, including an exception from
  // drawSelf().
  struct Restore {
    DisplayObject& o;
    BlendMode mode;
    ~Restore() { o.blendMode = mode; }
  } restore{*this, own};
  drawSelf(ctx, m, a);
  ctx.popMask(own);
}

void DisplayObject::setMask(std::shared_ptr<const MaskImage> image) { maskPlacement().image = std::move(image); }

Mask& DisplayObject::maskPlacement() {
  if (!mask_) mask_ = std::make_unique<Mask>();
  return *mask_;
}

bool DisplayObject::maskAllowsTouch(Point content) const {
  if (!isHitTestMasked || !mask_ || !mask_->image) return true;
  // The qualified call leaves out a group's anchor offset, just as drawMasked() does for the
  // mask's corners, so touches and drawing agree on where the mask lies.
  Matrix toContent = DisplayObject::localMatrix();
  if (parent_) toContent = parent_->contentMatrix() * toContent;
  if (std::abs(toContent.determinant()) < 1e-12) return false;
  return mask_->shows(toContent.inverse().apply(content));
}

bool DisplayObject::getMaskProperty(std::string_view n, double& out) const {
  // Reading a mask property of an object without a mask answers with the defaults and creates
  // nothing.
  static const Mask kUnmasked;
  const Mask& m = mask_ ? *mask_ : kUnmasked;
  if (n == "maskX") out = m.x;
  else if (n == "maskY") out = m.y;
  else if (n == "maskScaleX") out = m.scaleX;
  else if (n == "maskScaleY") out = m.scaleY;
  else if (n == "maskRotation") out = m.rotation;
  else return false;
  return true;
}

bool DisplayObject::setMaskProperty(std::string_view n, double v) {
  double* field = nullptr;
  if (n == "maskX") field = &maskPlacement().x;
  else if (n == "maskY") field = &maskPlacement().y;
  else if (n == "maskScaleX") field = &maskPlacement().scaleX;
  else if (n == "maskScaleY") field = &maskPlacement().scaleY;
  else if (n == "maskRotation") field = &maskPlacement().rotation;
  // maskPlacement() runs only in a matching branch above, so an unknown name does not create a
  // mask.
  if (!field) return false;
  *field = v;
  return true;
}

}  // namespace engine
