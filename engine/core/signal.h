#pragma once
// A list of listeners for one typed event. A listener returns whether it
// handled the event; dispatchUntilHandled stops at the first that did (touch
// and tap propagation), dispatch reaches them all. Listeners may add or
// remove listeners, themselves included, while the event is dispatched.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/lifetime.h"

namespace engine {

using ListenerId = std::uint64_t;

template <class Event>
class Signal {
 public:
  using Listener = std::function<bool(const Event&)>;

  ListenerId add(Listener fn, LifeWatch owner = {}) {
    ListenerId id = ++lastId_;
    entries_.push_back(Entry{id, std::move(fn), owner, false});
    return id;
  }

  bool remove(ListenerId id) {
    for (auto& e : entries_) {
      if (e.id == id && !e.removed) {
        e.removed = true;
        compactLater();
        return true;
      }
    }
    return false;
  }

  void clear() {
    for (auto& e : entries_) e.removed = true;
    compactLater();
  }

  bool empty() const {
    return std::none_of(entries_.begin(), entries_.end(),
                        [](const Entry& e) { return !e.removed && e.owner.alive(); });
  }
  std::size_t size() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                  [](const Entry& e) { return !e.removed && e.owner.alive(); }));
  }

  // Calls every listener in the order they were added; true if any handled it.
  bool dispatch(const Event& ev) { return run(ev, false); }
  // Calls listeners until one handles the event.
  bool dispatchUntilHandled(const Event& ev) { return run(ev, true); }

 private:
  struct Entry {
    ListenerId id;
    Listener fn;
    LifeWatch owner;
    bool removed;
  };

  bool run(const Event& ev, bool stopWhenHandled) {
    ++depth_;
    bool handled = false;
    // Listeners added during dispatch wait for the next event.
    const std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (entries_[i].removed) continue;
      if (!entries_[i].owner.alive()) {
        entries_[i].removed = true;
        needsCompact_ = true;
        continue;
      }
      // Copy: the listener may remove itself and the vector may grow.
      Listener fn = entries_[i].fn;
      if (fn(ev)) {
        handled = true;
        if (stopWhenHandled) break;
      }
    }
    --depth_;
    if (depth_ == 0 && needsCompact_) compact();
    return handled;
  }

  void compactLater() {
    needsCompact_ = true;
    if (depth_ == 0) compact();
  }
  void compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    needsCompact_ = false;
  }

  std::vector<Entry> entries_;
  ListenerId lastId_ = 0;
  int depth_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
