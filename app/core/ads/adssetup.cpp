/*
 * Turns the answer of one remote source, or its failure, into two optional switches and a set of
 * timings, and leads each path that has a gConfig to createManager. run copies the switches from
 * gConfig and picks the source; onFlagsFile and onRemoteConfig overwrite the copies and, on a
 * usable answer, write them back through storeSwitches before the manager is made. After a failed
 * answer the copies stand and gConfig is left as it was. An absent switch stays distinct from
 * false until createManager, which does not count it as off.
 */
#include "app/core/ads/adssetup.h"

#include "app/core/ads/oemmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "engine/core/log.h"

namespace zendra {

// Set once by the ads set-up; absent until then.
std::unique_ptr<AdsManager> gAdsManager;

namespace {

// An absent switch prints as "nil", so the log tells it apart from one that is off.
std::string boolText(std::optional<bool> value) {
  if (!value) return "nil";
  return *value ? "true" : "false";
}

std::string numberText(std::optional<double> value) {
  if (!value) return "nil";
  // Going through JSON gives the short form of the number: 0.3 prints as "0.3", where
  // std::to_string would print "0.300000".
  nlohmann::json j = *value;
  return j.dump();
}

// A value of another type counts as missing: the text "true" or the number 1 gives nullopt.
// get<bool> is reached only for a real boolean, so it cannot throw here.
std::optional<bool> entryBool(const nlohmann::json& entry, const std::string& key) {
  auto it = entry.find(key);
  if (it == entry.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

}  // namespace

AdsSetup::AdsSetup(AdsSetupServices services) : services_(std::move(services)) {}

std::string AdsSetup::flagsFileUrl() const { return services_.contentServer + "zorvane/app_flags.json?a=timestamp"; }

void AdsSetup::run() {
  if (!gConfig) {
    engine::log::error(kTag, "gConfig does not exist; ads are not set up");
    return;
  }
  // Copied before a source is asked, because these values are what createManager works with when
  // the answer fails.
  adsEnabled_ = gConfig->pAdsEnabled;
  crossPromotionEnabled_ = gConfig->pCrossPromotionEnabled;
  const std::string& platform = gConfig->pPlatform;
  if (platform == "apple") {
    engine::log::info(kFlagsTag, "Try to download flags file");
    if (!services_.web) {
      // A missing client is reported as a failed download, so both take the same way to the
      // defaults.
      engine::WebResponse none;
      none.isError = true;
      none.errorMessage = "no web client";
      onFlagsFile(none);
      return;
    }
    // The callback holds a bare this, so it is valid only while this object lives.
    services_.web->get(engine::WebRequest(flagsFileUrl()), [this](const engine::WebResponse& r) { onFlagsFile(r); },
                       life_.watch());
    return;
  }
  // The comparison is exact, so "amazonunderground" does not match "amazon" and goes on to the
  // remote configuration. "apple" has already returned above, so an "apple" simulator reads the
  // flags file too.
  if (services_.isSimulator || platform == "OEM" || platform == "amazon") {
    engine::log::info(kTag, "FIREBASE CONFIG INIT FAILED - INIT APP WITH DEFAULT VALUES");
    createManager();
    return;
  }
  engine::log::info(kTag, "FIREBASE CONFIG - TRY TO FETCH DATA");
  if (!services_.remoteConfig) {
    engine::RemoteConfigResult none;
    none.error = "no remote-configuration service";
    onRemoteConfig(none);
    return;
  }
  services_.remoteConfig->fetch([this](const engine::RemoteConfigResult& r) { onRemoteConfig(r); }, life_.watch());
}

// Works inwards: the transfer, the JSON object, its "descriptors" table, then the entry under this
// app's bundle id. Each failed step leaves before the switches are touched, so a file that is only
// partly usable changes nothing.
void AdsSetup::onFlagsFile(const engine::WebResponse& response) {
  if (response.isError || response.status != 200 || response.body.empty()) {
    engine::log::info(kFlagsTag, "Cannot check flags file " + std::to_string(response.status) + " " +
                                     (response.isError ? response.errorMessage : response.body));
    engine::log::info(kFlagsTag, "CONFIG INIT FAILED - INIT APP WITH DEFAULT VALUES");
    createManager();
    return;
  }
  // With exceptions turned off, a body that is not JSON gives a discarded value, which fails the
  // is_object test just as an array would.
  const nlohmann::json flags = nlohmann::json::parse(response.body, nullptr, false);
  if (!flags.is_object()) {
    engine::log::info(kFlagsTag, "Flags file is wrong.");
    createManager();
    return;
  }
  auto descriptors = flags.find("descriptors");
  if (descriptors == flags.end() || !descriptors->is_object()) {
    engine::log::info(kFlagsTag, "Descriptors table is null.");
    createManager();
    return;
  }
  auto entry = descriptors->find(services_.bundleId);
  if (entry == descriptors->end() || !entry->is_object()) {
    engine::log::info(kFlagsTag, "Cannot found App Bundle Id");
    createManager();
    return;
  }
  // Only "apple" reads the file, so its keys carry that prefix.
  crossPromotionEnabled_ = entryBool(*entry, "apple_crosspromotion_enabled");
  // A key that is missing or not a boolean replaces the value copied from gConfig with an absent
  // one; the old value does not stay.
  adsEnabled_ = entryBool(*entry, "apple_ads_enabled");
  storeSwitches();
  createManager();
}

void AdsSetup::onRemoteConfig(const engine::RemoteConfigResult& result) {
  if (!result.ok) {
    engine::log::info(kTag, "FIREBASE CONFIG INIT FAILED - INIT APP WITH DEFAULT VALUES");
    createManager();
    return;
  }
  // The service can switch ads off, never on.
  if (adsEnabled_.value_or(false)) {
    if (auto ads = result.boolean("ads_enabled")) adsEnabled_ = *ads;
    engine::log::info(kRemoteTag, "Ads Enabled " + boolText(adsEnabled_));
  }
  // Unlike the ads switch, this one can be turned either way by the service. Without an answer for
  // it, the value from gConfig stays.
  if (auto cp = result.boolean("cp_enabled")) crossPromotionEnabled_ = *cp;
  engine::log::info(kRemoteTag, "Ads Cross Promotion Enabled " + boolText(crossPromotionEnabled_));
  // Numbers the service leaves out stay absent and are passed on that way, with no range check
  // here. A missing waterfall is filled in by createManager.
  AdsTimings timings;
  timings.adTimerSeconds = result.number("ad_timer");
  timings.crosspromotionProb = result.number("cp_prob");
  timings.adReward = result.number("ad_reward");
  timings.noAdReward = result.number("no_ad_reward");
  engine::log::info(kRemoteTag, "Ads Timer " + numberText(timings.adTimerSeconds));
  engine::log::info(kRemoteTag, "Cross Promotion Probability " + numberText(timings.crosspromotionProb));
  engine::log::info(kRemoteTag, "Ads Reward " + numberText(timings.adReward));
  engine::log::info(kRemoteTag, "No Ad Reward " + numberText(timings.noAdReward));
  if (auto order = result.text("ads_waterfall")) {
    engine::log::info(kRemoteTag, "WaterFallOrder " + *order);
    timings.waterfall = parseWaterfall(*order);
  }
  // CrossPromotion::init reads its switch from gConfig, so the settled value has to be there
  // before a manager that might start it is made.
  storeSwitches();
  createManager(timings);
}

void AdsSetup::storeSwitches() {
  if (!gConfig) return;
  // gConfig holds plain flags: a switch the source left out reads as off.
  gConfig->pAdsEnabled = adsEnabled_.value_or(false);
  gConfig->pCrossPromotionEnabled = crossPromotionEnabled_.value_or(false);
}

void AdsSetup::createManager(const AdsTimings& timings) {
  if (created_) return;  // the manager is set exactly once
  created_ = true;
  engine::log::info(kTag, "INIT ADS SYSTEM");
  const std::string platform = gConfig ? gConfig->pPlatform : "";
  // An absent optional does not equal false, so only two explicit falses count as both off. With
  // ads off and cross-promotion on or absent, the full manager is still made, as cross-promotion
  // can run without the networks.
  const bool bothOff = adsEnabled_ == false && crossPromotionEnabled_ == false;
  if (platform == "OEM" || bothOff) {
    engine::log::info(kTag, "ADS WILL NOT BE ENABLED " + platform + " " + boolText(adsEnabled_));
    gAdsManager = std::make_unique<OemManager>();
    return;
  }
  AdsAccountSettings accounts = loadAdsAccountSettings(services_.accountsFile);
  // Without a device there is nothing to dereference, so the placement stays absent and is passed
  // on as such.
  std::optional<std::string> placement =
      services_.device ? interstitialPlacement(*services_.device, platform, accounts) : std::nullopt;
  configuration_ = buildAdsConfiguration(timings, adsEnabled_, crossPromotionEnabled_, accounts, placement);
  waterfall_ = timings.waterfall.value_or(defaultWaterfall());
  // Calling an empty std::function would throw, hence the test. An empty factory and one that
  // returns null both leave gAdsManager unset, and the check below covers the two.
  if (services_.makeCompleteManager) gAdsManager = services_.makeCompleteManager(*configuration_, waterfall_);
  if (!gAdsManager) {
    engine::log::info(kTag, "No full ads manager in this build: every ad request completes at once");
    gAdsManager = std::make_unique<OemManager>();
  }
}

}  // namespace zendra
