#include "app/scenes/languagereload.h"

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/scenes/chooselanguage.h"
#include "engine/system/engine.h"

namespace zendra {

void LanguageReload::create(const engine::SceneEvent& event) { pScene = sceneToReenter(event.params); }

void LanguageReload::show(const engine::SceneEvent& event) {
  if (!gEngine) return;
  if (event.phase == "will") {
    // This scene may still be loaded from an earlier change, when it is
    // shown without being created again: each showing reads its own params.
    pScene = sceneToReenter(event.params);
    if (gBackButton && gBackButton->pDisplayGroup) gBackButton->pDisplayGroup->isVisible = false;
    gEngine->scenes().removeHidden();
    return;
  }
  if (event.phase != "did") return;
  // The scene that was on screen takes part in the change into this one,
  // which keeps it from the removal above: it goes as soon as the change
  // ends, and so does any copy of the scene to re-enter, so that the scene
  // is built anew in the new language.
  engine::SceneManager& scenes = gEngine->scenes();
  for (const std::string& stale : {scenes.previousSceneName(), pScene})
    if (!stale.empty() && stale != kName && scenes.getScene(stale)) scenes.removeScene(stale);
  gSoundInstructions.clear();
  engine::SceneOptions options;
  options.effect = "fade";
  options.time = kFadeMs;
  zendra::gotoScene(pScene, options);
}

}  // namespace zendra
