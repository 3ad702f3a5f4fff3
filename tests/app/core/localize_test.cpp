/*
 * Checks how texts are translated, from a table file and from XML elements that carry their own
 * translations. The fixture sets up a French Config first, because a Localize takes its current
 * language from gConfig when it is built. The load helper then installs a new one with a table
 * from the fixtures folder, and the tests compare what comes back when a language, an entry or the
 * whole table is missing. The second fixture runs the same code on the table that ships with the
 * app.
 */
#include "app/core/booksystem/libs/localize.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/xmlparser.h"
#include "engine/core/log.h"
#include "fixtureresources.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

class LocalizeTest : public ::testing::Test {
 protected:
  // The settings are a parameter so that a derived fixture can pick another resource folder. The
  // environment is built in the initialiser list, before the body creates and loads the Config.
  explicit LocalizeTest(engine::EngineSettings settings = testing::fixtureResources()) : env(std::move(settings)) {
    gConfig = std::make_unique<Config>("fr");
    gConfig->init();
  }
  // The path must be set before init, which reads the table. Each call replaces the global object,
  // so a reference from an earlier call ends with the next.
  Localize& load(const std::string& table) {
    _ = std::make_unique<Localize>();
    _->setPath(engine::BaseFolder::Resource, table);
    _->init();
    return *_;
  }

  testing::AppEnvironment env;
};

TEST_F(LocalizeTest, TheCurrentLanguageComesFromTheConfiguration) {
  EXPECT_EQ(Localize().pCurrentLanguage, "fr");
}

TEST_F(LocalizeTest, TFallsBackToTheDefaultLanguageThenToTheTextItself) {
  Localize& l = load("localize/strings.lan");
  struct Case {
    std::string text;
    std::optional<std::string> language;
    std::string expected;
  };
  // A case without a language uses the current one, "fr". "Colour" expects "Color", which differs
  // from its key and so shows that the entry's "en" text was used and not the key itself.
  for (const Case& c : std::vector<Case>{
           {"Play", std::nullopt, "Jouer !"},       // current language; the later "fr" wins
           {"Play", "es", "Jugar"},                 // the first of equal originals wins whole
           {"Play", "it", "Play"},                  // the second "Play" added nothing
           {"Play", "de", "Play"},                  // an empty translation adds nothing
           {"Colour", std::nullopt, "Color"},       // no "fr": the entry's "en" text
           {"Colour", "ru", "Цвет"},
           {"  Spaced & kept  ", "es", "Con espacios"},  // the key is the text exactly
           {"Spaced & kept", "es", "Spaced & kept"},
           {"Not in the table", "es", "Not in the table"},
       }) {
    EXPECT_EQ(l.t(c.text, c.language), c.expected) << c.text << " / " << c.language.value_or("current");
  }
}

TEST_F(LocalizeTest, AnEntryWithoutTheDefaultLanguageGivesTheTextItself) {
  Localize& l = load("localize/strings_es.lan");  // one string only, source language "es"
  // Neither the current "fr" nor the default "en" is in this entry, so the text comes back
  // unchanged.
  EXPECT_EQ(l.t("Hola"), "Hola");
  EXPECT_EQ(l.t("Hola", "es"), "Hola");
  EXPECT_EQ(l.t("Hola", "de"), "Hallo");
  ASSERT_EQ(l.pStrings.size(), 1u);
  EXPECT_EQ(l.pStrings.at("Hola").count("en"), 0u);
}

TEST_F(LocalizeTest, AStringWithoutAnOriginalIsLeftOutAndSaidSo) {
  engine::LogCapture log;
  Localize& l = load("localize/strings.lan");
  // The three are "Play", "Colour" and the spaced text. The second "Play" shares its key with the
  // first, and the string without an original has no key.
  EXPECT_EQ(l.pStrings.size(), 3u);
  EXPECT_TRUE(log.contains("[LOCALIZE MODULE]")) << log.text();
}

TEST_F(LocalizeTest, AMissingOrBrokenTableLogsAndLeavesTextsAsTheyAre) {
  // A file that is not there, one that cannot be parsed and a path that climbs out of the resource
  // folder all end the same way, with an empty table and one message.
  for (const std::string& table : {std::string("localize/missing.lan"), std::string("localize/broken.lan"),
                                   std::string("../outside.lan")}) {
    engine::LogCapture log;
    Localize& l = load(table);
    EXPECT_TRUE(l.pStrings.empty()) << table;
    EXPECT_EQ(l.t("Hola", "de"), "Hola");
    EXPECT_TRUE(log.contains("[LOCALIZE MODULE] - Error: cannot read the translation table")) << log.text();
  }
}

