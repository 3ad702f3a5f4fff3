/*
 * Runs web requests side by side on libcurl's multi interface without threads of its own. A
 * request is checked by start(), kept in waiting_ while there is no multi handle, and then handed
 * to libcurl by begin(), which moves it into transfers_. Each poll() lets libcurl work, gathers
 * progress, finished and late transfers into one local batch, and only then calls the listeners.
 * Failures found earlier wait in queuedFailures_ for that same step, so a listener never runs
 * inside get() or download().
 */
#include "engine/net/curlwebclient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>

#include "engine/core/log.h"
#include "engine/net/curllibrary.h"

namespace engine {
namespace {

constexpr const char* kTag = "Network";
// A GET answer is kept in memory; anything larger belongs in a download.
constexpr std::uint64_t kMaxBodyBytes = 64ull * 1024 * 1024;

// libcurl once loaded; every handle below was made by it, so whatever
// frees a handle finds it loaded.
const CurlLibrary& curl() {
  std::string unused;
  return *curlLibrary(unused);
}

struct EasyDeleter {
  void operator()(CURL* e) const { curl().easyCleanup(e); }
};
struct ListDeleter {
  void operator()(curl_slist* l) const { curl().slistFreeAll(l); }
};
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// A line break inside a header would end it and begin another header line, so start() refuses
// names, values and addresses that contain one.
bool hasLineBreak(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

std::string trim(const std::string& s) {
  const char* space = " \t\r\n";
  auto b = s.find_first_not_of(space);
  if (b == std::string::npos) return {};
  auto e = s.find_last_not_of(space);
  return s.substr(b, e - b + 1);
}

}  // namespace

// The header keeps the multi handle as void*, without needing curl.h, so it is cast back here.
void CurlWebClient::MultiDeleter::operator()(void* m) const { curl().multiCleanup(static_cast<CURLM*>(m)); }

// One request with all it owns, from asking to its last answer. libcurl is given raw pointers to
// this object and to its errorBuffer, so it must stay at one address on the heap; moving the
// unique_ptr between waiting_, begin() and transfers_ keeps it there.
struct CurlWebClient::Transfer {
  RequestId id = 0;
  WebRequest request;
  WebListener listener;
  LifeWatch owner;
  std::unique_ptr<CURL, EasyDeleter> easy;
  std::unique_ptr<curl_slist, ListDeleter> headerList;
  WebResponse response;
  double deadline = 0;
  bool isDownload = false;
  std::string finalPath;
  // Set only once mkstemp has made the file and cleared after the rename, so a name here means a
  // file still to be removed.
  std::string tempPath;
  std::unique_ptr<std::FILE, FileCloser> file;
  bool began = false;
  // The byte count at the last progress report; collectProgress() compares it to see whether
  // anything new has arrived.
  std::uint64_t reportedBytes = 0;
  bool writeFailed = false;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    // The file is closed before its name is removed.
    file.reset();
    // A transfer that did not end in a kept file leaves nothing behind.
    if (!tempPath.empty()) {
      std::error_code ec;
      std::filesystem::remove(tempPath, ec);
    }
  }

