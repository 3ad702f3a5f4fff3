/*
 * Keeps one Signal per event name, created by the first add and kept in the map even after its
 * last listener goes. Dispatch, removal and queries only look a name up, so an unknown name gives
 * false and adds no entry.
 */
#include "engine/core/eventchannel.h"

namespace engine {

ListenerId EventChannel::addEventListener(const std::string& name, Listener fn, LifeWatch owner) {
  auto& slot = signals_[name];
  if (!slot) slot = std::make_unique<Signal<AppEvent>>();
  return slot->add(std::move(fn), owner);
}

bool EventChannel::removeEventListener(const std::string& name, ListenerId id) {
  auto it = signals_.find(name);
  return it != signals_.end() && it->second->remove(id);
}

// Signals are emptied, not erased, so a listener may call this while its own signal is still
// dispatching.
void EventChannel::removeAll() {
  for (auto& [name, signal] : signals_) signal->clear();
}

bool EventChannel::dispatchEvent(const std::string& name, nlohmann::json params) {
  return dispatchEvent(AppEvent{name, std::move(params)});
}

bool EventChannel::dispatchEvent(const AppEvent& ev) {
  auto it = signals_.find(ev.name);
  if (it == signals_.end()) return false;
  // The signal outlives the call even if a listener adds new names.
  Signal<AppEvent>* signal = it->second.get();
  return signal->dispatch(ev);
}

bool EventChannel::hasListeners(const std::string& name) const {
  auto it = signals_.find(name);
  return it != signals_.end() && !it->second->empty();
}

}  // namespace engine
