#include "engine/services/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Analytics";

}  // namespace

std::int64_t systemTimeMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

JsonLinesAnalytics::JsonLinesAnalytics(const std::string& documentsFolder, std::function<std::int64_t()> nowMs)
    : path_((std::filesystem::path(documentsFolder) / "analytics.jsonl").string()), nowMs_(std::move(nowMs)) {}

bool JsonLinesAnalytics::logEvent(const std::string& name, const nlohmann::json& params) {
  if (name.empty()) {
    log::error(kTag, "an event needs a name");
    return false;
  }
  if (!params.is_object() && !params.is_null()) {
    log::error(kTag, "the parameters of \"" + name + "\" are not an object");
    return false;
  }
  nlohmann::ordered_json entry;
  entry["event"] = name;
  entry["params"] = params.is_null() ? nlohmann::json::object() : params;
  entry["time"] = nowMs_ ? nowMs_() : 0;
  // Text that is not UTF-8 is replaced rather than refused: the event is kept.
  std::string line = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
  // One write on an appending descriptor: a line lands whole after the
  // others, and a crash can cut off at most the line being written.
  int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) {
    log::error(kTag, "cannot open " + path_);
    return false;
  }
  bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ok = ::close(fd) == 0 && ok;
  if (!ok) log::error(kTag, "cannot write " + path_);
  return ok;
}

}  // namespace engine
