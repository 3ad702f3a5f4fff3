/*
 * Switches between scenes and shows an overlay above them, telling scenes what happens through
 * create, show, hide and destroy events. A change runs between begin() and end(): the overlay
 * closes if need be, the scene is loaded and brought in, "will" events go out, and a finishing
 * step sends the "did" events. Without an effect that step runs straight away; with one,
 * runAfterEffect stores it and checkEffect runs it from the frame step when the time is up. Scene
 * changes asked for meanwhile collect in waiting_, and end() replays them in order. loaded_ owns
 * the scenes; work that spans frames finds them again by name.
 */
#include "engine/scene/scenemanager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Scene Manager";
// Frame times are sums of 1000/30.
constexpr double kTimeTolerance = 1e-6;

using Handler = void (Scene::*)(const SceneEvent&);

}  // namespace

SceneManager::SceneManager(Runtime& runtime, Stage& stage)
    : runtime_(runtime), stage_(stage), transitions_(runtime) {
  // The order of insertion is the order of drawing: scenes, then overlays, then the effect blocker
  // on top of both. The modal blocker is the first child of the overlay group, so an overlay
  // inserted later lies above it and still gets its touches.
  layer_ = std::make_shared<Group>();
  layer_->name = "sceneManager";
  scenes_ = make<Group>(layer_.get());
  scenes_->name = "scenes";
  overlays_ = make<Group>(layer_.get());
  overlays_->name = "overlay";
  modalBlocker_ = make<InputBlocker>(overlays_.get());
  effectBlocker_ = make<InputBlocker>(layer_.get());
  stage_.insert(layer_);
  // Added after the transitions' own step, so an effect's last frame has
  // been drawn by them when it is declared over.
  step_ = runtime_.addFrameStep(FramePhase::Transitions, [this](const FrameEvent&) { checkEffect(); }, life_.watch());
}

SceneManager::~SceneManager() {
  // The frame step goes first, so checkEffect cannot run on a half-destroyed manager. Waiting
  // calls and a pending finish are dropped unrun, and the scenes are released without a "destroy"
  // event.
  runtime_.removeFrameStep(step_);
  waiting_.clear();
  finish_ = nullptr;
  layer_->removeSelf();
  loaded_.clear();
}

void SceneManager::registerScene(const std::string& name, Factory factory) {
  if (name.empty() || !factory) {
    log::error(kTag, "registerScene needs a name and a factory");
    return;
  }
  factories_[name] = std::move(factory);
}

// ---- bookkeeping ----

namespace {

void callHandler(Scene& scene, Handler handler, SceneEvent ev) {
  Runtime::guarded("scene handler", [&] { (scene.*handler)(ev); });
}

SceneEvent makeEvent(const char* name, const char* phase, const nlohmann::json& params, Scene* parent) {
  SceneEvent ev;
  ev.name = name;
  ev.phase = phase;
  // Handlers can look up keys without testing the type first: null, a number or an array arrives
  // as an empty object.
  ev.params = params.is_object() ? params : nlohmann::json::object();
  ev.parent = parent;
  return ev;
}

}  // namespace

// Picks the handler by comparing the text of phaseName; whatever is not create, show or hide goes
// to destroy. The event's parent is the scene beneath an overlay, as load() last set it, and
// nullptr for an ordinary scene.
void SceneManager::call(Scene& scene, const char* phaseName, const char* phase, const nlohmann::json& params) {
  std::string_view n = phaseName;
  Handler h = n == "create" ? &Scene::create : n == "show" ? &Scene::show : n == "hide" ? &Scene::hide : &Scene::destroy;
  callHandler(scene, h, makeEvent(phaseName, phase, params, scene.overlayParent_));
}

// The queued operation calls the public method again, so its checks are repeated against the state
// at that later time. On true the caller must return without doing anything.
bool SceneManager::waitIfBusy(std::function<void()> op) {
  if (busy_ == 0) return false;
  waiting_.push_back(std::move(op));
  return true;
}

