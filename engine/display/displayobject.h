#pragma once
// The display tree's node. Objects are shared_ptr nodes; a group owns its
// children and everything else holds weak_ptr or a LifeWatch. removeSelf()
// ends the object and all it holds: its listeners, timers and transitions
// stop, and it cannot come back into the tree.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/eventchannel.h"
#include "engine/core/lifetime.h"
#include "engine/core/signal.h"
#include "engine/display/color.h"
#include "engine/display/geometry.h"
#include "engine/display/rendercontext.h"
#include "engine/display/touchevent.h"

namespace engine {

class Group;
struct Mask;
class MaskImage;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  virtual ~DisplayObject();
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  // A short type name for dumps: "group", "rect", "image", "text", ...
  virtual std::string typeName() const = 0;

  // Placement. (x, y) is where the anchor point lies in the parent.
  double x = 0, y = 0;
  double rotation = 0;  // degrees, clockwise on screen
  double xScale = 1, yScale = 1;
  double anchorX = 0.5, anchorY = 0.5;
  double alpha = 1;
  bool isVisible = true;
  bool isHitTestable = false;
  BlendMode blendMode = BlendMode::Normal;
  std::string name;  // for lookups and dumps

  // Fill colour of shapes, tint of images and texts.
  Color fill{1, 1, 1, 1};
  Color stroke{0, 0, 0, 1};
  double strokeWidth = 0;

  // Masking (mask.h): the object shows only where its mask image does and,
  // with isHitTestMasked, takes touches only there. The mask's placement
  // is set through the properties "maskX", "maskY", "maskScaleX",
  // "maskScaleY" and "maskRotation", which may be set before the image.
  bool isHitTestMasked = true;
  // Null takes the image away (the placement stays).
  void setMask(std::shared_ptr<const MaskImage> image);
  // Null until a mask or its placement is set.
  const Mask* mask() const { return mask_.get(); }
  // Whether a content point lies where the mask lets touches through: true
  // without a mask image or when isHitTestMasked is off.
  bool maskAllowsTouch(Point content) const;

  // The object's own size before scaling (a group: its children's bounds).
  virtual double width() const;
  virtual double height() const;
  // Resizing is for objects with a size of their own; groups ignore it.
  virtual void setWidth(double w) {}
  virtual void setHeight(double h) {}

  // Numeric properties by name, for transitions and data: "x", "y",
  // "xScale", "yScale", "rotation", "alpha", "anchorX", "anchorY", "width",
  // "height", "fill.r", "fill.g", "fill.b", "fill.a", "strokeWidth", and
  // the mask's placement "maskX", "maskY", "maskScaleX", "maskScaleY",
  // "maskRotation"; subclasses add their own. False when the name is not a property.
  virtual bool getProperty(std::string_view name, double& out) const;
  virtual bool setProperty(std::string_view name, double value);

  // The object's geometry in its local frame (after the anchor, before
  // position, rotation and scale).
  virtual Bounds selfBounds() const = 0;
  // Local frame to parent frame.
  virtual Matrix localMatrix() const;
  // The geometry in the parent's frame: localMatrix() applied to
  // selfBounds(), which a group works out from one pass over its children.
  virtual Bounds boundsInParent() const;
  // Local frame to content (stage) coordinates.
  Matrix contentMatrix() const;
  // Bounds in content coordinates.
  Bounds contentBounds() const;
  Point localToContent(Point p) const { return contentMatrix().apply(p); }
  Point contentToLocal(Point p) const { return contentMatrix().inverse().apply(p); }

  // Whether a content point falls on the object (geometry only; visibility
  // is the input system's concern).
  virtual bool hitTest(Point content) const;
  // Visible, or marked hit-testable.
  bool takesInput() const;

  // Tree.
  Group* parent() const { return parent_; }
  std::shared_ptr<DisplayObject> self() { return shared_from_this(); }
  // Ends the object: detaches it, then ends its lifetime and its children's.
  void removeSelf();
  bool isRemoved() const { return !life_.alive(); }
  LifeWatch watch() const { return life_.watch(); }
  void toFront();
  void toBack();
  // Whether the object lies in a tree whose root is visible all the way up.
  bool isVisibleInTree() const;

  // Input and events of this object.
  Signal<TouchEvent>& touch() { return touch_; }
  Signal<TapEvent>& tap() { return tap_; }
  EventChannel& events();
  bool dispatchEvent(const std::string& eventName, nlohmann::json params = nlohmann::json::object());

  // Drawing: visibility, matrix and alpha are handled here; drawSelf draws
  // the object's own geometry in content coordinates.
  void render(RenderContext& ctx, const Matrix& parentMatrix, double parentAlpha);

 protected:
  virtual void drawSelf(RenderContext& ctx, const Matrix& m, double alpha) = 0;
  // Called once when the object ends; groups pass it on to their children.
  virtual void onRemoved() {}
  // Offset of the anchor inside a w x h box.
  Matrix anchorMatrix(double w, double h) const {
    return Matrix::translate(-anchorX * w, -anchorY * h);
  }

 private:
  friend class Group;
  void endLife();
  // Draws through the mask when the context can; unmasked otherwise.
  void drawMasked(RenderContext& ctx, const Matrix& parentMatrix, const Matrix& m, double alpha);
  Mask& maskPlacement();
  bool getMaskProperty(std::string_view name, double& out) const;
  bool setMaskProperty(std::string_view name, double value);

  Group* parent_ = nullptr;
  LifeGuard life_;
  Signal<TouchEvent> touch_;
  Signal<TapEvent> tap_;
  std::unique_ptr<EventChannel> events_;
  std::unique_ptr<Mask> mask_;
};

using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

}  // namespace engine
