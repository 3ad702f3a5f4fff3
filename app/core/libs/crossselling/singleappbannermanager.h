#pragma once
// "core.libs.crossselling.singleappbannermanager": fetches the single-app
// banner list of the platform from the marketing folder, picks one app at
// random, brings its banner into the temporary folder and opens the
// single-banner popup with it. Nothing in the app creates one yet; it is
// made by creating it.
#include <functional>
#include <memory>
#include <string>

#include "app/core/libs/xmlnode.h"
#include "engine/core/lifetime.h"
#include "engine/net/webclient.h"

namespace zendra {

class SingleAppBannerManager {
 public:
  static inline const std::string kTag = "SINGLE APP BANNER";

  // Starts the request at once. The callback, when given, hears the popup's
  // "playbackEnded".
  explicit SingleAppBannerManager(std::function<void(const std::string& phase)> callback = nullptr);
  ~SingleAppBannerManager();
  SingleAppBannerManager(const SingleAppBannerManager&) = delete;
  SingleAppBannerManager& operator=(const SingleAppBannerManager&) = delete;

  // gMarketingURL + "singleappbanners_" + platform + ".xml".
  static std::string listUrl();

  void onXMLLoaded(const engine::WebResponse& response);
  void onImageLoaded(const engine::WebResponse& response, const XmlNodePtr& app, const std::string& fileName);
  void showBannerOverlay(const std::string& fileName, const std::string& link, const std::string& id);
  void destroy();

  engine::RequestId pRequestHandler = 0;

 private:
  std::function<void(const std::string&)> callback_;
  engine::LifeGuard life_;
};

using singleappbannermanager = SingleAppBannerManager;

}  // namespace zendra
