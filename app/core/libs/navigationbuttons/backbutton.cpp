#include "app/core/libs/navigationbuttons/backbutton.h"

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "engine/system/engine.h"

namespace zendra {

std::unique_ptr<BackButton> gBackButton;

BackButton::BackButton(double x, double y) {
  engine::Group* top = gEngine ? &gEngine->stage().topLayer() : nullptr;
  pDisplayGroup = newImage(top, kImage, kWidth, kHeight);
  pDisplayGroup->x = x - gWideScreenCorrection;
  pDisplayGroup->y = y;
  pDisplayGroup->touch().add([this](const engine::TouchEvent& ev) { return onMainButtonTouch(ev); },
                             pDisplayGroup->watch());
  pDisplayGroup->tap().add([](const engine::TapEvent&) { return true; }, pDisplayGroup->watch());
}

BackButton::~BackButton() { destroy(); }

void BackButton::addHistory(const std::string& sceneName, const std::optional<engine::SceneOptions>& options) {
  // The book's loading scene is a way through, never a place to go back to.
  if (sceneName.find("loading") != std::string::npos) return;
  if (!pHistory.empty() && pHistory.front().scene == sceneName) return;
  pHistory.push_front(HistoryEntry{sceneName, options});
  if (pHistory.size() > kMaxHistory) pHistory.erase(pHistory.begin() + (kMaxHistory - 1));
}

void BackButton::doAction() {
  if (pHistory.size() < 2) return;
  pHistory.pop_front();
  HistoryEntry previous = std::move(pHistory.front());
  pHistory.pop_front();
  gotoScene(previous.scene, previous.params);
}

bool BackButton::onMainButtonTouch(const engine::TouchEvent& event) {
  elasticpress::Options options;
  options.springMs = kSpringMs;
  options.onSpringEnd = [this] { doAction(); };
  return elasticpress::handleTouch(pDisplayGroup, focused_, event, options);
}

void BackButton::destroy() {
  if (!pDisplayGroup) return;
  if (gEngine) gEngine->transitions().cancel(pDisplayGroup.get());
  pDisplayGroup->removeSelf();
  pDisplayGroup.reset();
}

}  // namespace zendra
