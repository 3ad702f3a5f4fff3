#pragma once
// "core.ads.adsconfiguration": the record the full ads manager is made
// from, the waterfall order beside it, and the ad accounts it names.
//
// The accounts (publisher id, security token, app key, placement ids) are
// never built into the app: they are read from "ads_settings.json" in the
// documents folder when that file exists, and are empty otherwise. The file
// is an operator's, kept out of version control:
//   { "kidoz": { "publisherID": "123", "securityToken": "<32 letters/digits>" },
//     "ironSource": { "androidAppKey": "<9 lower-case hex digits>" },
//     "superawesome": { "androidPhone": "1", "androidTablet": "2",
//                       "amazonPhone": "3", "amazonTablet": "4",
//                       "iosPhone": "5", "iosTablet": "6" } }
// A value of the wrong form is logged and left empty.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {
class DeviceInfo;
}  // namespace engine

namespace zendra {

struct AdsAccountSettings {
  std::string kidozPublisherID;
  std::string kidozSecurityToken;
  std::string ironSourceAndroidAppKey;
  std::string superawesomeAndroidPhone, superawesomeAndroidTablet;
  std::string superawesomeAmazonPhone, superawesomeAmazonTablet;
  std::string superawesomeIosPhone, superawesomeIosTablet;
};

inline const std::string kAdsSettingsFile = "ads_settings.json";

// The accounts of the file; all empty (the absence logged) when there is
// none, and for a file that cannot be read or decoded (logged as an error).
AdsAccountSettings loadAdsAccountSettings(const std::filesystem::path& file);

// The timings the remote source gave; each one absent takes its default.
struct AdsTimings {
  std::optional<double> adTimerSeconds;  // 60
  std::optional<double> crosspromotionProb;  // 10
  std::optional<double> adReward;  // 150
  std::optional<double> noAdReward;  // 50
  std::optional<std::vector<std::string>> waterfall;  // defaultWaterfall()
};

std::vector<std::string> defaultWaterfall();
// The names between commas, each stripped of surrounding whitespace, in the
// order written; runs of commas and blank names give nothing.
std::vector<std::string> parseWaterfall(const std::string& text);

// The SuperAwesome interstitial placement for this device: on an Android
// device, the platform's ("android" or "amazon") phone or tablet id (a
// tablet has a diagonal of 7 inches or more); on iOS the phone or tablet id
// (an "iPad" is a tablet); nothing elsewhere or when the id is not set.
std::optional<std::string> interstitialPlacement(const engine::DeviceInfo& device, const std::string& platform,
                                                 const AdsAccountSettings& accounts);

struct KidozRecord {
  std::string publisherID;
  std::string securityToken;
};
struct SuperAwesomeRecord {
  bool testMode = false;
  std::optional<std::string> interstitial;  // the placementsIds entry
};
struct IronSourceRecord {
  std::string androidAppKey;
  bool debugMode = false;
};

struct AdsConfiguration {
  double adTimer = 60000;  // ms
  double adReward = 150;
  double noAdReward = 50;
  double crosspromotionProb = 10;
  std::vector<std::string> supportedAds = {"interstitial"};
  bool crosspromotion = false;  // whether the empty `crosspromotion` record is present
  std::optional<KidozRecord> kidoz;
  std::optional<SuperAwesomeRecord> superawesome;
  std::optional<IronSourceRecord> ironSource;

  // The record under its binding field names.
  nlohmann::json toJson() const;
};

// The record for the switches: `crosspromotion` only when cross-promotion
// is on, the three networks only when ads are on. An absent switch counts
// as off here.
AdsConfiguration buildAdsConfiguration(const AdsTimings& timings, std::optional<bool> adsEnabled,
                                       std::optional<bool> crossPromotionEnabled, const AdsAccountSettings& accounts,
                                       const std::optional<std::string>& placement);

}  // namespace zendra
