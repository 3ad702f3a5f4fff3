#pragma once
// What the maker's own promotion (the cross-promotion banners, the more-apps
// button and popup, the single-app banners) shares: the services it reaches
// the content server and the store pages with, and the reading of the
// more-apps list that every one of them fetches.
//
// The lists come from the network, so nothing in them is trusted: an app's
// `@id` names a cached file only when it is a plain name, and only http and
// https links are opened, behind the parental gate where a child may tap.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/config.h"
#include "app/core/libs/xmlnode.h"
#include "engine/display/group.h"
#include "engine/net/webclient.h"

namespace engine {
class SceneManager;
class SystemUi;
class UrlOpener;
}  // namespace engine

namespace zendra {

class ParentalGate;

struct CrossSellingServices {
  engine::WebClient* web = nullptr;  // none: every request fails at once
  engine::UrlOpener* urls = nullptr;
  engine::SystemUi* systemUi = nullptr;  // the busy indicator
  std::string contentServer;             // with a trailing "/"
  std::string marketingUrl;              // the marketing folder, with a trailing "/"
};

// Points the build at another content server (a development aid): its
// address, with "/" added when missing, and the marketing folder below it.
void useContentServer(BuildSettings& build, std::string address);

// Set once at start-up (startCrossSelling); empty before.
extern CrossSellingServices gCrossSelling;

// Stores the services and registers the popups with the scene manager.
void startCrossSelling(const CrossSellingServices& services, engine::SceneManager& scenes);
// Forgets the services, the fetched list and the menu's button (shut-down).
void stopCrossSelling();

// A GET through gCrossSelling; a missing client answers with a failure on
// the next frame like any failed request. The id, 0 when none was made.
engine::RequestId crossSellingGet(const std::string& url, engine::WebListener listener, engine::LifeWatch owner);
// A download into the temporary folder, the same way.
engine::RequestId crossSellingDownload(const std::string& url, const std::string& fileName,
                                       engine::WebListener listener, engine::LifeWatch owner);
void crossSellingCancel(engine::RequestId id);

// True for an answer that carries a body: no error, status 200.
bool answered(const engine::WebResponse& response);
// The `app` elements of a more-apps list, a single one as a list of one;
// nothing when the text is not a `moreapps` list holding an `app`.
std::optional<std::vector<XmlNodePtr>> readMoreAppsList(const std::string& body);
// The apps of the `moreapps` element kept from an earlier answer.
std::vector<XmlNodePtr> appsOf(const XmlNodePtr& moreapps);
// Reads a list and hands back its root, for keeping.
XmlNodePtr parseMoreApps(const std::string& body);

// The store element of the platform ("android" googleplayurl, "apple"
// applestoreurl, "amazon" amazonstoreurl); none on any other platform.
std::optional<std::string> storeUrlElement(const std::string& platform);
// The app's store address on the platform, when it has one.
std::optional<std::string> storeUrlOf(const XmlNode& app, const std::string& platform);
// Whether the element's `@active` reads as the number 1.
bool isActive(const XmlNodePtr& element);

// prefix + id + extension as a file name of the temporary folder, only when
// the id is a plain name (letters, digits, "_", "-" and inner dots): an id
// that could name a path elsewhere is refused (logged).
std::optional<std::string> cacheFileName(const std::string& prefix, const std::string& id,
                                         const std::string& extension);
// Whether a bare name is a file of the temporary folder (or, with
// resourceFolder, the resource folder's name).
bool temporaryFileExists(const std::string& fileName);
bool resourceFileExists(const std::string& name);

// Opens store addresses: only http and https, and, when gated, only after a
// grown-up passed the parental gate, which it builds in the given group.
class StoreLinks {
 public:
  static inline const std::string kTag = "CROSS SELLING";
  explicit StoreLinks(bool gated = true);
  ~StoreLinks();
  StoreLinks(const StoreLinks&) = delete;
  StoreLinks& operator=(const StoreLinks&) = delete;

  // False when the address is refused (or the gate cannot be built).
  bool open(engine::Group& gateParent, const std::string& url);
  bool gated() const { return gated_; }
  ParentalGate* gate() const { return gate_.get(); }

 private:
  bool gated_;
  std::unique_ptr<ParentalGate> gate_;
};

}  // namespace zendra
