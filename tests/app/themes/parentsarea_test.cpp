// The parents' area: English while it lives, the configured language again
// after it, the links it opens (fewer on "OEM") and its scrolling guide.
#include "app/scenes/parentsarea.h"

#include <gtest/gtest.h>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/config.h"
#include "app/mainmenu/shellfixture.h"
#include "app/scenes/mainmenu.h"

namespace zendra {
namespace {

using testing::ShellFixture;

// Opens the parents' area from the main menu with made-up links and an opener that records
// addresses, then checks language, links and scrolling. The fixture sets the platform before it
// registers the scene, because the area leaves out items on "OEM". Registering under
// ParentsArea::kName makes open() build the area with these test links.
struct AreaFixture : ShellFixture {
  explicit AreaFixture(const std::string& platform = "android") {
    open(MainMenu::kName);
    gConfig->pPlatform = platform;
    env.engine().scenes().registerScene(ParentsArea::kName, [this] {
      return std::make_unique<ParentsArea>(
          ParentsLinks{&urls, "https://store.example/zendra", "https://www.zorvane.example", "help@zorvane.example"});
    });
  }
  ParentsArea* area() { return dynamic_cast<ParentsArea*>(env.engine().scenes().getScene(ParentsArea::kName)); }
  // The area must be open, since area() is used here without a null check.
  void tapItem(const std::string& id) {
    auto found = area()->pLayer->getItemById(id);
    ASSERT_TRUE(found) << id;
    const engine::Point at = found->first->pDisplayGroup->localToContent({0, 0});
    tap(at.x, at.y);
  }
  engine::RecordingUrlOpener urls;
};

TEST(ParentsArea, ItIsEnglishWhileOpenAndTheConfiguredLanguageComesBackAfter) {
  AreaFixture f;
  // The configured and the current language are both set to French, a value that differs from the
  // area's English, so a missing switch in either direction shows.
  gConfig->setLanguage("fr");
  _->setLanguage("fr");
  f.open(ParentsArea::kName);
  EXPECT_EQ(_->pCurrentLanguage, "en");
  // A book scene sets no language of its own: it must not inherit English.
  gBookManager->gotoScene("zendra_tellbasics1_1");
  // This waits until the scene change is over, so the language is read after the area has been
  // left and not halfway.
  f.app.waitForScene(testing::kBookScene);
  EXPECT_EQ(_->pCurrentLanguage, "fr");
}

TEST(ParentsArea, EveryLinkOpensItsAddressAndOemWiresNoMailOrWebLink) {
  {
    AreaFixture f;
    f.open(ParentsArea::kName);
    for (const char* id : {"rateitbutton", "supportlink", "weblink", "legallink"}) f.tapItem(id);
    // The recorded list must match in order and number, one address for each tap. The mail subject
    // is percent-encoded and reads "[Mibbet - Zendra]"; the legal address is the web address with
    // a path added.
    EXPECT_EQ(f.urls.opened,
              (std::vector<std::string>{"https://store.example/zendra",
                                        "mailto:help@zorvane.example?subject=%5BMibbet%20-%20Zendra%5D",
                                        "https://www.zorvane.example", "https://www.zorvane.example/privacy-policy"}));
    EXPECT_TRUE(f.area()->pLayer->getItemById(ParentsArea::kMoreAppsSlot)) << "the more-apps button has its place";
  }
  {
    AreaFixture f("OEM");
    f.open(ParentsArea::kName);
    // On "OEM" the mail and web items do not exist at all, so code that looks them up must expect
    // an empty result.
    EXPECT_FALSE(f.area()->pLayer->getItemById("supportlink"));
    EXPECT_FALSE(f.area()->pLayer->getItemById("weblink"));
    f.tapItem("legallink");
    // The legal link remains on "OEM", and it is the only address opened.
    EXPECT_EQ(f.urls.opened, (std::vector<std::string>{"https://www.zorvane.example/privacy-policy"}));
  }
}

TEST(ParentsArea, TheGuideScrollsVerticallyOnly) {
  AreaFixture f;
  f.open(ParentsArea::kName);
  ASSERT_TRUE(f.area()->pGuide);
  const engine::Point far = f.area()->pGuide->maxScroll();
  // A horizontal range of 0 leaves no room to drag the guide sideways.
  EXPECT_DOUBLE_EQ(far.x, 0);
  // The range is the content minus the view, 795 - 589 = 206, just above the limit tested.
  EXPECT_GT(far.y, 200) << "the 795-unit guide scrolls in its 589-unit view";
}

}  // namespace
}  // namespace zendra
