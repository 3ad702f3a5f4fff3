/*
 * Builds the XML, the web responses and the running app that the advertising tests share. An
 * AppSpec becomes an app element in appXml, moreApps wraps such elements into a list, and ok or
 * failed makes the response that carries or refuses it. The fixture finds a recorded request by a
 * piece of its address, answers it by its id and runs two frames so that the app can react. The
 * app must have sent a request before a test can answer it.
 */
#pragma once
// The app started headless over a blank scene, its promotion reaching the
// content server through the harness's recording web client: tests answer
// each request themselves.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/core/libs/crossselling/crossselling.h"
#include "app/popups/popupfixture.h"
#include "engine/net/recordingwebclient.h"
#include "engine/system/engine.h"

namespace zendra::testing {

// A more-apps list of the given `app` elements.
inline std::string moreApps(const std::vector<std::string>& apps) {
  // With no apps this still gives a well-formed document whose moreapps element is empty.
  std::string text = "<?xml version=\"1.0\"?>\n<moreapps>\n";
  for (const auto& app : apps) text += app + "\n";
  return text + "</moreapps>\n";
}

// The defaults describe a complete app, so a test names just the field it wants to differ. An
// empty string leaves the element out, while "0" writes the element with active="0"; these are two
// different cases for the reader of the list.
struct AppSpec {
  std::string id = "1";
  std::string bundle = "com.zorvane.other";  // "" for none
  std::string bannerActive = "1";            // "" for no banner element
  std::string iconActive = "1";              // "" for no icon element
  bool store = true;                         // a googleplayurl
};

// Values are pasted in unescaped, so an id such as "../x" reaches the app as it stands. Id "4"
// gives the pictures i4.png, icon4.png and banner4.jpg; searching for "i4.png" does not match
// "icon4.png", so tests can tell the requests apart.
inline std::string appXml(const AppSpec& a) {
  std::string x = "<app id=\"" + a.id + "\" imagesrc=\"http://cdn.test/i" + a.id + ".png\">";
  if (!a.bundle.empty()) x += "<appbundleid>" + a.bundle + "</appbundleid>";
  x += "<title><translation lang=\"en\">App " + a.id + "</translation><translation lang=\"de\">Spiel " + a.id +
       "</translation></title>";
  if (!a.iconActive.empty()) x += "<icon active=\"" + a.iconActive + "\">http://cdn.test/icon" + a.id + ".png</icon>";
  if (!a.bannerActive.empty())
    x += "<banner active=\"" + a.bannerActive + "\">http://cdn.test/banner" + a.id + ".jpg</banner>";
  if (a.store) x += "<googleplayurl>https://play.test/" + a.id + "</googleplayurl>";
  return x + "</app>";
}

inline engine::WebResponse ok(std::string body) {
  engine::WebResponse r;
  r.status = 200;
  r.body = std::move(body);
  return r;
}

inline engine::WebResponse failed() {
  engine::WebResponse r;
  r.isError = true;
  r.errorMessage = "unreachable";
  return r;
}

struct CrossSellingFixture : PopupFixture {
  explicit CrossSellingFixture(std::string language = "en") : PopupFixture(std::move(language)) {}

  engine::RecordingWebClient& web() { return app.web; }
  // The last request whose address holds the text, or nullptr.
  const engine::RecordedWebRequest* request(const std::string& part) {
    // The loop runs on after a match, so a repeated address yields its latest request. The pointer
    // refers to the client's own record, which is how a test can later see that a request was
    // cancelled.
    const engine::RecordedWebRequest* found = nullptr;
    for (const auto& r : web().requests())
      if (r.request.url.find(part) != std::string::npos) found = &r;
    return found;
  }
  int count(const std::string& part) {
    int n = 0;
    // Adds 0 or 1 per request, however often the text occurs in one address.
    for (const auto& r : web().requests()) n += r.request.url.find(part) != std::string::npos;
    return n;
  }
  void answer(const std::string& part, engine::WebResponse response) {
    const auto* r = request(part);
    // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
    // carries on.
    ASSERT_TRUE(r) << part;
    web().answer(r->id, std::move(response));
    // Runs two frames, so that work the response puts off to the next frame is done before the
    // test looks.
    advance(2 * engine::Runtime::kFrameMs);
  }
  std::filesystem::path temporary() { return env.engine().folders().path(engine::BaseFolder::Temporary); }
  // Places a file as if it had been downloaded earlier. The folder may not exist yet, and without
  // overwrite_existing a file left under that name would make the copy throw.
  void putTemporary(const std::string& name, const std::string& from) {
    std::filesystem::create_directories(temporary());
    std::filesystem::copy_file(from, temporary() / name, std::filesystem::copy_options::overwrite_existing);
  }
  std::string asset(const std::string& name) { return std::string(ZENDRA_ASSETS_DIR) + "/" + name; }
};

}  // namespace zendra::testing
