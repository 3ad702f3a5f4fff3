#pragma once
// "core.booksysteminit": the second start-up step, the services. In a fixed
// order it installs the back-key router, creates gConfig, starts analytics,
// runs the ads set-up, creates the translated texts, the sound manager, the
// shared sounds, the players and the progress store, draws the side bars of
// a wide screen and creates the back button. Outside a debug build it
// switches console printing off part-way, after the sound manager.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/ads/adssetup.h"
#include "app/core/coreinit.h"
#include "app/core/libs/navigationbuttons/devicenavigationbuttonsmanager.h"
#include "engine/display/shapes.h"

namespace zendra {

// Application-wide texts set by this step (the others are in globals.h).
extern std::string gMarketingURL;
extern std::string gAppLink;
extern std::string gDeveloperLink;
extern double gIOSAppId;
// Praise voices, one picked at random by the game-completed overlay.
extern std::vector<std::string> gGameProgressAudios;

// Prints even after the debug switch turned printing off.
void oldPrint(std::string_view tag, std::string_view message);

// What start-up makes that no global holds; it must live for the run.
struct AppServices {
  std::unique_ptr<DeviceNavigationButtonsManager> navigation;
  std::unique_ptr<AdsSetup> adsSetup;
  std::vector<std::shared_ptr<engine::Rect>> sideBars;
};

namespace booksysteminit {

constexpr double kBackButtonInset = 60;

// The services; coreinit::run must have run.
void run(engine::Engine& engine, PlatformServices& platform, const StartupOptions& options, AppServices& services,
         StartupTrace* trace = nullptr);

}  // namespace booksysteminit

}  // namespace zendra
