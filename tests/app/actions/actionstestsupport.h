/*
 * Builds an ActionsManager around items that report what is asked of them, so tests drive the real
 * manager and compare strings. ActionsBench registers the scene group, then makes one
 * RecordingItem per id, puts its group into the scene group and registers it. When the manager
 * runs a callback, the item's override appends "id:operation" to the journal. Bench and items
 * share that journal by pointer, so a copy of it can outlive them. Levels and transitions are set
 * on the items after construction.
 */
#pragma once
// Items for the actions tests: a scene item whose callback operations are
// written into a shared journal, so a test can read what ran, on which item
// and in which order.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/libs/itemregistry.h"
#include "engine/display/group.h"

namespace zendra::testing {

using Journal = std::vector<std::string>;

// Moves on by one character after a match, so overlapping matches count: "aa" occurs twice in
// "aaa".
inline std::size_t occurrences(const std::string& text, const std::string& needle) {
  std::size_t n = 0;
  for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

class RecordingItem : public SceneItem, public ActionTarget {
 public:
  RecordingItem(std::string id, std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {
    pId = std::move(id);
    pType = "recording";
    pDisplayGroup = std::make_shared<engine::Group>();
  }

  engine::GroupPtr build(const std::string&, const XmlNodePtr&, const std::string&, engine::BaseFolder,
                         SceneItem*) override {
    return pDisplayGroup;
  }
  void destroy() override { pDisplayGroup->removeSelf(); }

  void playAnimation(const ActionRecord& record) override { note("play"); }
  void stopAnimation() override { note("stop"); }
  void reset() override { note("reset"); }
  void start() override { note("start"); }
  void startGame(std::optional<int> level) override { note("startGame"); }
  // Empty unless the test sets a level, which is how a game without one is simulated.
  std::optional<int> gameLevel() const override { return level; }
  void update(std::optional<double> iteration, std::optional<double> maxIterations) override {
    // Drops any fraction, so 2.7 reads "2"; a value that was not given reads "-".
    note("update " + (iteration ? std::to_string(static_cast<int>(*iteration)) : std::string("-")) + "/" +
         (maxIterations ? std::to_string(static_cast<int>(*maxIterations)) : std::string("-")));
  }
  bool hasTransitions() const override { return !transitions.empty(); }
  // Journals only a transition it has; an unknown id returns false and leaves no trace.
  bool playTransition(const std::string& id) override {
    for (const auto& t : transitions) {
      if (t == id) {
        note("transition " + id);
        return true;
      }
    }
    return false;
  }

  std::optional<int> level;
  std::vector<std::string> transitions;

 private:
  void note(const std::string& what) { journal_->push_back(pId + ":" + what); }
  std::shared_ptr<Journal> journal_;
};

// A scene's worth of recording items registered with a manager, the scene
// (id "scene") first.
struct ActionsBench {
  std::shared_ptr<Journal> journal = std::make_shared<Journal>();
  engine::GroupPtr sceneGroup = std::make_shared<engine::Group>();
  ActionsManager manager;
  ActionItemPtr scene;
  std::vector<std::shared_ptr<RecordingItem>> items;

  explicit ActionsBench(const std::vector<std::string>& ids) {
    scene = manager.addItem("scene", sceneGroup);
    for (const auto& id : ids) {
      auto item = std::make_shared<RecordingItem>(id, journal);
      sceneGroup->insert(item->pDisplayGroup);
      manager.addItem(item);
      items.push_back(item);
    }
  }
  // Returns the first item with this id, or null, so callers must name an id they passed in. It
  // gives the recording item itself, while entry() gives the manager's record of it.
  std::shared_ptr<RecordingItem> item(const std::string& id) const {
    for (const auto& i : items) {
      if (i->pId == id) return i;
    }
    return nullptr;
  }
  // The entry of a registered item.
  ActionItemPtr entry(const std::string& id) const { return manager.getItemById(id); }
};

}  // namespace zendra::testing
