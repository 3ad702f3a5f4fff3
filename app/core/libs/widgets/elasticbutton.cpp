/*
 * Joins the shared press behaviour to a delayed callback. A press cancels the waiting timer and a
 * release starts a new one, both through a shared timer id in which 0 means that none is waiting.
 * The spring lasts as long as the delay, so the callback comes at about the time the image is back
 * at full size.
 */
#include "app/core/libs/widgets/elasticbutton.h"

#include "app/core/globals.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "engine/system/engine.h"

namespace zendra {

std::shared_ptr<engine::Image> newElasticButton(const ImageArgs& args, std::function<void()> callback) {
  auto button = newImage(args);
  // The handlers are stored in the button itself; a strong pointer in them would keep it alive for
  // good.
  std::weak_ptr<engine::Image> weak = button;
  auto pending = std::make_shared<engine::TimerId>(0);
  elasticpress::Options options;
  options.springMs = kElasticButtonDelayMs;
  options.onPress = [pending] {
    if (gEngine && *pending) gEngine->timers().cancel(*pending);
    *pending = 0;
  };
  options.onRelease = [weak, pending, callback = std::move(callback)] {
    auto self = weak.lock();
    if (!self || !gEngine) return;
    if (*pending) gEngine->timers().cancel(*pending);
    // Bound to the button: removing it cancels the callback.
    *pending = gEngine->timers().performWithDelay(
        kElasticButtonDelayMs,
        [pending, callback](const engine::Timer&) {
          *pending = 0;
          if (callback) callback();
        },
        1, self->watch());
  };
  elasticpress::attach(button, std::move(options));
  return button;
}

std::shared_ptr<engine::Image> newElasticButton(engine::Group* parent, const std::string& path,
                                                std::optional<double> width, std::optional<double> height,
                                                std::function<void()> callback) {
  return newElasticButton(ImageArgs{parent, path, engine::BaseFolder::Resource, width, height}, std::move(callback));
}

}  // namespace zendra
