/*
 * Checks how the options are written to options.cfg, read back on the next run and replaced when
 * the file is damaged, and how a locale name becomes a language code. A fixture test usually
 * stores a text, calls start and compares the getters and the whole file. Each start puts a fresh
 * Config into gConfig over the same documents folder, so a second call stands for the next run of
 * the app. The two tests at the end need no fixture, as they call the language functions directly.
 */
#include "app/core/config.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "support/appenvironment.h"

namespace zendra {
namespace {

// Written out by hand and not built with optionsFile, so the exact bytes are pinned down in one
// place, with the two-space indent and no line break at the end.
const std::string kDefaultFile =
    "<?xml version=\"1.0\"?>\n"
    "<config>\n"
    "  <language>en</language>\n"
    "  <music>true</music>\n"
    "  <voice>true</voice>\n"
    "  <text>true</text>\n"
    "</config>";

// Puts the values in as they are, without escaping, so it only suits texts free of markup
// characters.
std::string optionsFile(const std::string& language, const std::string& music, const std::string& voice,
                        const std::string& text) {
  return "<?xml version=\"1.0\"?>\n<config>\n  <language>" + language + "</language>\n  <music>" + music +
         "</music>\n  <voice>" + voice + "</voice>\n  <text>" + text + "</text>\n</config>";
}

class ConfigTest : public ::testing::Test {
 protected:
  std::filesystem::path options() const { return env.documents() / "options.cfg"; }
  std::string written() const { return engine::files::readText(options()).value_or("<missing>"); }
  // The assertion leaves only this helper: the test is marked as failed but runs on.
  void store(const std::string& text) const { ASSERT_TRUE(engine::files::writeText(options(), text)); }
  // Replaces the previous Config, so a reference returned by an earlier call must not be used
  // after the next one.
  Config& start(const std::string& systemLanguage) {
    gConfig = std::make_unique<Config>(systemLanguage);
    gConfig->init();
    return *gConfig;
  }

