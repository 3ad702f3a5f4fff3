// The title splash's privacy link: the page opens only once the parental
// gate is passed, at the maker's address.
#include <gtest/gtest.h>

#include "app/config.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/mainmenu/shellfixture.h"
#include "app/scenes/licensesplash.h"

namespace zendra {
namespace {

using testing::ShellFixture;

// The test runs the privacy link's callback on the title splash, then enters the gate's own
// solution digit by digit, checking that no address has been opened until the last one. The digits
// are read from pSolution, so no fixed code is needed.
TEST(PrivacyLink, OpensThePageOnlyBehindTheGate) {
  ShellFixture f;
  ASSERT_TRUE(f.app.waitForScene(kTitleSplashScene));
  auto* splash = dynamic_cast<LicenseSplash*>(f.env.engine().scenes().getScene(kTitleSplashScene));
  ASSERT_TRUE(splash && splash->pLayer);
  auto found = splash->pLayer->getItemById("privacypolicy");
  auto* link = dynamic_cast<ElasticButtonItem*>(found->first.get());
  ASSERT_TRUE(link && link->pCallback);
  link->pCallback();
  ASSERT_TRUE(splash->pGate);
  ParentalGate& gate = *splash->pGate;
  EXPECT_TRUE(gate.pDisplayGroup->isVisible);
  EXPECT_TRUE(f.app.urls.opened.empty());
  // Stops one short of kDigits, leaving the last digit for the separate tap below, the one that
  // opens the page.
  for (int i = 0; i + 1 < ParentalGate::kDigits; ++i) gate.onTapButton(gate.pSolution[std::size_t(i)]);
  EXPECT_TRUE(f.app.urls.opened.empty());
  gate.onTapButton(gate.pSolution.back());
  EXPECT_EQ(f.app.urls.opened,
            std::vector<std::string>{buildSettings().webSite + LicenseSplash::kPrivacyPath});
}

}  // namespace
}  // namespace zendra
