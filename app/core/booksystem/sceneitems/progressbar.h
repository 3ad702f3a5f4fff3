#pragma once
// "core.booksystem.sceneitems.progressbar" (`@type` "progressbar"): a
// vertical bar that fills upward as a game advances. The scene binds
// "update" to a game's "gameIterationOK" (iteration of maxiterations) and
// "reset" to empty it; games may also move it by percent. The fill is the
// vertical scale of pBar, 0 to 1; the bar starts full. Every update bursts
// stars at the bar's top as it was when the update began; the bursts stay
// in the item's group until the item is destroyed.
//
// It is an item of its own, without the floating motion of the item base.
#include <memory>
#include <optional>
#include <string>

#include "app/core/booksystem/sceneitems/sceneitemabstract.h"
#include "app/core/libs/itemregistry.h"
#include "engine/display/shapes.h"

namespace zendra {

class ProgressBar : public LayerItem {
 public:
  static inline const std::string kType = "progressbar";
  static inline const std::string kStarsFile = "resource/particles/stars.json";
  static constexpr double kDefaultWidth = 37;
  static constexpr double kDefaultHeight = 460;
  static constexpr double kMoveMs = 300;
  static constexpr double kEmpty = 0.0001;
  static constexpr double kLowest = 0.00001;

  ProgressBar();
  ~ProgressBar() override = default;
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // Reads `@width` (37) and `@height` (460) and draws shadow, backing, bar
  // and frame, centred on the item's origin.
  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  // Empties the bar at once, stopping a running move.
  void reset() override;
  // Moves the fill to iteration / maximum (at most full) in 300 ms; a
  // missing value counts as 1. A maximum of 0 or less names no fill and
  // leaves the bar as it is.
  void update(std::optional<double> iteration, std::optional<double> maxIterations) override;
  // Moves the fill by percent points from where it stands, kept within
  // 0.00001 and 1; no stars.
  void updatePercent(double percent);
  // A destroyed bar cancels every running transition of the app (the scene
  // manager's effects are its own and go on), then removes what it holds,
  // last first, and its group.
  void destroy() override;

  std::shared_ptr<engine::RoundedRect> pBar;
  // The bar's full height.
  double pEndSize = kDefaultHeight;
  bool pShowParticles = true;

 private:
  void moveTo(double scale);
  void burstStars(double y);
  bool destroyed_ = false;
};

void registerProgressBarItem(ItemRegistry& registry);

}  // namespace zendra
