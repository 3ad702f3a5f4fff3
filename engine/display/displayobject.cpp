#include "engine/display/displayobject.h"

#include "engine/display/group.h"

namespace engine {

const char* touchPhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "began";
}

DisplayObject::DisplayObject() = default;
DisplayObject::~DisplayObject() = default;

double DisplayObject::width() const { return selfBounds().width(); }
double DisplayObject::height() const { return selfBounds().height(); }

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
  else return false;
  return true;
}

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
  else return false;
  return true;
}

Matrix DisplayObject::localMatrix() const {
  return Matrix::translate(x, y) * Matrix::rotateDegrees(rotation) * Matrix::scale(xScale, yScale);
}

Matrix DisplayObject::contentMatrix() const {
  Matrix m = localMatrix();
  for (const Group* p = parent_; p; p = p->parent_) m = p->localMatrix() * m;
  return m;
}

Bounds DisplayObject::contentBounds() const { return contentMatrix().apply(selfBounds()); }

bool DisplayObject::hitTest(Point content) const {
  Matrix m = contentMatrix();
  if (std::abs(m.determinant()) < 1e-12) return false;
  return selfBounds().contains(m.inverse().apply(content));
}

bool DisplayObject::takesInput() const {
  if (isRemoved()) return false;
  if (isHitTestable) return true;
  return isVisible && alpha > 0;
}

bool DisplayObject::isVisibleInTree() const {
  for (const DisplayObject* o = this; o; o = o->parent_) {
    if (!o->isVisible) return false;
  }
  return true;
}

void DisplayObject::removeSelf() {
  if (isRemoved()) return;
  // Keep ourselves alive until the end of this call.
  auto keep = shared_from_this();
  if (parent_) parent_->eraseChild(this);
  endLife();
}

void DisplayObject::endLife() {
  if (isRemoved()) return;
  life_.end();
  onRemoved();
  touch_.clear();
  tap_.clear();
  if (events_) events_->removeAll();
}

void DisplayObject::toFront() {
  if (!parent_) return;
  Group* p = parent_;
  auto keep = shared_from_this();
  p->eraseChild(this);
  p->insert(keep);
}

void DisplayObject::toBack() {
  if (!parent_) return;
  Group* p = parent_;
  auto keep = shared_from_this();
  p->eraseChild(this);
  p->insert(0, keep);
}

EventChannel& DisplayObject::events() {
  if (!events_) events_ = std::make_unique<EventChannel>();
  return *events_;
}

bool DisplayObject::dispatchEvent(const std::string& eventName, nlohmann::json params) {
  if (!events_ || isRemoved()) return false;
  return events_->dispatchEvent(eventName, std::move(params));
}

void DisplayObject::render(RenderContext& ctx, const Matrix& parentMatrix, double parentAlpha) {
  if (!isVisible || isRemoved()) return;
  double a = parentAlpha * alpha;
  if (a <= 0) return;
  drawSelf(ctx, parentMatrix * localMatrix(), a);
}

}  // namespace engine
