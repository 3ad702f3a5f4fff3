/*
 * Builds tagged lines and hands them to one process-wide sink. The message functions all pass
 * through emit(), which drops a line when the sink is empty, or when printing is off and the
 * caller did not force it. LogCapture swaps that shared sink for its own, so nested captures must
 * end in reverse order of their start.
 */
#include "engine/core/log.h"

#include <iostream>

namespace engine {
namespace {

void writeToStderr(LogLevel, const std::string& line) { std::cerr << line << '\n'; }

struct LogState {
  LogSink sink = writeToStderr;
  bool enabled = true;
};

// Built on first use, so logging also works from the constructors of static objects elsewhere.
LogState& state() {
  static LogState s;
  return s;
}

void emit(LogLevel level, std::string_view tag, std::string_view message, bool always = false) {
  LogState& s = state();
  if ((!s.enabled && !always) || !s.sink) return;
  s.sink(level, log::format(level, tag, message));
}

}  // namespace

namespace log {

std::string format(LogLevel level, std::string_view tag, std::string_view message) {
  std::string line = "[";
  line += tag;
  line += "] - ";
  if (level == LogLevel::Error) line += "Error: ";
  if (level == LogLevel::Warning) line += "Warning: ";
  line += message;
  return line;
}

void info(std::string_view tag, std::string_view message) { emit(LogLevel::Info, tag, message); }
void warning(std::string_view tag, std::string_view message) { emit(LogLevel::Warning, tag, message); }
void error(std::string_view tag, std::string_view message) { emit(LogLevel::Error, tag, message); }
void errorAlways(std::string_view tag, std::string_view message) { emit(LogLevel::Error, tag, message, true); }

void setEnabled(bool on) { state().enabled = on; }
bool enabled() { return state().enabled; }

LogSink setSink(LogSink sink) {
  LogSink previous = std::move(state().sink);
  state().sink = std::move(sink);
  return previous;
}

}  // namespace log

// The old on/off flag is saved before printing is forced on, so lines are collected even where
// logging was off. The sink holds this object's address, so the capture must stay in place until
// its destructor puts the old sink back.
LogCapture::LogCapture() : wasEnabled_(log::enabled()) {
  previous_ = log::setSink([this](LogLevel, const std::string& line) {
    text_ += line;
    text_ += '\n';
  });
  log::setEnabled(true);
}

LogCapture::~LogCapture() {
  log::setSink(std::move(previous_));
  log::setEnabled(wasEnabled_);
}

bool LogCapture::contains(std::string_view needle) const {
  return text_.find(needle) != std::string::npos;
}

}  // namespace engine
