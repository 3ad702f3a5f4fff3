/*
 * Settles a desktop device's locale and identifier once, in the constructor, so that later
 * questions are answered from stored values. The locale name comes from the first environment
 * variable with a value, is split into language and country, and the settings may then replace
 * either half before the two are joined again. The identifier is read back from its file and
 * checked; a missing or malformed one is made anew and written for the next run.
 */
#include "engine/native/deviceinfo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/native/randomhex.h"

namespace engine {
namespace {

constexpr const char* kTag = "Device";

bool allLetters(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); });
}

std::string lowered(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string raised(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// "pt" with "BR" gives the locale "pt_BR"; "pt" with no country gives plain "pt", without the
// underscore.
LocaleParts makeParts(const std::string& language, const std::string& country) {
  LocaleParts p{language, country, language};
  if (!country.empty()) p.locale += "_" + country;
  return p;
}

std::string loadOrMakeId(const std::string& folder) {
  const std::string path = (std::filesystem::path(folder) / "device-id").string();
  if (auto read = files::exists(path) ? files::readText(path) : std::nullopt) {
    // The file is written with a line end, which must go before the check for exactly 32 digits.
    std::string stored = *read;
    while (!stored.empty() && std::isspace(static_cast<unsigned char>(stored.back()))) stored.pop_back();
    if (isDeviceId(stored)) return stored;
    log::error(kTag, "device identifier file is malformed, making a new one: " + path);
  }
  std::string id = randomHex(32);
  if (!files::makeFolders(folder) || !files::writeText(path, id + "\n")) {
    log::error(kTag, "the device identifier holds for this run only");
  }
  return id;
}

}  // namespace

// For "pt_BR.UTF-8@euro" the base is "pt_BR", cut at the first dot or at-sign, and then splits
// into "pt" and "BR".
LocaleParts parseLocale(const std::string& name) {
  // language[_territory][.codeset][@modifier]
  std::string base = name.substr(0, name.find_first_of(".@"));
  std::string language = base.substr(0, base.find('_'));
  std::string country = base.find('_') == std::string::npos ? "" : base.substr(base.find('_') + 1);
  // An empty name fails allLetters, so an environment without a locale also ends in English.
  if (!allLetters(language) || language.size() > 3 || lowered(language) == "c" || lowered(language) == "posix") {
    return makeParts("en", "");
  }
  // A territory with digits, as in "es_419", is dropped while the language stays.
  if (!allLetters(country) && !country.empty()) country.clear();
  return makeParts(lowered(language), raised(country));
}

bool isDeviceId(const std::string& text) {
  return text.size() == 32 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::optional<std::string> processEnvironment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

DesktopDeviceInfo::DesktopDeviceInfo(DeviceSettings settings, const std::string& idFolder, EnvironmentLookup env)
    : settings_(std::move(settings)) {
  std::string name;
  for (const char* var : {"LC_ALL", "LANG"}) {
    auto value = env ? env(var) : std::nullopt;
    if (value && !value->empty()) {
      name = *value;
      break;
    }
  }
  LocaleParts fromEnv = parseLocale(name);
  // Each half is replaced on its own: a language setting of "fr" over an environment of "pt_BR"
  // gives "fr_BR".
  std::string language = settings_.language ? lowered(*settings_.language) : fromEnv.language;
  std::string country = settings_.country ? raised(*settings_.country) : fromEnv.country;
  locale_ = makeParts(language, country);
  id_ = loadOrMakeId(idFolder);
}

}  // namespace engine
