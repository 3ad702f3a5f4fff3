/*
 * Reads the ad accounts from a JSON file, picks the placement that fits the device, and joins both
 * with the remote timings and switches in the record the ads manager starts from.
 * loadAdsAccountSettings() keeps a value only after a check of its form, so the later steps need
 * only tell set from empty. interstitialPlacement() turns an empty id into no value, and
 * buildAdsConfiguration() decides which networks are present at all. toJson() writes that record
 * with the absent networks left out. The waterfall order is parsed here but travels outside the
 * record.
 */
#include "app/core/ads/adsconfiguration.h"

#include <cctype>
#include <functional>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/native/deviceinfo.h"

namespace zendra {
namespace {

const std::string kTag = "ADS SETTINGS";

bool allOf(const std::string& text, const std::function<bool(unsigned char)>& ok) {
  for (unsigned char c : text) {
    if (!ok(c)) return false;
  }
  // Empty text passes the loop without a failure, so it is refused here; otherwise an empty id
  // would count as digits.
  return !text.empty();
}
bool isDigits(const std::string& t) { return allOf(t, [](unsigned char c) { return std::isdigit(c) != 0; }); }
bool isToken(const std::string& t) { return t.size() == 32 && allOf(t, [](unsigned char c) { return std::isalnum(c) != 0; }); }
bool isAppKey(const std::string& t) {
  return t.size() == 9 && allOf(t, [](unsigned char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

// The text at section.key when it has the form; empty otherwise (a present
// value of the wrong form is logged).
std::string readAccount(const nlohmann::json& root, const char* section, const char* key,
                        bool (*valid)(const std::string&)) {
  auto s = root.find(section);
  if (s == root.end() || !s->is_object()) return {};
  auto v = s->find(key);
  if (v == s->end()) return {};
  // The type is tested before get<std::string>(), which throws on anything but a string: a
  // publisherID written as 123 without quotes is logged and left empty. The message names the key
  // and not the value, which keeps account data out of the log.
  if (!v->is_string() || !valid(v->get<std::string>())) {
    engine::log::error(kTag, std::string(section) + "." + key + " has the wrong form; left empty");
    return {};
  }
  return v->get<std::string>();
}

std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

std::optional<std::string> nonEmpty(const std::string& s) {
  if (s.empty()) return std::nullopt;
  return s;
}

}  // namespace

AdsAccountSettings loadAdsAccountSettings(const std::filesystem::path& file) {
  AdsAccountSettings accounts;
  if (!engine::files::exists(file)) {
    engine::log::info(kTag, "No " + file.filename().string() + " in the documents folder: the ad networks get no accounts");
    return accounts;
  }
  auto text = engine::files::readText(file);
  // Exceptions are switched off in parse(), so broken text gives a discarded value, while an
  // unreadable file gives null. Neither is an object, so the one test below catches both, as well
  // as valid JSON of another kind such as an array.
  nlohmann::json root = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!root.is_object()) {
    engine::log::error(kTag, file.filename().string() + " cannot be read as a JSON object; the ad networks get no accounts");
    return accounts;
  }
  accounts.kidozPublisherID = readAccount(root, "kidoz", "publisherID", isDigits);
  accounts.kidozSecurityToken = readAccount(root, "kidoz", "securityToken", isToken);
  accounts.ironSourceAndroidAppKey = readAccount(root, "ironSource", "androidAppKey", isAppKey);
  accounts.superawesomeAndroidPhone = readAccount(root, "superawesome", "androidPhone", isDigits);
  accounts.superawesomeAndroidTablet = readAccount(root, "superawesome", "androidTablet", isDigits);
  accounts.superawesomeAmazonPhone = readAccount(root, "superawesome", "amazonPhone", isDigits);
  accounts.superawesomeAmazonTablet = readAccount(root, "superawesome", "amazonTablet", isDigits);
  accounts.superawesomeIosPhone = readAccount(root, "superawesome", "iosPhone", isDigits);
  accounts.superawesomeIosTablet = readAccount(root, "superawesome", "iosTablet", isDigits);
  return accounts;
}

std::vector<std::string> defaultWaterfall() { return {"superawesome", "kidoz", "ironSource"}; }

std::vector<std::string> parseWaterfall(const std::string& text) {
  std::vector<std::string> names;
  std::size_t start = 0;
  // In "kidoz, ,admob" the pieces end at 5, 7 and 13. The blank middle one is dropped, and after
  // the last piece start becomes 14, past the size of 13, which ends the loop.
  while (start <= text.size()) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string name = trim(text.substr(start, comma - start));
    if (!name.empty()) names.push_back(std::move(name));
    start = comma + 1;
  }
  return names;
}

std::optional<std::string> interstitialPlacement(const engine::DeviceInfo& device, const std::string& platform,
                                                 const AdsAccountSettings& accounts) {
  const std::string system = device.platformName();
  if (system == "Android") {
    // Squares are compared, so no root is needed: 6.0 x 3.6 inches gives 36 + 12.96 = 48.96, a
    // phone, and 6.1 x 3.5 gives 37.21 + 12.25 = 49.46, a tablet.
    const double w = device.displayWidthInches(), h = device.displayHeightInches();
    // A small allowance, so that a diagonal that is 7 inches on paper is not
    // lost to rounding.
    const bool tablet = w * w + h * h >= 49.0 - 1e-9;
    if (platform == "android") return nonEmpty(tablet ? accounts.superawesomeAndroidTablet : accounts.superawesomeAndroidPhone);
    if (platform == "amazon") return nonEmpty(tablet ? accounts.superawesomeAmazonTablet : accounts.superawesomeAmazonPhone);
    return std::nullopt;
  }
  if (system == "iPhone OS" || system == "iOS") {
    return nonEmpty(device.model() == "iPad" ? accounts.superawesomeIosTablet : accounts.superawesomeIosPhone);
  }
  return std::nullopt;
}

nlohmann::json AdsConfiguration::toJson() const {
  nlohmann::json record = {{"adTimer", adTimer},
                           {"adReward", adReward},
                           {"noAdReward", noAdReward},
                           {"crosspromotionProb", crosspromotionProb},
                           {"supportedAds", supportedAds}};
  if (crosspromotion) record["crosspromotion"] = nlohmann::json::object();
  if (kidoz) record["kidoz"] = {{"publisherID", kidoz->publisherID}, {"securityToken", kidoz->securityToken}};
  // A record without an interstitial id still writes placementsIds, as an empty object.
  if (superawesome) {
    nlohmann::json placements = nlohmann::json::object();
    if (superawesome->interstitial) placements["interstitial"] = *superawesome->interstitial;
    record["superawesome"] = {{"testMode", superawesome->testMode}, {"placementsIds", placements}};
  }
  if (ironSource) record["ironSource"] = {{"androidAppKey", ironSource->androidAppKey}, {"debugMode", ironSource->debugMode}};
  return record;
}

AdsConfiguration buildAdsConfiguration(const AdsTimings& timings, std::optional<bool> adsEnabled,
                                       std::optional<bool> crossPromotionEnabled, const AdsAccountSettings& accounts,
                                       const std::optional<std::string>& placement) {
  AdsConfiguration config;
  // Seconds become milliseconds here: 90 gives 90000, and an absent value gives 60000.
  config.adTimer = timings.adTimerSeconds.value_or(60) * 1000;
  config.adReward = timings.adReward.value_or(150);
  config.noAdReward = timings.noAdReward.value_or(50);
  config.crosspromotionProb = timings.crosspromotionProb.value_or(10);
  config.crosspromotion = crossPromotionEnabled.value_or(false);
  if (adsEnabled.value_or(false)) {
    // The records are made even when their accounts are empty. Presence says that the network is
    // wanted; whether an ironSource key is there is tested by the manager before it starts that
    // network.
    config.kidoz = KidozRecord{accounts.kidozPublisherID, accounts.kidozSecurityToken};
    config.superawesome = SuperAwesomeRecord{false, placement};
    config.ironSource = IronSourceRecord{accounts.ironSourceAndroidAppKey, false};
  }
  return config;
}

}  // namespace zendra
