/*
 * Checks where the device's language, country and identifier come from. The environment is passed
 * in as a lookup function, so the tests do not depend on the machine's own variables. Settings
 * come before LC_ALL, and LC_ALL before LANG. The identifier is kept in a file in the given
 * folder, so a second object on the same folder must return the same one.
 */
#include "engine/native/deviceinfo.h"

#include <gtest/gtest.h>

#include <map>

#include "../net/scratchfolder.h"
#include "engine/core/log.h"

namespace engine {
namespace {

// The lambda holds its own copy of the map, so it outlives the argument. An absent name gives
// nullopt, which differs from a variable that is present without text.
EnvironmentLookup fakeEnv(std::map<std::string, std::string> vars) {
  return [vars](const std::string& name) -> std::optional<std::string> {
    auto it = vars.find(name);
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
}

TEST(DeviceInfo, LocaleNamesGiveLanguageCountryAndLocale) {
  struct Case {
    std::string name, language, country, locale;
  };
  // Encoding and modifier are cut off and the country is put in upper case, so es_es.utf8 gives
  // es_ES. Names that are no language, such as C or a path, fall back to en.
  const Case cases[] = {
      {"pt_BR.UTF-8", "pt", "BR", "pt_BR"},
      {"de_DE@euro", "de", "DE", "de_DE"},
      {"es_es.utf8", "es", "ES", "es_ES"},
      {"fr", "fr", "", "fr"},
      {"C", "en", "", "en"},
      {"POSIX", "en", "", "en"},
      {"C.UTF-8", "en", "", "en"},
      {"", "en", "", "en"},
      {"../../etc", "en", "", "en"},
      {"en_12", "en", "", "en"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LocaleParts p = parseLocale(c.name);
    EXPECT_EQ(p.language, c.language);
    EXPECT_EQ(p.country, c.country);
    EXPECT_EQ(p.locale, c.locale);
  }
}

TEST(DeviceInfo, LcAllWinsOverLangAndSettingsWinOverBoth) {
  testing::ScratchFolder folder;
  DesktopDeviceInfo both({}, folder.str(), fakeEnv({{"LC_ALL", "it_IT.UTF-8"}, {"LANG", "pt_BR.UTF-8"}}));
  EXPECT_EQ(both.locale(), "it_IT");
  DesktopDeviceInfo langOnly({}, folder.str(), fakeEnv({{"LC_ALL", ""}, {"LANG", "pt_BR.UTF-8"}}));
  EXPECT_EQ(langOnly.locale(), "pt_BR");
  DeviceSettings settings;
  // Case is evened out for settings too: ES and mx become es_MX.
  settings.language = "ES";
  settings.country = "mx";
  settings.screenWidthPixels = 2048;
  DesktopDeviceInfo overridden(settings, folder.str(), fakeEnv({{"LANG", "pt_BR.UTF-8"}}));
  EXPECT_EQ(overridden.language(), "es");
  EXPECT_EQ(overridden.country(), "MX");
  EXPECT_EQ(overridden.locale(), "es_MX");
  EXPECT_EQ(overridden.screenWidthPixels(), 2048);
  DesktopDeviceInfo none({}, folder.str(), fakeEnv({}));
  EXPECT_EQ(none.language(), "en");
}

TEST(DeviceInfo, TheIdentifierIsMadeOnceAndKept) {
  testing::ScratchFolder folder;
  // The object is a temporary and gone after this line, so the next one can know the identifier
  // only from the file.
  std::string first = DesktopDeviceInfo({}, folder.str(), fakeEnv({})).deviceId();
  EXPECT_TRUE(isDeviceId(first)) << first;
  EXPECT_EQ(DesktopDeviceInfo({}, folder.str(), fakeEnv({})).deviceId(), first);
  EXPECT_EQ(testing::readWhole(folder.path() / "device-id"), first + "\n");
  testing::ScratchFolder other;
  EXPECT_NE(DesktopDeviceInfo({}, other.str(), fakeEnv({})).deviceId(), first);
}

TEST(DeviceInfo, AMalformedIdentifierFileIsReplaced) {
  // Upper-case hex digits are refused, and so are 31 digits instead of 32.
  for (const std::string bad : {"", "XYZ", "0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcde"}) {
    SCOPED_TRACE(bad);
    testing::ScratchFolder folder;
    ASSERT_TRUE(testing::writeWhole(folder.path() / "device-id", bad));
    LogCapture logs;
    std::string id = DesktopDeviceInfo({}, folder.str(), fakeEnv({})).deviceId();
    EXPECT_TRUE(isDeviceId(id));
    EXPECT_TRUE(logs.contains("[Device] - Error: device identifier file is malformed"));
    // The replacement was written back, as a new object reads the same identifier.
    EXPECT_EQ(DesktopDeviceInfo({}, folder.str(), fakeEnv({})).deviceId(), id);
  }
}

TEST(DeviceInfo, AnUnwritableFolderStillGivesAnIdentifier) {
  LogCapture logs;
  // No folder can be created under /proc, so the identifier cannot be stored and the log says so.
  DesktopDeviceInfo info({}, "/proc/no-such-folder", fakeEnv({}));
  EXPECT_TRUE(isDeviceId(info.deviceId()));
  EXPECT_TRUE(logs.contains("this run only"));
}

}  // namespace
}  // namespace engine
