#pragma once
// The sequences of a book scene: timed scripts read from the scene's
// `sequences` element. A sequence runs its tasks one after another, each
// after its own `@time` (the first task's `@time` is the wait before a
// repetition), passes `@loop` times less one (absent or 1: once, 0:
// endlessly), and halts at "pause" tasks until it is played again. Task
// entries are action lists with the source "sequencer", which has no id, so
// every entry names its ids.
//
// The scene's actions manager owns the sequencer and reaches it through its
// playSequence / stopSequence / stopAllSequences callbacks.
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/xmlnode.h"
#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"

namespace zendra {

class ActionsManager;
struct ActionRecord;

struct SequenceTask {
  // `@time` as a number; nothing when absent or not a number.
  std::optional<double> pTime;
  bool pIsPause = false;
  // The parsed entries (empty for a pause).
  std::vector<std::shared_ptr<ActionRecord>> pActions;
  XmlNodePtr XML;
};

struct Sequence {
  std::string pId;
  // 1-based index of the task that runs next.
  std::size_t pIndex = 1;
  // The pending one-shot timer; 0 when none.
  engine::TimerId pTimer = 0;
  std::vector<SequenceTask> pTasks;
  int pCurrentLoop = 1;
  int pLoops = 1;
  XmlNodePtr XML;
  // True while a task's actions run: a task that plays its own sequence
  // (or one that plays it back) must not start it again inside itself.
  bool pInTask = false;
  // Counts the stops, so that a task that stops its own sequence is not
  // followed by the scheduling of the next task.
  unsigned pStops = 0;

  // A sequence runs while its timer is pending or a task of it runs.
  bool isRunning() const { return pTimer != 0 || pInTask; }
};

using SequencePtr = std::shared_ptr<Sequence>;

class Sequencer {
 public:
  explicit Sequencer(ActionsManager& manager);
  ~Sequencer();
  Sequencer(const Sequencer&) = delete;
  Sequencer& operator=(const Sequencer&) = delete;

  // Adds every `sequence` child (one node or many).
  void addSequences(const XmlNode& sequences);
  // A sequence without tasks is left out; a later one with the same id
  // replaces the earlier.
  void addSequence(const XmlNodePtr& sequence);
  // Logs "Sequence doesn't exist" for an unknown id; ignored while running.
  void playSequence(const std::string& id);
  void nextSequenceTask(Sequence& sequence);
  // Back to task 1 when running (the pass count stays); otherwise nothing.
  void stopSequence(const std::string& id);
  void stopAllSequences();
  std::vector<std::string> getSequencesId() const;
  SequencePtr find(const std::string& id) const;

  // Cancels every pending timer and forgets the sequences.
  void clear();

 private:
  // Runs the task's records; false when the sequence was stopped, replaced
  // or dropped meanwhile, or the manager ended.
  bool runTask(const SequencePtr& sequence, const SequenceTask& task);
  void schedule(Sequence& sequence, std::size_t taskIndex);
  void cancelTimer(Sequence& sequence);
  void announce(const Sequence& sequence, std::size_t taskIndex) const;

  ActionsManager& manager_;
  std::map<std::string, SequencePtr> sequences_;
  engine::LifeGuard life_;
};

}  // namespace zendra
