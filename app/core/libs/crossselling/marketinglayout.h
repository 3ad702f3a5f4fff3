#pragma once
// The dimmed marketing layout that the banner overlay, the more-apps popup
// and the single-banner popup all show: a backdrop over the visible screen,
// then the layer of "resource/marketingpopups/marketingpopup.xml" with its
// "background" and "closebutton" items, and the banner picture placed in it.
#include <functional>
#include <memory>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/io/folders.h"

namespace zendra {

inline const std::string kMarketingLayoutFile = "resource/marketingpopups/marketingpopup.xml";
inline const std::string kMarketingResourcePath = "resource/marketingpopups/";
inline const std::string kMarketingSceneId = "moreappspopup";
inline const std::string kBannerMask = "resource/marketingpopups/mask.png";
inline constexpr double kMarketingBackdropAlpha = 0.8;
inline constexpr double kBannerWidth = 952, kBannerHeight = 598;
inline constexpr double kBannerX = 660, kBannerY = 480;

// Adds the backdrop to `into`, then builds the layer and adds its group;
// the layer's group, or nothing (logged) when the layout cannot be read.
engine::GroupPtr buildMarketingLayout(engine::Group& into, std::unique_ptr<SceneLayer>& layer,
                                      const std::string& tag);
// The layout as an overlay scene shows it: built into the scene's view with
// the close button's action. Without its layout a tap anywhere runs the
// action, so the overlay never traps the child behind its backdrop.
engine::GroupPtr buildMarketingOverlay(engine::Group& view, std::unique_ptr<SceneLayer>& layer, const std::string& tag,
                                       std::function<void()> close);
// Gives the layout's "closebutton" its action; false when it has none.
bool onMarketingClose(SceneLayer& layer, std::function<void()> action);
// Puts an object into the layer behind all its items, and the layout's
// "background" behind that.
void placeBehindItems(SceneLayer& layer, const engine::DisplayObjectPtr& object);
// The banner picture at its place in the layer, masked; nothing when the
// layer has no group.
std::shared_ptr<engine::Image> placeBannerImage(SceneLayer& layer, const std::string& name, engine::BaseFolder base);
// Masks an image with a mask file of the resource folder, scaled to size.
void maskImage(engine::Image& image, const std::string& maskFile, double width, double height,
               const std::string& tag);

}  // namespace zendra
