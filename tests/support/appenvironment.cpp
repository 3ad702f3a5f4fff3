/*
 * Builds a headless engine over a randomly named scratch folder and publishes it through gEngine;
 * the destructor empties the application globals, then ends the engine, then deletes the folder.
 * The globals belong to the whole process, so two environments must not overlap: the first to end
 * would clear gEngine for the other.
 */
#include "support/appenvironment.h"

#include <random>

#include "app/core/ads/adsmanagerinterface.h"
#include "app/core/ads/analyticslog.h"
#include "app/core/booksysteminit.h"
#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/core/usersmanagement/usersmanager.h"
#include "engine/core/log.h"

namespace zendra::testing {

AppEnvironment::AppEnvironment(engine::EngineSettings settings) {
  std::random_device rd;
  scratch_ = std::filesystem::temp_directory_path() / ("zendra-test-" + std::to_string(rd()) + std::to_string(rd()));
  documents_ = scratch_ / "documents";
  std::filesystem::create_directories(documents_);
  settings.headless = true;
  settings.render = false;
  if (settings.resourceFolder.empty()) settings.resourceFolder = ZENDRA_ASSETS_DIR;
  settings.documentsFolder = documents_.string();
  settings.temporaryFolder = (scratch_ / "tmp").string();
  engine_ = std::make_unique<engine::Engine>(settings);
  gEngine = engine_.get();
}

AppEnvironment::~AppEnvironment() {
  gAdsManager.reset();
  stopAnalytics();
  gGameProgressAudios.clear();
  gAppBundleId.clear();
  engine::log::setEnabled(true);
  gProgressManager.reset();
  gUsersManager.reset();
  gBookManager.reset();
  gBackButton.reset();
  gSoundHandlers.reset();
  gSoundManager.reset();
  _.reset();
  gConfig.reset();
  gSoundInstructions.clear();
  gWideScreenCorrection = 0;
  // gEngine does not own the engine, so it is cleared before the object goes; the resets above
  // still run with the engine alive.
  gEngine = nullptr;
  engine_.reset();
  // With an error code, a failed removal is ignored instead of throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(scratch_, ec);
}

}  // namespace zendra::testing
