#pragma once
// What the tests of the drop, tap-choice and ordering word games share: the
// word games' world over a dictionary of the test's own, taps, the files
// the audio played, and the sounds every such game loads.
#include <memory>
#include <string>
#include <vector>

#include "app/languagegames/wordgamesworld.h"
#include "engine/audio/virtualaudiobackend.h"

namespace zendra::testing {

inline const std::string kPlaySounds = R"(<sound>
    <file id="gameok" iscommonresource="1">sound/gameok.mp3</file>
    <file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file>
    <file id="wrong" iscommonresource="1">sound/gamewrong.mp3</file>
    <file id="iterationok" iscommonresource="1">sound/magicspell.mp3</file>
    <file id="snap" iscommonresource="1">sound/gamesnap.mp3</file></sound>)";

class WordPlayTest : public ::testing::Test {
 protected:
  // The bundled app around the words of one language ("en" unless told).
  void useWords(const std::string& words, const std::string& language = "en") {
    const std::string json = "{\"" + language + "\": {" + words + "}}";
    if (linked_) {
      resources.write(SyllabicDiccionary::kPath, json);
    } else {
      resources.bundledAppWithDictionary(json);
      resources.linkBundled("books/common/speech");
      linked_ = true;
    }
    world_.reset();
    world_ = std::make_unique<WordWorld>(language, withResources(resources.folder()));
  }
  WordWorld& world() {
    if (!world_) world_ = std::make_unique<WordWorld>("en", withResources(resources.folder()));
    return *world_;
  }
  void tap(engine::Point at) {
    world().engine().input().injectTouch(engine::TouchPhase::Began, at.x, at.y, 1);
    world().advance(engine::Runtime::kFrameMs);
    world().engine().input().injectTouch(engine::TouchPhase::Ended, at.x, at.y, 1);
    world().advance(engine::Runtime::kFrameMs);
  }
  // How many plays of files whose path ends with the name.
  int playsOf(const std::string& name) {
    int count = 0;
    for (const auto& entry : world().engine().audio().virtualBackend()->entries(engine::AudioLogEntry::Kind::Play)) {
      const std::string& file = entry.file;
      if (file.size() >= name.size() && file.compare(file.size() - name.size(), name.size(), name) == 0) ++count;
    }
    return count;
  }
  int count(const std::string& event) const {
    int n = 0;
    for (const std::string& e : world_->events) n += e == event ? 1 : 0;
    return n;
  }

  ScratchResources resources;
  std::unique_ptr<WordWorld> world_;

 private:
  bool linked_ = false;
};

inline engine::Point placeOf(const engine::DisplayObject& object) { return {object.x, object.y}; }

}  // namespace zendra::testing
