#pragma once
// "core.booksystem.sceneitems.animation" (`@type` "animation"): a sprite of
// one or several image sheets with named sequences. One pass of a sequence
// lasts `@framecount` x 1000 / frames-per-second ms, at the sequence's own
// `@framessecond` or the item's (15 unless set). A sequence started with a
// next one chains once: when it ends, the next one starts.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "engine/anim/timers.h"
#include "engine/sprite/sprite.h"

namespace zendra {

class AnimationItem : public SceneItemAbstract {
 public:
  static inline const std::string kType = "animation";
  static constexpr double kDefaultFramesSecond = 15;

  AnimationItem() { pType = kType; }
  ~AnimationItem() override;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  // "play": sequence name, optional delay in ms, optional next sequence;
  // nothing while the sprite plays.
  void playAnimation(const ActionRecord& record) override;
  // "playRandomLoop": sequence name, shortest and longest period in ms,
  // optional next sequence. The period is drawn once, a whole number of ms
  // above the shortest and at most the longest; the sequence starts every
  // period, the first time one period after the call.
  void playAnimationRandomLoop(const ActionRecord& record) override;
  void spriteEvent(const engine::AppEvent& event);
  // Pauses the sprite; a random loop starts it again at its next period.
  void stopAnimation() override;
  // Nothing without a sprite or a name.
  void startAnimation(const std::string& name, const std::optional<std::string>& next = std::nullopt);
  void seekToFrame(int frame);
  void createImageSheet(const XmlNode& sheet, const std::string& resourcePath);
  engine::SpriteSequence createSequence(const XmlNode& sequence);
  const std::vector<std::string>& getSequencesName() const { return pSequencesName; }
  void destroy() override;

  engine::SpritePtr pMainSprite;
  std::map<std::string, engine::ImageSheetPtr> pImageSheetsById;
  std::vector<engine::ImageSheetPtr> pImageSheets;
  std::vector<std::string> pSequencesName;
  engine::ImageSheetPtr pDefaultImageSheet;
  double pFramesSecond = kDefaultFramesSecond;
  std::optional<std::string> pNextSequence;
  std::optional<engine::TimerId> pTimer;
  std::optional<engine::TimerId> pRandomTimer;

 private:
  void cancelTimers();

  // Every random loop started, so that destroy ends them all.
  std::vector<engine::TimerId> randomTimers_;
  engine::LifeGuard life_;
};

void registerAnimationItem(ItemRegistry& registry);

}  // namespace zendra
