#pragma once
// "core.booksystem.sceneitems.foldabletext" (`@type` "foldabletext"): an
// icon that unfolds a text panel to its left and reads the text aloud.
//
// The item is closed (panel shrunk and hidden, folded icon) or open (panel at
// full size, unfolded icon); a tap toggles it through a 300 ms animation, and
// taps or narration ends that arrive meanwhile do nothing. The narration
// (the `speech` child) is preloaded under its file name, plays once right
// after the build and again each time the panel has opened; its end folds
// the item.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "engine/anim/easing.h"
#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"
#include "engine/display/image.h"
#include "engine/display/text.h"

namespace zendra {

class FoldableText : public SceneItemAbstract {
 public:
  static inline const std::string kType = "foldabletext";
  static inline const std::string kBackground = "foldabletextbg.png";
  static constexpr double kBackgroundWidth = 961;
  static constexpr double kBackgroundHeight = 195;
  static constexpr double kAnimationMs = 300;
  static constexpr double kOpenedScale = 1;
  // The panel starts a little larger than it ends up when folded.
  static constexpr double kStartScale = 0.0001;
  static constexpr double kFoldedScale = 0.00001;

  FoldableText();
  ~FoldableText() override;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  // Removes the display objects and builds again from the same element, in
  // the place of the old group.
  void rebuild();
  // The icons, the panel with its text and background, and the narration.
  void createParagraph(const XmlNode& itemXML, const std::string& resourcePath);
  // A "soundManager" event: the end of the item's own narration folds it.
  void soundManagerCallback(const nlohmann::json& event);
  // The paragraph's text; nothing without a paragraph.
  void changeText(const std::optional<std::string>& text);
  // Folds an open panel, unfolds a closed one; ignored while animating.
  void toggleText();
  // Unfolds after the delay; ignored while animating.
  void show(double delay = 0);
  // The narration, unless another voice plays.
  void playAudio();
  void onUnfolded();
  // Folds; ignored while animating.
  void hide();
  void onFolded();
  void destroy() override;

  // True while the item's own narration holds the voice-over channel.
  bool isNarrating() const { return narrating_; }

  struct Icons {
    std::shared_ptr<engine::Image> folded, unfolded;
  };

  engine::GroupPtr pFoldableGroup;
  Icons pButton;
  std::shared_ptr<engine::Text> pText;
  std::optional<std::string> pSpeech;
  engine::SoundHandle pSoundHandler;
  bool pAnimating = false;
  std::optional<engine::ListenerId> pSoundManagerCallback;

 private:
  std::shared_ptr<engine::Image> newIcon(const XmlNode& itemXML, const std::string& name,
                                         const std::string& resourcePath);
  void createText(const XmlNode& paragraph, const std::string& resourcePath);
  void preloadSpeech(const XmlNode& speech);
  void listenToSoundManager();
  void stopListening();
  // The panel's 300 ms growing or shrinking, then done.
  void scalePanel(double scale, engine::Easing easing, double delay, std::function<void()> done);
  void cancelPanelTransitions();
  void showIcons(bool open);

  bool narrating_ = false;
  engine::LifeGuard life_;
};

void registerFoldableTextItem(ItemRegistry& registry);

}  // namespace zendra
