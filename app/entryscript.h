#pragma once
// The entry script: start-up in its fixed order. Display set-up
// (core.coreinit), then the services (core.booksysteminit), then the book
// manager, then the first scene through the app's scene change (which also
// makes it the first entry of the back history), and last the lists the
// screens read later. main() runs it once; tests run it on a headless engine.
#include <string>

#include "app/core/booksysteminit.h"
#include "app/core/coreinit.h"
#include "app/scenes/licensesplash.h"

namespace engine {
class Engine;
class SceneManager;
}  // namespace engine

namespace zendra {

inline const std::string kMakerSplashScene = "scenes.zrvsplash";
inline const std::string kTitleSplashScene = "scenes.licensesplash";
inline const std::string kMainMenuScene = "scenes.mainmenu";
constexpr double kFirstSceneFadeMs = 300;
// The bundled book: its folder under the resource folder and its book file.
inline const std::string kBundledBookFolder = "books/zendra/";
inline const std::string kBookFile = "scenes.xml";

// Registers every scene of the app with the scene manager; the privacy
// link is where the title splash's link leads.
void registerAppScenes(engine::SceneManager& scenes, const PrivacyLink& privacy = {});

// The main menu on the first developer device, the maker's splash elsewhere.
std::string firstSceneFor(const std::string& deviceId, const BuildSettings& build);

// gEngine must be set to engine. services receives what no global holds.
// False only when options ask for a book scene that the bundled book does
// not have (logged; the usual first scene opens instead).
bool runEntryScript(engine::Engine& engine, PlatformServices& platform, const StartupOptions& options,
                    AppServices& services, StartupTrace* trace = nullptr);

// Releases the application-wide objects, last made first, while the engine
// still exists; printing is switched back on.
void shutdownApp(AppServices& services);

}  // namespace zendra
