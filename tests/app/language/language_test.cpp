// The language chooser and the language reload: the grid of buttons, what a
// tap on the current language, on another one or beside the buttons does,
// and the scene that is entered again in the new language.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/libs/localize.h"
#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/scenes/chooselanguage.h"
#include "app/scenes/languagereload.h"
#include "app/entryscript.h"
#include "app/scenes/mainmenu.h"
#include "engine/core/log.h"
#include "engine/display/text.h"
#include "engine/io/files.h"
#include "app/mainmenu/shellfixture.h"

namespace zendra {
namespace {

using testing::ShellFixture;

// Each test starts with the main menu open. The helpers look scenes and buttons up afresh on each
// call, because a language change replaces the menu and a pointer kept from before it would go
// stale.
struct ChooserFixture : ShellFixture {
  ChooserFixture() { open(MainMenu::kName); }
  MainMenu* menu() { return dynamic_cast<MainMenu*>(env.engine().scenes().getScene(MainMenu::kName)); }
  ChooseLanguage* chooser() {
    return dynamic_cast<ChooseLanguage*>(env.engine().scenes().getScene(ChooseLanguage::kName));
  }
  // The menu's own language button, as a child's tap releases it.
  void pressLanguageButton() {
    // The callback is called directly, without a touch, and the 400 ms let the chooser come in. A
    // failed ASSERT leaves this helper but not the calling test.
    auto found = menu()->pLayer->getItemById("buttonlanguage");
    auto* button = found ? dynamic_cast<ElasticButtonItem*>(found->first.get()) : nullptr;
    ASSERT_TRUE(button && button->pCallback);
    button->pCallback();
    env.advance(400);
  }
  // The pointer belongs to the chooser's pButtons and must not be kept once the chooser is gone.
  // It is null when the language has no button.
  engine::Group* button(const std::string& code) {
    for (const auto& b : chooser()->pButtons)
      if (b->name == "language_" + code) return b.get();
    return nullptr;
  }
  std::string label(const std::string& code) {
    // A missing button and a button without a text child both give "<no text>", which keeps them
    // apart from a text that is there but empty.
    engine::Group* b = button(code);
    for (std::size_t i = 0; b && i < b->numChildren(); ++i)
      if (auto* text = dynamic_cast<engine::Text*>(b->child(i).get())) return text->text();
    return "<no text>";
  }
  void tapLanguage(const std::string& code) {
    engine::Group* b = button(code);
    ASSERT_NE(b, nullptr) << code;
    // The button's own origin is turned into content coordinates, so the tap hits it wherever the
    // grid has placed it.
    const engine::Point at = b->localToContent({0, 0});
    tap(at.x, at.y);
  }
  // Steps the clock until the scene is on its way in, within 2 s; the
  // reload scene goes on as soon as it has shown, so it is never at rest.
  bool reaches(const std::string& scene) {
    // The scene is checked before each step, so one that is already current counts without moving
    // the clock.
    for (double t = 0; t <= 2000; t += engine::Runtime::kFrameMs) {
      if (current() == scene) return true;
      env.engine().runtime().step();
    }
    return false;
  }
  // Opens the scene, then the chooser over it as its language button does.
  void openChooserOn(const std::string& scene) {
    open(scene);
    engine::OverlayOptions options;
    options.params = {{"scene", scene}};
    env.engine().scenes().showOverlay(ChooseLanguage::kName, options);
    env.advance(600);
  }
  // Taps the language and follows the reload until `scene` is at rest.
  bool changeTo(const std::string& code, const std::string& scene) {
    tapLanguage(code);
    // The reload scene must be seen first. The scene to come back to often has the same name as
    // the one being left, so waiting for it alone could accept the old one still standing there.
    return reaches(LanguageReload::kName) && app.waitForScene(scene);
  }
  std::string optionsFile() {
    // A missing file gives a fixed text, so a comparison before and after also holds when there
    // was no file at either time.
    return engine::files::readText(env.documents() / "options.cfg").value_or("<missing>");
  }
};

TEST(ChooseLanguage, ButtonsLieInRowsOfThreeEachRowCentred) {
  struct Case {
    std::size_t count;
    std::vector<engine::Point> places;
  };
  const engine::Point c{640, 460};
  // Columns lie 365 apart and rows 260 apart around the centre. Two buttons stand at 640 - 182.5
  // and 640 + 182.5; four make two rows at 460 - 130 and 460 + 130, with the single last button
  // back at 640.
  const std::vector<Case> cases = {
      {0, {}},
      {1, {{640, 460}}},
      {2, {{457.5, 460}, {822.5, 460}}},
      {4, {{275, 330}, {640, 330}, {1005, 330}, {640, 590}}},
      // Seven: 3, 3 and 1, the last under the middle of the row above.
      {7, {{275, 200}, {640, 200}, {1005, 200}, {275, 460}, {640, 460}, {1005, 460}, {640, 720}}},
      {9, {{275, 200}, {640, 200}, {1005, 200}, {275, 460}, {640, 460}, {1005, 460}, {275, 720}, {640, 720},
           {1005, 720}}},
  };
  for (const Case& k : cases) {
    const std::vector<engine::Point> got = ChooseLanguage::buttonPlaces(k.count, c);
    // Stops here on a wrong count, as the loop below indexes both lists by the same number.
    ASSERT_EQ(got.size(), k.places.size()) << k.count;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_DOUBLE_EQ(got[i].x, k.places[i].x) << k.count << " button " << i;
      EXPECT_DOUBLE_EQ(got[i].y, k.places[i].y) << k.count << " button " << i;
    }
  }
}

TEST(ChooseLanguage, TheMenusButtonOpensOneLabelledButtonPerOfferedLanguageInOrder) {
  ChooserFixture f;
  f.pressLanguageButton();
  ASSERT_EQ(f.overlay(), ChooseLanguage::kName);
  EXPECT_EQ(f.chooser()->pScene, MainMenu::kName);
  std::vector<std::string> names;
  for (const auto& b : f.chooser()->pButtons) names.push_back(b->name);
  // The order is part of what is checked: it decides which place in the grid each language gets.
  EXPECT_EQ(names, (std::vector<std::string>{"language_en", "language_es", "language_la", "language_de", "language_fr",
                                             "language_it", "language_pt", "language_ru", "language_ca"}));
  EXPECT_EQ(f.label("la"), "Español (Latino)");
  EXPECT_EQ(f.label("ru"), "русский");
  EXPECT_EQ(f.label("ca"), "Català");
}

TEST(ChooseLanguage, SevenOfferedLanguagesStandInRowsOfThreeThreeAndOneOnTheScreen) {
  ChooserFixture f;
  // The list must be changed before the chooser opens, because the buttons are made from it then.
  // The rows become en es de, fr it pt, and ru alone.
  gConfig->pAvailableLanguages = {"en", "es", "de", "fr", "it", "pt", "ru"};
  f.pressLanguageButton();
  ASSERT_EQ(f.chooser()->pButtons.size(), 7u);
  const auto at = [&](const std::string& code) { return f.button(code)->localToContent({0, 0}); };
  EXPECT_DOUBLE_EQ(at("es").y, at("en").y);
  EXPECT_DOUBLE_EQ(at("fr").y - at("en").y, ChooseLanguage::kRowStep);
  EXPECT_DOUBLE_EQ(at("ru").y - at("fr").y, ChooseLanguage::kRowStep);
  EXPECT_DOUBLE_EQ(at("ru").x, at("es").x);
  EXPECT_DOUBLE_EQ(at("de").x - at("es").x, ChooseLanguage::kColumnStep);
  // The block is centred on the content area.
  const auto& area = f.env.engine().stage().contentArea();
  // "es" is the middle column and "fr" begins the middle of three rows, so these two give the
  // centre of the block.
  EXPECT_DOUBLE_EQ(at("es").x, area.width / 2);
  EXPECT_DOUBLE_EQ(at("fr").y, area.height / 2);
}

TEST(ChooseLanguage, TheCurrentLanguageOnlyClosesTheChooser) {
  ChooserFixture f;
  const std::string before = f.optionsFile();
  MainMenu* menu = f.menu();
  f.pressLanguageButton();
  f.tapLanguage("en");
  // Well beyond the 200 ms after which a change of language would begin, so a reload started by
  // mistake would show in the checks below.
  f.env.advance(1500);
  EXPECT_TRUE(f.overlay().empty());
  EXPECT_EQ(f.current(), MainMenu::kName);
  EXPECT_EQ(f.menu(), menu);  // the same menu, not built again
  EXPECT_EQ(gConfig->getLanguage(), "en");
  // Choosing the language already in use stores nothing, so the text language stays unset instead
  // of becoming "en".
  EXPECT_FALSE(gConfig->getTextLanguage().has_value());
  EXPECT_EQ(f.optionsFile(), before);
  EXPECT_EQ(f.plays("tap.mp3"), 1);
}

TEST(ChooseLanguage, ATapBesideTheButtonsClosesItAndChangesNothing) {
  ChooserFixture f;
  MainMenu* menu = f.menu();
  f.pressLanguageButton();
  // A point near the corner of the content area, outside the grid around its centre.
  f.tap(20, 20);
  f.env.advance(1000);
  EXPECT_TRUE(f.overlay().empty());
  EXPECT_EQ(f.menu(), menu);
  EXPECT_EQ(gConfig->getLanguage(), "en");
}

TEST(ChooseLanguage, AnotherLanguageIsStoredAndTheMenuIsBuiltAgainInIt) {
  ChooserFixture f;
  // A weak pointer, so that the test itself doesn't keep the old menu alive. Its expiry later
  // proves that the menu was destroyed.
  std::weak_ptr<engine::Group> oldMenu = f.menu()->viewPtr();
  // An entry left from before the change, there to show that the reload empties the set.
  gSoundInstructions.insert("submenu");
  f.pressLanguageButton();
  f.tapLanguage("ru");
  EXPECT_DOUBLE_EQ(f.button("ru")->xScale, ChooseLanguage::kChosenScale);
  // The choice is in the config and in the options file as soon as the button is tapped, before
  // the reload scene has come in.
  EXPECT_EQ(gConfig->getLanguage(), "ru");
  EXPECT_EQ(gConfig->getTextLanguage(), "ru");
  EXPECT_EQ(gConfig->getVoiceLanguage(), "ru");
  EXPECT_NE(f.optionsFile().find("<language>ru</language>"), std::string::npos);
  // The chooser stays until the change 200 ms later takes it away.
  f.env.advance(100);
  EXPECT_EQ(f.overlay(), ChooseLanguage::kName);
  ASSERT_TRUE(f.reaches(LanguageReload::kName));
  EXPECT_FALSE(gBackButton->pDisplayGroup->isVisible);
  ASSERT_TRUE(f.app.waitForScene(MainMenu::kName));
  EXPECT_TRUE(oldMenu.expired());  // a new menu, not the old one shown again
  ASSERT_NE(f.menu(), nullptr);
  EXPECT_TRUE(gSoundInstructions.empty());
  EXPECT_EQ(_->pCurrentLanguage, "ru");
  EXPECT_TRUE(f.overlay().empty());
}

TEST(ChooseLanguage, OnlyTheFirstOfTwoQuickChoicesCounts) {
  ChooserFixture f;
  f.pressLanguageButton();
  // No time passes between this tap and the next one, so the second lands while the chooser is
  // still open, within the 200 ms before the change. The reload then runs as usual, but with "fr".
  f.tapLanguage("fr");
  ASSERT_TRUE(f.changeTo("de", MainMenu::kName));
  EXPECT_EQ(gConfig->getLanguage(), "fr");
}

TEST(LanguageReload, ASecondChangeReentersTheSceneItWasGivenThisTime) {
  ChooserFixture f;
  f.pressLanguageButton();
  ASSERT_TRUE(f.changeTo("ru", MainMenu::kName));
  // The reload scene of that change may still be loaded: the next change,
  // asked for another scene, must not go where the first one went.
  engine::OverlayOptions options;
  // The chooser now stands over the main menu but is given the title splash, so the scene in the
  // parameters has to decide, not the one underneath.
  options.params = {{"scene", kTitleSplashScene}};
  f.env.engine().scenes().showOverlay(ChooseLanguage::kName, options);
  f.env.advance(600);
  ASSERT_TRUE(f.changeTo("en", kTitleSplashScene));
  // The extra second would reveal a late move to the main menu, the scene of the first change.
  f.env.advance(1000);
  EXPECT_EQ(f.current(), kTitleSplashScene);
  EXPECT_EQ(gConfig->getLanguage(), "en");
}

TEST(ChooseLanguage, ALanguageWithoutANameGetsAButtonWithoutALabel) {
  ChooserFixture f;
  gConfig->pAvailableLanguages = {"en", "xx"};
  // Capturing starts before the press, because the message is logged while the buttons are being
  // made.
  engine::LogCapture log;
  f.pressLanguageButton();
  ASSERT_NE(f.button("xx"), nullptr);
  // Empty and not "<no text>": the button does have a text child, but with nothing in it.
  EXPECT_EQ(f.label("xx"), "");
  EXPECT_TRUE(log.contains("no name for the language 'xx'"));
  // Names are also known for codes that the menu doesn't offer by default.
  EXPECT_EQ(ChooseLanguage::languageName("uk"), "English (GB)");
  EXPECT_EQ(ChooseLanguage::languageName("tr"), "Türk");
}

TEST(LanguageReload, TheSceneToReenterDefaultsToTheMainMenu) {
  struct Case {
    nlohmann::json params;
    std::string scene;
  };
  // The default covers an object without the key, null parameters, a value that is not a string
  // and an empty string. Any other string is passed on as it is, here "scenes.licensesplash".
  for (const Case& c : std::vector<Case>{{nlohmann::json::object(), MainMenu::kName},
                                         {nullptr, MainMenu::kName},
                                         {{{"scene", 3}}, MainMenu::kName},
                                         {{{"scene", ""}}, MainMenu::kName},
                                         {{{"scene", "scenes.licensesplash"}}, "scenes.licensesplash"}})
    EXPECT_EQ(sceneToReenter(c.params), c.scene) << c.params.dump();
}

TEST(LanguageReload, ANewLanguageOnTheTitleSplashEntersTheTitleSplashAgain) {
  ChooserFixture f;
  f.openChooserOn(kTitleSplashScene);
  // The scene comes back under the same name, so the name can't tell the new splash from the old
  // one; the expiry of the old view can.
  std::weak_ptr<engine::Group> oldSplash = f.env.engine().scenes().getScene(kTitleSplashScene)->viewPtr();
  ASSERT_TRUE(f.changeTo("es", kTitleSplashScene));
  EXPECT_TRUE(oldSplash.expired());
  EXPECT_EQ(gConfig->getLanguage(), "es");
}

// As system codes "uk" and "la" mean Ukrainian and Latin, but here they stand for English (GB) and
// Latin American Spanish. Taking them over would give a Ukrainian device British English, so they
// are refused even when offered.
TEST(Config, AnOfferedUkrainianOrLatinCodeIsNeverTakenFromTheSystem) {
  testing::AppEnvironment env;
  for (const std::string system : {"uk", "la"}) {
    // Options kept from the round before could carry a language, so each round starts without the
    // file.
    engine::files::remove(env.documents() / "options.cfg");
    Config config(system);
    // Set before init(), which chooses the language from this list. Both codes are offered, so the
    // fall back to "en" can't come from their absence.
    config.pAvailableLanguages = {"en", "uk", "la", "es"};
    config.init();
    EXPECT_EQ(config.getLanguage(), "en") << system;
  }
}

}  // namespace
}  // namespace zendra
