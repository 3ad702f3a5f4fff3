#pragma once
// The full ads manager as this build makes it: the local stand-ins of the
// ad networks, reporting on the engine's loop. In a window the house ad is a
// full-screen card with a close button; headless it closes at once.
#include <string>

#include "app/core/ads/adssetup.h"

namespace engine {
class Engine;
}  // namespace engine

namespace zendra {

// systemName: the device's system, which picks the networks' keys.
CompleteAdsManagerFactory localAdsManagerFactory(engine::Engine& engine, std::string systemName, std::string platform);

}  // namespace zendra
