/*
 * Goes from a list request to a banner popup in one chain that starts on construction. The list
 * answer leads to one chosen app, whose picture is taken from the temporary folder or downloaded,
 * and the popup opens once the file is there. A failure at any step ends the chain quietly, with
 * no retry and no call to the callback from here. The object has to stay alive until the popup
 * opens, because destroying it cancels the request under way.
 */
#include "app/core/libs/crossselling/singleappbannermanager.h"

#include "app/core/booksysteminit.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/crossselling/crossselling.h"
#include "app/core/libs/crossselling/singlebannerpopup.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {

SingleAppBannerManager::SingleAppBannerManager(std::function<void(const std::string&)> callback)
    : callback_(std::move(callback)) {
  pRequestHandler = crossSellingGet(
      listUrl(),
      [this](const engine::WebResponse& r) {
        // Cleared first, because onXMLLoaded may store the id of the picture download in this same
        // field.
        pRequestHandler = 0;
        onXMLLoaded(r);
      },
      life_.watch());
}

SingleAppBannerManager::~SingleAppBannerManager() {
  destroy();
  life_.end();
}

std::string SingleAppBannerManager::listUrl() {
  // A marketing address set in gCrossSelling takes precedence over the global one. On the "OEM"
  // platform the file name becomes "singleappbanners_OEM.xml"; without a config the platform part
  // is empty.
  const std::string base = gCrossSelling.marketingUrl.empty() ? gMarketingURL : gCrossSelling.marketingUrl;
  return base + "singleappbanners_" + (gConfig ? gConfig->pPlatform : "") + ".xml";
}

void SingleAppBannerManager::onXMLLoaded(const engine::WebResponse& response) {
  const std::optional<std::vector<XmlNodePtr>> apps = answered(response) ? readMoreAppsList(response.body) : std::nullopt;
  if (!apps || apps->empty() || !gEngine) return;
  // A single app is taken without drawing a random number. Otherwise the draw is lowered by one to
  // make an index: a draw of 3 picks apps[2].
  const XmlNodePtr app =
      (*apps)[apps->size() == 1 ? 0 : std::size_t(gEngine->runtime().random().upTo(static_cast<long long>(apps->size())) - 1)];
  const std::optional<std::string> fileName = cacheFileName("appbanner-", app->attr("id", ""), ".jpg");
  if (!fileName) return;
  if (temporaryFileExists(*fileName)) {
    showBannerOverlay(*fileName, app->attr("link", ""), app->attr("id", ""));
    return;
  }
  pRequestHandler = crossSellingDownload(
      app->attr("imagesrc", ""), *fileName,
      [this, app, name = *fileName](const engine::WebResponse& r) {
        if (r.phase != "ended") return;
        pRequestHandler = 0;
        onImageLoaded(r, app, name);
      },
      life_.watch());
}

void SingleAppBannerManager::onImageLoaded(const engine::WebResponse& response, const XmlNodePtr& app,
                                           const std::string& fileName) {
  if (response.isError) {
    engine::log::info(kTag, "Network error - download failed");
    return;
  }
  if (!temporaryFileExists(fileName)) return;
  showBannerOverlay(fileName, app->attr("link", ""), app->attr("id", ""));
}

void SingleAppBannerManager::showBannerOverlay(const std::string& fileName, const std::string& link,
                                               const std::string& id) {
  if (!gEngine) return;
  SingleBannerParams params;
  params.url = fileName;
  params.link = link;
  // The popup gets its own copy of the callback, so it can still report after this manager is
  // gone.
  params.callback = callback_;
  engine::log::info(kTag, "showing the banner of the app " + id);
  showSingleBannerPopup(gEngine->scenes(), std::move(params));
}

void SingleAppBannerManager::destroy() {
  crossSellingCancel(pRequestHandler);
  pRequestHandler = 0;
}

}  // namespace zendra
