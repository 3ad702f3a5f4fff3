/*
 * Shows an image that reacts to touch with an elastic press and runs a callback some time after
 * the release. build() attaches the listeners, and onButtonTouch() gives each touch to
 * elasticpress::handleTouch() with hooks for press and release. The release hook starts pTimer,
 * whose end leads to animationEnd() and the callback. One pending timer at most is kept.
 */
#include "app/core/booksystem/sceneitems/elasticbutton.h"

#include "app/core/booksystem/sceneitems/image.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "engine/system/engine.h"

namespace zendra {

ElasticButtonItem::~ElasticButtonItem() { cancelTimer(); }

engine::GroupPtr ElasticButtonItem::build(const std::string& id, const XmlNodePtr& itemXML,
                                          const std::string& resourcePath, engine::BaseFolder basePath,
                                          SceneItem* parentItem) {
  baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
  ImageArgs args;
  args.parent = pDisplayGroup.get();
  args.base = pBasePath;
  if (itemXML) {
    args.path = pResourcePath + ImageItem::fileName(*itemXML);
    // Kept as optionals, so a missing size stays missing instead of becoming 0.
    args.width = toNumber(itemXML->attr("width"));
    args.height = toNumber(itemXML->attr("height"));
  }
  pMainImage = newImage(args);
  // This listener uses the item and is tied to life_; the tap listener below captures nothing, so
  // the group's own watch is enough.
  pDisplayGroup->touch().add([this](const engine::TouchEvent& event) { return onButtonTouch(event); },
                             life_.watch());
  pDisplayGroup->tap().add([](const engine::TapEvent&) { return true; }, pDisplayGroup->watch());
  afterBuild();
  return pDisplayGroup;
}

bool ElasticButtonItem::onButtonTouch(const engine::TouchEvent& event) {
  if (!gEngine || !pDisplayGroup) return true;
  elasticpress::Options options;
  options.springMs = kSpringMs;
  // A new press drops the callback of the previous one, so quick presses
  // run it once, after the last release.
  options.onPress = [this] { cancelTimer(); };
  // With a delay of 300 ms, a release at 0, a press at 200 and a release at 260 run the callback
  // once, at 560: the press cancels the timer due at 300.
  options.onRelease = [this] {
    cancelTimer();
    pTimer = gEngine->timers().performWithDelay(
        pCallbackDelay,
        [this](const engine::Timer&) {
          // Cleared before the callback runs, so a callback that destroys the button finds no
          // timer left to cancel.
          pTimer.reset();
          animationEnd();
        },
        1, life_.watch());
  };
  // focused_ lives in the item because the options are rebuilt for each touch and cannot carry
  // state between them.
  return elasticpress::handleTouch(pDisplayGroup, focused_, event, options);
}

// A new callback also serves a timer already running, since animationEnd() reads pCallback when it
// fires; a new delay counts from the next release.
void ElasticButtonItem::setCallback(std::function<void()> callback, std::optional<double> delayMs) {
  pCallback = std::move(callback);
  if (delayMs) pCallbackDelay = *delayMs;
}

void ElasticButtonItem::animationEnd() {
  // A copy: the callback may replace or drop the button's callback.
  if (auto callback = pCallback) callback();
}

void ElasticButtonItem::cancelTimer() {
  if (pTimer && gEngine) gEngine->timers().cancel(*pTimer);
  pTimer.reset();
}

void ElasticButtonItem::destroy() {
  // Stops transitions on the group before it is taken apart.
  if (gEngine && pDisplayGroup) gEngine->transitions().cancel(pDisplayGroup.get());
  cancelTimer();
  pCallback = nullptr;
  if (pMainImage) pMainImage->removeSelf();
  pMainImage.reset();
  baseClassDestroy();
}

void registerElasticButtonItem(ItemRegistry& registry) {
  registry.addItemType(ElasticButtonItem::kType, [] { return std::make_shared<ElasticButtonItem>(); });
}

}  // namespace zendra
