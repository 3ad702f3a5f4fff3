/*
 * Serves ad requests from several ad networks, with one open ad at a time. show() walks the
 * waterfall and opens the first network that has an ad loaded, then falls back to Appodeal and
 * last to cross-promotion. The clients answer through listeners, which turn the networks' own
 * phases into the same few steps: mark the ad displayed, report a reward, end the request. open_,
 * showWatch_ and pCallback hold the current request, and finishOpen() closes it, restarting the
 * gap first when an interstitial has ended. pTimesUp keeps interstitials apart, and pEnabled is
 * set once a source reports its start.
 */
#include "app/core/ads/adsmanager_complete.h"

#include "app/core/ads/analyticslog.h"
#include "engine/core/log.h"

namespace zendra {
namespace {

bool isInterstitial(const std::string& type) { return type == "interstitial"; }
// Both names count, because a rewarded video is loaded from SuperAwesome as "video" but requested
// as "rewardedVideo".
bool isRewarded(const std::string& type) { return type == "rewardedVideo" || type == "video"; }
bool isClosing(const std::string& phase) { return phase == "hidden" || phase == "closed" || phase == "playbackEnded"; }

// A missing key or a value of another type gives empty text instead of an exception, so callers
// test only for empty.
std::string textAt(const nlohmann::json& j, const char* key) {
  if (!j.is_object()) return {};
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void say(const std::string& message) { engine::log::info(AdsManagerComplete::kTag, message); }

}  // namespace

AdsManagerComplete::AdsManagerComplete(const AdsConfiguration& configuration, std::vector<std::string> waterfallOrder,
                                       AdsManagerServices services)
    : pFirstAdGap(configuration.adTimer),
      pTimeGap(configuration.adTimer),
      pDefaultReward(configuration.adReward),
      pCrossPromotionProb(configuration.crosspromotionProb),
      pSupportedAds(configuration.supportedAds),
      pWaterfallOrder(std::move(waterfallOrder)),
      services_(std::move(services)) {
  // The clients leave services_, while its timers, random source, system names and network entries
  // stay there for later use. startNetworks() has to follow these moves, since it starts a network
  // only when its client is in place.
  superAwesome_.client = std::move(services_.superawesome);
  kidoz_.client = std::move(services_.kidoz);
  ironSource_.client = std::move(services_.ironSource);
  admob_.client = std::move(services_.admob);
  appodeal_.client = std::move(services_.appodeal);
  // A null source is replaced by NoCrossPromotion, so crossPromotion_ can be called below without
  // a null test.
  crossPromotion_ = services_.crossPromotion ? std::move(services_.crossPromotion) : std::make_unique<NoCrossPromotion>();
  startNetworks(configuration);
  startGap(pFirstAdGap);
}

void AdsManagerComplete::startNetworks(const AdsConfiguration& configuration) {
  auto listen = [this](void (AdsManagerComplete::*fn)(const engine::AdNetworkEvent&)) {
    // A client may hold its listener for longer than the manager lives. The watch is copied into
    // the lambda and asked before `this` is touched, so a late event is dropped.
    engine::LifeWatch watch = life_.watch();
    return [this, fn, watch](const engine::AdNetworkEvent& e) {
      if (watch.alive()) (this->*fn)(e);
    };
  };
  const bool android = services_.systemName == "Android";
  const bool ios = services_.systemName == "iPhone OS" || services_.systemName == "iOS";
  if (configuration.superawesome && superAwesome_.client) {
    if (configuration.superawesome->interstitial) pPlacementsIds["interstitial"] = *configuration.superawesome->interstitial;
    say("Ads Manager calling SuperAwesome init.");
    // The flag is set before init(), because the listener ignores events while it is false: a
    // client that reports from inside init() would otherwise lose its "init" event. The other
    // networks follow the same order.
    superAwesome_.started = true;
    superAwesome_.client->init({{"testMode", configuration.superawesome->testMode}},
                               listen(&AdsManagerComplete::adListenerSuperAwesome));
  }
  if (configuration.kidoz && kidoz_.client) {
    say("Ads Manager calling Kidoz init.");
    kidoz_.started = true;
    kidoz_.client->init({{"publisherID", configuration.kidoz->publisherID},
                         {"securityToken", configuration.kidoz->securityToken}},
                        listen(&AdsManagerComplete::adListenerKidoz));
  }
  // ironSource needs the app key of the device's system; this app has only
  // an Android one.
  if (configuration.ironSource && ironSource_.client && android && !configuration.ironSource->androidAppKey.empty()) {
    // The privacy flags go in ahead of init(), so that they already hold when the network starts.
    ironSource_.client->setMetadata("do_not_sell", "true");
    ironSource_.client->setMetadata("is_child_directed", "true");
    if (configuration.ironSource->debugMode) ironSource_.client->setDebugMode(true);
    ironSource_.started = true;
    ironSource_.client->init({{"androidAppKey", configuration.ironSource->androidAppKey},
                              {"GDPR", true},
                              {"enableOfferwall", false},
                              {"enableBanner", false}},
                             listen(&AdsManagerComplete::adListenerIronSource));
  }
  if (services_.admobEntry.is_object() && admob_.client) {
    const std::string appId = textAt(services_.admobEntry, android ? "androidAppId" : ios ? "iOSAppId" : "");
    auto units = services_.admobEntry.find(android ? "androidAdUnits" : "iOSAdUnits");
    if (units != services_.admobEntry.end() && units->is_object()) pAdUnitsIds = *units;
    // Without an app id for the system AdMob stays unstarted, and the waterfall then passes over
    // it even when the order names it.
    if (!appId.empty()) {
      const bool testMode = services_.admobEntry.value("testMode", false);
      say("Ads Manager calling AdMob init. Test Mode " + std::string(testMode ? "true" : "false") + " " + appId);
      admob_.started = true;
      admob_.client->init({{"appId", appId}, {"testMode", testMode}}, listen(&AdsManagerComplete::adListenerAdmob));
    }
  }
  if (services_.appodealEntry.is_object() && appodeal_.client) {
    say("Ads Manager calling Appodeal init.");
    std::vector<std::string> off = {"amazon_ads", "mintegral", "my_target", "facebook", "flurry", "yandex"};
    std::string key;
    if (android && services_.platform == "android") key = textAt(services_.appodealEntry, "androidKey");
    // On Amazon the first entry of the list is swapped, so "amazon_ads" stays usable and "admob"
    // is disabled; on the other systems it is the reverse. The swap relies on "amazon_ads" being
    // at index 0.
    if (android && services_.platform == "amazon") {
      key = textAt(services_.appodealEntry, "amazonKey");
      off[0] = "admob";
    }
    if (ios) key = textAt(services_.appodealEntry, "iosKey");
    if (!key.empty()) {
      appodeal_.started = true;
      appodeal_.client->init({{"appKey", key},
                              {"testMode", false},
                              {"supportedAdTypes", pSupportedAds},
                              {"childDirectedTreatment", true},
                              {"disableNetworks", off}},
                             listen(&AdsManagerComplete::adListenerAppodeal));
    }
  }
  if (configuration.crosspromotion) {
    say("Ads Manager calling Crosspromotion init.");
    engine::LifeWatch watch = life_.watch();
    crossPromotion_->init([this, watch](const CrossPromotionEvent& e) {
      if (watch.alive()) adListenerCrosspromotion(e);
    });
  }
}

void AdsManagerComplete::startGap(double ms) {
  if (!services_.timers) return;
  // The end of the gap only sets a flag and shows nothing by itself; the next interstitial request
  // reads it. The watch ties the callback to the manager's life.
  pTimer = services_.timers->performWithDelay(ms, [this](const engine::Timer&) { pTimesUp = true; }, 1, life_.watch());
}

// ---- loading -------------------------------------------------------------

std::string AdsManagerComplete::loadedKey(const Network& network, const std::string& type) const {
  // SuperAwesome is asked about loaded ads by placement id, the other networks by ad type. The
  // networks are told apart by address, so callers must pass the members themselves and not
  // copies.
  if (&network != &superAwesome_) return type;
  return textAt(pPlacementsIds, type.c_str());
}

// Asks a network for ads it does not hold yet, so it can be called after a start, a miss, a reward
// or a restart of the gap without loading twice what is already there. A network that was not
// started is left alone.
void AdsManagerComplete::loadAdUnits(Network& network) {
  if (pSupportedAds.empty() || !network.started) return;
  if (&network == &ironSource_) {
    // ironSource is asked for interstitials only, whatever pSupportedAds lists.
    if (!network.client->isLoaded("interstitial")) network.client->load("interstitial", nlohmann::json::object());
    return;
  }
  if (&network == &appodeal_) return;  // it loads by itself after its start
  for (const std::string& type : pSupportedAds) {
    nlohmann::json options = nlohmann::json::object();
    std::string loadType = type;
    if (&network == &superAwesome_) {
      const std::string placement = loadedKey(network, type);
      // Only the load call uses "video"; the placement lookup above and the later show call keep
      // "rewardedVideo".
      if (type == "rewardedVideo") loadType = "video";
      say("SuperAwesome - Try to load ad " + loadType + " " + placement);
      if (network.client->isLoaded(placement)) {
        say("SuperAwesome - Ad was already loaded. Skipping Loading.");
        continue;
      }
      options["placementId"] = placement;
    } else if (&network == &admob_) {
      options = {{"adUnitId", textAt(pAdUnitsIds, type.c_str())},
                 {"childSafe", true},
                 {"designedForFamilies", true},
                 {"hasUserConsent", true}};
    }
    // SuperAwesome is left out of this test because it was already asked above by placement id,
    // and it does not go by type.
    if (network.client->isLoaded(type) && &network != &superAwesome_) continue;
    network.client->load(loadType, options);
  }
}

void AdsManagerComplete::loadCrossPromotionAdUnits() {
  say("Crosspromotion - Try to load ad");
  if (crossPromotion_->hasBannerReady()) {
    say("Crosspromotion - Ad was already loaded. Skipping Loading.");
    return;
  }
  crossPromotion_->load();
}

// ---- the request ---------------------------------------------------------

void AdsManagerComplete::show(const std::string& adType, const std::string& placement, std::function<void()> onComplete) {
  show(adType, placement, std::move(onComplete), std::nullopt);
}

// Takes over as the current request, then tries the sources in order until one opens an ad. When
// it skips the ad it still runs the completion, so that a caller waiting to go on is not held up.
// A replaced request's completion is overwritten and does not run.
void AdsManagerComplete::show(const std::string& adType, const std::string& placement, std::function<void()> onComplete,
                              std::optional<double> reward) {
  // Phase and reward belong to one request. Clearing the phase keeps a "displayed" left from the
  // last ad from earning a reward or a retry for this one.
  pLastSuperAwsomeEventPhase.reset();
  pReward = reward.value_or(pDefaultReward);
  // A new request replaces the earlier one; a late report of the earlier ad
  // then finds nothing open and completes nothing.
  dropOpen();
  pCallback = std::move(onComplete);
  // A request without a type is an interstitial, and waits for the gap too.
  const std::string type = adType.empty() ? "interstitial" : adType;
  // Only interstitials wait for the gap; a rewarded video passes at once. The completion runs
  // inside this call, before show() returns.
  if (isInterstitial(type) && !pTimesUp) {
    say("Show() - Time gap not completed. Skipping Ad.");
    runCompletion();
    return;
  }
  if (!pEnabled) {
    say("Show() - Ads Manager is not Enabled. Skipping Ad.");
    runCompletion();
    return;
  }
  const std::string where = placement.empty() ? "unknownplacement" : placement;
  // A ready banner may jump ahead of the waterfall. With a probability of 10, a draw of 7 shows it
  // and a draw of 11 goes on to the networks. The tests run left to right, so no number is drawn
  // when no banner is ready.
  if (isInterstitial(type) && crossPromotion_->hasBannerReady() && services_.random &&
      services_.random->upTo(100) <= pCrossPromotionProb) {
    say("Crosspromotion Forced.");
    showCrossPromotion(type);
    return;
  }
  for (const std::string& name : pWaterfallOrder) {
    // A name that is not listed here gives nullptr and is skipped. That includes "appodeal", which
    // has its fixed place after the loop and cannot be moved by the order.
    Network* network = name == "superawesome" ? &superAwesome_
                       : name == "kidoz"      ? &kidoz_
                       : name == "ironSource" ? &ironSource_
                       : name == "admob"      ? &admob_
                                              : nullptr;
    if (network && waterfallStep(*network, type)) return;
  }
  // Appodeal is not asked to load on a miss, as it does that by itself; the miss is reported as
  // "ad_notserved" and the request goes on to cross-promotion.
  if (appodeal_.started) {
    if (appodeal_.client->isLoaded(type)) {
      say("Appodeal Ad is already loaded. Showing add.");
      openAd(appodeal_.label, type);
      appodeal_.client->show(type, {{"placement", where}});
      return;
    }
    sendEvent("ad_notserved", {{"ad_type", type}});
    say("Show() - Appodeal ad Ad is not loaded. Skipping Ad.");
  } else {
    say("Appodeal not initializated. Continue with Cross Promotion");
  }
  tail(type);
}

void AdsManagerComplete::tail(const std::string& type) {
  if (crossPromotion_->hasBannerReady()) {
    showCrossPromotion(type);
    return;
  }
  say("Crosspromotion is not Loaded. End Of Waterfall. Skipping Ad.");
  // This request ends without an ad; the load is meant for a later one. It is started before the
  // completion runs, since the completion may make a new request.
  loadCrossPromotionAdUnits();
  runCompletion();
}

// Returns true once the network has taken the request, which stops the waterfall. A miss starts a
// load for later requests and returns false, so the current one moves on without waiting for it.
bool AdsManagerComplete::waterfallStep(Network& network, const std::string& type) {
  if (!network.started) {
    say(network.label + " not initializated. Continue Waterfall");
    return false;
  }
  if (!network.client->isLoaded(loadedKey(network, type))) {
    say(network.label + " Ad is not Loaded. Continue Waterfall");
    loadAdUnits(network);
    return false;
  }
  say(network.label + " Ad is already loaded. Showing ad. " + type);
  showOn(network, type);
  return true;
}

void AdsManagerComplete::showOn(Network& network, const std::string& type) {
  // The ad is opened before the client's show(), because the listeners act only on an open ad: a
  // client that reports "displayed" or a failure from inside show() would otherwise find nothing
  // to mark or end.
  openAd(network.label, type);
  if (&network == &superAwesome_) {
    network.client->show(type, {{"placementId", loadedKey(network, type)},
                                {"showVideoCloseButton", type != "rewardedVideo"},
                                {"lockOrientation", "landscape"}});
    return;
  }
  network.client->show(type, nlohmann::json::object());
}

void AdsManagerComplete::showCrossPromotion(const std::string& type) {
  openAd("Crosspromotion", type);
  crossPromotion_->show(type);
}

// Looks in a fixed order, not in pWaterfallOrder, which makes no difference to a yes or no answer.
// It tests neither the gap nor pEnabled, so show() may still skip an interstitial after a true
// result.
bool AdsManagerComplete::isAdAvailable(const std::string& type) const {
  const std::pair<const Network*, const char*> order[] = {
      {&superAwesome_, "SUPERAWESOME"}, {&kidoz_, "KIDOZ"}, {&ironSource_, "IRONSOURCE"},
      {&admob_, "ADMOB"},               {&appodeal_, "APPODEAL"}};
  for (const auto& [network, name] : order) {
    if (network->started && network->client->isLoaded(loadedKey(*network, type))) {
      say(std::string(name) + " IS AVAILABLE");
      return true;
    }
  }
  if (crossPromotion_->hasBannerReady()) {
    say("CROSSPROMOTION IS AVAILABLE");
    return true;
  }
  return false;
}

// Counts the gap anew from the end of an interstitial and uses the time to refill the networks.
// The old timer is cancelled first; left running, it would set pTimesUp early and cut the new gap
// short.
void AdsManagerComplete::restartTimer() {
  if (pTimer && services_.timers) services_.timers->cancel(pTimer);
  pTimer = 0;
  nlohmann::json gap = pTimeGap;
  say("RestartTimer() " + gap.dump());
  // Appodeal is missing from this list because it loads by itself.
  for (Network* network : {&superAwesome_, &kidoz_, &ironSource_, &admob_}) {
    if (!network->started) continue;
    say("RestartTimer() - Check if " + network->label + " ads are loaded.");
    loadAdUnits(*network);
  }
  say("RestartTimer() - Check if Cross Promotion ads are loaded.");
  loadCrossPromotionAdUnits();
  pTimesUp = false;
  startGap(pTimeGap);
}

// ---- the shown ad --------------------------------------------------------

void AdsManagerComplete::openAd(const std::string& source, const std::string& type) {
  // Records which source holds the request; later reports are matched against that name. A single
  // watch timer is enough, because show() drops the earlier ad and its timer before a new one is
  // opened.
  open_ = OpenAd{source, type, false};
  if (!services_.timers || services_.showTimeoutMs <= 0) return;
  showWatch_ = services_.timers->performWithDelay(
      services_.showTimeoutMs,
      [this, source](const engine::Timer&) {
        // The id is cleared first, so that dropOpen() does not cancel the timer that is just
        // running. The request ends only if the same source is still open and has not displayed
        // its ad, and the gap is not restarted, since no ad was seen.
        showWatch_ = 0;
        if (!open_ || open_->source != source || open_->displayed) return;
        engine::log::warning(kTag, source + " did not show its ad in time; the request ends");
        finishOpen(source, false);
      },
      1, life_.watch());
}

void AdsManagerComplete::markDisplayed(const std::string& source) {
  // Once displayed, the ad is no longer ended by the watch timer or by failedWhileShowing(), and
  // the request then waits for a closing event.
  if (open_ && open_->source == source) open_->displayed = true;
}

void AdsManagerComplete::endShownAd(const std::string& source, const std::string& type) {
  // The type comes from the event and decides the gap: closing an interstitial restarts it,
  // closing a rewarded video leaves it as it was.
  finishOpen(source, isInterstitial(type));
}

void AdsManagerComplete::dropOpen() {
  open_.reset();
  if (showWatch_ && services_.timers) services_.timers->cancel(showWatch_);
  showWatch_ = 0;
}

void AdsManagerComplete::finishOpen(const std::string& source, bool restartGap) {
  // Ends a request once. When a network sends "playbackEnded" and then "closed", the first ends it
  // and the second finds nothing open; a report from a source other than the open one is ignored
  // as well.
  if (!open_ || open_->source != source) return;
  // The order matters. The ad is dropped first because the completion may call show() and open
  // another, which must not be dropped afterwards. The gap restarts before the completion, so an
  // interstitial requested from inside it is skipped.
  dropOpen();
  if (restartGap) restartTimer();
  runCompletion();
}

void AdsManagerComplete::runCompletion() {
  // Taken out before the call: a completion runs once, even when the call
  // itself makes a new request.
  std::function<void()> callback = std::exchange(pCallback, nullptr);
  if (callback) callback();
}

void AdsManagerComplete::failedWhileShowing(const Network& network) {
  // "failed" is also what a network reports for a failed load, which may come while another ad is
  // open or on screen. It ends the request only when this network's own ad is open and not yet
  // displayed.
  if (open_ && open_->source == network.label && !open_->displayed) finishOpen(network.label, false);
}

// ---- listeners -----------------------------------------------------------

void AdsManagerComplete::printListenerInfo(const Network& network, const engine::AdNetworkEvent& e) const {
  const std::string lines = "******** AD LISTENER " + network.label + "\n phase: " + e.phase +
                            "\n isError: " + (e.isError ? "true" : "false") + "\n name: " + e.name +
                            "\n provider: " + e.provider + "\n response: " + e.response + "\n type: " + e.type +
                            "\n placementId: " + e.placementId + "\n********";
  engine::log::info("AD LISTENER", lines);
}

void AdsManagerComplete::networkStarted(Network& network, const std::string& message) {
  say(message);
  // One started source is enough to let requests through; the networks that are not started are
  // passed over one by one in the waterfall.
  pEnabled = true;
  loadAdUnits(network);
}

void AdsManagerComplete::impression(const Network& network, const engine::AdNetworkEvent& e) {
  sendEvent("ad_impression_custom", {{"network", e.provider}, {"ad_type", e.type}});
  markDisplayed(network.label);
}

void AdsManagerComplete::adListenerSuperAwesome(const engine::AdNetworkEvent& e) {
  if (!superAwesome_.started) return;
  printListenerInfo(superAwesome_, e);
  const std::string& p = e.phase;
  if (p == "init") {
    networkStarted(superAwesome_, "SuperAwesome - init successfully.");
  } else if (p == "displayed" || p == "playbackBegan") {
    impression(superAwesome_, e);
    pLastSuperAwsomeEventPhase = "displayed";
  } else if (isClosing(p)) {
    // The reward needs a "displayed" before it, and the phase changes at once, so a second
    // "playbackEnded" for the same show brings no second reward. The reload follows because the
    // loaded ad has been used up.
    if (isRewarded(e.type) && p == "playbackEnded" && pLastSuperAwsomeEventPhase == "displayed") {
      pLastSuperAwsomeEventPhase = "PlaybackEnded";
      reward(e.provider, e.type);
      loadAdUnits(superAwesome_);
    }
    endShownAd(superAwesome_.label, e.type);
  } else if (p == "clicked") {
    say("SuperAwesome - Ad was ckicked.");
  } else if (p == "failed" && e.response == "failedToShow") {
    // Worked out before the next line overwrites the phase. Only a rewarded video that was already
    // displayed is tried again; show() clears the phase, so the new attempt earns another retry
    // only after a new "displayed".
    const bool retry = isRewarded(e.type) && pLastSuperAwsomeEventPhase == "displayed";
    if (isRewarded(e.type)) pLastSuperAwsomeEventPhase = "failed";
    loadAdUnits(superAwesome_);
    if (retry && services_.timers) {
      say("SuperAwesome - Try to show the ad again");
      dropOpen();
      // The completion is taken out without being run and handed to the new request, so the caller
      // hears once, when the retry ends. The reward goes along too, as show() would otherwise fall
      // back to the default.
      std::function<void()> callback = std::exchange(pCallback, nullptr);
      const double rewardNow = pReward;
      // The delay of 1 ms lets this listener return before show() calls into the client again. The
      // retry walks the whole waterfall, so another network may serve it.
      services_.timers->performWithDelay(
          1, [this, callback, rewardNow](const engine::Timer&) { show("rewardedVideo", "unknownplacement", callback, rewardNow); },
          1, life_.watch());
      return;
    }
    // A failed show ends the request like a close, without restarting the gap.
    finishOpen(superAwesome_.label, false);
  } else if (p == "failed") {
    say("SuperAwesome - Ad Failed to load. " + e.type);
  }
}

void AdsManagerComplete::adListenerKidoz(const engine::AdNetworkEvent& e) {
  if (!kidoz_.started) return;
  printListenerInfo(kidoz_, e);
  const std::string& p = e.phase;
  if (p == "init") {
    networkStarted(kidoz_, "Kidoz - init successfully.");
  } else if (p == "displayed" || p == "playbackBegan") {
    impression(kidoz_, e);
  } else if (isClosing(p) || p == "reward") {
    // A "reward" phase counts for any type but an interstitial, while "playbackEnded" counts only
    // for "rewardedVideo". The reward is reported before endShownAd(), whose completion may start
    // a request with another pReward.
    if (!isInterstitial(e.type) && ((e.type == "rewardedVideo" && p == "playbackEnded") || p == "reward")) {
      reward(e.provider, e.type);
      loadAdUnits(kidoz_);
    }
    endShownAd(kidoz_.label, e.type);
  } else if (p == "failed") {
    say("Kidoz - Ad Failed to load. " + e.type);
    failedWhileShowing(kidoz_);
  }
}

void AdsManagerComplete::adListenerIronSource(const engine::AdNetworkEvent& e) {
  if (!ironSource_.started) return;
  printListenerInfo(ironSource_, e);
  const std::string& p = e.phase;
  if (e.type == "init" && p == "init") {
    // A failed start leaves pEnabled untouched and loads nothing, so ironSource alone does not let
    // requests through.
    if (e.isError) {
      say("IronSource - Init Failed.");
      return;
    }
    say("IronSource - Init Successfully.");
    pEnabled = true;
    if (services_.timers) {
      // The first load waits 200 ms after the start report instead of running at once as in
      // networkStarted(). The watch drops it when the manager is gone by then.
      services_.timers->performWithDelay(200, [this](const engine::Timer&) { loadAdUnits(ironSource_); }, 1,
                                         life_.watch());
    }
    return;
  }
  if (e.type == "interstitial") {
    if (p == "adLoadedFailed") {
      say("IronSource - Ad Failed to Load.");
      ironSource_.client->load("interstitial", nlohmann::json::object());
    } else if (p == "adClosed") {
      endShownAd(ironSource_.label, e.type);
    } else if (p == "adShowFailed") {
      say("IronSource - Ad Failed to Show.");
      // This phase speaks of the show and not of a load, so the request ends without the test in
      // failedWhileShowing().
      finishOpen(ironSource_.label, false);
    } else if (p == "adOpened" || p == "adShowSucceeded") {
      markDisplayed(ironSource_.label);
    }
  } else if (e.type == "rewardedVideo") {
    // A closed rewarded video ends the request but leaves the gap running, since endShownAd()
    // restarts it for interstitials only.
    if (p == "adClosed") {
      endShownAd(ironSource_.label, e.type);
    } else if (p == "adShowError") {
      finishOpen(ironSource_.label, false);
    } else if (p == "adOpened" || p == "adStarted") {
      markDisplayed(ironSource_.label);
    }
  }
}

void AdsManagerComplete::adListenerAdmob(const engine::AdNetworkEvent& e) {
  if (!admob_.started) return;
  printListenerInfo(admob_, e);
  const std::string& p = e.phase;
  if (p == "init") {
    engine::log::info("CONSENT FORM", "UPDATE CONSENT FORM");
    networkStarted(admob_, "Admob - init successfully.");
  } else if (p == "displayed") {
    impression(admob_, e);
  } else if (p == "reward") {
    // The reward already ends the request, so a "hidden" or "closed" that follows finds nothing
    // open and does not run the completion again.
    reward(e.provider, e.type);
    if (e.type == "rewardedVideo") loadAdUnits(admob_);
    endShownAd(admob_.label, e.type);
  } else if (p == "hidden" || p == "closed") {
    endShownAd(admob_.label, e.type);
  } else if (p == "failed") {
    say("AdMob - Ad Failed to load. " + e.type);
    failedWhileShowing(admob_);
  }
}

void AdsManagerComplete::adListenerAppodeal(const engine::AdNetworkEvent& e) {
  if (!appodeal_.started) return;
  printListenerInfo(appodeal_, e);
  engine::log::info("APPODEAL AD LISTENER", "PHASE " + e.phase);
  const std::string& p = e.phase;
  if (p == "init") {
    say("Appodeal - Init successfully.");
    // Set here instead of through networkStarted(), as there is no load to ask for.
    pEnabled = true;
  } else if (p == "displayed" || p == "playbackBegan") {
    impression(appodeal_, e);
  } else if (isClosing(p)) {
    if (e.type == "rewardedVideo" && p == "playbackEnded") reward(e.provider, e.type);
    endShownAd(appodeal_.label, e.type);
  } else if (p == "clicked") {
    sendEvent("ad_click_custom", {{"network", e.provider}, {"ad_type", e.type}});
  } else if (p == "failed") {
    say("Appodeal - Ad Failed to load. " + e.type);
    failedWhileShowing(appodeal_);
  }
}

// Cross-promotion is not a Network and has no started flag to test; its listener is only
// registered when the configuration turns it on. It reports under event names of its own,
// "ad_cp_", and matches the open ad by the same literal that showCrossPromotion() uses.
void AdsManagerComplete::adListenerCrosspromotion(const CrossPromotionEvent& e) {
  const std::string& p = e.phase;
  const std::string source = "Crosspromotion";
  if (p == "init") {
    say("Crosspromotion - Init successfully.");
    pEnabled = true;
    loadCrossPromotionAdUnits();
  } else if (p == "initFailed") {
    // A source that failed to start has nothing to show: it does not enable
    // the manager.
    say("Crosspromotion - Init Failed.");
  } else if (p == "adLoadedFailed") {
    say("Crosspromotion - Ad Loaded failed. " + e.message);
  } else if (p == "displayerror") {
    say("Crosspromotion - DisplayError.");
    // A display error ends the request without restarting the gap, like a failed show on the
    // networks.
    finishOpen(source, false);
  } else if (isClosing(p)) {
    if (e.type == "rewardedVideo" && p == "playbackEnded") {
      // Sent before endShownAd(), so pReward is still the amount of the request that is ending.
      sendEvent("ad_cp_reward", {{"network", "crosspromotion"}, {"ad_type", e.type}, {"reward", pReward}});
      loadCrossPromotionAdUnits();
    }
    endShownAd(source, e.type);
  } else if (p == "displayed") {
    sendEvent("ad_cp_impression", {{"network", "crosspromotion"}, {"ad_type", e.type}, {"banner_id", e.bannerId}});
    markDisplayed(source);
  } else if (p == "click") {
    sendEvent("ad_cp_click", {{"network", "crosspromotion"}, {"ad_type", e.type}, {"banner_id", e.bannerId}});
  }
}

// ---- analytics -----------------------------------------------------------

void AdsManagerComplete::sendEvent(const std::string& name, nlohmann::ordered_json params) const {
  // The ordered type keeps the fields as they are added: custom_event, scene, then the event's
  // own. A parameter with one of the first two names would replace that value. Without a
  // currentScene function the scene is empty text.
  nlohmann::ordered_json record;
  record["custom_event"] = true;
  record["scene"] = services_.currentScene ? services_.currentScene() : std::string();
  for (auto& [key, value] : params.items()) record[key] = value;
  analyticsLog(name, record);
}

// The amount is taken from the latest show() and not from the network's event: the caller's
// reward, or else the configured default.
void AdsManagerComplete::reward(const std::string& network, const std::string& type) {
  // The app has no coin wallet, so a reward is only reported.
  sendEvent("ad_reward_custom", {{"network", network}, {"ad_type", type}, {"reward", pReward}});
}

}  // namespace zendra
