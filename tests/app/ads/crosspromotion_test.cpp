// The cross-promotion source and its banner overlay: which apps become
// banners, where a banner's picture comes from, a refused file name, what a
// failed or foreign answer reports, and a banner counted as shown only when
// it was.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/core/ads/adsmanager_complete.h"
#include "app/core/ads/crosspromotion.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/scenes/parentalgate.h"
#include "crossselling_fixture.h"
#include "engine/services/recordingadnetwork.h"

namespace zendra {
namespace {

using testing::AppSpec;
using testing::appXml;
using testing::CrossSellingFixture;
using testing::moreApps;
using testing::ok;

// Starts a real source over the fixture's web client and collects each event it reports. init asks
// for the app list at once, so a test begins with that request waiting and continues by calling
// list or answer.
struct SourceFixture : CrossSellingFixture {
  SourceFixture() {
    source.init([this](const CrossPromotionEvent& e) { events.push_back(e); });
  }
  std::vector<std::string> phases() const {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.phase);
    return out;
  }
  // Answers the waiting list request with the given apps, after which the source reports "init" or
  // "initFailed".
  void list(const std::vector<std::string>& apps) { answer("moreappspopup.xml?a=timestamp", ok(moreApps(apps))); }
  CrossPromotion source;
  std::vector<CrossPromotionEvent> events;
};

TEST(CrossPromotion, OnlyAppsThatCanBePromotedHereBecomeBanners) {
  gAppBundleId = "com.zorvane.zendra";
  const std::vector<XmlNodePtr> apps = *readMoreAppsList(moreApps({
      appXml({.id = "1"}),
      appXml({.id = "2", .bundle = ""}),                     // no bundle id
      appXml({.id = "3", .bannerActive = "0"}),               // inactive banner
      appXml({.id = "4", .bannerActive = "yes"}),             // not the number 1
      appXml({.id = "5", .bannerActive = ""}),                // no banner
      appXml({.id = "6", .store = false}),                    // no store page here
      appXml({.id = "7", .bundle = "com.zorvane.zendra"}),    // the app itself
      appXml({.id = "8", .bannerActive = " 1.0 "}),           // reads as 1
  }));
  std::vector<std::string> ids;
  for (const BannerEntry& b : promotableBanners(apps, "android", gAppBundleId)) ids.push_back(b.id);
  // Apps 2 to 7 each miss one condition. App 8 passes because " 1.0 " is compared as a number,
  // while "yes" is not one. The order is still that of the list; the shuffle belongs to the
  // source.
  EXPECT_EQ(ids, (std::vector<std::string>{"banner1", "banner8"}));
  const auto banners = promotableBanners(apps, "android", gAppBundleId);
  EXPECT_EQ(banners[0].url, "http://cdn.test/banner1.jpg");
  EXPECT_EQ(banners[0].link, "https://play.test/1");
  // Other platforms read other store elements; an unknown one has none.
  EXPECT_TRUE(promotableBanners(apps, "apple", gAppBundleId).empty());
  EXPECT_TRUE(promotableBanners(apps, "OEM", gAppBundleId).empty());
  // A single app is a list of one.
  EXPECT_EQ(promotableBanners(*readMoreAppsList(moreApps({appXml({})})), "android", "x").size(), 1u);
}

TEST(CrossPromotion, AnIdThatCouldNameAnotherFileIsRefused) {
  // The refused ids contain a path separator, a leading dot or a space, or are empty. Letters,
  // digits, underscores, hyphens and dots further in are accepted, as the next check shows.
  for (const std::string id : {"../../escape", "..", "a/b", "a\\b", ".hidden", "", "a b"})
    EXPECT_FALSE(cacheFileName("banner", id, ".jpg")) << id;
  EXPECT_EQ(cacheFileName("moreapp-", "app_2-b.v3", ".png"), "moreapp-app_2-b.v3.png");
  // Such an app is never a banner, so nothing is downloaded for it.
  const auto apps = *readMoreAppsList(moreApps({appXml({.id = "../../../home/x"}), appXml({.id = "2"})}));
  // The own bundle id is empty here, so neither app is dropped for being the app itself; the first
  // one goes because of its id alone.
  const auto banners = promotableBanners(apps, "android", "");
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].id, "banner2");
}

TEST(CrossPromotion, TheListIsAskedForOnceAndShuffled) {
  SourceFixture f;
  // The request is already there because the fixture's constructor called init.
  ASSERT_TRUE(f.request("zorvane/moreapps/moreappspopup.xml?a=timestamp"));
  EXPECT_EQ(f.request("moreappspopup")->request.url,
            gCrossSelling.contentServer + "zorvane/moreapps/moreappspopup.xml?a=timestamp");
  std::vector<std::string> apps, inOrder;
  for (int i = 1; i <= 6; ++i) {
    apps.push_back(appXml({.id = std::to_string(i)}));
    inOrder.push_back("banner" + std::to_string(i));
  }
  f.list(apps);
  EXPECT_EQ(f.phases(), std::vector<std::string>{"init"});
  std::vector<std::string> ids;
  for (const auto& b : f.source.banners()) ids.push_back(b.id);
  // Six apps have 720 possible orders, only one of which is the order of the list.
  EXPECT_NE(ids, inOrder);
  EXPECT_EQ(f.count("moreappspopup"), 1);
}

