#pragma once
// Named events with a JSON object of parameters: the app's own events
// ("soundManager", "gameCompleted", "spine", ...). The runtime has one global
// channel and every display object can carry one of its own.
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/signal.h"

namespace engine {

struct AppEvent {
  std::string name;
  nlohmann::json params = nlohmann::json::object();
};

class EventChannel {
 public:
  using Listener = Signal<AppEvent>::Listener;

  ListenerId addEventListener(const std::string& name, Listener fn, LifeWatch owner = {});
  bool removeEventListener(const std::string& name, ListenerId id);
  void removeAll();

  // Reaches every listener of the name; true if any handled it.
  bool dispatchEvent(const std::string& name, nlohmann::json params = nlohmann::json::object());
  bool dispatchEvent(const AppEvent& ev);
  bool hasListeners(const std::string& name) const;

 private:
  std::map<std::string, std::unique_ptr<Signal<AppEvent>>> signals_;
};

}  // namespace engine
