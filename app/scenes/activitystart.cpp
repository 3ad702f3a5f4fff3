/*
 * Reads the bundled book and opens its games through the shared managers. startBookGame does not
 * load the book itself, so a caller that wants it fresh runs loadBundledBook first.
 */
#include "app/scenes/activitystart.h"

#include "app/core/ads/adsmanagerinterface.h"
#include "app/core/booksystem/bookmanager.h"
#include "app/core/globals.h"
#include "app/entryscript.h"
#include "engine/core/log.h"

namespace zendra {

bool loadBundledBook() {
  if (!gBookManager) {
    engine::log::error("Book Manager", "no book manager to read the bundled book with");
    return false;
  }
  return gBookManager->loadFromFile(kBookFile, kBundledBookFolder, engine::BaseFolder::Resource);
}

void startBookGame(const std::string& gameId, const std::string& tag) {
  if (!gAdsManager) {
    engine::log::info(tag, "no ads manager yet: " + gameId + " does not start");
    return;
  }
  gAdsManager->show("interstitial", kStartGamePlacement, [gameId] {
    // The completion may come after this function has returned, so it carries its own copy of
    // gameId.
    if (gBookManager) gBookManager->gotoScene(gameId);
  });
}

}  // namespace zendra
