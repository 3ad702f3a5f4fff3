#pragma once
// "core.booksystem.sceneitems.sceneitemabstract": what scene items share.
//
// LayerItem is an item as the scene layer places it: besides what the item
// sets itself, the layer records how it placed it (pInitialTransformation)
// and the transitions of its `transitions` element (pTransitions), which the
// "playTransition" action runs. Items that the layer builds derive from it;
// most do so through SceneItemAbstract, the base with the resource-path
// rules and the floating motion, whose subclasses call baseClassBuild first
// and afterBuild last in build(), and end destroy() with baseClassDestroy.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/libs/itemregistry.h"
#include "engine/anim/easing.h"
#include "engine/core/signal.h"

namespace zendra {

// x, y, scales, rotation and alpha as the layer placed the item.
struct InitialTransformation {
  double x = 0, y = 0;
  double xScale = 1, yScale = 1;
  double rotation = 0;
  double alpha = 1;
};

// One `transition` element: only the properties whose attributes are
// present (and are numbers) take part.
struct TransitionRecord {
  std::string id;
  std::optional<double> x, y, xScale, yScale, rotation, alpha;
  double time = 500;  // ms, when `@time` is absent
  double delay = 0;
  engine::Easing easing = engine::easing::linear;
};

// The curve a `@transition` value names; "nil", absent or unknown: linear.
// The plain "easeIn" family is quadratic.
engine::Easing transitionEasing(const std::optional<std::string>& name);
TransitionRecord createTransitionRecord(const XmlNode& transition);

class LayerItem : public SceneItem, public ActionTarget {
 public:
  std::optional<InitialTransformation> pInitialTransformation;
  // By `@id`; empty when the item has no `transition`.
  std::map<std::string, TransitionRecord> pTransitions;

  bool hasTransitions() const override { return !pTransitions.empty(); }
  // Runs the record on pDisplayGroup with the app's transitions.
  bool playTransition(const std::string& transitionId) override;
};

class SceneItemAbstract : public LayerItem {
 public:
  static inline const std::string kCommonResources = "resource/common/";

  SceneItemAbstract() = default;
  ~SceneItemAbstract() override;
  SceneItemAbstract(const SceneItemAbstract&) = delete;
  SceneItemAbstract& operator=(const SceneItemAbstract&) = delete;

  // Creates pDisplayGroup (anchoring its content as a whole), keeps the
  // arguments and resolves pResourcePath: the given path, the parent's when
  // it has one, the item's `@path`, or "resource/common/" for
  // `@iscommonresource` "1", in this order of strength.
  void baseClassBuild(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                      engine::BaseFolder basePath, SceneItem* parentItem);
  // Starts the floating motion when `@float` is "1".
  void afterBuild();
  // One frame of the floating motion.
  void floatStep();
  // Ends the floating motion, then removes pDisplayGroup with all it holds.
  void baseClassDestroy();

  void destroy() override { baseClassDestroy(); }

  // The item's own group while it floats inside the outer pDisplayGroup.
  engine::GroupPtr pChild;
  std::optional<engine::ListenerId> pEnterFrameCallback;

 private:
  struct Bobbing {
    double phaseX = 0, phaseY = 0;
    double amplitudeX = 0, amplitudeY = 0;
    double speedX = 0, speedY = 0;
    double restX = 0, restY = 0;
  };
  void startFloating();
  void placeFloating();

  Bobbing bob_;
};

}  // namespace zendra
