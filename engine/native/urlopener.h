#pragma once
// Opening an address outside the app: a web page, a mail to write, the
// store's rating page. Only http, https and mailto addresses are opened; any
// other scheme could start a local program or read local files.
#include <string>
#include <vector>

namespace engine {

// http, https or mailto (the scheme compared without case), with no spaces
// or control characters anywhere.
bool isOpenableUrl(const std::string& url);

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False, with a logged error, when the address is refused or cannot open.
  virtual bool openUrl(const std::string& url) = 0;
};

// Runs xdg-open with the address as its one argument, never through a shell.
class DesktopUrlOpener : public UrlOpener {
 public:
  // A dry run checks and logs the command but starts nothing.
  explicit DesktopUrlOpener(bool dryRun = false) : dryRun_(dryRun) {}
  bool openUrl(const std::string& url) override;
  // The command line of the last address accepted.
  const std::vector<std::string>& lastCommand() const { return lastCommand_; }

 private:
  bool dryRun_;
  std::vector<std::string> lastCommand_;
};

class RecordingUrlOpener : public UrlOpener {
 public:
  std::vector<std::string> opened;
  std::vector<std::string> refused;
  bool openUrl(const std::string& url) override;
};

// The store's page where the user rates the app.
class StoreRating {
 public:
  StoreRating(UrlOpener& opener, std::string storeUrl) : opener_(opener), url_(std::move(storeUrl)) {}
  bool show() { return opener_.openUrl(url_); }

 private:
  UrlOpener& opener_;
  std::string url_;
};

}  // namespace engine
