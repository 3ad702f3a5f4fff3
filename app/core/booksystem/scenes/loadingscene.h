#pragma once
// "core.booksystem.scenes.loading": the scene every book scene opening
// passes through. It draws nothing; a moment after it is on screen it
// removes the target scene from the scene manager and goes to it, so the
// target is always created anew.
//
// Params: `sceneXML`, the `scene` element as XML text (scene params are
// plain data), and `forceNotEdition`.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/libs/xmlnode.h"
#include "engine/core/lifetime.h"
#include "engine/scene/scene.h"

namespace zendra {

class LoadingScene : public engine::Scene {
 public:
  static inline const std::string kTag = "Loading Scene";
  static inline const std::string kEditorScene = "core.booksystem.scenes.editorscene";
  static constexpr double kDelayMs = 1;
  static constexpr double kFadeMs = 200;

  void create(const engine::SceneEvent& event) override;
  void show(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override { life_.end(); }

  // The element as the text the `sceneXML` param carries.
  static std::string sceneText(const XmlNode& scene);
  // The `scene` element of a `sceneXML` param; nothing (logged) when the
  // param is missing or is not a readable scene.
  static XmlNodePtr sceneFromParams(const nlohmann::json& params, const std::string& tag);

 private:
  void openTarget();

  nlohmann::json params_ = nlohmann::json::object();
  engine::LifeGuard life_;
};

}  // namespace zendra