  static size_t onBody(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    if (t->isDownload) {
      // Returning fewer bytes than were offered makes libcurl end the transfer with a general
      // write error. The flag keeps the real cause for finish().
      if (std::fwrite(data, 1, n, t->file.get()) != n) {
        t->writeFailed = true;
        return 0;  // aborts the transfer
      }
    } else {
      // Tested before appending, so the body never grows past the limit: exactly 67108864 bytes
      // (64 MiB) are accepted, one more ends the transfer.
      if (t->response.body.size() + n > kMaxBodyBytes) {
        t->tooLarge = true;
        return 0;
      }
      t->response.body.append(data, n);
    }
    t->response.bytesTransferred += n;
    return n;
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    const size_t n = size * count;
    std::string line(data, n);
    // A new status line starts a new answer (after a redirect or a 100).
    if (line.rfind("HTTP/", 0) == 0) {
      t->response.headers.clear();
      return n;
    }
    auto colon = line.find(':');
    if (colon != std::string::npos) {
      t->response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    }
    return n;
  }
};

CurlWebClient::CurlWebClient(Runtime& runtime) : runtime_(runtime), poll_(runtime, [this] { poll(); }) {}

// May be called repeatedly: a ready handle is kept, and a failure is remembered so that it is
// logged and tried only once. whyNot stays empty when the library loaded but gave no multi handle.
bool CurlWebClient::started() {
  if (multi_) return true;
  if (startFailed_) return false;
  std::string whyNot;
  const CurlLibrary* library = curlLibrary(whyNot);
  if (library) multi_.reset(library->multiInit());
  if (!multi_) {
    log::error(kTag, "cannot start the web client" + (whyNot.empty() ? std::string() : " (" + whyNot + ")"));
    startFailed_ = true;
  }
  return multi_ != nullptr;
}

// Running transfers are taken out of the multi handle while it still exists, as libcurl wants easy
// handles removed before they are freed. No listener is called for them.
CurlWebClient::~CurlWebClient() {
  while (!transfers_.empty()) drop(transfers_.begin()->first);
}

// Failures not yet handed out count too, so a caller that loops until this is 0 also sees their
// listeners called.
std::size_t CurlWebClient::pending() const {
  return transfers_.size() + waiting_.size() + queuedFailures_.size();
}

RequestId CurlWebClient::get(const WebRequest& request, WebListener listener, LifeWatch owner) {
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->listener = std::move(listener);
  t->owner = owner;
  return start(std::move(t));
}

RequestId CurlWebClient::download(const WebRequest& request, const std::string& folder,
                                  const std::string& fileName, WebListener listener, LifeWatch owner) {
  // Checked before the folder is touched. The refused request still gets an id of its own, which
  // the queued failure carries.
  if (!isBareFileName(fileName)) {
    RequestId id = ++lastId_;
    fail(id, request, std::move(listener), owner, "refusing download file name \"" + fileName + "\"");
    return id;
  }
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->listener = std::move(listener);
  t->owner = owner;
  t->isDownload = true;
  std::error_code ec;
  // An error here is not reported by itself: if the folder cannot be used, mkstemp below fails and
  // gives the caller the message.
  std::filesystem::create_directories(folder, ec);
  t->finalPath = (std::filesystem::path(folder) / fileName).string();
  // The temporary file sits in the same folder, so the rename stays atomic.
  std::string pattern = (std::filesystem::path(folder) / ("." + fileName + ".XXXXXX")).string();
  int fd = mkstemp(pattern.data());
  if (fd < 0) {
    RequestId id = ++lastId_;
    fail(id, request, std::move(t->listener), owner, "cannot write into folder " + folder);
    return id;
  }
  t->tempPath = pattern;
  t->file.reset(fdopen(fd, "wb"));
  // Without a FILE the descriptor still has to be closed by hand. tempPath is already set, so
  // destroying t removes the empty file.
  if (!t->file) {
    ::close(fd);
    RequestId id = ++lastId_;
    fail(id, request, std::move(t->listener), owner, "cannot write into folder " + folder);
    return id;
  }
  return start(std::move(t));
}

RequestId CurlWebClient::start(std::unique_ptr<Transfer> t) {
  t->id = ++lastId_;
  t->response.id = t->id;
  t->response.url = t->request.url;
  const RequestId id = t->id;
  // Moves the listener out of t, so t must not be used after a refusal; the id was copied
  // beforehand.
  auto refuse = [&](const std::string& why) {
    fail(id, t->request, std::move(t->listener), t->owner, why);
    return id;
  };
  if (startFailed_) return refuse("the web client did not start");
  if (!isWebUrl(t->request.url) || hasLineBreak(t->request.url)) {
    return refuse("only http and https addresses are fetched: \"" + t->request.url + "\"");
  }
  for (const auto& [name, value] : t->request.headers) {
    if (name.empty() || hasLineBreak(name) || hasLineBreak(value) || name.find(':') != std::string::npos) {
      return refuse("malformed request header \"" + name + "\"");
    }
  }
  // Counted from the asking, so time spent in waiting_ uses up the timeout as well. A negative
  // timeout is treated as 0.
  t->deadline = runtime_.now() + std::max(0.0, t->request.timeoutMs);
  if (multi_) return begin(std::move(t));
  // libcurl is not loaded yet: the request waits for a later frame's poll,
  // so that the frame drawing now is not held up by loading it.
  if (waiting_.empty()) firstAskedInFrame_ = runtime_.frameCount();
  waiting_.push_back(std::move(t));
  return id;
}

void CurlWebClient::startWaiting() {
  // Never within the first frame, nor within the frame that asked.
  if (waiting_.empty() || runtime_.frameCount() <= std::max<std::uint64_t>(firstAskedInFrame_, 1)) return;
  // Emptied before any request begins, so each one is in just one place: here, then in transfers_
  // or queuedFailures_.
  std::vector<std::unique_ptr<Transfer>> asked = std::move(waiting_);
  waiting_.clear();
  const bool ready = started();
  for (auto& t : asked) {
    if (ready) begin(std::move(t));
    else fail(t->id, t->request, std::move(t->listener), t->owner, "the web client did not start");
  }
}

RequestId CurlWebClient::begin(std::unique_ptr<Transfer> t) {
  const RequestId id = t->id;
  auto refuse = [&](const std::string& why) {
    fail(id, t->request, std::move(t->listener), t->owner, why);
    return id;
  };
  for (const auto& [name, value] : t->request.headers) {
    // slistAppend takes the old list and returns its head. Without release(), reset() would free
    // the nodes that the new head still leads to.
    t->headerList.reset(curl().slistAppend(t->headerList.release(), (name + ": " + value).c_str()));
  }
  t->easy.reset(curl().easyInit());
  if (!t->easy) return refuse("cannot make a request");

  CURL* e = t->easy.get();
  curl().easySetopt(e, CURLOPT_URL, t->request.url.c_str());
  // isWebUrl saw only the first address. The second option holds redirects to the same two
  // schemes, at most five in a row.
  curl().easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl().easySetopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl().easySetopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl().easySetopt(e, CURLOPT_MAXREDIRS, 5L);
  // Keeps libcurl from using signals, which would affect the whole process.
  curl().easySetopt(e, CURLOPT_NOSIGNAL, 1L);
  curl().easySetopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl().easySetopt(e, CURLOPT_USERAGENT, "zendra-engine");
  curl().easySetopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl().easySetopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
  curl().easySetopt(e, CURLOPT_WRITEDATA, t.get());
  curl().easySetopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
  curl().easySetopt(e, CURLOPT_HEADERDATA, t.get());
  // Lets collectFinished() get from a finished easy handle back to its Transfer.
  curl().easySetopt(e, CURLOPT_PRIVATE, t.get());
  if (t->headerList) curl().easySetopt(e, CURLOPT_HTTPHEADER, t->headerList.get());

  // Only a transfer that libcurl has accepted enters transfers_; after a refusal t is freed here,
  // with its temporary file.
  if (curl().multiAddHandle(static_cast<CURLM*>(multi_.get()), e) != CURLM_OK) {
    return refuse("cannot start the request");
  }
  transfers_.emplace(id, std::move(t));
  return id;
}

// Only queues the answer. The next poll() to collect the queue delivers it, by which time the
// caller usually holds the id that get() or download() returned.
void CurlWebClient::fail(RequestId id, const WebRequest& request, WebListener listener, LifeWatch owner,
                         const std::string& message) {
  log::error(kTag, message);
  WebResponse r;
  r.id = id;
  r.url = request.url;
  r.isError = true;
  r.errorMessage = message;
  queuedFailures_.push_back(Delivery{std::move(listener), owner, std::move(r)});
}

// Looks in turn at requests not yet begun, running ones and queued failures. The listener is not
// told; the result says whether anything was found.
bool CurlWebClient::cancel(RequestId id) {
  const auto waitingBefore = waiting_.size();
  std::erase_if(waiting_, [id](const std::unique_ptr<Transfer>& t) { return t->id == id; });
  if (waiting_.size() != waitingBefore) return true;
  if (transfers_.count(id)) {
    // This poll's batch may already hold a "began" or "progress" answer for the request, and
    // poll() skips those by this list.
    cancelledNow_.push_back(id);
    drop(id);
    return true;
  }
  auto before = queuedFailures_.size();
  std::erase_if(queuedFailures_, [id](const Delivery& d) { return d.response.id == id; });
  return queuedFailures_.size() != before;
}

void CurlWebClient::drop(RequestId id) {
  auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  // The handle must leave the multi handle before erase() destroys the Transfer and frees it.
  if (it->second->easy && multi_) {
    curl().multiRemoveHandle(static_cast<CURLM*>(multi_.get()), it->second->easy.get());
  }
  transfers_.erase(it);
}

void CurlWebClient::waitForActivity(int maxMs) {
  // Requests still in waiting_ have no network activity to wait for, so with only those this
  // returns at once.
  if (!multi_ || transfers_.empty()) return;
  curl().multiPoll(static_cast<CURLM*>(multi_.get()), nullptr, 0, maxMs, nullptr);
}

void CurlWebClient::poll() {
  // Comes first, so that requests begun now already move in this poll and failures from starting
  // are delivered in it.
  startWaiting();
  std::vector<Delivery> out = std::move(queuedFailures_);
  queuedFailures_.clear();
  if (multi_ && !transfers_.empty()) {
    int running = 0;
    curl().multiPerform(static_cast<CURLM*>(multi_.get()), &running);
    // The order matters: "began" and "progress" come before the final answer of the same transfer,
    // and one that finishes just at its deadline counts as finished, not late.
    collectProgress(out);
    collectFinished(out);
    collectTimeouts(out);
  }
  cancelledNow_.clear();
  // The batch is local, so listeners may ask for or cancel requests meanwhile. Failures they cause
  // go into queuedFailures_ for the next poll.
  for (auto& d : out) {
    // A listener earlier in this batch may have cancelled a running request.
    if (std::find(cancelledNow_.begin(), cancelledNow_.end(), d.response.id) != cancelledNow_.end()) continue;
    // Tested right before each call, as an earlier listener may have ended this owner's life.
    if (!d.listener || !d.owner.alive()) continue;
    Runtime::guarded("web listener", [&] { d.listener(d.response); });
  }
  cancelledNow_.clear();
}

void CurlWebClient::collectProgress(std::vector<Delivery>& out) {
  for (auto& [id, t] : transfers_) {
    // Only downloads report progress, and only when bytes have arrived: with 1000 bytes at two
    // polls running, the second reports nothing.
    if (!t->isDownload || t->response.bytesTransferred == t->reportedBytes) continue;
    curl_off_t length = -1;
    curl().easyGetinfo(t->easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    // libcurl gives -1 when the length is unknown, which becomes 0 for the listener.
    t->response.bytesEstimated = length > 0 ? static_cast<std::uint64_t>(length) : 0;
    curl().easyGetinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &t->response.status);
    WebResponse r = t->response;
    if (!t->began) {
      t->began = true;
      r.phase = "began";
      out.push_back(Delivery{t->listener, t->owner, r});
    }
    t->reportedBytes = t->response.bytesTransferred;
    r.phase = "progress";
    out.push_back(Delivery{t->listener, t->owner, r});
  }
}

void CurlWebClient::collectFinished(std::vector<Delivery>& out) {
  int left = 0;
  while (CURLMsg* msg = curl().multiInfoRead(static_cast<CURLM*>(multi_.get()), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl().easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
    if (!t) continue;
    const RequestId id = t->id;
    // collectProgress() has already announced downloads that received bytes, so this serves those
    // that ended well with an empty body.
    if (t->isDownload && !t->began && msg->data.result == CURLE_OK) {
      WebResponse r = t->response;
      curl().easyGetinfo(t->easy.get(), CURLINFO_RESPONSE_CODE, &r.status);
      r.phase = "began";
      out.push_back(Delivery{t->listener, t->owner, r});
    }
    // msg is read before drop(), because removing the handle makes it invalid. drop() also
    // destroys t, which is why the id was copied.
    out.push_back(finish(*t, msg->data.result));
    drop(id);
  }
}

void CurlWebClient::collectTimeouts(std::vector<Delivery>& out) {
  // Collected first and dropped afterwards, since drop() erases from the map this loop walks.
  std::vector<RequestId> late;
  for (auto& [id, t] : transfers_) {
    if (runtime_.now() >= t->deadline) late.push_back(id);
  }
  for (RequestId id : late) {
    Transfer& t = *transfers_.at(id);
    std::string message = "no answer within " + std::to_string(static_cast<long>(t.request.timeoutMs)) +
                          " ms: " + t.request.url;
    log::error(kTag, message);
    WebResponse r = t.response;
    r.isError = true;
    r.errorMessage = message;
    r.body.clear();
    out.push_back(Delivery{t.listener, t.owner, std::move(r)});
    drop(id);
  }
}

// Takes the response out of t, so it can run only once for each transfer, and the caller drops t
// next. A return before the rename leaves tempPath set, and the unfinished file is removed with t.
CurlWebClient::Delivery CurlWebClient::finish(Transfer& t, int code) {
  WebResponse r = std::move(t.response);
  r.phase = "ended";
  curl().easyGetinfo(t.easy.get(), CURLINFO_RESPONSE_CODE, &r.status);
  auto failWith = [&](const std::string& message) {
    log::error(kTag, message + ": " + t.request.url);
    r.isError = true;
    r.errorMessage = message;
    r.body.clear();
    return Delivery{t.listener, t.owner, std::move(r)};
  };
  // These two come before the code, which for both would say only that writing failed.
  if (t.writeFailed) return failWith("cannot write the downloaded file");
  if (t.tooLarge) return failWith("answer larger than " + std::to_string(kMaxBodyBytes) + " bytes");
  if (code != CURLE_OK) {
    // errorBuffer has the more exact text, but libcurl may leave it empty; then the general text
    // for the code is used.
    std::string detail = t.errorBuffer[0] ? t.errorBuffer : curl().easyStrerror(static_cast<CURLcode>(code));
    return failWith(detail);
  }
  if (t.isDownload) {
    // Buffered data may fail to reach the disk only now, so the flush is checked before the file
    // is put under its final name.
    bool flushed = std::fflush(t.file.get()) == 0;
    t.file.reset();
    if (!flushed) return failWith("cannot write the downloaded file");
    if (r.status >= 200 && r.status < 300) {
      std::error_code ec;
      std::filesystem::rename(t.tempPath, t.finalPath, ec);
      if (ec) return failWith("cannot save " + t.finalPath + " (" + ec.message() + ")");
      // The file now belongs to the caller; with the name cleared, the destructor has nothing to
      // remove.
      t.tempPath.clear();
      r.filePath = t.finalPath;
    } else {
      // A status such as 404 is an answer, not a failed transfer: isError is not set here,
      // filePath is not filled in, and the temporary file goes with t.
      log::warning(kTag, "not saved, the server answered " + std::to_string(r.status) + ": " + t.request.url);
    }
  }
  return Delivery{t.listener, t.owner, std::move(r)};
}

}  // namespace engine
