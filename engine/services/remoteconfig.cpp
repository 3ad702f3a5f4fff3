/*
 * Reads named settings from a JSON object held in a file, behind a URL or supplied by a test, and
 * hands the outcome to a listener. The file and web sources both pass their text to
 * parseRemoteConfig, so the same checks apply to each. A failed outcome carries an error and an
 * empty object, so the typed readers can be used on it and give nothing.
 */
#include "engine/services/remoteconfig.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/io/jsonfile.h"

namespace engine {
namespace {

constexpr const char* kTag = "Remote Config";

RemoteConfigResult failure(const std::string& message) {
  log::error(kTag, message);
  RemoteConfigResult r;
  r.error = message;
  return r;
}

RemoteConfigResult absent(const std::string& path) {
  log::info(kTag, "no remote configuration file " + path + "; the defaults stay");
  RemoteConfigResult r;
  r.error = "no file: " + path;
  return r;
}

// An empty listener is allowed: the fetch still runs, but nobody is told.
void call(const RemoteConfigListener& listener, const RemoteConfigResult& r) {
  if (listener) Runtime::guarded("remote configuration listener", [&] { listener(r); });
}

}  // namespace

std::optional<bool> RemoteConfigResult::boolean(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  if (it->is_boolean()) return it->get<bool>();
  // Only these exact spellings count: "True", "1" or the number 1 give nothing.
  if (it->is_string() && (*it == "true" || *it == "false")) return *it == "true";
  return std::nullopt;
}

std::optional<double> RemoteConfigResult::number(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) {
    const std::string& s = it->get_ref<const std::string&>();
    try {
      std::size_t used = 0;
      double v = std::stod(s, &used);
      // stod stops at the first character it can't use, so "12px" uses 2 of 4 characters and is
      // refused, while "12.5" uses all 4. Text with no number, or one out of range, throws and
      // also ends as nothing.
      if (used == s.size()) return v;
    } catch (const std::exception&) {
    }
  }
  return std::nullopt;
}

std::optional<std::string> RemoteConfigResult::text(const std::string& key) const {
  auto it = values.find(key);
  if (it == values.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

RemoteConfigResult parseRemoteConfig(const std::string& text, const std::string& source) {
  if (!jsonDepthWithin(text)) return failure("nested too deeply: " + source);
  // With exceptions turned off, bad text comes back as a discarded value, tested next.
  nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) return failure("not JSON: " + source);
  if (!parsed.is_object()) return failure("not a JSON object: " + source);
  RemoteConfigResult r;
  r.ok = true;
  r.values = std::move(parsed);
  return r;
}

void FileRemoteConfig::fetch(RemoteConfigListener listener, LifeWatch owner) {
  // Read on the next frame, so that a file written meanwhile counts.
  later_.post(
      [this, listener = std::move(listener)] {
        std::ifstream in(path_, std::ios::binary);
        if (!in) {
          // The file is optional: without it the app keeps its defaults.
          std::error_code ec;
          if (!std::filesystem::exists(path_, ec)) return call(listener, absent(path_));
          return call(listener, failure("cannot read " + path_));
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        call(listener, parseRemoteConfig(text, path_));
      },
      owner);
}

void WebRemoteConfig::fetch(RemoteConfigListener listener, LifeWatch owner) {
  WebRequest request(url_);
  request.timeoutMs = timeoutMs_;
  // The callback takes its own copy of the address and doesn't touch this object, which may be
  // gone when the response comes.
  const std::string url = url_;
  web_.get(
      request,
      [listener = std::move(listener), url](const WebResponse& r) {
        if (r.isError) return call(listener, failure("cannot fetch " + url + ": " + r.errorMessage));
        // Only 200 counts: a 204 is a failure as well.
        if (r.status != 200) return call(listener, failure("the server answered " + std::to_string(r.status) + ": " + url));
        call(listener, parseRemoteConfig(r.body, url));
      },
      owner);
}

void RecordingRemoteConfig::fetch(RemoteConfigListener listener, LifeWatch owner) {
  ++fetches_;
  waiting_.push_back({std::move(listener), owner});
}

void RecordingRemoteConfig::succeed(nlohmann::json values) {
  if (!values.is_object()) return fail("not a JSON object");
  RemoteConfigResult r;
  r.ok = true;
  r.values = std::move(values);
  answer(r);
}

void RecordingRemoteConfig::fail(const std::string& error) {
  RemoteConfigResult r;
  r.error = error;
  answer(r);
}

void RecordingRemoteConfig::answer(const RemoteConfigResult& result) {
  // Each waiting fetch gets its own copy of the result and keeps its own owner. The list is then
  // emptied, so one fetch is answered once.
  for (auto& w : waiting_) {
    later_.post([listener = std::move(w.listener), result] { call(listener, result); }, w.owner);
  }
  waiting_.clear();
}

}  // namespace engine
