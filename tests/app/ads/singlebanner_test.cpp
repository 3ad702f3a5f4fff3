// The single-app banner manager and the single-banner popup: the list of
// the platform, the chosen app's banner, the popup it opens with the params
// that popup reads, and the callback on every way the popup ends.
#include <gtest/gtest.h>

#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksysteminit.h"
#include "app/core/libs/crossselling/singleappbannermanager.h"
#include "app/core/libs/crossselling/singlebannerpopup.h"
#include "crossselling_fixture.h"

namespace zendra {
namespace {

using testing::CrossSellingFixture;
using testing::ok;

// Records each phase the popup reports. The callback captures this fixture, so the fixture has to
// be declared before any manager or popup that keeps the callback.
struct BannerFixture : CrossSellingFixture {
  SingleBannerPopup* popup() {
    return dynamic_cast<SingleBannerPopup*>(env.engine().scenes().getScene(SingleBannerPopup::kName));
  }
  bool isOpen() { return env.engine().scenes().overlaySceneName() == SingleBannerPopup::kName; }
  std::vector<std::string> phases;
  std::function<void(const std::string&)> callback() {
    return [this](const std::string& p) { phases.push_back(p); };
  }
};

// A single app makes the manager's choice certain. Its id 12 reappears in the file name
// appbanner-12.jpg.
const std::string kOneApp =
    "<moreapps><app id=\"12\" imagesrc=\"http://cdn.test/b12.jpg\" link=\"https://apps.test/12\"/></moreapps>";

TEST(SingleAppBanner, TheChosenAppsBannerOpensThePopupThatReadsIt) {
  BannerFixture f;
  // Constructing the manager is enough to send the request for the list; there is no separate
  // start.
  SingleAppBannerManager manager(f.callback());
  ASSERT_TRUE(f.request("singleappbanners_android.xml"));
  EXPECT_EQ(f.request("singleappbanners")->request.url, gCrossSelling.marketingUrl + "singleappbanners_android.xml");
  f.answer("singleappbanners", ok(kOneApp));
  ASSERT_TRUE(f.request("b12.jpg"));
  EXPECT_EQ(f.request("b12.jpg")->fileName, "appbanner-12.jpg");
  f.answer("b12.jpg", ok("jpeg bytes"));
  // The popup opens only once the picture has been delivered, because it shows the banner from the
  // stored file.
  f.advance(50);
  ASSERT_TRUE(f.isOpen());
  ASSERT_TRUE(f.popup()->pBanner);
  f.popup()->pBanner->tap().dispatch({});
  EXPECT_TRUE(f.app.urls.opened.empty());  // behind the gate
  auto close = f.popup()->pLayer->getItemById("closebutton");
  // Calls the end of the button's animation directly instead of tapping and waiting for it; this
  // is the point at which the button acts.
  dynamic_cast<ElasticButtonItem&>(*close->first).animationEnd();
  f.advance(50);
  // Comparing the whole vector also proves that the end was reported exactly once.
  EXPECT_EQ(f.phases, std::vector<std::string>{"playbackEnded"});
  EXPECT_FALSE(f.isOpen());
}

TEST(SingleAppBanner, ACachedBannerOpensAtOnceAndAFailedListShowsNothing) {
  BannerFixture f;
  // The picture lies under the name a download would get, so the manager finds it and goes
  // straight to the popup.
  f.putTemporary("appbanner-12.jpg", f.asset("resource/common/gennericbutton.jpg"));
  {
    // The block ends the first manager before the second starts. As request() returns the latest
    // match, the later answer goes to the second manager's request.
    SingleAppBannerManager manager;
    f.answer("singleappbanners", ok(kOneApp));
    EXPECT_FALSE(f.request("b12.jpg"));
    f.advance(50);
    EXPECT_TRUE(f.isOpen());
  }
  // Closed by hand, so that the final check speaks about the failed list and not about the popup
  // left from before.
  f.popup()->close();
  f.advance(50);
  SingleAppBannerManager failing;
  f.answer("singleappbanners", testing::failed());
  f.advance(50);
  EXPECT_FALSE(f.isOpen());
}

TEST(SingleBannerPopup, WithoutAPictureItReportsTheEndAndClosesItself) {
  struct Case {
    std::optional<std::string> url;
  };
  // No name, a name with no file behind it and a path leading out of the folder are all treated
  // alike: no banner, and the end is reported without waiting for the popup to close.
  for (const Case& c : {Case{std::nullopt}, Case{"appbanner-404.jpg"}, Case{"../../etc/passwd"}}) {
    BannerFixture f;
    SingleBannerParams params;
    params.url = c.url;
    params.callback = f.callback();
    showSingleBannerPopup(f.env.engine().scenes(), params);
    f.advance(50);
    ASSERT_TRUE(f.isOpen());
    EXPECT_EQ(f.phases, std::vector<std::string>{"playbackEnded"});
    EXPECT_FALSE(f.popup()->pBanner);
    // The popup stays up for kSelfCloseMs and then closes without any input.
    f.advance(SingleBannerPopup::kSelfCloseMs + 50);
    EXPECT_FALSE(f.isOpen()) << c.url.value_or("none");
  }
  // Opened by name alone there is no callback to call, and it still closes.
  BannerFixture f;
  f.env.engine().scenes().showOverlay(SingleBannerPopup::kName);
  f.advance(SingleBannerPopup::kSelfCloseMs + 600);
  EXPECT_FALSE(f.isOpen());
}

}  // namespace
}  // namespace zendra
