#pragma once
// "core.booksystem.sceneitems.elasticbutton" (`@type` "elasticbutton"): an
// image that squashes under the finger, springs back in 1000 ms and runs its
// callback pCallbackDelay ms (300 unless set) after the release. A new press
// cancels a pending callback, so quick presses run it once. The image is
// the element's text, or its `file` child's, below the item's resource
// path; `@width` x `@height` is its size, the file's own when either is
// missing. Without a callback the button only springs back and plays the
// tap sound.
#include <functional>
#include <memory>
#include <optional>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "engine/anim/timers.h"
#include "engine/display/image.h"

namespace zendra {

class ElasticButtonItem : public SceneItemAbstract {
 public:
  static inline const std::string kType = "elasticbutton";
  static constexpr double kDefaultCallbackDelayMs = 300;
  static constexpr double kSpringMs = 1000;

  ElasticButtonItem() { pType = kType; }
  ~ElasticButtonItem() override;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  // Always handled: the button swallows its touches.
  bool onButtonTouch(const engine::TouchEvent& event);
  // The delay replaces pCallbackDelay only when given.
  void setCallback(std::function<void()> callback, std::optional<double> delayMs = std::nullopt);
  // Runs pCallback when there is one.
  void animationEnd();
  void destroy() override;

  std::shared_ptr<engine::Image> pMainImage;
  std::function<void()> pCallback;
  double pCallbackDelay = kDefaultCallbackDelayMs;
  std::optional<engine::TimerId> pTimer;

 private:
  void cancelTimer();

  bool focused_ = false;
  // Listeners and the timer call back only while the item lives.
  engine::LifeGuard life_;
};

void registerElasticButtonItem(ItemRegistry& registry);

}  // namespace zendra
