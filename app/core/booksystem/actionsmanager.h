#pragma once
// "core.booksystem.actionsmanager": the scripting of scene XML. An
// `@actions` text on a scene, a page or an item says, per event of the
// carrier's display group, which callback runs on which items with which
// parameters:
//
//   tap:(show,[a|b],[300|0]);enterScene:(playSequence,[intro])
//
// The grammar is taken literally (nothing is trimmed, so blanks are part of
// names): entries split at ";", event and body at ":", the callback, id list
// and parameter list are the first three ","-fields inside the body's first
// balanced parentheses, and the lists lose their first and last character
// before they are split at "|". "true" and "false" parameters are booleans.
// A record without an id list acts on its carrier's own id.
//
// Each book scene owns one manager until it hides; it also keeps the scene's
// items for lookups by id and runs its sequences (sequences.h).
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/booksystem/sequences.h"
#include "app/core/libs/itemregistry.h"
#include "engine/anim/transitions.h"
#include "engine/core/lifetime.h"
#include "engine/core/signal.h"
#include "engine/display/group.h"

namespace zendra {

class BookScene;
struct ActionRecord;

// What an item offers the action callbacks. Item types implement the
// operations they have (next to SceneItem); the callbacks find them with a
// dynamic_cast, so an item without an operation simply ignores the call.
class ActionTarget {
 public:
  virtual ~ActionTarget() = default;

  // Animation items: the callbacks "play", "playRandomLoop" and "stop".
  virtual void playAnimation(const ActionRecord& record) {}
  virtual void playAnimationRandomLoop(const ActionRecord& record) {}
  virtual void stopAnimation() {}
  // Text items: "nextParagraph", "previousParagraph".
  virtual void nextParagraph(const ActionRecord& record, BookScene* bookScene) {}
  virtual void previousParagraph(const ActionRecord& record, BookScene* bookScene) {}
  // Texts and progress bars: "resetText" and "reset".
  virtual void reset() {}
  // Emitter items: "startEmitter", "pauseEmitter", "stopEmitter".
  virtual void start() {}
  virtual void pause() {}
  virtual void stop() {}
  // "gotoPage".
  virtual void gotoPage(const std::string& pageId) {}
  // Games: "startGame" (no level: level 1), and the level the game was
  // started at (pLevel), which the progress store records.
  virtual void startGame(std::optional<int> level = std::nullopt) {}
  virtual std::optional<int> gameLevel() const { return std::nullopt; }
  // Progress bars: "update" with the game's iteration values (absent when a
  // sequence task runs it).
  virtual void update(std::optional<double> iteration, std::optional<double> maxIterations) {}
  // Skeletal items whose display group is not the skeleton itself:
  // "setAnimation" and "addAnimation" on track 0 (delay in seconds).
  virtual void setAnimation(const std::string& name, bool loop) {}
  virtual void addAnimation(const std::string& name, bool loop, double delay) {}
  // The transition records the scene layer read from the item's
  // `transitions` (pTransitions). playTransition runs the record with that
  // id on the item's group; false when the item has no such record.
  virtual bool hasTransitions() const { return false; }
  virtual bool playTransition(const std::string& transitionId) { return false; }
};

// An entry of the manager: the book scene, a page or a scene item. Its id
// and group are read when needed, so an item's own pId and pDisplayGroup stay
// the truth. Nothing here keeps the carrier alive.
class ActionItem {
 public:
  // A scene item (it may implement ActionTarget).
  static std::shared_ptr<ActionItem> make(const SceneItemPtr& item);
  // The book scene or a page: an id and a display group.
  static std::shared_ptr<ActionItem> make(std::string id, const engine::GroupPtr& group);

  // The id; empty when the carrier has none.
  std::string id() const;
  engine::GroupPtr group() const;
  // The scene item, or nullptr for the scene, a page, or an item that is gone.
  SceneItemPtr item() const;
  // The item's callback operations, or nullptr.
  ActionTarget* target() const;

 private:
  std::string id_;
  std::weak_ptr<engine::Group> group_;
  std::weak_ptr<SceneItem> item_;
  bool isItem_ = false;
};

using ActionItemPtr = std::shared_ptr<ActionItem>;

// A parameter: a boolean for exactly "true" or "false", text otherwise.
using ActionParam = std::variant<std::string, bool>;

// Parameter helpers for the callbacks: the value at a 0-based position, or
// the default when it is absent or of the wrong kind.
std::optional<std::string> paramText(const std::vector<ActionParam>& params, std::size_t index);
double paramNumber(const std::vector<ActionParam>& params, std::size_t index, double fallback);
bool paramBool(const std::vector<ActionParam>& params, std::size_t index, bool fallback);

// The event that starts a record, as the callbacks see it: its name and its
// fields (for a touch: phase, x, y, id; for a tap: x, y, numTaps; for an app
// event its own params).
struct ActionEvent {
  std::string name;
  nlohmann::json params = nlohmann::json::object();
};

// The listener enableActions attached for a record.
struct ActionHandler {
  enum class Kind { Tap, Touch, Event };
  Kind kind = Kind::Event;
  engine::ListenerId id = 0;
  std::weak_ptr<engine::Group> group;
};

// One entry of an action list.
struct ActionRecord {
  std::string event;
  // The carrier; nullptr for sequence tasks (the source "sequencer").
  ActionItemPtr source;
  std::string callback;
  std::vector<std::string> affected;
  std::vector<ActionParam> params;
  std::optional<ActionHandler> handler;

