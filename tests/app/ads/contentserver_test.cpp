// The promotion against the content-server stand-in on the loopback
// address, through the desktop web client: the more-apps popup filled from
// it, its list kept after a success and asked for again after a failure,
// and a download cut off by the server leaving no file behind. With
// ZENDRA_SHOTS set to a folder, the popup and the banner overlay are also
// drawn there as pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/core/ads/crosspromotion.h"
#include "app/core/globals.h"
#include "app/core/libs/crossselling/crossselling.h"
#include "app/core/libs/crossselling/moreappsbutton.h"
#include "app/core/libs/crossselling/moreappspopup.h"
#include "app/core/libs/displayextensions.h"
#include "app/popups/popupfixture.h"
#include "app/scenes/mainmenu.h"
#include "app/startup/startupharness.h"
#include "engine/net/curlwebclient.h"
#include "tools/contentserver/contentserver.h"

namespace zendra {
namespace {

using contentserver::ContentServer;

const std::filesystem::path kFixtures = std::filesystem::path(ZENDRA_ASSETS_DIR) / ".." / "tools" / "contentserver" /
                                        "fixtures";
const std::string kPopupList = "zorvane/moreapps/moreappspopup.xml";

// Runs the app's loop, letting the network move, until the condition holds
// or ten seconds of the app's clock have passed.
bool pump(engine::Engine& engine, engine::CurlWebClient& web, const std::function<bool()>& done) {
  for (int frame = 0; frame < 600; ++frame) {
    if (done()) return true;
    web.waitForActivity(5);
    engine.runtime().advance(engine::Runtime::kFrameMs);
  }
  return done();
}

struct ServedFixture : testing::PopupFixture {
  explicit ServedFixture(std::string language = "en")
      : testing::PopupFixture(std::move(language)), server(kFixtures), web(env.engine().runtime()) {
    EXPECT_TRUE(server.start());
    gCrossSelling.web = &web;
    gCrossSelling.contentServer = server.baseUrl();
  }
  ~ServedFixture() { gCrossSelling.web = nullptr; }

  MoreAppsPopup* popup() {
    return dynamic_cast<MoreAppsPopup*>(env.engine().scenes().getScene(MoreAppsPopup::kName));
  }
  void openPopup() {
    openMoreAppsPopup();
    advance(50);
  }
  void closePopup() {
    popup()->close();
    advance(50);
  }
  bool until(const std::function<bool()>& done) { return pump(env.engine(), web, done); }
  std::size_t iconsPlaced() {
    std::size_t n = 0;
    for (const auto& entry : popup()->pEntries) n += entry->findByName("icon") != nullptr;
    return n;
  }
  std::filesystem::path temporary() { return env.engine().folders().path(engine::BaseFolder::Temporary); }

