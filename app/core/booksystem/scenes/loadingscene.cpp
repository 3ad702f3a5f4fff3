/*
 * Carries a scene's XML text from one scene to the next and chooses which scene receives it.
 * create keeps the params, show starts a one-shot timer once the scene is on screen, and
 * openTarget parses the text to find the target's type. BookScene reads its own param through the
 * same sceneFromParams, so both ends share one text form.
 */
#include "app/core/booksystem/scenes/loadingscene.h"

#include "app/core/booksystem/bookmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

// Whole: a comment or stray text inside an element must not stand in for
// the element's children.
std::string LoadingScene::sceneText(const XmlNode& scene) { return xmlparser::newParser().toWholeString(scene, ""); }

XmlNodePtr LoadingScene::sceneFromParams(const nlohmann::json& params, const std::string& tag) {
  auto it = params.find("sceneXML");
  // A missing or non-text param returns nothing without a message; only text that yields no
  // `scene` is logged here.
  if (it == params.end() || !it->is_string()) return nullptr;
  XmlDocument document = xmlparser::newParser().ParseXmlText(it->get<std::string>());
  XmlNodePtr scene = document.root ? document.root->child("scene") : nullptr;
  if (!scene) engine::log::error(tag, "the sceneXML param is not a scene: " + document.error);
  return scene;
}

void LoadingScene::create(const engine::SceneEvent& event) { params_ = event.params; }

void LoadingScene::show(const engine::SceneEvent& event) {
  if (!gEngine) return;
  if (event.phase == "will") {
    gEngine->scenes().removeHidden();
    return;
  }
  if (event.phase != "did") return;
  // The watch ties the timer to life_, which destroy ends, so openTarget cannot run on a destroyed
  // scene.
  gEngine->timers().performWithDelay(kDelayMs, [this](const engine::Timer&) { openTarget(); }, 1, life_.watch());
}

void LoadingScene::openTarget() {
  XmlNodePtr scene = sceneFromParams(params_, kTag);
  if (!scene) return;
  bool editing = gConfig && gConfig->pEditingMode;
  auto forced = params_.find("forceNotEdition");
  bool force = forced != params_.end() && forced->is_boolean() && forced->get<bool>();
  engine::SceneOptions options;
  options.effect = "fade";
  options.time = kFadeMs;
  options.params = {{"sceneXML", params_["sceneXML"]}};
  // The editor is not part of every build; only a registered one is removed.
  if (gEngine->scenes().isRegistered(kEditorScene)) gEngine->scenes().removeScene(kEditorScene);
  // forceNotEdition wins over editing mode. The target's name is the module prefix plus `type`, so
  // `type` must match a scene's name exactly.
  if (!editing || force) {
    std::string target = BookManager::kScenesModule + scene->attr("type", "");
    gEngine->scenes().removeScene(target);
    zendra::gotoScene(target, options);
  } else {
    zendra::gotoScene(kEditorScene, options);
  }
}

}  // namespace zendra