  bool isSequencer() const { return !source; }
};

using ActionRecordPtr = std::shared_ptr<ActionRecord>;

class ActionsManager {
 public:
  explicit ActionsManager(BookScene* bookScene = nullptr);
  ~ActionsManager();
  ActionsManager(const ActionsManager&) = delete;
  ActionsManager& operator=(const ActionsManager&) = delete;

  // Registration: the scene first, then the items as the layers build them.
  ActionItemPtr addItem(const SceneItemPtr& item);
  ActionItemPtr addItem(const std::string& id, const engine::GroupPtr& group);
  // The first registered entry whose id equals the id, or nullptr.
  ActionItemPtr getItemById(const std::string& id) const;

  // Parses a list; source nullptr is the sequencer. Bad entries are logged
  // and skipped, the others stand.
  std::vector<ActionRecordPtr> parseActions(const ActionItemPtr& source, const std::string& actions) const;
  void addActions(const ActionItemPtr& source, const std::string& actions);
  // The item's registered entry is the source (registered now if it was not).
  void addActions(const SceneItemPtr& item, const std::string& actions);

  // Runs the record's callback once per affected id, in order. event is
  // nullptr when a sequence task runs the record.
  void processEvent(const ActionEvent* event, const ActionRecord& record);

  void enableActions();
  void disableActions();
  void enableTouchActions();
  void disableTouchActions();

  // The callbacks of the same name, usable on their own.
  void showItem(const ActionItemPtr& item, const std::vector<ActionParam>& params);
  void hideItem(const ActionItemPtr& item, const std::vector<ActionParam>& params);
  void playTransition(const ActionItemPtr& item, const std::vector<ActionParam>& params);
  void stopTransitions(const ActionItemPtr& item);

  // Sequences (sequences.h).
  void addSequences(const XmlNodePtr& sequencesXML);
  void addSequence(const XmlNodePtr& sequenceXML);
  void playSequence(const std::string& id);
  void nextSequenceTask(Sequence& sequence);
  void stopSequence(const std::string& id);
  void stopAllSequences();
  std::vector<std::string> getSequencesId() const;

  // Editing aids.
  void removeAction(const ActionRecordPtr& record);
  std::vector<ActionRecordPtr> getItemActionsByEvent(const ActionItemPtr& source, const std::string& event) const;
  std::vector<ActionRecordPtr> getItemActions(const ActionItemPtr& source) const;
  static std::string actionsToString(const std::vector<ActionRecordPtr>& records);
  // A sequence's pause task stays "pause".
  static std::string actionsToString(const SequenceTask& task);

  // Forgets the scene, the items and the records and cancels every
  // sequence's pending timer.
  void destroy();

  BookScene* pBookScene = nullptr;
  std::vector<ActionItemPtr> pItems;
  std::vector<ActionRecordPtr> pActions;
  bool pTouchActionsEnabled = false;
  Sequencer pSequences;
  XmlNodePtr pSequencesXML;

  // What a callback is run with: the affected id, its entry (nullptr when
  // the id names none), the record and the event (nullptr from a sequence).
  struct CallContext;

 private:
  using Callback = void (*)(ActionsManager&, const CallContext&);
  static const std::map<std::string, Callback, std::less<>>& callbacks();

  void attach(const ActionRecordPtr& record);
  ActionHandler touchHandler(const ActionRecordPtr& record, const engine::GroupPtr& group);
  bool validForEnabling(const ActionRecord& record) const;
  void detachAll(const ActionRecord& record, bool touchOnly);
  // Fades the group's alpha; a new fade of the same group replaces the one
  // still running, so a show soon after a hide does not end invisible.
  void fade(const engine::GroupPtr& group, double alpha, const std::vector<ActionParam>& params, bool hideAtEnd);
  // The entry of a scene item registered earlier, or nullptr.
  ActionItemPtr entryOf(const SceneItemPtr& item) const;

  std::map<const engine::Group*, engine::TransitionId> fades_;
  struct TouchListener {
    engine::ListenerId id = 0;
    std::weak_ptr<engine::Group> group;
    std::shared_ptr<std::vector<std::weak_ptr<ActionRecord>>> records;
  };
  // By group and tap (true) or touch (false).
  std::map<std::pair<const engine::Group*, bool>, TouchListener> touchListeners_;
  // Counts destroy() calls, so that a record whose callback destroyed the
  // manager's content stops before its next id.
  std::uint64_t generation_ = 0;
  engine::LifeGuard life_;
};

}  // namespace zendra
