/*
 * Takes banners from listed to loaded to shown and reports the steps to the listener as events.
 * init fetches the list, onList fills pBanners, load prepares the entry at pBannersIndex, and show
 * takes the first banner that is loaded and not yet shown. The index moves forward only in
 * markLoaded, so a failed download is tried again at the next load. The list request and the
 * picture download share pending_, so load starts nothing while either is running.
 */
#include "app/core/ads/crosspromotion.h"

#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/crossselling/crossselling.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

const std::string kBannerPrefix = "banner";
const std::string kBannerExtension = ".jpg";

void say(const std::string& message) { engine::log::info(CrossPromotion::kTag, message); }

}  // namespace

std::vector<BannerEntry> promotableBanners(const std::vector<XmlNodePtr>& apps, const std::string& platform,
                                           const std::string& ownBundleId) {
  std::vector<BannerEntry> banners;
  for (const XmlNodePtr& app : apps) {
    if (!app) continue;
    const std::optional<std::string> link = storeUrlOf(*app, platform);
    XmlNodePtr banner = app->child("banner");
    XmlNodePtr bundle = app->child("appbundleid");
    // An app without a bundle id is dropped as well, since it could not be told apart from this
    // app.
    if (!link || !isActive(banner) || !bundle || bundle->value() == ownBundleId) continue;
    // The id names the cached picture, so an id that is no plain name
    // leaves the app out.
    const std::string id = app->attr("id", "");
    if (!cacheFileName(kBannerPrefix, id, kBannerExtension)) continue;
    // The id "12" becomes "banner12", and its picture is later looked up as "banner12.jpg".
    banners.push_back(BannerEntry{kBannerPrefix + id, banner->value(), *link, false, false});
  }
  return banners;
}

// Both steps run before the members are destroyed, because the callbacks of a running request
// reach them through this.
CrossPromotion::~CrossPromotion() {
  crossSellingCancel(pending_);
  life_.end();
}

void CrossPromotion::send(CrossPromotionEvent event) const {
  // Before init there is no listener and the event is dropped; calling an empty std::function
  // would throw.
  if (listener_) listener_(event);
}

void CrossPromotion::init(CrossPromotionListener listener) {
  // Stored even when cross-promotion is off. No "init" event follows then, but load still answers
  // "adLoadedFailed" from the empty list.
  listener_ = std::move(listener);
  if (gConfig && gConfig->pCrossPromotionEnabled) tryToLoad();
}

void CrossPromotion::tryToLoad() {
  pending_ = crossSellingGet(
      gCrossSelling.contentServer + kListPath,
      [this](const engine::WebResponse& r) {
        // Cleared before onList, because a listener may call load on the "init" event, and load
        // returns early while a request is pending.
        pending_ = 0;
        onList(r);
      },
      life_.watch());
}

void CrossPromotion::onList(const engine::WebResponse& response) {
  pBannersIndex = 1;
  if (!answered(response)) {
    send(CrossPromotionEvent{"initFailed", "", "", "", "", true});
    return;
  }
  const std::optional<std::vector<XmlNodePtr>> apps = readMoreAppsList(response.body);
  if (!apps) {
    // Whatever answered is not the list: the source has nothing to offer,
    // and says so rather than leaving the manager waiting.
    say("The answer is not a more-apps list.");
    send(CrossPromotionEvent{"initFailed", "", "", "", "", true});
    return;
  }
  const std::string platform = gConfig ? gConfig->pPlatform : "";
  pBanners = promotableBanners(*apps, platform, gAppBundleId);
  // Shuffled before "init" goes out, as a listener that loads at once takes the first entry.
  // Without an engine the order of the list stays.
  if (gEngine) pBanners = tablehelper::unsortTable(pBanners, gEngine->runtime().random());
  send(CrossPromotionEvent{"init", "", "", "", "", false});
}

bool CrossPromotion::isLoaded() const {
  for (const BannerEntry& b : pBanners)
    if (b.loaded && !b.shown) return true;
  return false;
}

// Updates the state before sending, so a listener can call show from the "loaded" event.
void CrossPromotion::markLoaded(std::size_t entry) {
  pBanners[entry].loaded = true;
  ++pBannersIndex;
  send(CrossPromotionEvent{"loaded", "", "", "", pBanners[entry].id, false});
}

void CrossPromotion::load() {
  if (!listener_) return;
  if (isLoaded()) {
    say("Banner already loaded. Skip Loading.");
    return;
  }
  if (pending_) return;  // a download of the same banner is on its way
  // The index counts from 1. With three banners, 1 to 3 name entries 0 to 2, and 4 means that each
  // has had its turn. An empty list ends here too, since 1 is greater than 0.
  if (pBannersIndex < 1 || pBannersIndex > pBanners.size()) {
    send(CrossPromotionEvent{"adLoadedFailed", "", "No fill. Banners List is empty.", "", "", true});
    return;
  }
  const std::size_t entry = pBannersIndex - 1;
  const BannerEntry& banner = pBanners[entry];
  const std::string fileName = banner.id + kBannerExtension;
  if (resourceFileExists(CrossPromotionBanner::kShippedCache + fileName)) {
    say("Banner is in Resource Cache. " + banner.id);
    markLoaded(entry);
    return;
  }
  if (temporaryFileExists(fileName)) {
    say("Banner is in Temporary Cache. " + banner.id);
    markLoaded(entry);
    return;
  }
  say("Try Get Banner from Server. " + banner.id);
  // The callback keeps the entry number and not the banner reference, because onList can replace
  // pBanners before the download ends.
  pending_ = crossSellingDownload(
      banner.url, fileName,
      [this, entry](const engine::WebResponse& r) {
        // Reports of other phases leave pending_ set, so a second load cannot start the same
        // download again.
        if (r.phase != "ended") return;
        pending_ = 0;
        onBannerDownloaded(entry, r);
      },
      life_.watch());
  engine::log::info("Cross Promo", "Loading Banner From Server");
}

void CrossPromotion::onBannerDownloaded(std::size_t entry, const engine::WebResponse& response) {
  if (entry >= pBanners.size()) return;
  if (response.isError) {
    send(CrossPromotionEvent{"adLoadedFailed", "", "Error downloading Banner. Check if file exists.", "", "", true});
    return;
  }
  // A refused answer keeps no file: the picture is not there to show.
  if (response.filePath.empty() || !temporaryFileExists(pBanners[entry].id + kBannerExtension)) {
    send(CrossPromotionEvent{"adLoadedFailed", "", "Failed to Download Banner. Check internet connection.", "", "",
                             true});
    return;
  }
  markLoaded(entry);
}

void CrossPromotion::show(const std::string& type) {
  BannerEntry* ready = nullptr;
  for (BannerEntry& b : pBanners)
    if (b.loaded && !b.shown) {
      ready = &b;
      break;
    }
  if (!ready) {
    send(CrossPromotionEvent{"displayerror", type, "", "", "", false});
    return;
  }
  const std::string bannerId = ready->id;
  // The overlay reports "displayerror" itself when the picture has gone.
  // Such a banner was never seen, so it is not counted as shown; its
  // picture is gone, so it is no longer ready either.
  if (!overlay_.show(bannerId, bannerId + kBannerExtension, ready->link, type, listener_)) {
    ready->loaded = false;
    return;
  }
  // Marked before "displayed" is sent: a listener that calls load from that event then prepares
  // the next banner, where isLoaded would otherwise still find this one.
  ready->shown = true;
  send(CrossPromotionEvent{"displayed", type, "", bannerId, "", false});
}

}  // namespace zendra
