/*
 * Plays lists of actions one task at a time on engine timers. addSequence parses the tasks into a
 * record stored by id, and playSequence enters nextSequenceTask, which runs one task and sets a
 * timer that calls it again. The actions run through the manager and may stop, replace or drop the
 * very sequence that is playing, so each step holds the record and checks that the map still has
 * it before going on.
 */
#include "app/core/booksystem/sequences.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/system/engine.h"

namespace zendra {

namespace {

const std::string kTag = "Sequences";

std::optional<double> numberAttr(const XmlNode& node, const char* name) {
  auto text = node.attr(name);
  if (!text) return std::nullopt;
  double value = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // The whole text must be one finite number: "1.5" passes, while "1.5s", " 2" and "+2" do not.
  // The finite test is needed because from_chars also reads "inf" and "nan".
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
    engine::log::error(kTag, std::string("@") + name + " is not a number: \"" + *text + "\"");
    return std::nullopt;
  }
  return value;
}

bool editingMode() { return gConfig && gConfig->pEditingMode; }

}  // namespace

Sequencer::Sequencer(ActionsManager& manager) : manager_(manager) {}

Sequencer::~Sequencer() { clear(); }

void Sequencer::addSequences(const XmlNode& sequences) {
  for (const auto& sequence : sequences.childList("sequence")) addSequence(sequence);
}

void Sequencer::addSequence(const XmlNodePtr& xml) {
  if (!xml) return;
  auto tasks = xml->childList("task");
  if (tasks.empty()) return;
  auto sequence = std::make_shared<Sequence>();
  sequence->pId = xml->attr("id", "");
  sequence->XML = xml;
  // A fractional count behaves as the next whole one: the pass count is
  // compared with it after each pass.
  if (auto loops = numberAttr(*xml, "loop")) sequence->pLoops = engine::clampToInt(std::ceil(*loops), 1);
  for (const auto& taskXML : tasks) {
    SequenceTask task;
    task.XML = taskXML;
    std::string actions = taskXML->attr("actions", "");
    // Only a list that is exactly "pause" halts the sequence, and the `time` of such a task is not
    // read.
    task.pIsPause = actions == "pause";
    if (!task.pIsPause) {
      task.pTime = numberAttr(*taskXML, "time");
      task.pActions = manager_.parseActions(nullptr, actions);
    }
    sequence->pTasks.push_back(std::move(task));
  }
  if (auto old = find(sequence->pId)) cancelTimer(*old);
  sequences_[sequence->pId] = std::move(sequence);
}

SequencePtr Sequencer::find(const std::string& id) const {
  auto it = sequences_.find(id);
  return it == sequences_.end() ? nullptr : it->second;
}

void Sequencer::playSequence(const std::string& id) {
  SequencePtr sequence = find(id);
  if (!sequence) {
    engine::log::error(kTag, "Sequence doesn't exist " + id);
    return;
  }
  if (sequence->isRunning()) return;
  // The first task runs at once, without waiting for its own time. After a pause pIndex still
  // points at the pause, so playing resumes from there.
  nextSequenceTask(*sequence);
}

void Sequencer::nextSequenceTask(Sequence& target) {
  // Hold the record: a task may replace or drop it, or end the scene.
  SequencePtr sequence = find(target.pId);
  // A reference to a record that has since been replaced under the same id does nothing.
  if (sequence.get() != &target) return;
  const std::size_t count = sequence->pTasks.size();
  // pIndex gets past the end when a sequence finishes on a pause and is played once more; further
  // plays then stop here.
  if (sequence->pIndex < 1 || sequence->pIndex > count) {
    engine::log::error(kTag, "No current task assigned. Maybe pause task in last position?");
    return;
  }
  announce(*sequence, sequence->pIndex);
  // For the tasks A, pause, B the first play runs A and halts with pIndex at 2. The second play
  // steps over the pause, runs B and returns pIndex to 1.
  if (sequence->pTasks[sequence->pIndex - 1].pIsPause) {
    ++sequence->pIndex;
    if (sequence->pIndex > count) {
      engine::log::warning(kTag, "Warning: Last task of a sequence cannot be pause");
      return;
    }
    announce(*sequence, sequence->pIndex);
  }
  // On false the index must stay untouched: a stop has already put it back to 1, or the sequencer
  // itself no longer exists.
  if (!runTask(sequence, sequence->pTasks[sequence->pIndex - 1])) return;

  ++sequence->pIndex;
  if (sequence->pIndex > count) {
    sequence->pIndex = 1;
    // A timer that has fired leaves its id in pTimer. Without clearing it the finished sequence
    // would still count as running and could not be played again.
    cancelTimer(*sequence);
    if (sequence->pTasks.front().pIsPause) return;
    if (sequence->pLoops == 0) {
      schedule(*sequence, 1);
      return;
    }
    // With a loop of 3 the count goes to 2 after the first pass, which schedules another, and to 3
    // after the second, which ends it: two passes in all.
    if (++sequence->pCurrentLoop < sequence->pLoops) {
      schedule(*sequence, 1);
    } else {
      sequence->pCurrentLoop = 1;
    }
    return;
  }
  if (sequence->pTasks[sequence->pIndex - 1].pIsPause) {
    cancelTimer(*sequence);
    announce(*sequence, sequence->pIndex);
    return;
  }
  schedule(*sequence, sequence->pIndex);
}