  ContentServer server;
  engine::CurlWebClient web;
};

std::string titleOf(const engine::GroupPtr& entry) {
  auto text = std::dynamic_pointer_cast<engine::Text>(entry->findByName("title"));
  return text ? text->text() : "";
}

TEST(ContentServer, TheMoreAppsPopupIsFilledFromTheServerInThePlayersLanguage) {
  ServedFixture f("de");
  f.openPopup();
  ASSERT_TRUE(f.popup());
  EXPECT_EQ(f.popup()->pText->text(), "Wird geladen...");
  ASSERT_TRUE(f.until([&] { return !f.popup()->pEntries.empty(); }));
  EXPECT_FALSE(f.popup()->pText->isVisible);
  // Of the ten apps: the app itself, an inactive icon and one without a
  // store page are left out; the one without a bundle id is listed.
  ASSERT_EQ(f.popup()->pEntries.size(), 7u);
  EXPECT_EQ(titleOf(f.popup()->pEntries[0]), "Mibbet Sterne");
  EXPECT_EQ(titleOf(f.popup()->pEntries[4]), "Mibbet Ozean");
  // Two columns, rows of 160, by the count of entries made.
  EXPECT_DOUBLE_EQ(f.popup()->pEntries[5]->x, 692);
  EXPECT_DOUBLE_EQ(f.popup()->pEntries[6]->x, 232);
  EXPECT_DOUBLE_EQ(f.popup()->pEntries[6]->y, 80 + 160 * 3);
  ASSERT_TRUE(f.until([&] { return f.iconsPlaced() == 7; }));
  EXPECT_TRUE(std::filesystem::exists(f.temporary() / "moreapp-1.png"));
  EXPECT_EQ(f.server.requests(kPopupList), 1);
}

TEST(ContentServer, ASecondOpeningAsksNothingAfterASuccessAndAsksAgainAfterAFailure) {
  ServedFixture f("fr");
  f.server.failNext(kPopupList, 503);
  f.openPopup();
  ASSERT_TRUE(f.until([&] { return f.popup()->pText->text() != "Chargement..."; }));
  EXPECT_EQ(f.popup()->pText->text(), "La connexion a échoué. Vérifie ta connexion internet.");
  EXPECT_TRUE(f.popup()->pEntries.empty());
  EXPECT_FALSE(gMoreAppsXML);
  f.closePopup();

  f.openPopup();
  ASSERT_TRUE(f.until([&] { return f.popup()->pEntries.size() == 7 && f.iconsPlaced() == 7; }));
  EXPECT_EQ(f.server.requests(kPopupList), 2);
  f.closePopup();

  const int before = f.server.totalRequests();
  f.openPopup();
  EXPECT_EQ(f.popup()->pEntries.size(), 7u);
  EXPECT_EQ(f.iconsPlaced(), 7u);  // from the cache, at once
  f.advance(500);
  EXPECT_EQ(f.server.totalRequests(), before);
}

TEST(ContentServer, ADownloadCutOffByTheServerLeavesNoFile) {
  ServedFixture f;
  std::vector<CrossPromotionEvent> events;
  CrossPromotion source;
  source.init([&](const CrossPromotionEvent& e) { events.push_back(e); });
  ASSERT_TRUE(f.until([&] { return !events.empty(); }));
  ASSERT_EQ(events[0].phase, "init");
  for (const auto& banner : source.banners()) {
    const std::string id = banner.id.substr(std::string("banner").size());
    if (id != "7") f.server.stopMidway("zorvane/moreapps/banners/" + id + ".jpg", 4000);
  }
  // Banner 7 ships with the app; the first other one is cut off.
  while (source.index() <= source.banners().size() && source.banners()[source.index() - 1].id == "banner7") {
    source.load();
    source.show("interstitial");
  }
  const std::string cut = source.banners()[source.index() - 1].id;
  source.load();
  ASSERT_TRUE(f.until([&] { return events.back().phase == "adLoadedFailed"; }));
  EXPECT_FALSE(f.server.running());
  EXPECT_FALSE(source.isLoaded());
  EXPECT_FALSE(std::filesystem::exists(f.temporary() / (cut + ".jpg")));
  for (const auto& file : std::filesystem::directory_iterator(f.temporary()))
    EXPECT_EQ(file.path().filename().string().rfind("banner", 0), std::string::npos) << file.path();
}

TEST(ContentServer, TheButtonShowsTheServersIconsInTurn) {
  ServedFixture f;
  auto button = MoreAppsButton::create(f.scene().view());
  ASSERT_TRUE(button);
  EXPECT_FALSE(button->pDisplayGroup->isVisible);
  ASSERT_TRUE(f.until([&] { return button->pIcon != nullptr; }));
  EXPECT_TRUE(button->pDisplayGroup->isVisible);
  const auto first = button->pIcon;
  ASSERT_TRUE(f.until([&] { return button->pIcon != first; }));
  EXPECT_EQ(button->pBannerIndex, 3u);
  EXPECT_TRUE(std::filesystem::exists(f.temporary() / "2.png"));
}

// Pictures of the popup and the banner overlay, for looking at.
TEST(ContentServer, Pictures) {
  const char* folder = std::getenv("ZENDRA_SHOTS");
  if (!folder) GTEST_SKIP() << "set ZENDRA_SHOTS to a folder to draw the pictures";
  engine::EngineSettings settings;
  settings.headless = true;
  settings.render = true;
  settings.resourceFolder = ZENDRA_ASSETS_DIR;
  const auto scratch = std::filesystem::temp_directory_path() / "zendra-ads-shots";
  std::filesystem::remove_all(scratch);
  settings.documentsFolder = (scratch / "documents").string();
  settings.temporaryFolder = (scratch / "tmp").string();
  {
    engine::Engine engine(settings);
    ASSERT_TRUE(engine.open());
    gEngine = &engine;
    {
      testing::StartupHarness app(engine);
      app.device.localeName = "es";
      app.start();
      ContentServer server(kFixtures);
      ASSERT_TRUE(server.start());
      engine::CurlWebClient web(engine.runtime());
      gCrossSelling.web = &web;
      gCrossSelling.contentServer = server.baseUrl();
      engine.scenes().registerScene("test.blank", [] { return std::make_unique<engine::Scene>(); });
      engine.scenes().gotoScene("test.blank", "", 0);
      app.waitForScene("test.blank");
      openMoreAppsPopup();
      auto popup = [&] { return dynamic_cast<MoreAppsPopup*>(engine.scenes().getScene(MoreAppsPopup::kName)); };
      ASSERT_TRUE(pump(engine, web, [&] {
        std::size_t icons = 0;
        for (const auto& e : popup()->pEntries) icons += e->findByName("icon") != nullptr;
        return icons == 7;
      }));
      engine.runtime().advance(100);
      EXPECT_TRUE(engine.screenshot((std::filesystem::path(folder) / "moreappspopup.png").string()));
      popup()->close();
      engine.runtime().advance(100);

      CrossPromotion source;
      std::vector<std::string> phases;
      source.init([&](const CrossPromotionEvent& e) { phases.push_back(e.phase); });
      ASSERT_TRUE(pump(engine, web, [&] { return !phases.empty(); }));
      source.load();
      ASSERT_TRUE(pump(engine, web, [&] { return source.isLoaded(); }));
      source.show("interstitial");
      engine.runtime().advance(600);
      EXPECT_TRUE(engine.screenshot((std::filesystem::path(folder) / "crosspromotionbanner.png").string()));
      source.overlay().hide();

      // The main menu with the button in its corner, on its second icon.
      zendra::gotoScene(MainMenu::kName);
      app.waitForScene(MainMenu::kName);
      ASSERT_TRUE(pump(engine, web, [&] { return pMoreAppsButton && pMoreAppsButton->pBannerIndex == 3; }));
      engine.runtime().advance(1200);
      EXPECT_TRUE(engine.screenshot((std::filesystem::path(folder) / "mainmenu.png").string()));
      gCrossSelling.web = nullptr;
    }
    gEngine = nullptr;
  }
  std::filesystem::remove_all(scratch);
}

}  // namespace
}  // namespace zendra