  testing::AppEnvironment env;
};

TEST_F(ConfigTest, AFirstRunWritesTheOptionsFileByteForByte) {
  Config& config = start("en");
  EXPECT_EQ(written(), kDefaultFile);
  EXPECT_EQ(config.getLanguage(), "en");
  EXPECT_TRUE(config.getMusicOn());
  EXPECT_TRUE(config.getVoiceOn());
  EXPECT_TRUE(config.getTextOn());
}

TEST_F(ConfigTest, TheSystemLanguageIsMappedToAnOfferedOne) {
  struct Case {
    std::string system, chosen;
  };
  // A system in Latin or Ukrainian reports "la" or "uk", which the app
  // uses for Latin American Spanish and British English: it gets "en".
  for (const Case& c : std::vector<Case>{{"ca", "es"}, {"la", "en"}, {"uk", "en"}, {"ru", "ru"}, {"ja", "en"},
                                         {"", "en"}, {"c", "en"}}) {
    // The case before has written its language to the file, and a stored language would win over
    // the system's.
    engine::files::remove(options());
    // Before init the system's code stands as reported.
    Config config(c.system);
    EXPECT_EQ(config.getLanguage(), c.system);
    config.init();
    EXPECT_EQ(config.getLanguage(), c.chosen) << "system " << c.system;
    EXPECT_EQ(written(), optionsFile(c.chosen, "true", "true", "true"));
  }
}

TEST_F(ConfigTest, AStoredLanguageBeatsTheSystemsAndIsNotChecked) {
  store(optionsFile("fr", "true", "true", "true"));
  EXPECT_EQ(start("es").getLanguage(), "fr");
  // As a system language "ca" would be turned into "es", as tested above. Coming from the file it
  // is taken as it stands.
  store(optionsFile("ca", "true", "true", "true"));
  EXPECT_EQ(start("es").getLanguage(), "ca");
}

TEST_F(ConfigTest, AFlagIsOnOnlyWhenItReadsExactlyTrue) {
  struct Case {
    std::string text;
    bool on;
  };
  // The comparison is exact: other capitals, a leading space, "1" and an empty element all read as
  // off.
  for (const Case& c : std::vector<Case>{
           {"true", true}, {"True", false}, {"TRUE", false}, {"1", false}, {" true", false}, {"", false}}) {
    store(optionsFile("en", c.text, c.text, c.text));
    Config& config = start("en");
    EXPECT_EQ(config.getMusicOn(), c.on) << "'" << c.text << "'";
    EXPECT_EQ(config.getVoiceOn(), c.on) << "'" << c.text << "'";
    EXPECT_EQ(config.getTextOn(), c.on) << "'" << c.text << "'";
  }
}

TEST_F(ConfigTest, EverySetterRewritesTheFileWholeAndTheNextRunReadsIt) {
  start("en");
  gConfig->setMusicOn(false);
  EXPECT_EQ(written(), optionsFile("en", "false", "true", "true"));
  gConfig->setVoiceOn(false);
  gConfig->setTextOn(false);
  gConfig->setLanguage("de");
  // Three setters have run since the last look at the file, and the earlier music value is still
  // there: each save writes all four options.
  EXPECT_EQ(written(), optionsFile("de", "false", "false", "false"));
  Config& again = start("fr");
  EXPECT_EQ(again.getLanguage(), "de");
  EXPECT_FALSE(again.getMusicOn());
  EXPECT_FALSE(again.getVoiceOn());
  EXPECT_FALSE(again.getTextOn());
}

TEST_F(ConfigTest, TextAndVoiceLanguagesSaveButDoNotOutliveTheRun) {
  start("en");
  // With the file gone, its return after the next call proves that the setter saves, even though
  // its value has no element in the file.
  engine::files::remove(options());
  gConfig->setTextLanguage("it");
  EXPECT_EQ(written(), kDefaultFile);  // rewritten, without the value
  gConfig->forceLanguage("pt");
  EXPECT_EQ(gConfig->getLanguage(), "pt");
  EXPECT_EQ(gConfig->getTextLanguage(), "pt");
  EXPECT_EQ(gConfig->getVoiceLanguage(), "pt");
  EXPECT_EQ(written(), optionsFile("pt", "true", "true", "true"));
  Config& again = start("en");
  EXPECT_EQ(again.getLanguage(), "pt");
  // Nothing was stored for these two, so a new run starts with both unset. The plain language "pt"
  // did come back.
  EXPECT_FALSE(again.getTextLanguage());
  EXPECT_FALSE(again.getVoiceLanguage());
}

TEST_F(ConfigTest, AMalformedFileIsKeptAsBadAndCountsAsAFirstRun) {
  // An element left open, a stray end tag, a text without markup and an empty file. The first
  // names "fr", which must not be rescued from it.
  for (const std::string& bad : {std::string("<config><language>fr</language>"), std::string("</config>"),
                                 std::string("not xml at all"), std::string()}) {
    // Frees the name for this case's copy. While it is taken, a damaged file is kept under a
    // numbered name instead.
    engine::files::remove(env.documents() / "options.cfg.bad");
    store(bad);
    engine::LogCapture log;
    Config& config = start("it");
    EXPECT_EQ(config.getLanguage(), "it") << bad;
    EXPECT_EQ(written(), optionsFile("it", "true", "true", "true"));
    EXPECT_EQ(engine::files::readText(env.documents() / "options.cfg.bad"), bad);
    EXPECT_TRUE(log.contains("[CONFIG] - Error: the options file options.cfg cannot be read")) << log.text();
  }
}

// What reading a damaged file could cost is bounded: a well-formed file
// nested without end would overflow the stack, one of many megabytes would
// take seconds and gigabytes. Both are damage, kept aside like any other.
TEST_F(ConfigTest, DeeplyNestedOrOversizedFilesAreKeptAsBad) {
  // Well-formed, 200000 levels deep and 1.4 million bytes long, so far shorter than the padded
  // text below: its depth is what matters.
  std::string deep;
  for (int i = 0; i < 200000; ++i) deep += "<a>";
  for (int i = 0; i < 200000; ++i) deep += "</a>";
  // Valid options followed by 5 MiB of spaces, so only the size speaks against it. Its music value
  // is "false", which is how the check for music being on shows that nothing was taken from it.
  const std::string padded = optionsFile("fr", "false", "true", "true") + std::string(5 * 1024 * 1024, ' ');
  for (const std::string* bad : std::initializer_list<const std::string*>{&deep, &padded}) {
    engine::files::remove(env.documents() / "options.cfg.bad");
    store(*bad);
    engine::LogCapture log;
    Config& config = start("it");
    EXPECT_EQ(config.getLanguage(), "it");
    EXPECT_TRUE(config.getMusicOn());
    EXPECT_EQ(written(), optionsFile("it", "true", "true", "true"));
    EXPECT_EQ(engine::files::readText(env.documents() / "options.cfg.bad").value_or("").size(), bad->size());
    EXPECT_TRUE(log.contains("[CONFIG] - Error: the options file options.cfg")) << log.text();
  }
}

TEST_F(ConfigTest, EveryDamagedFileIsKeptUnderItsOwnName) {
  const std::string damaged[] = {"first", "second", "third"};
  for (const std::string& bad : damaged) {
    store(bad);
    engine::LogCapture log;
    start("it");
  }
  // Nothing is removed between the rounds, so the first copy takes the plain name and the later
  // ones count up from 1. No copy overwrites an earlier one.
  EXPECT_EQ(engine::files::readText(env.documents() / "options.cfg.bad"), "first");
  EXPECT_EQ(engine::files::readText(env.documents() / "options.cfg.bad.1"), "second");
  EXPECT_EQ(engine::files::readText(env.documents() / "options.cfg.bad.2"), "third");
}

TEST_F(ConfigTest, AMissingElementKeepsThatOptionsValue) {
  // Only the music is stored. The language then comes from the system and the other two flags keep
  // their default, on.
  store("<config>\n  <music>false</music>\n</config>");
  Config& config = start("ru");
  EXPECT_EQ(config.getLanguage(), "ru");
  EXPECT_FALSE(config.getMusicOn());
  EXPECT_TRUE(config.getVoiceOn());
  EXPECT_TRUE(config.getTextOn());
}

TEST_F(ConfigTest, ValuesThatWouldBreakTheMarkupReadBack) {
  start("en");
  gConfig->setLanguage("a<b&\"c\"");
  // Unescaped, these characters would make the file malformed, and the new run would fall back to
  // the system's "en".
  EXPECT_EQ(start("en").getLanguage(), "a<b&\"c\"");
}

TEST_F(ConfigTest, AFailedWriteKeepsTheValuesAndTheNextSetterTriesAgain) {
  start("en");
  // The file has to go first, since a folder cannot be created under a name that a file holds.
  engine::files::remove(options());
  std::filesystem::create_directories(options());  // a folder in the file's way
  engine::LogCapture log;
  gConfig->setMusicOn(false);
  EXPECT_FALSE(gConfig->getMusicOn());
  EXPECT_TRUE(log.contains("Error")) << log.text();
  std::filesystem::remove(options());
  gConfig->setVoiceOn(false);
  // Music is off in the file although its own save failed: the value stayed in memory and went out
  // with the next setter's save.
  EXPECT_EQ(written(), optionsFile("en", "false", "false", "true"));
}

TEST_F(ConfigTest, AnotherFileNameIsUsedWithoutSavingAtOnce) {
  Config& config = start("en");
  config.setFileName("other.cfg");
  EXPECT_FALSE(engine::files::exists(env.documents() / "other.cfg"));
  config.setTextOn(false);
  EXPECT_EQ(engine::files::readText(env.documents() / "other.cfg"), optionsFile("en", "true", "true", "false"));
}

TEST(ConfigLanguage, TheLanguageOfALocaleNameIsItsBareCode) {
  struct Case {
    std::string locale, code;
  };
  // The code ends at the first "_", "." or "@" and is put in lower case, so "RU_ru" gives "ru".
  // "C" gives "c", which Config turns into "en".
  for (const Case& c : std::vector<Case>{{"fr_FR.UTF-8", "fr"}, {"pt_BR", "pt"}, {"de", "de"}, {"RU_ru", "ru"},
                                         {"ca_ES@valencia", "ca"}, {"en.UTF-8", "en"}, {"C", "c"}, {"", ""}}) {
    EXPECT_EQ(languageOfLocale(c.locale), c.code) << c.locale;
  }
}

TEST(ConfigLanguage, TheEnvironmentIsReadInTheLibrarysOrder) {
  struct Saved {
    const char* name;
    std::optional<std::string> value;
  };
  // The variables belong to the whole process, so they are put back at the end. The values are
  // copied because setenv may invalidate what getenv returned, and an unset variable is kept apart
  // from an empty one.
  std::vector<Saved> saved;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
  }
  ::setenv("LC_ALL", "", 1);
  ::setenv("LC_MESSAGES", "it_IT.UTF-8", 1);
  ::setenv("LANG", "fr_FR.UTF-8", 1);
  // LC_ALL is set but empty, which counts as not set, so LC_MESSAGES decides. Once LC_ALL has a
  // value it wins, and LANG is asked last.
  EXPECT_EQ(systemLanguageCode(), "it");
  ::setenv("LC_ALL", "de_DE", 1);
  EXPECT_EQ(systemLanguageCode(), "de");
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_MESSAGES");
  EXPECT_EQ(systemLanguageCode(), "fr");
  ::unsetenv("LANG");
  EXPECT_EQ(systemLanguageCode(), "");
  for (const auto& s : saved) {
    if (s.value) ::setenv(s.name, s.value->c_str(), 1);
    else ::unsetenv(s.name);
  }
}

}  // namespace
}  // namespace zendra
