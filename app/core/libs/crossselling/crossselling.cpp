/*
 * Makes the requests, reads the app lists, names the cached files and opens the links of the
 * promotion code, all through the services in gCrossSelling. A request goes to the web client or,
 * without one, to a timer that delivers a failed answer. A good answer's body is parsed into a
 * moreapps root, whose apps yield store addresses and whose ids can become cache file names.
 * StoreLinks opens an address, through the parental gate unless it was built ungated. Before
 * startCrossSelling() requests fail and accepted links are only logged.
 */
#include "app/core/libs/crossselling/crossselling.h"

#include <filesystem>

#include "app/core/globals.h"
#include "app/core/libs/crossselling/moreappsbutton.h"
#include "app/core/libs/crossselling/moreappspopup.h"
#include "app/core/libs/crossselling/singlebannerpopup.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/xmlparser.h"
#include "app/scenes/parentalgate.h"
#include "engine/core/log.h"
#include "engine/native/urlopener.h"
#include "engine/system/engine.h"

namespace zendra {

CrossSellingServices gCrossSelling;

namespace {

const std::string kTag = StoreLinks::kTag;

// The ASCII ranges are compared directly, so the result does not depend on the locale and accented
// letters are refused.
bool plainNameChar(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' ||
         ch == '-' || ch == '.';
}

// A request that cannot be made still ends with a failed answer, on a later
// frame, as the web client's own failures do.
engine::RequestId failLater(const std::string& url, engine::WebListener listener, engine::LifeWatch owner) {
  // Without an engine there is no timer to answer from, so in that case the listener is never
  // called.
  if (!gEngine || !listener) return 0;
  gEngine->timers().performWithDelay(
      0,
      [url, listener = std::move(listener), owner](const engine::Timer&) {
        if (!owner.alive()) return;
        engine::WebResponse failed;
        failed.url = url;
        failed.isError = true;
        failed.errorMessage = "no web client";
        listener(failed);
      },
      1);
  // 0 says that no request exists. crossSellingCancel() ignores it, so only the end of the owner's
  // life holds back the failed answer.
  return 0;
}

}  // namespace

void useContentServer(BuildSettings& build, std::string address) {
  // "server" becomes "server/", while an address that already ends in "/" or is empty stays as it
  // is. The marketing folder can then be appended directly.
  if (!address.empty() && address.back() != '/') address += '/';
  build.contentServer = address;
  build.marketingURL = address + "zorvane/mibbettavisk/";
}

void startCrossSelling(const CrossSellingServices& services, engine::SceneManager& scenes) {
  gCrossSelling = services;
  registerMoreAppsPopup(scenes);
  registerSingleBannerPopup(scenes);
}

void stopCrossSelling() {
  pMoreAppsButton.reset();
  gMoreAppsXML.reset();
  // This also clears the web client, so a request made afterwards takes the failLater() path
  // instead of using a client that may be gone.
  gCrossSelling = {};
}

engine::RequestId crossSellingGet(const std::string& url, engine::WebListener listener, engine::LifeWatch owner) {
  if (!gCrossSelling.web) return failLater(url, std::move(listener), owner);
  return gCrossSelling.web->get(engine::WebRequest(url), std::move(listener), owner);
}

engine::RequestId crossSellingDownload(const std::string& url, const std::string& fileName,
                                       engine::WebListener listener, engine::LifeWatch owner) {
  if (!gCrossSelling.web || !gEngine) return failLater(url, std::move(listener), owner);
  const std::filesystem::path folder = gEngine->folders().path(engine::BaseFolder::Temporary);
  std::error_code ec;
  // The error code form does not throw for a folder that cannot be made; the download is still
  // requested, and ec is not looked at.
  std::filesystem::create_directories(folder, ec);
  return gCrossSelling.web->download(engine::WebRequest(url), folder.string(), fileName, std::move(listener), owner);
}

void crossSellingCancel(engine::RequestId id) {
  if (id && gCrossSelling.web) gCrossSelling.web->cancel(id);
}

// A 200 with an empty body counts as no answer, as there would be nothing to parse.
bool answered(const engine::WebResponse& response) {
  return !response.isError && response.status == 200 && !response.body.empty();
}

XmlNodePtr parseMoreApps(const std::string& body) {
  if (body.empty()) return nullptr;
  XmlDocument document = XmlParser().ParseXmlText(body);
  if (!document) return nullptr;
  XmlNodePtr root = document.root->child("moreapps");
  // A moreapps element without any app counts as unreadable, so a root that is not null has at
  // least one app.
  if (!root || !root->hasChild("app")) return nullptr;
  return root;
}

std::vector<XmlNodePtr> appsOf(const XmlNodePtr& moreapps) {
  return moreapps ? moreapps->childList("app") : std::vector<XmlNodePtr>{};
}

// A failed read gives nothing rather than an empty list, whereas appsOf() turns a null root into
// an empty list.
std::optional<std::vector<XmlNodePtr>> readMoreAppsList(const std::string& body) {
  XmlNodePtr root = parseMoreApps(body);
  if (!root) return std::nullopt;
  return appsOf(root);
}

std::optional<std::string> storeUrlElement(const std::string& platform) {
  if (platform == "android") return "googleplayurl";
  if (platform == "apple") return "applestoreurl";
  if (platform == "amazon") return "amazonstoreurl";
  return std::nullopt;
}

// An unknown platform and an app without that platform's element both give nothing; the caller
// cannot tell them apart.
std::optional<std::string> storeUrlOf(const XmlNode& app, const std::string& platform) {
  const std::optional<std::string> element = storeUrlElement(platform);
  if (!element) return std::nullopt;
  XmlNodePtr url = app.child(*element);
  if (!url) return std::nullopt;
  return url->value();
}

// A missing element, an attribute that does not read as a number and a number other than 1 all
// give false.
bool isActive(const XmlNodePtr& element) {
  if (!element) return false;
  const std::optional<double> active = toNumber(element->attr("active"));
  return active && *active == 1;
}

std::optional<std::string> cacheFileName(const std::string& prefix, const std::string& id,
                                         const std::string& extension) {
  // "app_1.2" passes, while "", ".app", "a..b" and "a/b" are refused. The dot tests are needed
  // because plainNameChar() accepts single dots.
  bool plain = !id.empty() && id.front() != '.' && id.find("..") == std::string::npos;
  for (char ch : id) plain = plain && plainNameChar(ch);
  // The joined name is checked as well, because the tests on the id say nothing about the prefix
  // and the extension.
  const std::string name = prefix + id + extension;
  if (!plain || !engine::isBareFileName(name)) {
    engine::log::error(kTag, "refused the app id '" + id + "' as a file name");
    return std::nullopt;
  }
  return name;
}

bool temporaryFileExists(const std::string& fileName) {
  if (!gEngine || !engine::isBareFileName(fileName)) return false;
  std::error_code ec;
  // With the error code a missing folder or an unreadable path gives false instead of an
  // exception.
  return std::filesystem::is_regular_file(gEngine->folders().path(engine::BaseFolder::Temporary) / fileName, ec);
}

bool resourceFileExists(const std::string& name) {
  if (!gEngine) return false;
  auto path = gEngine->folders().resolve(name, engine::BaseFolder::Resource);
  std::error_code ec;
  return path && std::filesystem::is_regular_file(*path, ec);
}

StoreLinks::StoreLinks(bool gated) : gated_(gated) {}
StoreLinks::~StoreLinks() {
  if (gate_) gate_->destroy();
}

// True means that the address was accepted, not that a page opened: the gate may still be waiting,
// or there may be no opener, which is only logged.
bool StoreLinks::open(engine::Group& gateParent, const std::string& url) {
  if (!engine::isWebUrl(url)) {
    engine::log::error(kTag, "refused to open the link '" + url + "': only http and https addresses open");
    return false;
  }
  // The address is copied because the gate can run this after open() has returned. The opener is
  // looked up at that moment, so services cleared in the meantime are noticed.
  auto openNow = [url] {
    if (!gCrossSelling.urls) {
      engine::log::info(kTag, "no way to open " + url + " here");
      return;
    }
    gCrossSelling.urls->openUrl(url);
  };
  if (!gated_) {
    openNow();
    return true;
  }
  // The gate is built on the first gated open and reused afterwards, so it stays in the group
  // passed then; the gateParent of later calls is not used.
  if (!gate_) gate_ = ParentalGate::create(gateParent);
  if (!gate_) {
    engine::log::error(kTag, "the parental gate cannot be built; the link stays closed");
    return false;
  }
  // A reused gate may lie under objects added to its group since it was built, so it is raised
  // before it is shown.
  if (gate_->pDisplayGroup) gate_->pDisplayGroup->toFront();
  gate_->show(openNow);
  return true;
}

}  // namespace zendra
