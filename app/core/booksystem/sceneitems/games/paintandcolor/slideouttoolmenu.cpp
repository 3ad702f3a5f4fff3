/*
 * Builds a menu of icons and folding submenus from XML and reports the child's choices through
 * hooks. A released icon either asks for a reset or toggles its submenu, and a released option
 * folds all submenus before the game hears of it. Each submenu carries an open flag and a timer
 * id, and together they decide whether it unfolds at once, waits or folds. Building already
 * reports choices, so the hooks' targets must be ready before build is called.
 */
#include "app/core/booksystem/sceneitems/games/paintandcolor/slideouttoolmenu.h"

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "TOOL MENU";

engine::Point placeOf(const XmlNode& node) {
  return {toNumber(node.attr("left")).value_or(0), toNumber(node.attr("top")).value_or(0)};
}

}  // namespace

SlideOutToolMenu::~SlideOutToolMenu() { cancelTimers(); }

void SlideOutToolMenu::build(const XmlNodePtr& menu, engine::Group& parent, const std::string& folder,
                             engine::BaseFolder base, Hooks hooks) {
  folder_ = folder;
  base_ = base;
  // Stored before any tool is built, since buildSubmenu calls selectOption through it.
  hooks_ = std::move(hooks);
  if (!menu) {
    engine::log::error(kTag, "the game has no tool menu");
    return;
  }
  pMenu = engine::make<engine::Group>(&parent);
  pMenu->name = "toolmenu";
  if (XmlNodePtr background = menu->child("backgroundimage")) {
    newImageFromXML(*background, folder_, pMenu.get(), base_);
  }
  XmlNodePtr tools = menu->child("tools");
  // Without a `tools` element the loop runs over an empty list, and the menu is only its
  // background.
  for (const XmlNodePtr& tool : tools ? tools->childList("tool") : std::vector<XmlNodePtr>{}) buildTool(*tool);
  const engine::Point at = placeOf(*menu);
  pMenu->x = at.x;
  pMenu->y = at.y;
}

void SlideOutToolMenu::buildTool(const XmlNode& tool) {
  const std::string id = tool.attr("id", "");
  if (XmlNodePtr iconXML = tool.child("icon")) {
    engine::DisplayObjectPtr icon = newImageFromXML(*iconXML, folder_, pMenu.get(), base_);
    icon->name = id;
    // One press flag per icon, owned by its listener and shared by any copies of it, so it lasts
    // as long as the listener does.
    auto focused = std::make_shared<bool>(false);
    // Held weakly, because the icon owns this listener; a strong pointer would make the icon keep
    // itself alive.
    std::weak_ptr<engine::DisplayObject> weak = icon;
    icon->touch().add(
        [this, weak, focused, id](const engine::TouchEvent& event) {
          return onTouchMenuButton(event, weak.lock(), *focused, id);
        },
        life_.watch());
  } else {
    engine::log::error(kTag, "the tool \"" + id + "\" has no icon");
  }
  XmlNodePtr options = tool.child("options");
  if (options) {
    buildSubmenu(id, tool, *options);
  } else if (id != kResetTool) {
    engine::log::error(kTag, "the tool \"" + id + "\" has no options");
  }
}

void SlideOutToolMenu::buildSubmenu(const std::string& toolId, const XmlNode& tool, const XmlNode& options) {
  ToolSubmenu& submenu = pSubmenus[toolId];
  // Made without a parent, because it is put at the bottom of the menu only once it is filled and
  // folded.
  submenu.group = engine::make<engine::Group>(nullptr);
  submenu.group->name = "submenu_" + toolId;
  if (XmlNodePtr background = tool.child("backgroundimage")) {
    newImageFromXML(*background, folder_, submenu.group.get(), base_);
  }
  for (const XmlNodePtr& option : options.childList("option")) {
    submenu.options.push_back(buildOption(toolId, *option, *submenu.group));
  }
  // Unfolds leftwards from its right edge, from behind the background and
  // the icons.
  submenu.group->anchorChildren = true;
  // The right edge stays put while xScale changes. A submenu 400 wide at x = 100 reaches from -300
  // to 100 when open, and from -100 to 100 at half scale.
  submenu.group->anchorX = 1;
  submenu.group->anchorY = 0.5;
  const engine::Point at = placeOf(options);
  submenu.group->x = at.x;
  submenu.group->y = at.y;
  submenu.group->xScale = kClosedScale;
  pMenu->insert(0, submenu.group);
  // Runs once per tool during the build, so the game starts with a value for each tool that has
  // options.
  if (!submenu.options.empty() && hooks_.selectOption) hooks_.selectOption(*submenu.options.front());
}

std::shared_ptr<ToolOption> SlideOutToolMenu::buildOption(const std::string& toolId, const XmlNode& option,
                                                          engine::Group& submenu) {
  auto record = std::make_shared<ToolOption>();
  record->pAffects = toolId;
  record->pValue = option.attr("value", "");
  const engine::Point at = placeOf(option);
  if (option.attr("type") == "color") {
    auto swatch = engine::make<engine::Group>(&submenu);
    swatch->anchorChildren = true;
    // Made before the image, so the disc lies under it.
    auto disc = engine::make<engine::Circle>(swatch.get(), 3, -3, kColourDiscRadius);
    disc->fill = hex2rgb(record->pValue);
    auto image = newImageFromXML(option, folder_, swatch.get(), base_);
    // The group takes the option's place instead; left on the image too, the offset would count
    // twice.
    image->x = 0;
    image->y = 0;
    swatch->x = at.x;
    swatch->y = at.y;
    record->object = swatch;
  } else {
    record->object = newImageFromXML(option, folder_, &submenu, base_);
  }
  record->object->name = "option_" + toolId + "_" + record->pValue;
  // The record owns the object and the object its listener, so a strong pointer here would close a
  // cycle.
  std::weak_ptr<ToolOption> weak = record;
  record->object->touch().add(
      [this, weak](const engine::TouchEvent& event) { return onTouchOption(event, weak.lock()); }, life_.watch());
  return record;
}

