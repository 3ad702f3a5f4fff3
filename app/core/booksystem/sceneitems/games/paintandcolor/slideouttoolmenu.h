#pragma once
// The slide-out tool menu of the drawing toys (mandalas, spirograph): the
// game element's `menu`, a background and one icon per `tool`. A tool with
// `options` owns a submenu that unfolds leftwards from behind the menu: a
// group of the tool's `backgroundimage` and one object per `option`, its
// right edge and vertical middle at (`@left`, `@top`) of `options`.
//
// Icons and options squash while pressed and spring back on release. An
// icon toggles its submenu ("reset" asks the game to clear instead); an
// option folds every submenu and is handed to the game. Opening a submenu
// folds the others first and, when one of them was open, waits 300 ms so
// the two never unfold over each other.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/libs/xmlnode.h"
#include "engine/anim/timers.h"
#include "engine/core/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/touchevent.h"
#include "engine/io/folders.h"

namespace zendra {

// One option of a submenu: the object the child presses, the tool it
// affects and the value it sets.
struct ToolOption {
  engine::DisplayObjectPtr object;
  std::string pAffects;
  std::string pValue;
  bool focused = false;
};

struct ToolSubmenu {
  engine::GroupPtr group;
  bool pOpened = false;
  engine::TimerId pTimer = 0;
  std::vector<std::shared_ptr<ToolOption>> options;
};

class SlideOutToolMenu {
 public:
  static constexpr double kClosedScale = 0.00001;
  static constexpr double kOpenMs = 1000;
  static constexpr double kCloseMs = 300;
  static constexpr double kOpenDelayMs = 300;
  static constexpr double kSpringMs = 1000;
  static constexpr double kColourDiscRadius = 52;
  static inline const std::string kResetTool = "reset";

  struct Hooks {
    // While true, presses are ignored.
    std::function<bool()> isLocked;
    // An option chosen (and, at build, each tool's first option).
    std::function<void(const ToolOption&)> selectOption;
    // The "reset" icon released.
    std::function<void()> reset;
  };

  SlideOutToolMenu() = default;
  SlideOutToolMenu(const SlideOutToolMenu&) = delete;
  SlideOutToolMenu& operator=(const SlideOutToolMenu&) = delete;
  ~SlideOutToolMenu();

  // Builds the menu of the element into parent, images under folder in
  // base, and selects each tool's first option through the hooks. A missing
  // menu is logged and builds nothing.
  void build(const XmlNodePtr& menu, engine::Group& parent, const std::string& folder, engine::BaseFolder base,
             Hooks hooks);

  void openSubmenu(const std::string& toolId);
  void closeSubmenu(const std::string& toolId);
  void closeAllSubmenus();
  // Cancels every pending opening; the game's destroy calls it.
  void cancelTimers();

  // The menu's group (null before build) and the submenus by tool id.
  engine::GroupPtr pMenu;
  std::map<std::string, ToolSubmenu> pSubmenus;

 private:
  void buildTool(const XmlNode& tool);
  void buildSubmenu(const std::string& toolId, const XmlNode& tool, const XmlNode& options);
  std::shared_ptr<ToolOption> buildOption(const std::string& toolId, const XmlNode& option, engine::Group& submenu);
  bool onTouchMenuButton(const engine::TouchEvent& event, const engine::DisplayObjectPtr& icon, bool& focused,
                         const std::string& toolId);
  bool onTouchOption(const engine::TouchEvent& event, const std::shared_ptr<ToolOption>& option);
  void toggleSubmenu(const std::string& toolId);
  void unfold(ToolSubmenu& submenu);
  bool locked() const { return hooks_.isLocked && hooks_.isLocked(); }

  std::string folder_;
  engine::BaseFolder base_ = engine::BaseFolder::Resource;
  Hooks hooks_;
  engine::LifeGuard life_;
};

}  // namespace zendra