TEST_F(LocalizeTest, WithoutAConfigurationItSaysSoAndSpeaksTheDefaultLanguage) {
  gConfig.reset();
  // The capture has to exist before the Localize, as the message comes from its constructor.
  engine::LogCapture log;
  Localize l;
  EXPECT_TRUE(log.contains("[LOCALIZE MODULE] - ERROR: Necessary dependency not defined: CONFIG")) << log.text();
  EXPECT_EQ(l.pCurrentLanguage, "en");
}

TEST_F(LocalizeTest, TranslationsOfAnXmlElementFallBackToTheEmptyText) {
  Localize& l = load("localize/strings.lan");
  // The document's root is a wrapper, and its first child is the outermost element of the text.
  // Pass only well-formed XML, since the root is used unchecked.
  auto element = [](const std::string& xml) {
    auto doc = xmlparser::newParser().ParseXmlText(xml);
    return doc.root->children().at(0);
  };
  struct Case {
    std::string xml;
    std::optional<std::string> language;
    std::optional<std::string> expected;
  };
  const std::string three =
      "<t><translation lang='es'>Hola</translation><translation lang='de'>Hallo</translation>"
      "<translation lang='en'>Hello</translation></t>";
  // No translation element gives no value. A single translation is used whatever its language.
  // Among several, one that fits neither the request, the current language nor the default gives
  // an empty text, and of two for the same language the last wins.
  for (const Case& c : std::vector<Case>{
           {"<t/>", std::nullopt, std::nullopt},
           {"<t>plain</t>", "es", std::nullopt},
           {"<t><translation lang='de'>Hallo</translation></t>", std::nullopt, "Hallo"},
           {"<t><translation lang='de'>Hallo</translation></t>", "es", "Hallo"},
           {three, std::nullopt, "Hello"},  // current "fr" missing: the default language
           {three, "de", "Hallo"},
           {three, "it", "Hello"},
           {"<t><translation lang='es'>Hola</translation><translation lang='de'>Hallo</translation></t>",
            std::nullopt, ""},
           {"<t><translation lang='fr'>Un</translation><translation lang='fr'>Deux</translation></t>", std::nullopt,
            "Deux"},
       }) {
    EXPECT_EQ(l.getTranslationFromXML(element(c.xml), c.language), c.expected) << c.xml;
  }
  l.setLanguage("es");
  // "it" is missing, so the current "es" is taken before the default "en", although the element
  // has both.
  EXPECT_EQ(l.getTranslationFromXML(element(three), "it"), "Hola");  // then the current language
  EXPECT_EQ(l.getTranslationFromXML(XmlNodePtr{}), std::nullopt);
}

// Uses the default engine settings in place of the fixtures folder, so that the app's own
// resources are found.
class BundledTable : public LocalizeTest {
 protected:
  BundledTable() : LocalizeTest(engine::EngineSettings{}) {}
};

TEST_F(BundledTable, TheAppsTranslationTableReadsInEveryLanguage) {
  engine::LogCapture log;
  _ = std::make_unique<Localize>();
  // No path is set here, so init reads the table from its default place.
  _->init();
  // Every text of the table, the shell's own and the games' alike.
  std::ifstream file(std::string(ZENDRA_ASSETS_DIR) + "/resource/strings.lan");
  // The extra parentheses around the first iterator keep this from being parsed as the declaration
  // of a function.
  const std::string table((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::size_t texts = 0;
  // Counts the opening tags in the raw text, starting one character after each hit so that the
  // same tag is not found again.
  for (auto at = table.find("<original>"); at != std::string::npos; at = table.find("<original>", at + 1)) ++texts;
  EXPECT_GE(texts, 28u);
  // The table is keyed by the original text, so a duplicate or a left-out string would make it
  // smaller than the count. A file that could not be opened already fails the minimum above.
  EXPECT_EQ(_->pStrings.size(), texts);
  EXPECT_EQ(_->t("Yes"), "Oui");
  EXPECT_EQ(_->t("No", "ru"), "Нет");
  EXPECT_EQ(_->t("Loading...", "ca"), "S'està carregant...");
  EXPECT_EQ(_->t("Rate it now", "de"), "Jetzt bewerten");
  EXPECT_FALSE(log.contains("Error")) << log.text();
}

}  // namespace
}  // namespace zendra
