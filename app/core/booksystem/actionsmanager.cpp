/*
 * Turns action texts into records, hooks them to events of their carriers' display groups and runs
 * the callbacks they name. Carriers are registered with addItem, addActions parses and stores
 * their records, and enableActions attaches the listeners. An event then reaches processEvent,
 * which finds the callback by name and calls it with a CallContext for each affected id. Callbacks
 * work on the manager, on an item through ActionTarget, or on the global sound, book and progress
 * managers. Since a callback can end the manager's content, listeners hold weak records and the
 * loops check life_ and generation_.
 */
#include "app/core/booksystem/actionsmanager.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/soundmanager.h"
#include "app/core/globals.h"
#include "app/core/libs/spineobject.h"
#include "app/core/libs/tablehelper.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "engine/core/log.h"
#include "engine/core/numbers.h"
#include "engine/system/engine.h"

namespace zendra {

namespace {

const std::string kTag = "Actions Manager";

// A split that yields no value becomes an empty list, so callers can loop over the result without
// a check.
std::vector<std::string> splitAtBar(const std::string& text) {
  return tablehelper::explode(text, "|").value_or(std::vector<std::string>{});
}

// A bracketed list without its first and last character, whatever they are.
std::string innerOfList(const std::string& field) {
  // "[a|b]" has 5 characters, so 3 are kept from position 1: "a|b". The size check also keeps
  // size() - 2 from wrapping around for a text of one character or none.
  return field.size() < 2 ? std::string() : field.substr(1, field.size() - 2);
}

// The text inside the first balanced pair of parentheses, or nothing.
std::optional<std::string> firstBalanced(const std::string& body) {
  std::size_t open = body.find('(');
  if (open == std::string::npos) return std::nullopt;
  int depth = 0;
  for (std::size_t i = open; i < body.size(); ++i) {
    if (body[i] == '(') ++depth;
    // The depth count lets inner pairs pass: in "(a(b)c)d" it goes 1, 2, 1, 0 and ends at position
    // 6, which gives the 5 characters "a(b)c". A pair that never closes falls through to nullopt.
    if (body[i] == ')' && --depth == 0) return body.substr(open + 1, i - open - 1);
  }
  return std::nullopt;
}

// The text alternative is named outright, so every word but these two exact spellings stays a
// string. Numbers are stored as text too and are read by paramNumber when a callback wants one.
ActionParam toParam(const std::string& text) {
  if (text == "true") return true;
  if (text == "false") return false;
  return ActionParam(std::in_place_type<std::string>, text);
}

// The reverse of toParam. Used where a parameter is an id or is printed, so that one spelled
// "true" keeps its text, while paramText gives nothing for a boolean.
std::string paramToText(const ActionParam& param) {
  if (const bool* b = std::get_if<bool>(&param)) return *b ? "true" : "false";
  return std::get<std::string>(param);
}

// The whole text must be a number: "300" gives 300, but "300ms", " 300" and an empty text give
// nothing. from_chars also reads "inf" and "nan", which the isfinite check turns away.
std::optional<double> numberOf(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Takes a JSON number or a text that numberOf accepts in full. The object and key checks come
// first because at() throws on a missing key or a value of another type.
std::optional<double> jsonNumber(const nlohmann::json& params, const char* key) {
  if (!params.is_object() || !params.contains(key)) return std::nullopt;
  const auto& v = params.at(key);
  if (v.is_number()) return v.get<double>();
  if (v.is_string()) return numberOf(v.get<std::string>());
  return std::nullopt;
}

// Callers must check for nullptr, which means there is no engine; the error is already logged
// here.
engine::Transitions* appTransitions() {
  if (!gEngine) {
    engine::log::error(kTag, "no engine to run transitions with");
    return nullptr;
  }
  return &gEngine->transitions();
}

}  // namespace

// Lives for one callback call. The id refers into processEvent's own copy of the list and the item
// pointer shares ownership of the entry, so both outlast a destroy() made by the callback. The
// record is only referred to, so the caller has to keep it alive.
struct ActionsManager::CallContext {
  const std::string& id;
  ActionItemPtr item;
  const ActionRecord& record;
  const ActionEvent* event;

