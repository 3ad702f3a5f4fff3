#pragma once
// "core.booksystem.scenes.bookscene": plays one `scene` element of the book
// file. On create it builds the pages, preloads the scene's sounds and
// voices, builds one scene layer per `layer`, registers every action list
// and the sequences with its actions manager, and announces itself:
// "enterScene" on the scene group, "enterPage" of the first page, then
// "onLoad" layer by layer, each layer group before its items. While on
// screen it moves the layers every frame for the tilt parallax, following
// the device's accelerometer; in the window the engine's device tilt turns
// the arrow keys into accelerometer readings, so keys need no handling
// here. It releases everything when it hides; the loading scene makes a new
// instance for every visit.
//
// The flick paging between pages is here too, but the touch listener that
// starts it is attached only at the end of a glide, which itself needs a
// flick: a scene stays on its first page.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/booksystem/pagesmanager.h"
#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/xmlnode.h"
#include "engine/core/events.h"
#include "engine/core/lifetime.h"
#include "engine/core/signal.h"
#include "engine/display/touchevent.h"
#include "engine/scene/scene.h"

namespace zendra {

class BookScene : public engine::Scene {
 public:
  static inline const std::string kSceneName = "core.booksystem.scenes.bookscene";
  static inline const std::string kTag = "Book Scene";
  static constexpr std::size_t kDeltaHistory = 10;
  static constexpr double kFlickThreshold = 10;
  static constexpr double kFlickFactor = 20;
  static constexpr double kMinimumFlickSpeed = 1400;

  BookScene() = default;
  ~BookScene() override;

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  // Building steps: actions, pages, preloading, layers, tilt settings and
  // the scene group's place.
  void buildScene(const XmlNode& sceneXML);
  ActionsManager* getActionsManager() const { return pActionsManager.get(); }
  // Scrolls by delta and re-applies the tilt offsets to every layer.
  void moveScene(double delta);
  void changePage(double startSpeed, bool sceneChange);
  bool onTouchScene(const engine::TouchEvent& event);
  void onEnterFrame();
  void onAccelerometer(const engine::AccelerometerEvent& event);

  struct TiltState {
    bool enabled = false;
    double padding = 0;
    double offsetX = 0, offsetY = 0;
  };
  struct PagingState {
    double totalScroll = 0;
    std::deque<double> deltas;
    double speed = 0;
    bool fingerDown = false;
    double fingerX = 0, previousX = 0;
    double startPosition = 0, startSpeed = 0, targetPosition = 0;
    double acceleration = 0;
    double startTime = 0;
  };

  engine::GroupPtr pDisplayGroup;
  std::string pId;
  std::unique_ptr<ActionsManager> pActionsManager;
  std::unique_ptr<PagesManager> pPagesManager;
  std::vector<std::unique_ptr<SceneLayer>> pLayers;
  TiltState pTilt;
  PagingState pPaging;

 private:
  void preload(const XmlNode& preloading);
  void buildLayers(const XmlNode& layers);
  void showEditButton();
  void announceEntry();
  void attachTouch();
  void detachTouch();
  void detachFrame();
  void glideStep();
  void release();

  ActionItemPtr sceneEntry_;
  std::optional<engine::ListenerId> touchListener_, frameListener_, accelerometerListener_;
  bool released_ = false;
  engine::LifeGuard life_;
};

}  // namespace zendra
