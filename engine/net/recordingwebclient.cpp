/*
 * Keeps two records of each request: a permanent entry in requests_ and, until it is answered or
 * cancelled, an entry in open_ holding the listener. Answering only stores the prepared responses
 * in open_. The frame poll then runs deliver(), which takes the answered entries out and calls
 * their listeners.
 */
#include "engine/net/recordingwebclient.h"

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"

namespace engine {

RecordingWebClient::RecordingWebClient(Runtime& runtime) : poll_(runtime, [this] { deliver(); }) {}

RequestId RecordingWebClient::get(const WebRequest& request, WebListener listener, LifeWatch owner) {
  RecordedWebRequest entry;
  entry.request = request;
  return record(std::move(entry), std::move(listener), owner);
}

RequestId RecordingWebClient::download(const WebRequest& request, const std::string& folder,
                                       const std::string& fileName, WebListener listener, LifeWatch owner) {
  RecordedWebRequest entry;
  entry.request = request;
  entry.isDownload = true;
  entry.folder = folder;
  entry.fileName = fileName;
  return record(std::move(entry), std::move(listener), owner);
}

RequestId RecordingWebClient::record(RecordedWebRequest entry, WebListener listener, LifeWatch owner) {
  // Ids start at 1 and grow by one with each entry pushed, so request id sits at requests_[id -
  // 1]; answer() relies on this, so entries must not be removed or reordered.
  entry.id = ++lastId_;
  requests_.push_back(entry);
  open_[entry.id] = Open{std::move(listener), owner, {}};
  auto canned = byUrl_.find(entry.request.url);
  if (canned != byUrl_.end()) answer(entry.id, canned->second);
  return entry.id;
}

bool RecordingWebClient::cancel(RequestId id) {
  for (auto& r : requests_) {
    // Marked before the erase below, because only a request still in open_ counts as cancelled;
    // one already delivered keeps its flag false.
    if (r.id == id && open_.count(id)) r.cancelled = true;
  }
  return open_.erase(id) > 0;
}

void RecordingWebClient::answer(RequestId id, WebResponse response) {
  auto it = open_.find(id);
  if (it == open_.end()) {
    log::error("Network", "no open request " + std::to_string(id) + " to answer");
    return;
  }
  const RecordedWebRequest& req = requests_.at(id - 1);
  // A second answer before delivery replaces the first.
  it->second.answers = phasesFor(req, std::move(response));
}

void RecordingWebClient::answerUrl(const std::string& url, WebResponse response) { byUrl_[url] = std::move(response); }

std::vector<WebResponse> RecordingWebClient::phasesFor(const RecordedWebRequest& req, WebResponse response) {
  response.id = req.id;
  response.url = req.request.url;
  response.phase = "ended";
  if (!req.isDownload) return {response};
  std::vector<WebResponse> phases;
  if (!response.isError) {
    const std::string body = std::move(response.body);
    response.body.clear();
    response.bytesTransferred = body.size();
    if (response.status >= 200 && response.status < 300 && isBareFileName(req.fileName)) {
      std::filesystem::create_directories(req.folder);
      auto path = std::filesystem::path(req.folder) / req.fileName;
      auto temp = path;
      temp += ".part";
      // The temporary stream closes at the end of this statement, so the data is written out
      // before the rename gives the file its final name.
      std::ofstream(temp, std::ios::binary) << body;
      std::error_code ec;
      std::filesystem::rename(temp, path, ec);
      if (!ec) response.filePath = path.string();
    }
    WebResponse began = response;
    began.phase = "began";
    began.filePath.clear();
    phases.push_back(began);
  }
  phases.push_back(response);
  return phases;
}

void RecordingWebClient::deliver() {
  // Due entries leave open_ before any listener runs, so a listener may make or cancel requests
  // without upsetting the loop over the map.
  std::vector<std::pair<Open, std::vector<WebResponse>>> due;
  for (auto it = open_.begin(); it != open_.end();) {
    if (it->second.answers.empty()) {
      ++it;
      continue;
    }
    auto answers = std::move(it->second.answers);
    due.emplace_back(std::move(it->second), std::move(answers));
    it = open_.erase(it);
  }
  for (auto& [open, answers] : due) {
    for (const auto& r : answers) {
      // Checked before each response, since the "began" call may itself end the owner.
      if (!open.listener || !open.owner.alive()) break;
      Runtime::guarded("web listener", [&] { open.listener(r); });
    }
  }
}

}  // namespace engine
