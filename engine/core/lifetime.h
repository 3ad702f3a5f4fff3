#pragma once
// Lifetimes tie callbacks to their owners: a timer, transition or listener
// bound to an object stops as soon as the object ends, so no callback ever
// reaches a removed object. The owner keeps a LifeGuard; whoever calls back
// keeps a LifeWatch and asks it before every call.
#include <memory>

namespace engine {

class LifeWatch;

class LifeGuard {
 public:
  LifeGuard() : state_(std::make_shared<State>()) {}
  ~LifeGuard() { end(); }
  LifeGuard(const LifeGuard&) = delete;
  LifeGuard& operator=(const LifeGuard&) = delete;

  void end() { state_->alive = false; }
  bool alive() const { return state_->alive; }
  LifeWatch watch() const;

 private:
  friend class LifeWatch;
  struct State {
    bool alive = true;
  };
  std::shared_ptr<State> state_;
};

class LifeWatch {
 public:
  // An unbound watch belongs to nobody and is always alive.
  LifeWatch() = default;
  bool alive() const {
    if (!bound_) return true;
    auto s = state_.lock();
    return s && s->alive;
  }
  bool bound() const { return bound_; }

 private:
  friend class LifeGuard;
  explicit LifeWatch(const std::shared_ptr<LifeGuard::State>& s) : state_(s), bound_(true) {}
  std::weak_ptr<LifeGuard::State> state_;
  bool bound_ = false;
};

inline LifeWatch LifeGuard::watch() const { return LifeWatch(state_); }

}  // namespace engine
