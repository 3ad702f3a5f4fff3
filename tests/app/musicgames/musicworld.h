#pragma once
// What the music and memory game tests share: the memory games' world with
// the games built on the book's music content ("books/zendra/music/").
#include <memory>
#include <string>

#include "app/memorygames/memorybasketworld.h"

namespace zendra::testing {

inline const std::string kMusicResources = "books/zendra/";

class MusicWorld : public MemoryBasketWorld {
 public:
  template <class Game>
  std::shared_ptr<Game> buildMusicGame(const std::string& xml) {
    return build<Game>(xml, kMusicResources);
  }

  // The files played from the time on, by their names without folders.
  std::vector<std::string> playedSince(double from, const std::string& folder = "") {
    std::vector<std::string> files;
    for (const auto& e : engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play)) {
      if (e.time + 1e-6 < from || e.file.find(folder) == std::string::npos) continue;
      files.push_back(e.file.substr(e.file.find_last_of('/') + 1));
    }
    return files;
  }
  // When each play of a file whose path holds the text started.
  std::vector<double> startsOf(const std::string& part) {
    std::vector<double> starts;
    for (const auto& e : engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play)) {
      if (e.file.find(part) != std::string::npos) starts.push_back(e.time);
    }
    return starts;
  }
};

}  // namespace zendra::testing
