/*
 * Puts together the HTML body of a mail from translated phrases and links, and supplies the
 * picture's file name and this run's addresses. Phrases are translated first and escaped
 * afterwards, and link() escapes both its address and its text, so its callers must hand it raw
 * strings.
 */
#include "app/specialgames/paint/paintshare.h"

#include "app/config.h"
#include "app/core/booksysteminit.h"
#include "app/core/globals.h"
#include "app/core/libs/xmlparser.h"

namespace zendra {

int gShareCounter = 0;

namespace paintshare {
namespace {

// Markup escaping serves HTML too: the attributes are double-quoted.
std::string escapeHtml(const std::string& text) { return xmlparser::escapeMarkup(text); }

std::string link(const std::string& address, const std::string& text) {
  return "<a href=\"" + escapeHtml(address) + "\">" + escapeHtml(text) + "</a>";
}

}  // namespace

std::string sharedFileName(int n) { return "tosend" + std::to_string(n) + ".png"; }

std::string domainOf(const std::string& address) {
  std::string rest = address;
  if (const auto scheme = rest.find("://"); scheme != std::string::npos) rest = rest.substr(scheme + 3);
  return rest.substr(0, rest.find_first_of("/?#"));
}

std::string mailBody(const ShareLinks& links, const std::function<std::string(const std::string&)>& translate) {
  const auto t = [&](const std::string& text) { return escapeHtml(translate(text)); };
  return t("Do you like my drawing? I have done it with the Application") + " " + link(links.appLink, links.appName) +
         " " + t("from") + " " + link(links.webSite, kMakerName) + "<br>" +
         t("You will find more applications of Zorvane") + " " + link(links.developerLink, translate("here")) + " " +
         t("or on our webpage") + " " + link(links.webSite, domainOf(links.webSite));
}

ShareLinks currentLinks() { return {gAppLink, gAppName, gDeveloperLink, buildSettings().webSite}; }

}  // namespace paintshare
}  // namespace zendra
