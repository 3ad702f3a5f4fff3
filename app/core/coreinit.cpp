#include "app/core/coreinit.h"

#include <ctime>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/booksystem/sceneitems/animation.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/sceneitems/emitter.h"
#include "app/core/booksystem/sceneitems/group.h"
#include "app/core/booksystem/sceneitems/image.h"
#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/booksystem/sceneitems/spineobject.h"
#include "app/core/booksystem/sceneitems/textfielditem.h"
#include "app/core/globals.h"
#include "app/core/libs/itemregistry.h"
#include "engine/native/systemui.h"
#include "engine/system/engine.h"

namespace zendra::coreinit {
namespace {

constexpr double kDesignWidth = 1332;

void registerItems(ItemRegistry& registry) {
  registerCoreItems(registry);
  registerGroupItem(registry);
  registerImageItem(registry);
  registerElasticButtonItem(registry);
  registerAnimationItem(registry);
  registerSpineObjectItem(registry);
  registerEmitterItem(registry);
  registerSimpleTextItem(registry);
  registerTextFieldItem(registry);
}

// A window seeds from the wall clock, as the device does; a headless run
// keeps the seed it was given, so that the same script gives the same run.
void seedRandom(engine::Engine& engine) {
  engine::Random& random = engine.runtime().random();
  if (!engine.runtime().isHeadless()) random.seed(static_cast<std::uint64_t>(std::time(nullptr)));
  random.unit();
  random.unit();
}

}  // namespace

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
  registerItems(itemRegistry());
  traceStep(trace, "displayextensions");
}

}  // namespace zendra::coreinit