TEST(CrossPromotion, AFailedOrForeignAnswerReportsInitFailed) {
  // A failed request, a web page sent in place of the list, an answer that is not XML and a list
  // without apps all have to end the same way. A fresh fixture is used for each, since init asks
  // only once.
  for (const auto& answer : {testing::failed(), ok("<html><body>sign in</body></html>"), ok("{\"moreapps\": []}"),
                             ok("<moreapps></moreapps>")}) {
    SourceFixture f;
    f.answer("moreappspopup", answer);
    ASSERT_EQ(f.phases(), std::vector<std::string>{"initFailed"}) << answer.body;
    EXPECT_TRUE(f.events[0].isError);
    // With no banners known, load reports the missing fill straight away, without waiting for an
    // answer.
    f.source.load();
    EXPECT_EQ(f.events.back().message, "No fill. Banners List is empty.");
  }
}

TEST(CrossPromotion, TheShippedBannerWinsOverADownloadedCopy) {
  SourceFixture f;
  // App 7's banner ships with the app; a downloaded copy exists too.
  f.putTemporary("banner7.jpg", f.asset("resource/common/gennericbutton.jpg"));
  f.list({appXml({.id = "7"})});
  // Counted after the list was answered, so any request added by load would be a download of the
  // banner.
  const int before = static_cast<int>(f.web().requests().size());
  f.source.load();
  EXPECT_EQ(static_cast<int>(f.web().requests().size()), before);
  ASSERT_EQ(f.phases(), (std::vector<std::string>{"init", "loaded"}));
  EXPECT_EQ(f.events.back().id, "banner7");
  ASSERT_TRUE(f.source.isLoaded());
  // Of the two copies the one in the resource folder is found, so the file in the temporary folder
  // is passed over.
  EXPECT_EQ(*findBannerImage("banner7.jpg"),
            std::make_pair(std::string("crosspromocache/banner7.jpg"), engine::BaseFolder::Resource));
  // Loading again while one waits does nothing.
  f.source.load();
  EXPECT_EQ(f.events.size(), 2u);
}

TEST(CrossPromotion, ADownloadedBannerIsKeptAndAFailedOneTriedAgain) {
  SourceFixture f;
  f.list({appXml({.id = "3"})});
  f.source.load();
  const auto* download = f.request("banner3.jpg");
  // The download goes to a file named after the banner's id, the same name that is later looked
  // for in the temporary folder.
  ASSERT_TRUE(download && download->isDownload);
  EXPECT_EQ(download->fileName, "banner3.jpg");
  // A failed request and a 404 answer give different messages, but neither uses up the banner: it
  // is the only one in the list, and the next load asks for it again.
  f.answer("banner3.jpg", testing::failed());
  EXPECT_EQ(f.events.back().message, "Error downloading Banner. Check if file exists.");
  engine::WebResponse missing;
  missing.status = 404;
  f.source.load();
  f.answer("banner3.jpg", missing);
  EXPECT_EQ(f.events.back().message, "Failed to Download Banner. Check internet connection.");
  EXPECT_FALSE(std::filesystem::exists(f.temporary() / "banner3.jpg"));
  f.source.load();
  // These bytes are not a picture. The banner counts as loaded once its file has arrived; nothing
  // is decoded at this point.
  f.answer("banner3.jpg", ok("jpeg bytes"));
  EXPECT_EQ(f.events.back().phase, "loaded");
  EXPECT_TRUE(f.source.isLoaded());
  EXPECT_EQ(f.count("banner3.jpg"), 3);
}

TEST(CrossPromotion, ABannerShowsOnceAndItsTapGoesThroughTheGate) {
  SourceFixture f;
  f.list({appXml({.id = "7"})});
  f.source.load();
  f.source.show("interstitial");
  // "displayed" is reported as soon as the overlay opens, before the reveal, and this is the event
  // that counts as an impression.
  ASSERT_EQ(f.phases(), (std::vector<std::string>{"init", "loaded", "displayed"}));
  EXPECT_EQ(f.events.back().bannerId, "banner7");
  EXPECT_EQ(f.events.back().type, "interstitial");
  const CrossPromotionBanner& overlay = f.source.overlay();
  ASSERT_TRUE(overlay.isOpen());
  EXPECT_FALSE(overlay.isRevealed());
  // The busy indicator covers the time until the reveal and must be gone once the banner is
  // visible.
  EXPECT_TRUE(f.app.systemUi.busyIndicatorVisible());
  f.advance(CrossPromotionBanner::kRevealMs + 50);
  EXPECT_TRUE(overlay.isRevealed());
  EXPECT_FALSE(f.app.systemUi.busyIndicatorVisible());
  EXPECT_FALSE(f.source.isLoaded());

  // Two taps: two clicks, and the store page waits for a grown-up.
  engine::TapEvent tap;
  overlay.banner()->tap().dispatch(tap);
  overlay.banner()->tap().dispatch(tap);
  EXPECT_EQ(f.events.back().phase, "click");
  // Three events up to the display plus one click for each tap make five.
  EXPECT_EQ(f.events.size(), 5u);
  EXPECT_TRUE(f.app.urls.opened.empty());
  ASSERT_TRUE(f.source.overlay().links() && f.source.overlay().links()->gate());
  ParentalGate& gate = *f.source.overlay().links()->gate();
  EXPECT_TRUE(gate.pDisplayGroup->isVisible);
  // Entering the digits of the gate's solution opens the store page. It opens once, although the
  // banner was tapped twice.
  for (int digit : gate.pSolution) gate.onTapButton(digit);
  EXPECT_EQ(f.app.urls.opened, std::vector<std::string>{"https://play.test/7"});

  // Shown banners never come back.
  f.source.show("interstitial");
  // A show with nothing loaded reports an error instead of staying silent, which lets the manager
  // end the request that asked for it.
  EXPECT_EQ(f.events.back().phase, "displayerror");
  f.source.load();
  EXPECT_EQ(f.events.back().message, "No fill. Banners List is empty.");
}