bool Sequencer::runTask(const SequencePtr& sequence, const SequenceTask& task) {
  // An action may end the scene and this sequencer with it. The watch is taken beforehand, and
  // once it reports the end no member may be touched.
  const engine::LifeWatch alive = life_.watch();
  const unsigned stops = sequence->pStops;
  const auto records = task.pActions;
  sequence->pInTask = true;
  for (const auto& record : records) {
    manager_.processEvent(nullptr, *record);
    if (!alive.alive()) return false;
    // Dropped with the scene's sequences: the rest of the task goes too. A
    // stop lets the task finish but schedules nothing after it.
    if (find(sequence->pId) != sequence) break;
  }
  sequence->pInTask = false;
  // Comparing the stop counts catches a task that stops its own sequence, since the record is then
  // still in the map.
  return find(sequence->pId) == sequence && sequence->pStops == stops;
}

void Sequencer::schedule(Sequence& sequence, std::size_t taskIndex) {
  if (!gEngine) {
    engine::log::error(kTag, "no engine to time sequence " + sequence.pId);
    return;
  }
  // A task without a usable @time follows at the next frame.
  double wait = std::max(0.0, sequence.pTasks[taskIndex - 1].pTime.value_or(0));
  // The timer holds only a weak reference, so a pending wait does not keep a dropped sequence
  // alive.
  std::weak_ptr<Sequence> weak = find(sequence.pId);
  sequence.pTimer = gEngine->timers().performWithDelay(
      wait,
      [this, weak](const engine::Timer&) {
        if (auto s = weak.lock()) nextSequenceTask(*s);
      },
      1, life_.watch());
}

void Sequencer::cancelTimer(Sequence& sequence) {
  if (sequence.pTimer != 0 && gEngine) gEngine->timers().cancel(sequence.pTimer);
  sequence.pTimer = 0;
}

void Sequencer::stopSequence(const std::string& id) {
  SequencePtr sequence = find(id);
  if (!sequence) {
    engine::log::error(kTag, "Sequence doesn't exist " + id);
    return;
  }
  // A sequence halted at a pause is not running, so a stop leaves it there and the next play
  // continues after the pause.
  if (!sequence->isRunning()) return;
  cancelTimer(*sequence);
  sequence->pIndex = 1;
  ++sequence->pStops;
}

void Sequencer::stopAllSequences() {
  for (const auto& id : getSequencesId()) stopSequence(id);
}

std::vector<std::string> Sequencer::getSequencesId() const {
  std::vector<std::string> ids;
  for (const auto& [id, sequence] : sequences_) ids.push_back(id);
  return ids;
}

void Sequencer::clear() {
  for (auto& [id, sequence] : sequences_) cancelTimer(*sequence);
  sequences_.clear();
}

void Sequencer::announce(const Sequence& sequence, std::size_t taskIndex) const {
  if (!editingMode() || !gEngine) return;
  const SequenceTask& task = sequence.pTasks[taskIndex - 1];
  nlohmann::json taskFields = {{"actions", ActionsManager::actionsToString(task)}};
  if (task.pTime) taskFields["time"] = *task.pTime;
  // The event's index is pIndex, not the argument, so callers move pIndex before they announce.
  gEngine->runtime().events().app.dispatchEvent(
      "nextSequenceTask", {{"sequence", sequence.pId}, {"task", taskFields}, {"index", sequence.pIndex}});
}

}  // namespace zendra
