#pragma once
// A scene of the scene manager: a view group and handlers for its phases.
// create builds the view; show and hide come in two phases, "will" (before
// the effect) and "did" (after it); destroy comes before the view is removed
// for good. Every phase gets the params of the call that caused it.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/group.h"

namespace engine {

class Scene;
class SceneManager;

struct SceneEvent {
  std::string name;   // "create", "show", "hide" or "destroy"
  std::string phase;  // "will" or "did" for show and hide; empty otherwise
  nlohmann::json params = nlohmann::json::object();
  // For an overlay: the scene beneath it; otherwise nullptr.
  Scene* parent = nullptr;
};

class Scene {
 public:
  Scene() = default;
  virtual ~Scene() = default;
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  virtual void create(const SceneEvent& event) {}
  virtual void show(const SceneEvent& event) {}
  virtual void hide(const SceneEvent& event) {}
  virtual void destroy(const SceneEvent& event) {}

  const std::string& name() const { return name_; }
  Group& view() const { return *view_; }
  const GroupPtr& viewPtr() const { return view_; }
  SceneManager& manager() const { return *manager_; }
  // The scene beneath while this one is shown as an overlay.
  Scene* overlayParent() const { return overlayParent_; }
  bool isOverlay() const { return isOverlay_; }

 private:
  friend class SceneManager;
  std::string name_;
  GroupPtr view_;
  SceneManager* manager_ = nullptr;
  Scene* overlayParent_ = nullptr;
  bool isOverlay_ = false;
};

}  // namespace engine
