#pragma once
// "core.libs.crossselling.moreappsbutton": a framed button that shows the
// icons of the maker's apps one after another, a new one every 2 s, and
// opens the more-apps popup when pressed. It stays hidden until its first
// icon has arrived, and for good when the list cannot be fetched.
//
// Any screen places it with one call and destroys it when it leaves:
//   button = MoreAppsButton::create(*layerGroup);            // the corner
//   button = MoreAppsButton::create(*layerGroup, 1100, 800);  // a spot of its own
//   button->pGated = false;  // on a screen only grown-ups reach
//   ... button.reset();  // when the screen goes
#include <memory>
#include <optional>
#include <string>

#include "app/core/libs/xmlnode.h"
#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/touchevent.h"
#include "engine/net/webclient.h"

namespace zendra {

class MoreAppsButton {
 public:
  static inline const std::string kTag = "MORE APPS BUTTON";
  static inline const std::string kListPath = "zorvane/moreapps/moreappsbutton.xml?a=timestamp";
  static inline const std::string kFrame = "resource/common/moreappsframe.png";
  static inline const std::string kMask = "resource/common/moreappsmask.png";
  static constexpr double kFrameWidth = 169, kFrameHeight = 175;
  static constexpr double kIconSize = 119;
  static constexpr double kEdgeInset = 80;
  static constexpr double kNextIconMs = 2000;
  static constexpr double kGrowMs = 1000;
  static constexpr double kOpenDelayMs = 200;
  static constexpr double kHiddenScale = 0.0001;

  // The button in the parent, or nothing on "OEM" or with cross-promotion
  // off. Without x and y it stands 80 units in from the visible screen's
  // right and bottom edges.
  static std::unique_ptr<MoreAppsButton> create(engine::Group& parent, std::optional<double> x = std::nullopt,
                                                std::optional<double> y = std::nullopt);
  ~MoreAppsButton();
  MoreAppsButton(const MoreAppsButton&) = delete;
  MoreAppsButton& operator=(const MoreAppsButton&) = delete;

  bool onButtonTouch(const engine::TouchEvent& event);
  void doAction();
  void animationEnd();
  void onGetMoreAppsButton(const engine::WebResponse& response);
  void loadNextMoreApp();
  void onMoreAppLoaded(const engine::WebResponse& response, const std::string& fileName);
  void destroy();

  engine::GroupPtr pDisplayGroup;
  XmlNodePtr pBannersXML;
  std::size_t pBannerIndex = 1;
  std::shared_ptr<engine::Image> pIcon;
  std::optional<engine::TimerId> pTimer, pTimer2;
  engine::RequestId pNetworkHandle = 0;
  // Whether the popup it opens keeps its store pages behind the parental
  // gate; a screen only grown-ups reach may turn it off.
  bool pGated = true;

 private:
  MoreAppsButton() = default;
  void placeIcon(const std::string& fileName);
  void springToFullSize();
  void cancelTimer(std::optional<engine::TimerId>& timer);

  bool destroyed_ = false;
  engine::LifeGuard life_;
};

// The module's own name for the class.
using moreappsbutton = MoreAppsButton;

// The main menu's button while the menu lives.
extern std::unique_ptr<MoreAppsButton> pMoreAppsButton;

// Opens the more-apps popup over the current scene. gated: a store page
// opens only behind the parental gate (leave it on wherever a child may tap).
void openMoreAppsPopup(bool gated = true);

}  // namespace zendra
