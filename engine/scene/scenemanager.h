#pragma once
// Scenes by name, the changes between them and overlays over them.
//
// A scene is made by its registered factory on its first visit and kept,
// hidden, when another one is shown, until removeScene or removeHidden
// destroys it; its next visit then makes it anew. The scenes live in one
// layer of the stage, below its top layer; loose objects inserted in the
// stage later lie above them.
//
// gotoScene runs, for a new scene and the current one: create (first visit
// only), show "will", hide "will" of the current one, the effect, show
// "did", hide "did" of the old one (and its destroy when scenes recycle on
// change). Going to the current scene again reloads it: it is hidden,
// destroyed, made anew and shown, at once. Going to another scene closes the
// overlay first.
//
// showOverlay shows a scene over the current one, which is not hidden and
// keeps running; a modal overlay takes every touch and tap that misses it,
// so nothing beneath is reached. hideOverlay hides and destroys it. There is
// one overlay at a time: a new one closes the old one.
//
// While an effect runs the scenes get no input, and calls that change
// scenes wait until it ends, then run in order. The effects run on the
// manager's own Transitions, so cancelling the app's transitions leaves them
// going. Unknown names are logged and change nothing.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/transitions.h"
#include "engine/core/runtime.h"
#include "engine/display/stage.h"
#include "engine/scene/inputblocker.h"
#include "engine/scene/scene.h"
#include "engine/scene/sceneeffects.h"

namespace engine {

struct SceneOptions {
  std::string effect;  // empty or "none": at once
  double time = 500;   // ms
  nlohmann::json params = nlohmann::json::object();
};

struct OverlayOptions : SceneOptions {
  bool isModal = false;
};

class SceneManager {
 public:
  using Factory = std::function<std::unique_ptr<Scene>()>;
  static constexpr double kDefaultEffectMs = 500;

  // The runtime and the stage must outlive the manager.
  SceneManager(Runtime& runtime, Stage& stage);
  ~SceneManager();
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // A later registration of the same name replaces the factory for the
  // scene's next creation.
  void registerScene(const std::string& name, Factory factory);
  bool isRegistered(const std::string& name) const { return factories_.count(name) != 0; }

  void gotoScene(std::string name, const SceneOptions& options = {});
  void gotoScene(std::string name, const std::string& effect, double time = kDefaultEffectMs,
                 nlohmann::json params = nlohmann::json::object());
  void showOverlay(std::string name, const OverlayOptions& options = {});
  void showOverlay(std::string name, bool isModal, const std::string& effect = "",
                   double time = kDefaultEffectMs, nlohmann::json params = nlohmann::json::object());
  void hideOverlay(const std::string& effect = "", double time = kDefaultEffectMs);

  // Destroys the scene, so that its next visit makes it anew; the current
  // scene or the overlay is hidden first.
  void removeScene(std::string name);
  // Destroys every scene that is not on screen.
  void removeHidden();
  // Whether the outgoing scene is destroyed after every change (off).
  void setRecycleOnSceneChange(bool recycle) { recycleOnChange_ = recycle; }

  // "current", "previous" or "overlay"; empty when there is none.
  std::string getSceneName(std::string_view which) const;
  const std::string& currentSceneName() const { return current_; }
  const std::string& previousSceneName() const { return previous_; }
  const std::string& overlaySceneName() const { return overlay_; }

  // The scene while it exists, or nullptr.
  Scene* getScene(const std::string& name) const;
  // Whether an effect is running.
  bool isChanging() const { return effectEnd_ >= 0; }

  Group& layer() { return *layer_; }
  Transitions& transitions() { return transitions_; }

 private:
  void call(Scene& scene, const char* phaseName, const char* phase, const nlohmann::json& params);
  bool waitIfBusy(std::function<void()> op);
  void begin(std::vector<std::string> involved);
  void end();
  void runAfterEffect(double time, std::function<void()> finish);
  void checkEffect();
  bool isInvolved(const std::string& name) const;
  bool knows(const std::string& name, const char* what) const;

  Scene* load(const std::string& name, const nlohmann::json& params, Scene* parent);
  void destroyScene(const std::string& name, const nlohmann::json& params);
  void reload(const SceneOptions& options);
  void change(std::string name, const SceneOptions& options);
  void finishChange(const std::string& in, const std::string& out, const nlohmann::json& params);
  void closeOverlayNow(const nlohmann::json& params);
  void dropOverlay(const nlohmann::json& params);
  const SceneEffect* effectFor(const std::string& effect, double& time) const;
  // Puts a view on top of group, visible, in the effect's first pose.
  void bringIn(Scene& scene, Group& group, const SceneEffect* effect);
  // Stops a view's effect and leaves it at rest.
  void settle(Scene& scene, bool visible);

  Runtime& runtime_;
  Stage& stage_;
  Transitions transitions_;
  LifeGuard life_;
  ListenerId step_ = 0;

  GroupPtr layer_;
  GroupPtr scenes_;
  GroupPtr overlays_;
  std::shared_ptr<InputBlocker> modalBlocker_;
  std::shared_ptr<InputBlocker> effectBlocker_;

  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Scene>> loaded_;
  std::string current_, previous_, overlay_;
  bool recycleOnChange_ = false;

  // The change under way: its scenes, and when its effect ends (-1: none).
  int busy_ = 0;
  std::vector<std::string> involved_;
  double effectEnd_ = -1;
  std::function<void()> finish_;
  std::deque<std::function<void()>> waiting_;
};

}  // namespace engine
