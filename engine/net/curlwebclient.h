#pragma once
// The desktop web client: libcurl's multi interface, driven by one step of
// the runtime's input phase, so that transfers move while the loop runs and
// every listener is called on the loop. Nothing here ever waits.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/net/framepoll.h"
#include "engine/net/webclient.h"

namespace engine {

class CurlWebClient : public WebClient {
 public:
  explicit CurlWebClient(Runtime& runtime);
  ~CurlWebClient() override;
  CurlWebClient(const CurlWebClient&) = delete;
  CurlWebClient& operator=(const CurlWebClient&) = delete;

  RequestId get(const WebRequest& request, WebListener listener, LifeWatch owner = {}) override;
  RequestId download(const WebRequest& request, const std::string& folder, const std::string& fileName,
                     WebListener listener, LifeWatch owner = {}) override;
  bool cancel(RequestId id) override;
  std::size_t pending() const override;

  // Moves the transfers on and calls the listeners; the frame step runs it.
  void poll();

  // Waits at most maxMs for network activity. Headless runs that step the
  // virtual clock use it instead of spinning while a server answers.
  void waitForActivity(int maxMs);

  struct Transfer;

 private:
  struct Delivery {
    WebListener listener;
    LifeWatch owner;
    WebResponse response;
  };

  // Loads libcurl and makes the multi handle, on the poll after the first
  // request (never within the first frame), so that a client nobody asks
  // costs nothing and the first frame does not wait for it; false, logged
  // once, when it cannot.
  bool started();
  // Checks a request and begins it, or keeps it until libcurl is loaded.
  RequestId start(std::unique_ptr<Transfer> transfer);
  void startWaiting();
  RequestId begin(std::unique_ptr<Transfer> transfer);
  void fail(RequestId id, const WebRequest& request, WebListener listener, LifeWatch owner,
            const std::string& message);
  void collectFinished(std::vector<Delivery>& out);
  void collectTimeouts(std::vector<Delivery>& out);
  void collectProgress(std::vector<Delivery>& out);
  Delivery finish(Transfer& t, int curlCode);
  void drop(RequestId id);

  Runtime& runtime_;
  struct MultiDeleter {
    void operator()(void* m) const;
  };
  std::unique_ptr<void, MultiDeleter> multi_;
  bool startFailed_ = false;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  // Requests asked before libcurl was loaded, in the order asked.
  std::vector<std::unique_ptr<Transfer>> waiting_;
  std::uint64_t firstAskedInFrame_ = 0;
  std::vector<Delivery> queuedFailures_;
  // Requests cancelled while this frame's answers are handed out.
  std::vector<RequestId> cancelledNow_;
  RequestId lastId_ = 0;
  // Last: it stops polling before anything above goes.
  FramePoll poll_;
};

}  // namespace engine