TEST(CrossPromotion, ABannerWhosePictureVanishedIsNotCountedAsShown) {
  SourceFixture f;
  f.list({appXml({.id = "3"})});
  f.source.load();
  f.answer("banner3.jpg", ok("jpeg bytes"));
  ASSERT_TRUE(f.source.isLoaded());
  // Removes the picture between load and show, so the show has to notice that the file is gone.
  std::filesystem::remove(f.temporary() / "banner3.jpg");
  f.source.show("interstitial");
  EXPECT_EQ(f.phases(), (std::vector<std::string>{"init", "loaded", "displayerror"}));
  EXPECT_FALSE(f.source.overlay().isOpen());
  // The banner is not used up and can be picked again, but it has to be loaded anew first.
  EXPECT_FALSE(f.source.banners()[0].shown);
  EXPECT_FALSE(f.source.isLoaded());
}

TEST(CrossPromotion, OnlyWebLinksOpen) {
  CrossSellingFixture f;
  engine::Group parent;
  // A link opened through this object goes out at once, without the gate that the banner's taps
  // wait for.
  StoreLinks links(false);
  for (const std::string bad : {"file:///etc/passwd", "javascript:alert(1)", "market://details?id=x", "mailto:a@b.c"})
    EXPECT_FALSE(links.open(parent, bad)) << bad;
  // The scheme is matched without regard to case, and the address is passed on exactly as given.
  EXPECT_TRUE(links.open(parent, "HTTPS://play.test/x"));
  EXPECT_EQ(f.app.urls.opened, std::vector<std::string>{"HTTPS://play.test/x"});
}

// The whole road: the manager gives its share to the source, whose banner
// closes with the close button and ends the request once.
TEST(CrossPromotion, TheManagersShareOpensTheBannerAndItsCloseEndsTheRequest) {
  CrossSellingFixture f;
  AdsConfiguration config;
  config.adTimer = 1000;
  // Each request goes to the banner if one is ready, even though the network below is filled as
  // well.
  config.crosspromotionProb = 100;
  config.crosspromotion = true;
  config.superawesome = SuperAwesomeRecord{false, std::string("77")};
  AdsManagerServices s;
  auto sa = std::make_unique<engine::RecordingAdNetwork>("SuperAwesome");
  auto* network = sa.get();
  s.superawesome = std::move(sa);
  auto source = std::make_unique<CrossPromotion>();
  CrossPromotion* cp = source.get();
  s.crossPromotion = std::move(source);
  s.timers = &f.env.engine().timers();
  s.random = &f.env.engine().runtime().random();
  s.systemName = "Android";
  s.platform = "android";
  // Building the manager starts the source, which sends the list request, so the answer below can
  // only be given afterwards.
  AdsManagerComplete manager(config, {"superawesome"}, std::move(s));
  f.answer("moreappspopup.xml?a=timestamp", ok(moreApps({appXml({.id = "7"})})));
  network->emit("init", "");
  network->filled.insert("77");
  f.advance(1100);
  // The test never calls load: the manager asked for the banner itself. Banner 7 ships with the
  // app, so no download has to be answered.
  ASSERT_TRUE(cp->isLoaded());
  int completions = 0;
  manager.show("interstitial", "startgame", [&] { ++completions; });
  // The network had an ad ready under placement "77", so its silence shows that the share was
  // drawn first.
  EXPECT_EQ(network->count("show"), 0);
  ASSERT_TRUE(cp->overlay().isOpen());
  EXPECT_EQ(completions, 0);
  f.advance(CrossPromotionBanner::kRevealMs + 50);
  auto close = cp->overlay().pLayer->getItemById("closebutton");
  ASSERT_TRUE(close);
  // Calls the end of the button's animation directly, which is the moment the button acts, and so
  // closes the banner without waiting. The cast throws if the item is of another type.
  dynamic_cast<ElasticButtonItem&>(*close->first).animationEnd();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(cp->overlay().isOpen());
}

}  // namespace
}  // namespace zendra
