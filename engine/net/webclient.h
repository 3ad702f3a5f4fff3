#pragma once
// Web requests: an HTTP(S) GET whose answer is kept in memory, and a download
// that streams the body into a file. Every answer reaches its listener on the
// event loop, on a later frame than the call that made the request, and every
// request ends exactly once: with an answer, a failure or a cancel.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/lifetime.h"

namespace engine {

using RequestId = std::uint64_t;

struct WebRequest {
  WebRequest() = default;
  WebRequest(std::string address, std::map<std::string, std::string> extraHeaders = {})
      : url(std::move(address)), headers(std::move(extraHeaders)) {}

  std::string url;
  // Extra request headers, as "Name" -> "value".
  std::map<std::string, std::string> headers;
  // Measured on the runtime's clock, from the moment the request is made.
  double timeoutMs = 30000;
};

struct WebResponse {
  RequestId id = 0;
  std::string url;
  // "began" and "progress" come only for downloads; every request ends with
  // one "ended".
  std::string phase = "ended";
  // True when no answer came: unreachable host, malformed answer, time-out.
  bool isError = false;
  std::string errorMessage;
  long status = 0;
  // The headers of the final answer, in the order received.
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;  // GET only
  std::uint64_t bytesTransferred = 0;
  std::uint64_t bytesEstimated = 0;  // 0 when the server gave no length
  // Downloads: the saved file, set only when the file was kept.
  std::string filePath;

  // The first header of that name, compared without regard to case.
  std::optional<std::string> header(const std::string& name) const;
};

using WebListener = std::function<void(const WebResponse&)>;

class WebClient {
 public:
  virtual ~WebClient() = default;

  virtual RequestId get(const WebRequest& request, WebListener listener, LifeWatch owner = {}) = 0;

  // Saves the body as folder/fileName. The file appears whole or not at all,
  // and only for a 2xx answer. fileName must be a bare name, not a path.
  virtual RequestId download(const WebRequest& request, const std::string& folder,
                             const std::string& fileName, WebListener listener,
                             LifeWatch owner = {}) = 0;

  // Ends a request that is still running; its listener is not called again.
  // False when the request is unknown or already over.
  virtual bool cancel(RequestId id) = 0;

  // Requests made and not yet ended.
  virtual std::size_t pending() const = 0;
};

// True for a name that cannot leave its folder: no separators, not "." or "..".
bool isBareFileName(const std::string& name);

// True for an http:// or https:// address (the scheme compared without case).
bool isWebUrl(const std::string& url);

}  // namespace engine