// Being busy before the first handler runs is what makes a gotoScene call from inside a handler
// wait instead of nesting. The list may hold empty names when there is no current scene or
// overlay; they match nothing, as registerScene refuses an empty name.
void SceneManager::begin(std::vector<std::string> involved) {
  ++busy_;
  involved_ = std::move(involved);
}

void SceneManager::end() {
  busy_ = 0;
  involved_.clear();
  effectEnd_ = -1;
  effectBlocker_->setActive(false);
  // A waiting call may start another effect: the rest wait for that one.
  while (busy_ == 0 && !waiting_.empty()) {
    // Taken off the queue before it runs, because the operation may queue more work or reach end()
    // itself. With A, B and C waiting and A starting an effect, the loop stops after A; B and C
    // run from the end() of A's effect.
    auto op = std::move(waiting_.front());
    waiting_.pop_front();
    Runtime::guarded("scene change", op);
  }
}

void SceneManager::runAfterEffect(double time, std::function<void()> finish) {
  effectEnd_ = runtime_.now() + time;
  finish_ = std::move(finish);
  effectBlocker_->setActive(true);
}

void SceneManager::checkEffect() {
  // With a start at 0 and a time of 500, the end falls on the 15th frame of 1000/30 ms. The summed
  // frame times may come to a hair under 500, and without the tolerance the effect would then last
  // one frame longer.
  if (effectEnd_ < 0 || runtime_.now() + kTimeTolerance < effectEnd_) return;
  // The state is cleared before finish runs: finish reaches end(), where a waiting call may start
  // the next effect and set finish_ and effectEnd_ again. Clearing them afterwards would lose that
  // effect.
  auto finish = std::move(finish_);
  finish_ = nullptr;
  effectEnd_ = -1;
  if (finish) finish();
}

bool SceneManager::isInvolved(const std::string& name) const {
  return busy_ > 0 && std::find(involved_.begin(), involved_.end(), name) != involved_.end();
}

bool SceneManager::knows(const std::string& name, const char* what) const {
  if (isRegistered(name)) return true;
  log::error(kTag, std::string(what) + ": no scene named \"" + name + "\"");
  return false;
}

std::string SceneManager::getSceneName(std::string_view which) const {
  if (which == "current") return current_;
  if (which == "previous") return previous_;
  if (which == "overlay") return overlay_;
  log::error(kTag, "getSceneName: \"" + std::string(which) + "\" is not current, previous or overlay");
  return {};
}

Scene* SceneManager::getScene(const std::string& name) const {
  auto it = loaded_.find(name);
  return it == loaded_.end() ? nullptr : it->second.get();
}

// A null result means the change happens at once. time is corrected in place, so callers pass a
// local copy and use it afterwards: -20 or NaN becomes 500, while 0 is valid and gives nullptr.
const SceneEffect* SceneManager::effectFor(const std::string& effect, double& time) const {
  if (effect.empty() || effect == "none") return nullptr;
  const SceneEffect* found = findSceneEffect(effect);
  if (!found) {
    log::error(kTag, "unknown effect \"" + effect + "\", changing at once");
    return nullptr;
  }
  if (!std::isfinite(time) || time < 0) {
    log::error(kTag, "bad effect time " + std::to_string(time) + ", using " + std::to_string(kDefaultEffectMs));
    time = kDefaultEffectMs;
  }
  return time > 0 ? found : nullptr;
}

// ---- scenes ----

