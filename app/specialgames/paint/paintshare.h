#pragma once
// The mail a paint canvas shares its drawing with: the subject and the HTML
// body that invites the reader to the app and the maker's other apps. Every
// text and address that goes into the body is escaped for HTML, so no
// setting or translation can change its markup.
#include <functional>
#include <string>

namespace zendra {

// The number of the next shared picture ("tosend<n>.png"), for the life of
// the app.
extern int gShareCounter;

struct ShareLinks {
  std::string appLink;        // the app's store page
  std::string appName;
  std::string developerLink;  // the maker's page in the store
  std::string webSite;        // the maker's web page
};

namespace paintshare {

inline constexpr const char* kMakerName = "Zorvane";

// The file of the n-th shared picture in the temporary folder.
std::string sharedFileName(int n);

// The web page's host name, shown as its link's text ("www.x.example" for
// "https://www.x.example/y").
std::string domainOf(const std::string& address);

// The body; translate gives each fixed text in the reader's language.
std::string mailBody(const ShareLinks& links, const std::function<std::string(const std::string&)>& translate);

// The links of this run (the store links start-up chose, the build's web
// page).
ShareLinks currentLinks();

}  // namespace paintshare
}  // namespace zendra