bool SlideOutToolMenu::onTouchMenuButton(const engine::TouchEvent& event, const engine::DisplayObjectPtr& icon,
                                         bool& focused, const std::string& toolId) {
  // A lock stops new presses only. One that began earlier still gets its release, so the icon does
  // not stay squashed.
  if (locked() && !focused) return true;
  elasticpress::Options press;
  press.springMs = kSpringMs;
  press.onRelease = [this, toolId] {
    if (toolId == kResetTool) {
      if (hooks_.reset) hooks_.reset();
    } else {
      toggleSubmenu(toolId);
    }
  };
  return elasticpress::handleTouch(icon, focused, event, press);
}

bool SlideOutToolMenu::onTouchOption(const engine::TouchEvent& event, const std::shared_ptr<ToolOption>& option) {
  if (!option || (locked() && !option->focused)) return true;
  elasticpress::Options press;
  press.springMs = kSpringMs;
  std::weak_ptr<ToolOption> weak = option;
  press.onRelease = [this, weak] {
    closeAllSubmenus();
    if (auto chosen = weak.lock(); chosen && hooks_.selectOption) hooks_.selectOption(*chosen);
  };
  return elasticpress::handleTouch(option->object, option->focused, event, press);
}

void SlideOutToolMenu::toggleSubmenu(const std::string& toolId) {
  auto found = pSubmenus.find(toolId);
  // A tool without options has nothing to unfold.
  if (found == pSubmenus.end()) return;
  if (found->second.pOpened) {
    closeSubmenu(toolId);
  } else {
    // Set here because openSubmenu does not set it. It is already true while the opening waits, so
    // a second press in that time folds the submenu and cancels the timer.
    found->second.pOpened = true;
    openSubmenu(toolId);
  }
}

void SlideOutToolMenu::openSubmenu(const std::string& toolId) {
  auto found = pSubmenus.find(toolId);
  if (found == pSubmenus.end() || !gEngine) return;
  bool otherWasOpen = false;
  for (auto& [id, other] : pSubmenus) {
    if (id == toolId) continue;
    // Read before closeSubmenu clears the flag.
    otherWasOpen = otherWasOpen || other.pOpened;
    closeSubmenu(id);
  }
  ToolSubmenu& submenu = found->second;
  // Drops an opening that is still waiting, so at most one timer per submenu is pending.
  gEngine->timers().cancel(submenu.pTimer);
  submenu.pTimer = 0;
  if (!otherWasOpen) {
    unfold(submenu);
    return;
  }
  // With submenu A open and B pressed, A folds from 0 to 300 ms, and B starts to unfold at 300 ms
  // and comes to rest at about 1300 ms.
  submenu.pTimer = gEngine->timers().performWithDelay(
      kOpenDelayMs,
      [this, toolId](const engine::Timer&) {
        // Looked up again by id, so the callback holds no reference into the map across the delay.
        auto again = pSubmenus.find(toolId);
        if (again == pSubmenus.end()) return;
        again->second.pTimer = 0;
        unfold(again->second);
      },
      1, life_.watch());
}

void SlideOutToolMenu::unfold(ToolSubmenu& submenu) {
  // A fold still running would pull xScale the other way; the unfolding goes on from whatever
  // scale was reached.
  gEngine->transitions().cancel(submenu.group.get());
  engine::TransitionParams open;
  open.set("xScale", 1);
  open.time = kOpenMs;
  open.easing = engine::easing::outElastic;
  gEngine->transitions().to(submenu.group, std::move(open));
}

void SlideOutToolMenu::closeSubmenu(const std::string& toolId) {
  auto found = pSubmenus.find(toolId);
  if (found == pSubmenus.end() || !gEngine) return;
  ToolSubmenu& submenu = found->second;
  submenu.pOpened = false;
  // Without this, a waiting opening would unfold the submenu again after it was told to close.
  gEngine->timers().cancel(submenu.pTimer);
  submenu.pTimer = 0;
  gEngine->transitions().cancel(submenu.group.get());
  engine::TransitionParams close;
  close.set("xScale", kClosedScale);
  close.time = kCloseMs;
  close.easing = engine::easing::inQuad;
  gEngine->transitions().to(submenu.group, std::move(close));
}

void SlideOutToolMenu::closeAllSubmenus() {
  // closeSubmenu changes entries but never adds or removes any, so the loop over the map stays
  // valid.
  for (auto& [id, submenu] : pSubmenus) closeSubmenu(id);
}

void SlideOutToolMenu::cancelTimers() {
  // The destructor comes through here too, possibly when the engine is already gone.
  if (!gEngine) return;
  for (auto& [id, submenu] : pSubmenus) {
    gEngine->timers().cancel(submenu.pTimer);
    submenu.pTimer = 0;
  }
}

}  // namespace zendra