Scene* SceneManager::load(const std::string& name, const nlohmann::json& params, Scene* parent) {
  if (Scene* s = getScene(name)) {
    // A scene whose view was removed by its own code cannot be shown again.
    if (!s->view().isRemoved()) {
      // A kept scene gets no second "create", but its parent is set anew, since it may return as
      // an overlay or over another scene.
      s->overlayParent_ = parent;
      return s;
    }
    destroyScene(name, params);
  }
  auto factory = factories_.find(name);
  if (factory == factories_.end()) return nullptr;
  std::unique_ptr<Scene> scene;
  Factory make = factory->second;  // a copy: the factory may register scenes
  Runtime::guarded("scene factory", [&] { scene = make(); });
  if (!scene) {
    log::error(kTag, "the factory of \"" + name + "\" made no scene");
    return nullptr;
  }
  scene->name_ = name;
  scene->manager_ = this;
  scene->overlayParent_ = parent;
  scene->view_ = std::make_shared<Group>();
  scene->view_->name = name;
  scene->view_->isVisible = false;
  scenes_->insert(scene->view_);
  Scene* raw = scene.get();
  // Stored before "create" is sent, so the handler can already find the scene with getScene. The
  // view stays invisible until bringIn, and the returned pointer is owned by loaded_.
  loaded_[name] = std::move(scene);
  call(*raw, "create", "", params);
  return raw;
}

void SceneManager::destroyScene(const std::string& name, const nlohmann::json& params) {
  auto it = loaded_.find(name);
  if (it == loaded_.end()) return;
  // Out of the list first, so that the handler cannot reach it twice.
  std::unique_ptr<Scene> scene = std::move(it->second);
  loaded_.erase(it);
  // Transitions on the view are stopped before the handler runs. The local pointer keeps the scene
  // alive through its own "destroy" event, and the view leaves its group only after that.
  transitions_.cancel(scene->view_.get());
  call(*scene, "destroy", "", params);
  scene->view_->removeSelf();
}

void SceneManager::removeScene(std::string name) {
  if (!knows(name, "removeScene")) return;
  // A scene taking part in the running change is removed once that change is over. A hidden one
  // that is not involved is destroyed at once, even during an effect.
  if (isInvolved(name)) {
    waiting_.push_back([this, name] { removeScene(name); });
    return;
  }
  if (!getScene(name)) return;
  const nlohmann::json none = nlohmann::json::object();
  if (name == overlay_) {
    begin({name, current_});
    closeOverlayNow(none);
    end();
  } else if (name == current_) {
    // The overlay closes first, as it lies over this scene. Afterwards there is no current scene,
    // and previous_ names the removed one until the next change.
    begin({name, overlay_});
    closeOverlayNow(none);
    Scene& scene = *getScene(name);
    call(scene, "hide", "will", none);
    scene.view().isVisible = false;
    call(scene, "hide", "did", none);
    destroyScene(name, none);
    previous_ = current_;
    current_.clear();
    end();
  } else {
    destroyScene(name, none);
  }
}

void SceneManager::removeHidden() {
  auto onScreen = [this](const std::string& n) { return n == current_ || n == overlay_ || isInvolved(n); };
  // The names are collected first because destroyScene erases from loaded_, which would break a
  // loop running over it.
  std::vector<std::string> names;
  for (const auto& [n, scene] : loaded_) {
    if (!onScreen(n)) names.push_back(n);
  }
  // Checked again: a destroy handler may have changed what is on screen.
  for (const auto& n : names) {
    if (!onScreen(n)) destroyScene(n, nlohmann::json::object());
  }
}

void SceneManager::bringIn(Scene& scene, Group& group, const SceneEffect* effect) {
  // Inserting also changes the parent: load() puts a new view in scenes_, and an overlay moves to
  // its own group here.
  group.insert(scene.viewPtr());
  placeView(scene.view(), effect ? effect->incomingFrom : ViewPose{}, stage_.contentArea());
  scene.view().isVisible = true;
}

void SceneManager::settle(Scene& scene, bool visible) {
  // Cancelled before placing, or a transition still running would move the view away from its rest
  // pose again.
  transitions_.cancel(scene.view_.get());
  placeView(scene.view(), ViewPose{}, stage_.contentArea());
  scene.view().isVisible = visible;
}

// ---- scene changes ----

void SceneManager::gotoScene(std::string name, const std::string& effect, double time,
                             nlohmann::json params) {
  gotoScene(name, SceneOptions{effect, time, std::move(params)});
}

