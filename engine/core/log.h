#pragma once
// Tagged diagnostics: every message names its component, as in
// "[Texture Cache] - Error: cannot read image: a.png". Messages go to a sink
// (stderr by default) that tests replace to look at what was said.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

using LogSink = std::function<void(LogLevel, const std::string& line)>;

namespace log {

void info(std::string_view tag, std::string_view message);
void warning(std::string_view tag, std::string_view message);
void error(std::string_view tag, std::string_view message);
// An error of the run itself (its command line, its script): it goes to the
// sink whether printing is on or off, so a run never ends without a word.
void errorAlways(std::string_view tag, std::string_view message);

// Formats "[tag] - message" (errors: "[tag] - Error: message").
std::string format(LogLevel level, std::string_view tag, std::string_view message);

// Console printing can be switched off (the app does so outside debug runs);
// errorAlways() still prints.
void setEnabled(bool enabled);
bool enabled();

// Replaces the sink; returns the previous one so that a test can restore it.
LogSink setSink(LogSink sink);

}  // namespace log

// Collects the log lines while alive and restores the previous sink after.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::string& text() const { return text_; }
  bool contains(std::string_view needle) const;
  void clear() { text_.clear(); }

 private:
  LogSink previous_;
  bool wasEnabled_;
  std::string text_;
};

}  // namespace engine
