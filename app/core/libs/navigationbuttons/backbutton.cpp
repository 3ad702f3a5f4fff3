/*
 * Keeps a short list of visited scenes and a button that walks back through it. Scene changes feed
 * addHistory(), which filters out loading scenes and immediate repeats. A press reaches doAction()
 * only once its spring has ended, and doAction() drops both the current entry and its target,
 * since opening the target records it again. Book scenes go back through the book manager, other
 * scenes through gotoScene().
 */
#include "app/core/libs/navigationbuttons/backbutton.h"

#include "app/core/booksystem/bookmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "engine/core/log.h"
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
  // The loading scene opens a book scene just after the manager made it
  // current, so the manager names the scene being recorded.
  std::string bookScene;
  if (sceneName.starts_with(BookManager::kScenesModule) && gBookManager) bookScene = gBookManager->pSceneId;
  // Only the newest entry is compared, so the visits A, B, A are kept as three entries.
  if (!pHistory.empty() && pHistory.front().scene == sceneName && pHistory.front().bookScene == bookScene) return;
  pHistory.push_front(HistoryEntry{sceneName, options, bookScene});
  // With A the oldest, a sixth entry makes F E D C B A; the one at index 4, B, goes and leaves F E
  // D C A.
  if (pHistory.size() > kMaxHistory) pHistory.erase(pHistory.begin() + (kMaxHistory - 1));
}

void BackButton::doAction() {
  // Entry 0 stands for the current scene, so going back needs an entry 1.
  if (pHistory.size() < 2) return;
  const HistoryEntry& target = pHistory[1];
  if (target.scene.starts_with(BookManager::kScenesModule)) {
    if (!reopenBookScene(target)) return;
    pHistory.pop_front();
    pHistory.pop_front();
    return;
  }
  pHistory.pop_front();
  // Moved out because the next pop destroys the entry. From C B A the list shrinks to A, and
  // gotoScene() then records B, giving B A.
  HistoryEntry previous = std::move(pHistory.front());
  pHistory.pop_front();
  gotoScene(previous.scene, previous.params);
}

bool BackButton::reopenBookScene(const HistoryEntry& entry) {
  if (!gBookManager || entry.bookScene.empty() || !gBookManager->getSceneById(entry.bookScene)) {
    engine::log::error(kTag, "cannot go back to the book scene \"" + entry.bookScene + "\": the book has no such scene");
    return false;
  }
  // Copied first: the opening records the scene again as the newest entry.
  const std::string id = entry.bookScene;
  gBookManager->gotoScene(id);
  return true;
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
