#pragma once
// The listeners of one device sensor on the global channel
// ("accelerometer", "heading", "location").
//
// Adding and removing a listener go through a registration that can be
// replaced and restored: a development relay can hold the app's listeners
// itself while it feeds them a remote device's readings, then hand them
// back. The channel hands out the listener ids itself, so an id stays the
// same wherever its listener is held; dispatch reaches only the listeners
// the platform holds.
#include <functional>
#include <map>
#include <optional>
#include <utility>

#include "engine/core/lifetime.h"
#include "engine/core/signal.h"

namespace engine {

template <class Event>
class SensorChannel {
 public:
  using Listener = typename Signal<Event>::Listener;

  // Where add and remove go in place of the platform's own list.
  struct Registration {
    std::function<void(ListenerId, Listener, LifeWatch)> add;
    std::function<bool(ListenerId)> remove;
  };

  ListenerId add(Listener fn, LifeWatch owner = {}) {
    ListenerId id = ++lastId_;
    if (registration_) registration_->add(id, std::move(fn), owner);
    else platformAdd(id, std::move(fn), owner);
    return id;
  }
  bool remove(ListenerId id) { return registration_ ? registration_->remove(id) : platformRemove(id); }

  // The platform's own list, under an id the channel handed out.
  void platformAdd(ListenerId id, Listener fn, LifeWatch owner = {}) {
    platformRemove(id);
    ids_[id] = signal_.add(std::move(fn), owner);
  }
  bool platformRemove(ListenerId id) {
    auto it = ids_.find(id);
    if (it == ids_.end()) return false;
    ListenerId inner = it->second;
    ids_.erase(it);
    return signal_.remove(inner);
  }

  // A reading delivered by the platform: every listener it holds, in the
  // order they were added.
  bool dispatch(const Event& ev) { return signal_.dispatch(ev); }
  bool empty() const { return signal_.empty(); }
  std::size_t size() const { return signal_.size(); }

  // Installs a registration (none: the platform's own) and returns the one
  // it replaces, for restoring.
  std::optional<Registration> replaceRegistration(std::optional<Registration> registration) {
    std::swap(registration_, registration);
    return registration;
  }
  bool isRegistrationReplaced() const { return registration_.has_value(); }

 private:
  Signal<Event> signal_;
  std::map<ListenerId, ListenerId> ids_;  // channel id -> the signal's own id
  std::optional<Registration> registration_;
  ListenerId lastId_ = 0;
};

}  // namespace engine
