/*
 * Checks an address and then starts xdg-open, logs what would be started, or just records the
 * address. Both openers go through isOpenableUrl first, so a refused address changes neither
 * lastCommand_ nor opened. The desktop opener then looks for the program on PATH and forks twice
 * to start it. Its true result outside a dry run means that the process was forked, not that a
 * page appeared.
 */
#include "engine/native/urlopener.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Native";

std::string schemeOf(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme = url.substr(0, colon);
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return scheme;
}

bool programOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // Empty PATH entries are skipped, so "/usr/bin::/bin" searches just the two named directories.
    if (!dir.empty() && ::access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// Starts the program detached: the middle child exits at once and is reaped
// here, so the opener leaves no zombie whatever the program does.
bool launchDetached(const std::vector<std::string>& argv) {
  // Built before fork(), so that the grandchild has only to exec. The pointers refer to argv's own
  // strings, and execvp needs the closing null.
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t child = ::fork();
  if (child < 0) return false;
  if (child == 0) {
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::execvp(args[0], args.data());
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // This reports the second fork alone: a failed execvp ends the grandchild with 127, which is not
  // waited for here.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

bool isOpenableUrl(const std::string& url) {
  const std::string scheme = schemeOf(url);
  if (scheme != "http" && scheme != "https" && scheme != "mailto") return false;
  // Something must follow the colon: "http:" has 5 characters, 4 + 1, and is refused.
  if (url.size() <= scheme.size() + 1) return false;
  // Taken as unsigned char, bytes above 0x7f (UTF-8 text) do not turn negative and so pass the c
  // <= 0x20 test.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

bool DesktopUrlOpener::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    log::error(kTag, "refusing to open \"" + url + "\": only http, https and mailto addresses are opened");
    return false;
  }
  lastCommand_ = {"xdg-open", url};
  if (dryRun_) {
    log::info(kTag, "would run xdg-open " + url);
    return true;
  }
  if (!programOnPath("xdg-open")) {
    log::error(kTag, "cannot open " + url + ": xdg-open is not installed");
    return false;
  }
  if (!launchDetached(lastCommand_)) {
    log::error(kTag, "cannot start xdg-open for " + url);
    return false;
  }
  log::info(kTag, "opened " + url);
  return true;
}

bool RecordingUrlOpener::openUrl(const std::string& url) {
  if (!isOpenableUrl(url)) {
    log::error(kTag, "refusing to open \"" + url + "\"");
    refused.push_back(url);
    return false;
  }
  opened.push_back(url);
  return true;
}

}  // namespace engine
