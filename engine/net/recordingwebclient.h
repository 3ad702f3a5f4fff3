#pragma once
// A web client for tests: it records every request and answers only what the
// test tells it to, on the frame after the answer is given, just as the real
// client answers on a later frame.
#include <map>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/net/framepoll.h"
#include "engine/net/webclient.h"

namespace engine {

struct RecordedWebRequest {
  RequestId id = 0;
  WebRequest request;
  bool isDownload = false;
  std::string folder;
  std::string fileName;
  bool cancelled = false;
};

class RecordingWebClient : public WebClient {
 public:
  explicit RecordingWebClient(Runtime& runtime);
  RecordingWebClient(const RecordingWebClient&) = delete;
  RecordingWebClient& operator=(const RecordingWebClient&) = delete;

  RequestId get(const WebRequest& request, WebListener listener, LifeWatch owner = {}) override;
  RequestId download(const WebRequest& request, const std::string& folder, const std::string& fileName,
                     WebListener listener, LifeWatch owner = {}) override;
  bool cancel(RequestId id) override;
  std::size_t pending() const override { return open_.size(); }

  // Answers a request on the next frame. A download's body is saved as its
  // file when the status is 2xx.
  void answer(RequestId id, WebResponse response);
  // Answers every later request for this address the same way.
  void answerUrl(const std::string& url, WebResponse response);

  const std::vector<RecordedWebRequest>& requests() const { return requests_; }

 private:
  struct Open {
    WebListener listener;
    LifeWatch owner;
    std::vector<WebResponse> answers;  // filled when answered
  };
  RequestId record(RecordedWebRequest entry, WebListener listener, LifeWatch owner);
  void deliver();
  std::vector<WebResponse> phasesFor(const RecordedWebRequest& req, WebResponse response);

  std::vector<RecordedWebRequest> requests_;
  std::map<RequestId, Open> open_;
  std::map<std::string, WebResponse> byUrl_;
  RequestId lastId_ = 0;
  FramePoll poll_;
};

}  // namespace engine
