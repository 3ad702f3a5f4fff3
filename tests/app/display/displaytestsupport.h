#pragma once
// What the display tests share: an app environment reading its resources
// from the display fixtures (or the bundled assets), the sound globals, and
// the virtual audio backend's plays.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "engine/audio/virtualaudiobackend.h"
#include "support/appenvironment.h"

namespace zendra::testing {

inline std::string displayFixtures() { return std::string(ZENDRA_FIXTURES_DIR) + "/app/display"; }

inline engine::EngineSettings fixtureResources() {
  engine::EngineSettings settings;
  settings.resourceFolder = displayFixtures();
  return settings;
}

// The sound manager and the shared sounds, as start-up makes them.
inline void makeSoundGlobals() {
  gSoundManager = std::make_unique<SoundManager>();
  gSoundManager->init();
  gSoundHandlers = std::make_unique<SoundHandlers>();
  gSoundHandlers->load();
}

// The files the virtual device was asked to play, in order.
inline std::vector<std::string> playedFiles(engine::Engine& e) {
  std::vector<std::string> files;
  for (const auto& entry : e.audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play)) {
    files.push_back(entry.file);
  }
  return files;
}

inline bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace zendra::testing
