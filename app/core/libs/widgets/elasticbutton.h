#pragma once
// An image button that squashes while pressed and springs back when
// released; its callback runs 1000 ms after the release, wherever the
// finger was lifted, also after a cancelled touch. A new press within that
// time cancels the pending callback, so quick presses run it once, 1000 ms
// after the last release. Removing the button cancels a pending callback.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/core/libs/displayextensions.h"
#include "engine/display/image.h"

namespace zendra {

constexpr double kElasticButtonDelayMs = 1000;

std::shared_ptr<engine::Image> newElasticButton(const ImageArgs& image, std::function<void()> callback);
std::shared_ptr<engine::Image> newElasticButton(engine::Group* parent, const std::string& path,
                                                std::optional<double> width, std::optional<double> height,
                                                std::function<void()> callback);

}  // namespace zendra
