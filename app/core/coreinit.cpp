/*
 * Runs the display set-up in one fixed order and records each finished step in the caller's trace.
 * The system UI steps are skipped without that service but are still traced. The side-bar width
 * comes from the stage's content area, and the item and font registries are filled last. Font
 * registration reads a JSON table and leaves the system font in use when the table is unusable.
 */
#include "app/core/coreinit.h"

#include <ctime>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/booksystem/sceneitems/games/gamemodules.h"
#include "app/core/globals.h"
#include "app/core/libs/itemregistry.h"
#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/io/jsonfile.h"
#include "engine/native/systemui.h"
#include "engine/system/engine.h"

namespace zendra::coreinit {
namespace {

constexpr double kDesignWidth = 1332;

// A window seeds from the wall clock, as the device does; a headless run
// keeps the seed it was given, so that the same script gives the same run.
void seedRandom(engine::Engine& engine) {
  engine::Random& random = engine.runtime().random();
  if (!engine.runtime().isHeadless()) random.seed(static_cast<std::uint64_t>(std::time(nullptr)));
  // Headless runs discard these two draws as well, so adding or removing one shifts the numbers
  // that later callers get from the same seed.
  random.unit();
  random.unit();
}

}  // namespace

void registerFonts(engine::Engine& engine) {
  auto folder = engine.folders().resolve("fonts", engine::BaseFolder::Resource);
  auto table = folder ? engine::loadJsonFile(*folder / "fonts.json") : std::nullopt;
  if (!table || !table->contains("fonts") || !(*table)["fonts"].is_object()) {
    engine::log::error("CORE INIT", "no font table in the resource folder: texts use the system font");
    return;
  }
  engine::FontRegistry& fonts = *engine.fonts();
  for (const auto& [name, file] : (*table)["fonts"].items()) {
    // A bad entry is skipped by itself and the other fonts are still registered; the name check
    // keeps a table entry from reaching outside the fonts folder.
    if (file.is_string() && engine::isSafeRelativeName(file.get<std::string>())) {
      fonts.add(name, (*folder / file.get<std::string>()).string());
    }
  }
  // "default" holds a file name, not one of the font names above, so the file is registered under
  // a name of its own before it can be made the default.
  if (table->contains("default") && (*table)["default"].is_string()) {
    std::string file = (*table)["default"].get<std::string>();
    if (engine::isSafeRelativeName(file)) {
      fonts.add("app-default", (*folder / file).string());
      fonts.setDefault("app-default");
    }
  }
}

// A content width of 1532 gives (1532 - 1332) / 2 = 100 on each side; 1332 and 1000 both give 0,
// never a negative bar.
double wideScreenCorrectionFor(double contentWidth) {
  return contentWidth > kDesignWidth ? (contentWidth - kDesignWidth) / 2 : 0;
}

void run(engine::Engine& engine, PlatformServices& platform, StartupTrace* trace) {
  // The particle loader is code that the magic-move object calls; it needs
  // no loading.
  traceStep(trace, "particledesigner");
  if (platform.systemUi) platform.systemUi->setIdleTimer(false);
  traceStep(trace, "idleTimer off");
  if (platform.systemUi) platform.systemUi->setStatusBarVisible(false);
  traceStep(trace, "statusBar hidden");
  platform.accelerometerRate = kAccelerometerRate;
  traceStep(trace, "accelerometer 30");
  gWideScreenCorrection = wideScreenCorrectionFor(engine.stage().contentArea().width);
  traceStep(trace, "gWideScreenCorrection");
  seedRandom(engine);
  traceStep(trace, "random seeded");
  traceStep(trace, "tablehelper");
  // The three registrations have no trace names of their own; they are done by the time
  // "displayextensions" is recorded.
  registerCoreItems(itemRegistry());
  registerGameModules(itemRegistry());
  registerFonts(engine);
  traceStep(trace, "displayextensions");
}

}  // namespace zendra::coreinit
