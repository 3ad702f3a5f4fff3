/*
 * Logs its start and answers a show request by running the completion callback before returning.
 */
#include "app/core/ads/oemmanager.h"

#include "engine/core/log.h"

namespace zendra {

void OemManager::init() { engine::log::info(kTag, "INIT"); }

void OemManager::show(const std::string&, const std::string&, std::function<void()> onComplete) {
  if (onComplete) onComplete();
}

}  // namespace zendra