  ActionTarget* target() const { return item ? item->target() : nullptr; }
  const std::vector<ActionParam>& params() const { return record.params; }
  std::string text(std::size_t i) const { return paramText(record.params, i).value_or(std::string()); }
};

// ---------------------------------------------------------------- entries

ActionItemPtr ActionItem::make(const SceneItemPtr& item) {
  // With isItem_ set, id() and group() ask the live item each time, so a pId or display group
  // changed after registration is seen by later lookups and by the next attach.
  auto entry = std::make_shared<ActionItem>();
  entry->isItem_ = true;
  entry->item_ = item;
  if (item) {
    entry->id_ = item->pId;
    entry->group_ = item->pDisplayGroup;
  }
  return entry;
}

ActionItemPtr ActionItem::make(std::string id, const engine::GroupPtr& group) {
  auto entry = std::make_shared<ActionItem>();
  // For the scene or a page the id is fixed here. The group is held weakly, so group() turns to
  // nullptr once the group is gone.
  entry->id_ = std::move(id);
  entry->group_ = group;
  return entry;
}

std::string ActionItem::id() const {
  if (!isItem_) return id_;
  auto item = item_.lock();
  return item ? item->pId : std::string();
}

engine::GroupPtr ActionItem::group() const {
  if (!isItem_) return group_.lock();
  auto item = item_.lock();
  return item ? item->pDisplayGroup : nullptr;
}

SceneItemPtr ActionItem::item() const { return item_.lock(); }

// The locked pointer is released at the end of this expression, so the raw result is valid only
// while something else owns the item. A missing item gives nullptr, as does one that does not
// implement ActionTarget.
ActionTarget* ActionItem::target() const { return dynamic_cast<ActionTarget*>(item_.lock().get()); }

// ---------------------------------------------------------------- parameters

std::optional<std::string> paramText(const std::vector<ActionParam>& params, std::size_t index) {
  if (index >= params.size()) return std::nullopt;
  if (const auto* text = std::get_if<std::string>(&params[index])) return *text;
  return std::nullopt;
}

// Absent, boolean and non-numeric parameters all end in the fallback. For the list [300|abc] with
// fallback 1, index 0 gives 300, while indexes 1 and 2 give 1.
double paramNumber(const std::vector<ActionParam>& params, std::size_t index, double fallback) {
  auto text = paramText(params, index);
  if (!text) return fallback;
  return numberOf(*text).value_or(fallback);
}

bool paramBool(const std::vector<ActionParam>& params, std::size_t index, bool fallback) {
  if (index >= params.size()) return fallback;
  if (const bool* b = std::get_if<bool>(&params[index])) return *b;
  // Any text given counts as a yes, as a flag written "1" means one.
  return true;
}

// ---------------------------------------------------------------- manager

ActionsManager::ActionsManager(BookScene* bookScene) : pBookScene(bookScene), pSequences(*this) {}

// Clears the sequences while the other members still exist, because the sequencer refers back to
// this manager.
ActionsManager::~ActionsManager() { pSequences.clear(); }

ActionItemPtr ActionsManager::addItem(const SceneItemPtr& item) {
  if (!item) {
    engine::log::error(kTag, "cannot register an item that does not exist");
    return nullptr;
  }
  // An item gets one entry however often it is added. The records' sources are compared by entry
  // pointer, so a second entry would split its actions.
  if (auto known = entryOf(item)) return known;
  auto entry = ActionItem::make(item);
  pItems.push_back(entry);
  return entry;
}

// Unlike the item overload this does not look for an earlier entry: each call appends one, and for
// equal ids getItemById returns the first.
ActionItemPtr ActionsManager::addItem(const std::string& id, const engine::GroupPtr& group) {
  auto entry = ActionItem::make(id, group);
  pItems.push_back(entry);
  return entry;
}

// The item must not be null: entries of the scene and pages, and those whose item is gone, return
// nullptr from item() and would match it.
ActionItemPtr ActionsManager::entryOf(const SceneItemPtr& item) const {
  for (const auto& entry : pItems) {
    if (entry->item() == item) return entry;
  }
  return nullptr;
}

ActionItemPtr ActionsManager::getItemById(const std::string& id) const {
  // An id-less carrier is never named by a list.
  if (id.empty()) return nullptr;
  for (const auto& entry : pItems) {
    if (entry->id() == id) return entry;
  }
  return nullptr;
}

std::vector<ActionRecordPtr> ActionsManager::parseActions(const ActionItemPtr& source,
                                                          const std::string& actions) const {
  std::vector<ActionRecordPtr> records;
  for (const std::string& entry : tablehelper::explode(actions, ";").value_or(std::vector<std::string>{})) {
    // "tap:(show,[a|b],[300|0])" splits into "tap" and "(show,[a|b],[300|0])". The body's fields
    // are then "show", "[a|b]" and "[300|0]", which give the ids a and b and the text parameters
    // "300" and "0". Commas are split before the lists are opened, so neither an id nor a
    // parameter can contain one.
    auto parts = tablehelper::explode(entry, ":").value_or(std::vector<std::string>{});
    if (parts.size() < 2) {
      engine::log::error(kTag, "Syntax Error in Actions: " + actions);
      continue;
    }
    auto inner = firstBalanced(parts[1]);
    auto fields = inner ? tablehelper::explode(*inner, ",").value_or(std::vector<std::string>{})
                        : std::vector<std::string>{};
    if (fields.empty() || fields[0].empty()) {
      engine::log::error(kTag, "No callback defined: " + actions);
      continue;
    }
    auto record = std::make_shared<ActionRecord>();
    record->event = parts[0];
    record->source = source;
    record->callback = fields[0];
    if (fields.size() > 1) {
      record->affected = splitAtBar(innerOfList(fields[1]));
    } else if (source && !source->id().empty()) {
      // The id is copied at parse time. A record with neither an id list nor a carrier id keeps an
      // empty affected list, and processEvent then runs nothing for it; this matters for sequence
      // tasks, which have no source.
      record->affected = {source->id()};
    }
    if (fields.size() > 2) {
      for (const auto& text : splitAtBar(innerOfList(fields[2]))) record->params.push_back(toParam(text));
    }
    records.push_back(std::move(record));
  }
  return records;
}

// Only stores the records; they hear no event until one of the enable methods attaches them.
void ActionsManager::addActions(const ActionItemPtr& source, const std::string& actions) {
  auto records = parseActions(source, actions);
  pActions.insert(pActions.end(), records.begin(), records.end());
}

void ActionsManager::addActions(const SceneItemPtr& item, const std::string& actions) {
  if (!item) {
    engine::log::error(kTag, "cannot add actions to an item that does not exist");
    return;
  }
  addActions(addItem(item), actions);
}

void ActionsManager::processEvent(const ActionEvent* event, const ActionRecord& record) {
  // A callback may end this manager (a scene change hides the scene at
  // once): copy what the loop needs and stop when that happened.
  const std::vector<std::string> affected = record.affected;
  const engine::LifeWatch alive = life_.watch();
  const std::uint64_t generation = generation_;
  for (const std::string& id : affected) {
    // The lookup sits inside the loop, so an unknown name is reported once and ends the record,
    // and a record without ids is not reported at all.
    auto it = callbacks().find(record.callback);
    if (it == callbacks().end()) {
      engine::log::warning(kTag, "Unknown callback: " + record.callback);
      return;
    }
    // An id that names no entry still runs the callback, with a null item. Callbacks such as
    // playMusic do not use the item, so any id in the list will start them.
    CallContext context{id, getItemById(id), record, event};
    it->second(*this, context);
    // alive has to be tested first: when the manager itself is gone, generation_ can no longer be
    // read. A changed generation means that destroy() ran while the manager lived on.
    if (!alive.alive() || generation_ != generation) return;
  }
}

// The group is needed because the listeners are attached to it; attach uses source and group
// without checking them again.
bool ActionsManager::validForEnabling(const ActionRecord& record) const {
  std::string sourceId = record.source ? record.source->id() : std::string();
  if (!record.source || !record.source->group()) {
    engine::log::error(kTag, "Event source not defined at item: " + sourceId);
    return false;
  }
  return true;
}

ActionHandler ActionsManager::touchHandler(const ActionRecordPtr& record, const engine::GroupPtr& group) {
  const bool isTap = record->event == "tap";
  const auto kind = isTap ? ActionHandler::Kind::Tap : ActionHandler::Kind::Touch;
  // The input stops at the first listener of an object that takes the
  // event, so the records of one group and event share one listener that
  // runs them all in list order.
  auto& shared = touchListeners_[{group.get(), isTap}];
  // The map is keyed by address, and a new group may get the address of one that died. Comparing
  // the locked group tells the two apart, so a stale entry is replaced below instead of reused.
  if (shared.records && shared.group.lock() == group) {
    shared.records->push_back(record);
    return ActionHandler{kind, shared.id, group};
  }
  shared.group = group;
  shared.records = std::make_shared<std::vector<std::weak_ptr<ActionRecord>>>(1, record);
  // The lambda and touchListeners_ share one vector, so records appended later are run by the
  // listener already attached. The list is copied before the loop because a callback may enable
  // actions and grow the vector during the run.
  auto runAll = [this, records = shared.records](const ActionEvent& ev) {
    const auto list = *records;
    const engine::LifeWatch alive = life_.watch();
    for (const auto& weak : list) {
      if (!alive.alive()) break;
      if (auto rec = weak.lock()) processEvent(&ev, *rec);
    }
    return true;  // an action takes the event: nothing beneath hears it
  };
  if (isTap) {
    shared.id = group->tap().add(
        [runAll](const engine::TapEvent& e) {
          return runAll(ActionEvent{"tap", {{"x", e.x}, {"y", e.y}, {"numTaps", e.numTaps}}});
        },
        life_.watch());
  } else {
    shared.id = group->touch().add(
        [runAll](const engine::TouchEvent& e) {
          return runAll(ActionEvent{
              "touch", {{"phase", engine::touchPhaseName(e.phase)}, {"x", e.x}, {"y", e.y}, {"id", e.id}}});
        },
        life_.watch());
  }
  return ActionHandler{kind, shared.id, group};
}

void ActionsManager::attach(const ActionRecordPtr& record) {
  // The caller must have passed the record through validForEnabling, since source is used here
  // unchecked.
  engine::GroupPtr group = record->source->group();
  if (record->event == "tap" || record->event == "touch") {
    record->handler = touchHandler(record, group);
    return;
  }
  // App events get one listener per record, unlike taps and touches. The weak pointer keeps the
  // listener from holding on to a record that has left pActions.
  std::weak_ptr<ActionRecord> weak = record;
  ActionHandler handler{ActionHandler::Kind::Event, 0, group};
  handler.id = group->events().addEventListener(
      record->event,
      [this, weak](const engine::AppEvent& e) {
        ActionEvent ev{e.name, e.params};
        if (auto rec = weak.lock()) processEvent(&ev, *rec);
        return true;
      },
      life_.watch());
  record->handler = handler;
}

// Meant to start from a detached state, as in removeAction, which disables first: attaching does
// not check whether a record already has a listener.
void ActionsManager::enableActions() {
  for (const auto& record : pActions) {
    if (!validForEnabling(*record)) break;
    attach(record);
  }
  pTouchActionsEnabled = true;
}

// Works on the whole group, not on the record's own handler, so it also drops the listeners of
// other records on that group.
void ActionsManager::detachAll(const ActionRecord& record, bool touchOnly) {
  engine::GroupPtr group = record.source ? record.source->group() : nullptr;
  if (!group) return;
  group->tap().clear();
  group->touch().clear();
  // These entries must go together with the listeners. Otherwise touchHandler would find the group
  // known and append records to a list that no listener reads any more.
  touchListeners_.erase({group.get(), true});
  touchListeners_.erase({group.get(), false});
  if (!touchOnly) group->events().removeAll();
}

void ActionsManager::disableActions() {
  // Every listener goes, also those the items attached themselves.
  for (const auto& record : pActions) {
    detachAll(*record, false);
    record->handler.reset();
  }
  pTouchActionsEnabled = false;
}

void ActionsManager::enableTouchActions() {
  // enableActions sets the same flag, so a call right after it does nothing; without this check
  // each record would be attached twice and run twice per tap.
  if (pTouchActionsEnabled) return;
  for (const auto& record : pActions) {
    if ((record->event == "touch" || record->event == "tap") && validForEnabling(*record)) attach(record);
  }
  pTouchActionsEnabled = true;
}

void ActionsManager::disableTouchActions() {
  for (const auto& record : pActions) {
    if (record->event != "touch" && record->event != "tap") continue;
    // Passing true leaves the app event listeners in place, so records for events such as
    // enterScene keep working while touches are off.
    detachAll(*record, true);
    record->handler.reset();
  }
  pTouchActionsEnabled = false;
}

void ActionsManager::fade(const engine::GroupPtr& group, double alpha, const std::vector<ActionParam>& params,
                          bool hideAtEnd) {
  engine::Transitions* transitions = appTransitions();
  if (!transitions || !group) return;
  // The old fade has to go before the new one starts. A hide still running would otherwise reach
  // its onComplete and make the group invisible after a later show.
  if (auto it = fades_.find(group.get()); it != fades_.end()) {
    transitions->cancel(it->second);
    fades_.erase(it);
  }
  engine::TransitionParams tp;
  tp.set("alpha", alpha);
  // The first parameter is the time and the second the delay: [300|0] gives 300 and 0, and an
  // empty list gives 1 and 1.
  tp.time = paramNumber(params, 0, 1);
  tp.delay = paramNumber(params, 1, 1);
  const engine::Group* key = group.get();
  engine::LifeWatch alive = life_.watch();
  // The group's visibility is set even when the manager is already gone, since that needs only the
  // object. fades_ belongs to the manager, so it is touched only while the watch says it lives.
  tp.onComplete = [this, key, hideAtEnd, alive](engine::DisplayObject& object) {
    if (hideAtEnd) object.isVisible = false;
    if (alive.alive()) fades_.erase(key);
  };
  fades_[key] = transitions->to(group, std::move(tp));
}

void ActionsManager::showItem(const ActionItemPtr& item, const std::vector<ActionParam>& params) {
  engine::GroupPtr group = item ? item->group() : nullptr;
  if (!group) return;
  // A finished hide leaves the group invisible, so it is made visible before the fade; raising
  // alpha alone would show nothing.
  group->isVisible = true;
  fade(group, 1, params, false);
}

void ActionsManager::hideItem(const ActionItemPtr& item, const std::vector<ActionParam>& params) {
  engine::GroupPtr group = item ? item->group() : nullptr;
  if (!group) return;
  // The group stays visible while it fades; the final true makes fade switch visibility off when
  // it completes.
  fade(group, 0, params, true);
}

void ActionsManager::playTransition(const ActionItemPtr& item, const std::vector<ActionParam>& params) {
  std::string transitionId = params.empty() ? std::string() : paramToText(params[0]);
  if (!item) {
    engine::log::error(kTag, "Trying to play a transition of a non existing item " + transitionId);
    return;
  }
  ActionTarget* target = item->target();
  if (!target || !target->hasTransitions()) {
    engine::log::error(kTag, "Item has no transitions " + item->id());
    return;
  }
  if (!target->playTransition(transitionId)) engine::log::error(kTag, "Item han no transition with id " + transitionId);
}

void ActionsManager::stopTransitions(const ActionItemPtr& item) {
  engine::GroupPtr group = item ? item->group() : nullptr;
  engine::Transitions* transitions = group ? appTransitions() : nullptr;
  if (!transitions) return;
  // Cancels by group rather than by id, so this takes the transitions an item started as well as a
  // fade from showItem or hideItem. The stored fade id is then stale and is dropped.
  transitions->cancel(group.get());
  fades_.erase(group.get());
}

// ---------------------------------------------------------------- sequences

void ActionsManager::addSequences(const XmlNodePtr& sequencesXML) {
  if (!sequencesXML) return;
  // Keeps the last XML node handed in; the sequencer gets the same node to build its sequences
  // from.
  pSequencesXML = sequencesXML;
  pSequences.addSequences(*sequencesXML);
}

void ActionsManager::addSequence(const XmlNodePtr& sequenceXML) { pSequences.addSequence(sequenceXML); }
void ActionsManager::playSequence(const std::string& id) { pSequences.playSequence(id); }
void ActionsManager::nextSequenceTask(Sequence& sequence) { pSequences.nextSequenceTask(sequence); }
void ActionsManager::stopSequence(const std::string& id) { pSequences.stopSequence(id); }
void ActionsManager::stopAllSequences() { pSequences.stopAllSequences(); }
std::vector<std::string> ActionsManager::getSequencesId() const { return pSequences.getSequencesId(); }

// ---------------------------------------------------------------- editing aids

void ActionsManager::removeAction(const ActionRecordPtr& record) {
  auto it = std::find(pActions.begin(), pActions.end(), record);
  if (it == pActions.end()) return;
  pActions.erase(it);
  disableActions();
  enableActions();
}

std::vector<ActionRecordPtr> ActionsManager::getItemActionsByEvent(const ActionItemPtr& source,
                                                                   const std::string& event) const {
  std::vector<ActionRecordPtr> out;
  for (const auto& record : pActions) {
    // Sources are compared by pointer, not by id, so pass the entry that addItem or getItemById
    // returned. A nullptr source matches records that have no carrier.
    if (record->source == source && record->event == event) out.push_back(record);
  }
  return out;
}

std::vector<ActionRecordPtr> ActionsManager::getItemActions(const ActionItemPtr& source) const {
  std::vector<ActionRecordPtr> out;
  for (const auto& record : pActions) {
    if (record->source == source) out.push_back(record);
  }
  return out;
}

std::string ActionsManager::actionsToString(const std::vector<ActionRecordPtr>& records) {
  std::string out;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Writes the grammar that parseActions reads: event tap, callback show, ids a and b and
    // parameters 300 and 0 give "tap:(show,[a|b],[300|0])". Further records follow after a ";".
    const ActionRecord& r = *records[i];
    if (i > 0) out += ";";
    out += r.event + ":(" + r.callback;
    auto joined = [](const auto& list, auto text) {
      std::string s;
      for (std::size_t k = 0; k < list.size(); ++k) s += (k > 0 ? "|" : "") + text(list[k]);
      return ",[" + s + "]";
    };
    if (!r.affected.empty()) out += joined(r.affected, [](const std::string& s) { return s; });
    if (!r.params.empty()) out += joined(r.params, paramToText);
    out += ")";
  }
  return out;
}

std::string ActionsManager::actionsToString(const SequenceTask& task) {
  return task.pIsPause ? std::string("pause") : actionsToString(task.pActions);
}

void ActionsManager::destroy() {
  // Tells a processEvent loop further up the call stack to stop before its next id. Attached
  // listeners are not removed here; they hold weak records, which expire once pActions and any
  // other holders let go. Fades still running are forgotten, not cancelled.
  ++generation_;
  pSequences.clear();
  pSequencesXML.reset();
  pBookScene = nullptr;
  pItems.clear();
  pActions.clear();
  fades_.clear();
  touchListeners_.clear();
}

// ---------------------------------------------------------------- callbacks

namespace {

using Context = ActionsManager::CallContext;

// A callback on the item's own operation; nothing when the item lacks it.
template <class Fn>
void onTarget(const Context& c, Fn fn) {
  if (ActionTarget* target = c.target()) fn(*target);
}

// Without a sound manager the callback is logged and skipped, so scenes still run when sound is
// not set up.
template <class Fn>
void onSound(Fn fn) {
  if (gSoundManager) {
    fn(*gSoundManager);
  } else {
    engine::log::error(kTag, "no sound manager to play with");
  }
}

template <class Fn>
void onBook(Fn fn) {
  if (gBookManager) {
    fn(*gBookManager);
  } else {
    engine::log::error(kTag, "no book manager to change scenes with");
  }
}

void setOrAddAnimation(const Context& c, bool add) {
  if (!c.item) return;
  const std::string name = c.text(0);
  const bool loop = paramBool(c.params(), 1, false);
  const double delay = paramNumber(c.params(), 2, 0);
  // When the display group is itself a skeleton, it is driven directly on track 0 and the item's
  // own methods are not asked. Parameters are name, loop and delay: [walk|true|2] loops "walk",
  // and the delay of 2 counts only when adding.
  if (auto spine = std::dynamic_pointer_cast<SpineObject>(c.item->group())) {
    add ? spine->addAnimation(0, name, loop, delay) : spine->setAnimation(0, name, loop);
    return;
  }
  onTarget(c, [&](ActionTarget& t) { add ? t.addAnimation(name, loop, delay) : t.setAnimation(name, loop); });
}

}  // namespace

// The names are the vocabulary of the action texts and must match exactly, case included. The
// entries capture nothing, so they convert to plain function pointers; the table is built on first
// use and shared by all managers.
const std::map<std::string, ActionsManager::Callback, std::less<>>& ActionsManager::callbacks() {
  static const std::map<std::string, Callback, std::less<>> table = {
      {"show", [](ActionsManager& m, const Context& c) { m.showItem(c.item, c.params()); }},
      {"hide", [](ActionsManager& m, const Context& c) { m.hideItem(c.item, c.params()); }},
      {"play", [](ActionsManager&, const Context& c) { onTarget(c, [&](ActionTarget& t) { t.playAnimation(c.record); }); }},
      {"playRandomLoop",
       [](ActionsManager&, const Context& c) {
         onTarget(c, [&](ActionTarget& t) { t.playAnimationRandomLoop(c.record); });
       }},
      {"stop", [](ActionsManager&, const Context& c) { onTarget(c, [](ActionTarget& t) { t.stopAnimation(); }); }},
      {"playTransition", [](ActionsManager& m, const Context& c) { m.playTransition(c.item, c.params()); }},
      {"stopTransitions", [](ActionsManager& m, const Context& c) { m.stopTransitions(c.item); }},
      {"playSequence", [](ActionsManager& m, const Context& c) { m.playSequence(c.text(0)); }},
      {"stopSequence", [](ActionsManager& m, const Context& c) { m.stopSequence(c.text(0)); }},
      {"stopAllSequences", [](ActionsManager& m, const Context&) { m.stopAllSequences(); }},
      {"nextParagraph",
       [](ActionsManager& m, const Context& c) {
         onTarget(c, [&](ActionTarget& t) { t.nextParagraph(c.record, m.pBookScene); });
       }},
      {"previousParagraph",
       [](ActionsManager& m, const Context& c) {
         onTarget(c, [&](ActionTarget& t) { t.previousParagraph(c.record, m.pBookScene); });
       }},
      {"resetText", [](ActionsManager&, const Context& c) { onTarget(c, [](ActionTarget& t) { t.reset(); }); }},
      {"playMusic",
       [](ActionsManager&, const Context& c) {
         onSound([&](SoundManager& s) {
           s.playMusic(c.text(0), engine::clampToInt(paramNumber(c.params(), 1, SoundManager::kEndless)));
         });
       }},
      {"stopMusic", [](ActionsManager&, const Context&) { onSound([](SoundManager& s) { s.stopMusic(); }); }},
      {"pauseMusic", [](ActionsManager&, const Context&) { onSound([](SoundManager& s) { s.pauseMusic(); }); }},
      {"resumeMusic", [](ActionsManager&, const Context&) { onSound([](SoundManager& s) { s.resumeMusic(); }); }},
      {"playAmbience",
       [](ActionsManager&, const Context& c) { onSound([&](SoundManager& s) { s.playAmbience(c.text(0)); }); }},
      {"stopAmbience", [](ActionsManager&, const Context&) { onSound([](SoundManager& s) { s.stopAmbience(); }); }},
      {"pauseAmbience", [](ActionsManager&, const Context&) { onSound([](SoundManager& s) { s.pauseAmbience(); }); }},
      {"resumeAmbience",
       [](ActionsManager&, const Context&) { onSound([](SoundManager& s) { s.resumeAmbience(); }); }},
      {"playFX",
       [](ActionsManager&, const Context& c) {
         std::string shown;
         for (const auto& p : c.params()) shown += (shown.empty() ? "" : ", ") + paramToText(p);
         engine::log::info(kTag, "playFX " + shown);
         onSound([&](SoundManager& s) {
           s.playFX(c.text(0), engine::clampToInt(paramNumber(c.params(), 1, 0)), paramNumber(c.params(), 2, 0) == 1);
         });
       }},
      {"stopFX", [](ActionsManager&, const Context&) { onSound([](SoundManager& s) { s.stopFX(); }); }},
      {"playVoiceOff",
       [](ActionsManager&, const Context& c) { onSound([&](SoundManager& s) { s.playVoiceOff(c.text(0), false); }); }},
      {"playVoiceOffSequence",
       [](ActionsManager&, const Context& c) {
         // Every parameter is one voice id, played in list order. paramToText is used so that a
         // boolean among them still yields a text and no position is lost.
         std::vector<std::string> ids;
         for (const auto& p : c.params()) ids.push_back(paramToText(p));
         onSound([&](SoundManager& s) { s.playVoiceOffSequence(ids); });
       }},
      {"stopVoiceOff", [](ActionsManager&, const Context&) { onSound([](SoundManager& s) { s.stopVoiceOff(); }); }},
      {"pauseVoiceOff", [](ActionsManager&, const Context&) { onSound([](SoundManager& s) { s.pauseVoiceOff(); }); }},
      {"resumeVoiceOff",
       [](ActionsManager&, const Context&) { onSound([](SoundManager& s) { s.resumeVoiceOff(); }); }},
      {"startEmitter", [](ActionsManager&, const Context& c) { onTarget(c, [](ActionTarget& t) { t.start(); }); }},
      {"pauseEmitter", [](ActionsManager&, const Context& c) { onTarget(c, [](ActionTarget& t) { t.pause(); }); }},
      {"stopEmitter", [](ActionsManager&, const Context& c) { onTarget(c, [](ActionTarget& t) { t.stop(); }); }},
      {"gotoScene",
       [](ActionsManager&, const Context& c) { onBook([&](BookManager& b) { b.gotoScene(c.text(0)); }); }},
      {"startReading", [](ActionsManager&, const Context&) { onBook([](BookManager& b) { b.startReading(); }); }},
      {"gotoPage",
       [](ActionsManager&, const Context& c) { onTarget(c, [&](ActionTarget& t) { t.gotoPage(c.text(0)); }); }},
      {"startGame", [](ActionsManager&, const Context& c) { onTarget(c, [](ActionTarget& t) { t.startGame(); }); }},
      {"notifyProgManager",
       [](ActionsManager&, const Context& c) {
         if (!c.item || !gProgressManager) return;
         // Stays empty when a sequence task runs the record, so that the progress manager can tell
         // a missing event from one with empty params. The scene item passed on is nullptr when
         // the id names the scene or a page.
         std::optional<nlohmann::json> data;
         if (c.event) data = c.event->params;
         gProgressManager->gameCompleted(c.item->item(), data);
       }},
      {"update",
       [](ActionsManager&, const Context& c) {
         // Each value stays absent by itself when its key is missing or not numeric. The second
         // key is spelled all in lower case, and JSON keys are compared exactly.
         std::optional<double> iteration, maxIterations;
         if (c.event) {
           iteration = jsonNumber(c.event->params, "iteration");
           maxIterations = jsonNumber(c.event->params, "maxiterations");
         }
         onTarget(c, [&](ActionTarget& t) { t.update(iteration, maxIterations); });
       }},
      {"reset", [](ActionsManager&, const Context& c) { onTarget(c, [](ActionTarget& t) { t.reset(); }); }},
      {"setAnimation", [](ActionsManager&, const Context& c) { setOrAddAnimation(c, false); }},
      {"addAnimation", [](ActionsManager&, const Context& c) { setOrAddAnimation(c, true); }},
  };
  return table;
}

}  // namespace zendra
