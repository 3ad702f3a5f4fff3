#pragma once
// The whole app started headless with a recording camera, for the player
// screens: players put straight into the store, touches by content point,
// the objects of a screen found by name.
#include <filesystem>
#include <fstream>
#include <string>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/core/usersmanagement/usersmanager.h"
#include "app/startup/startupharness.h"
#include "engine/native/photos.h"
#include "support/appenvironment.h"

namespace zendra::testing {

struct PlayersFixture {
  explicit PlayersFixture(bool camera = true) : app(env.engine()), photos(env.engine().runtime()) {
    photos.camera = camera;
    app.platform.photos = &photos;
    app.start();
    app.waitForScene("scenes.zrvsplash");
  }

  // Stores players with the given avatars in the given slots.
  void putPlayers(const std::vector<std::pair<int, int>>& slotAndAvatar) {
    gUsersManager->ensureLoaded();
    gUsersManager->pData.clear();
    for (auto [slot, avatar] : slotAndAvatar)
      gUsersManager->pData[slot] = UserRecord{slot, "user" + std::to_string(avatar), avatar, std::nullopt};
    gUsersManager->save();
  }
  void open(const std::string& scene) {
    zendra::gotoScene(scene);
    app.waitForScene(scene);
  }
  void touch(engine::TouchPhase phase, engine::Point at, engine::TouchId id = 0) {
    env.engine().input().injectTouch(phase, at.x, at.y, id);
    env.advance(engine::Runtime::kFrameMs);
  }
  void tap(engine::Point at) {
    touch(engine::TouchPhase::Began, at);
    env.advance(100);
    touch(engine::TouchPhase::Ended, at);
  }
  // A drag in steps of one frame from one point to another.
  void drag(engine::Point from, engine::Point to, int steps = 5) {
    touch(engine::TouchPhase::Began, from);
    for (int i = 1; i <= steps; ++i) {
      const double t = double(i) / steps;
      touch(engine::TouchPhase::Moved, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
    }
    touch(engine::TouchPhase::Ended, to);
  }
  engine::Scene* scene(const std::string& name) { return env.engine().scenes().getScene(name); }
  std::string current() { return env.engine().scenes().currentSceneName(); }
  std::string overlay() { return env.engine().scenes().overlaySceneName(); }
  // Writes a file of the given bytes in the documents folder.
  void writeDocument(const std::string& name, const std::string& bytes = "x") {
    std::ofstream(env.documents() / name, std::ios::binary) << bytes;
  }
  // A PNG of the given size as far as its header tells (enough for sizes).
  std::string pngHeaderFile(const std::string& name, std::uint32_t w, std::uint32_t h) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (std::uint32_t v : {w, h})
      for (int shift = 24; shift >= 0; shift -= 8) bytes += char((v >> shift) & 0xff);
    bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    const auto path = env.documents() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  AppEnvironment env;
  StartupHarness app;
  engine::RecordingPhotoService photos;
};

// The first object named so in the tree below the root.
inline engine::DisplayObject* findNamed(engine::DisplayObject& root, const std::string& name) {
  if (root.name == name) return &root;
  if (auto* group = dynamic_cast<engine::Group*>(&root)) {
    for (std::size_t i = 0; i < group->numChildren(); ++i)
      if (auto* found = findNamed(*group->child(i), name)) return found;
  }
  return nullptr;
}

}  // namespace zendra::testing