void SceneManager::gotoScene(std::string name, const SceneOptions& options) {
  if (!knows(name, "gotoScene")) return;
  if (waitIfBusy([this, name, options] { gotoScene(name, options); })) return;
  // Only a loaded current scene can be reloaded, because reload() takes the old instance out of
  // loaded_.
  if (name == current_ && getScene(name)) {
    reload(options);
  } else {
    change(name, options);
  }
}

void SceneManager::change(std::string name, const SceneOptions& options) {
  const std::string out = current_;
  const nlohmann::json& params = options.params;
  begin({name, out, overlay_});
  // Closing comes before loading: if the overlay itself is the scene being gone to, it is
  // destroyed here and load() makes a fresh one. If loading then fails, the old scene stays
  // current but the overlay is gone.
  closeOverlayNow(params);
  Scene* incoming = load(name, params, nullptr);
  if (!incoming) {
    end();
    return;
  }
  incoming->isOverlay_ = false;
  Scene* outgoing = out.empty() ? nullptr : getScene(out);
  previous_ = out;
  current_ = name;

  double time = options.time;
  const SceneEffect* effect = effectFor(options.effect, time);
  const ContentArea& area = stage_.contentArea();
  bringIn(*incoming, *scenes_, effect);  // above the outgoing one

  call(*incoming, "show", "will", params);
  if (outgoing) call(*outgoing, "hide", "will", params);
  // Names and parameters are copied, since options may no longer exist when the effect ends some
  // frames later.
  auto finish = [this, name, out, params] { finishChange(name, out, params); };
  if (!effect) {
    finish();
    return;
  }
  // With 500 ms and an outgoing scene, the old view moves from 0 to 250 and the new one from 250
  // to 500. With no outgoing scene there is nothing to wait for, so the new view gets the full
  // 500.
  const bool sequential = effect->sequential && outgoing;
  const double part = sequential ? time / 2 : time;
  if (outgoing && effect->outgoingMoves && !outgoing->view().isRemoved()) {
    moveView(transitions_, outgoing->viewPtr(), effect->outgoingTo, area, part, 0, effect->easing);
  }
  if (!incoming->view().isRemoved()) {
    moveView(transitions_, incoming->viewPtr(), ViewPose{}, area, part, sequential ? part : 0, effect->easing);
  }
  runAfterEffect(time, std::move(finish));
}

void SceneManager::finishChange(const std::string& in, const std::string& out, const nlohmann::json& params) {
  Scene* incoming = getScene(in);
  // Equal names count as no outgoing scene, or the scene just shown would be hidden again. Both
  // views are settled before either "did" event, so the handlers see the final screen.
  Scene* outgoing = out.empty() || out == in ? nullptr : getScene(out);
  if (incoming) settle(*incoming, true);
  if (outgoing) settle(*outgoing, false);  // at rest for its next visit
  if (incoming) call(*incoming, "show", "did", params);
  if (outgoing) call(*outgoing, "hide", "did", params);
  if (outgoing && recycleOnChange_) destroyScene(out, params);
  end();
}

void SceneManager::reload(const SceneOptions& options) {
  const std::string name = current_;
  const nlohmann::json& params = options.params;
  // Runs without an effect, whatever the options say. The old instance is out of loaded_, so
  // destroyScene cannot find it and its last steps are done by hand below. Both previous_ and
  // current_ then hold the same name; if the factory fails, current_ becomes empty.
  begin({name, overlay_});
  closeOverlayNow(params);
  // The old instance steps aside so that a fresh one can take its name.
  std::unique_ptr<Scene> old = std::move(loaded_[name]);
  loaded_.erase(name);
  Scene* fresh = load(name, params, nullptr);
  if (fresh) {
    bringIn(*fresh, *scenes_, nullptr);
    call(*fresh, "show", "will", params);
  }
  call(*old, "hide", "will", params);
  if (fresh) call(*fresh, "show", "did", params);
  old->view().isVisible = false;
  call(*old, "hide", "did", params);
  call(*old, "destroy", "", params);
  old->view().removeSelf();
  previous_ = name;
  if (!fresh) current_.clear();
  end();
}

