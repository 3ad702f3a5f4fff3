#pragma once
// "core.libs.crossselling.moreappspopup": the overlay that lists the maker's
// apps in a scrolling two-column list, each with its icon, its title in the
// player's language and the word "FREE"; a tap on an entry opens that app's
// store page behind the parental gate. The list of the last successful
// fetch is kept for the run (gMoreAppsXML), so later openings ask nothing;
// after a failed fetch the next opening asks again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/libs/crossselling/crossselling.h"
#include "app/core/libs/xmlnode.h"
#include "engine/core/lifetime.h"
#include "engine/display/text.h"
#include "engine/native/scrollview.h"
#include "engine/net/webclient.h"
#include "engine/scene/scene.h"

namespace engine {
class SceneManager;
}  // namespace engine

namespace zendra {

// The `moreapps` element of the last successful fetch; none before.
extern XmlNodePtr gMoreAppsXML;

class MoreAppsPopup : public engine::Scene {
 public:
  static inline const std::string kName = "core.libs.crossselling.moreappspopup";
  static inline const std::string kTag = "MORE APPS POPUP";
  static inline const std::string kListPath = "zorvane/moreapps/moreappspopup.xml?timestamp";
  static inline const std::string kEntryBackground = "resource/marketingpopups/moreappbg.png";
  static inline const std::string kIconPrefix = "moreapp-";
  // A screen for grown-ups only may open the popup with this param true:
  // its store pages then open without the gate.
  static inline const std::string kUngatedParam = "ungated";
  static constexpr double kScrollLeft = 200, kScrollTop = 181, kScrollWidth = 920, kScrollHeight = 595;
  static constexpr double kColumnX[2] = {232, 692};
  static constexpr double kFirstRowY = 80, kRowStep = 160;

  void create(const engine::SceneEvent& event) override;
  void hide(const engine::SceneEvent& event) override;
  void destroy(const engine::SceneEvent& event) override;

  void onGetMoreAppsButton(const engine::WebResponse& response);
  void parseXML(const XmlNodePtr& moreapps);
  // The entry of an app, or nothing when the app is not listed here.
  engine::GroupPtr createBanner(const XmlNodePtr& app);
  void onMoreAppLoaded(const engine::WebResponse& response, const std::weak_ptr<engine::Group>& entry,
                       const std::string& fileName);
  void placeIcon(engine::Group& entry, const std::string& fileName);
  void close();

  std::unique_ptr<SceneLayer> pLayer;
  std::shared_ptr<engine::Text> pText;
  std::shared_ptr<engine::ScrollView> pScrollView;
  std::vector<engine::GroupPtr> pEntries;
  std::vector<engine::RequestId> pRequests;
  std::unique_ptr<StoreLinks> pLinks;

 private:
  void request(engine::RequestId id);
  void ended(engine::RequestId id);
  void cancelRequests();

  engine::LifeGuard life_;
};

// The module's own name for the class.
using moreappspopup = MoreAppsPopup;

// Whether the popup lists the app on the platform: not this app itself, an
// active icon and a store page for the platform.
bool listedInPopup(const XmlNode& app, const std::string& platform, const std::string& ownBundleId);

void registerMoreAppsPopup(engine::SceneManager& scenes);

}  // namespace zendra