// ---- overlays ----

void SceneManager::showOverlay(std::string name, bool isModal, const std::string& effect, double time,
                               nlohmann::json params) {
  OverlayOptions options;
  options.isModal = isModal;
  options.effect = effect;
  options.time = time;
  options.params = std::move(params);
  showOverlay(name, options);
}

void SceneManager::showOverlay(std::string name, const OverlayOptions& options) {
  if (!knows(name, "showOverlay")) return;
  if (waitIfBusy([this, name, options] { showOverlay(name, options); })) return;
  if (name == current_) {
    log::error(kTag, "showOverlay: \"" + name + "\" is the current scene");
    return;
  }
  const nlohmann::json& params = options.params;
  begin({name, overlay_, current_});
  // Showing the overlay that is already up destroys it and makes it anew. If loading fails, no
  // overlay is left.
  closeOverlayNow(params);
  Scene* parent = current_.empty() ? nullptr : getScene(current_);
  Scene* overlay = load(name, params, parent);
  if (!overlay) {
    end();
    return;
  }
  overlay->isOverlay_ = true;
  overlay_ = name;
  modalBlocker_->setActive(options.isModal);

  double time = options.time;
  const SceneEffect* effect = effectFor(options.effect, time);
  bringIn(*overlay, *overlays_, effect);  // above the modal blocker
  call(*overlay, "show", "will", params);

  auto finish = [this, name, params] {
    if (Scene* s = getScene(name)) {
      settle(*s, true);
      call(*s, "show", "did", params);
    }
    end();
  };
  if (!effect || overlay->view().isRemoved()) {
    finish();
    return;
  }
  moveView(transitions_, overlay->viewPtr(), ViewPose{}, stage_.contentArea(), time, 0, effect->easing);
  runAfterEffect(time, std::move(finish));
}

void SceneManager::hideOverlay(const std::string& effect, double time) {
  if (waitIfBusy([this, effect, time] { hideOverlay(effect, time); })) return;
  Scene* overlay = overlay_.empty() ? nullptr : getScene(overlay_);
  if (!overlay) return;
  const nlohmann::json none = nlohmann::json::object();
  // The modal blocker is not touched here: it stays on through the effect and goes off in
  // dropOverlay.
  begin({overlay_, current_});
  call(*overlay, "hide", "will", none);
  const SceneEffect* found = effectFor(effect, time);
  auto finish = [this, none] {
    dropOverlay(none);
    end();
  };
  if (!found || overlay->view().isRemoved()) {
    finish();
    return;
  }
  // An effect that leaves the old scene in place takes the overlay back
  // the way it came.
  const ViewPose& pose = found->outgoingMoves ? found->outgoingTo : found->incomingFrom;
  moveView(transitions_, overlay->viewPtr(), pose, stage_.contentArea(), time, 0, found->easing);
  runAfterEffect(time, std::move(finish));
}

// Must be called between begin() and end(), which it leaves to the caller. The overlay receives
// the parameters of the change that closes it.
void SceneManager::closeOverlayNow(const nlohmann::json& params) {
  if (Scene* overlay = overlay_.empty() ? nullptr : getScene(overlay_)) call(*overlay, "hide", "will", params);
  dropOverlay(params);
}

void SceneManager::dropOverlay(const nlohmann::json& params) {
  if (Scene* overlay = overlay_.empty() ? nullptr : getScene(overlay_)) {
    settle(*overlay, false);
    call(*overlay, "hide", "did", params);
    // overlay_ is cleared only after this call, so the handlers still see its name, though
    // getScene no longer finds it during "destroy". The copy keeps the argument independent of
    // that member.
    destroyScene(std::string(overlay_), params);
  }
  overlay_.clear();
  modalBlocker_->setActive(false);
}

}  // namespace engine
