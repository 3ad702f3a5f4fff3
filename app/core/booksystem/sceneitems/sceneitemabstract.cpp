/*
 * Gives scene items their display group, resource path, idle floating and named transitions.
 * baseClassBuild stores the element that afterBuild later checks, so a subclass adds its content
 * between the two. Floating wraps the content group in an outer one, which becomes pDisplayGroup
 * and is what playTransition moves, while a frame listener shifts the inner pChild. The listener
 * captures the item, so both baseClassDestroy and the destructor take it out.
 */
#include "app/core/booksystem/sceneitems/sceneitemabstract.h"

#include <cmath>
#include <numbers>

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "Scene Item";

struct NamedEasing {
  std::string_view name;
  engine::Easing easing;
};

constexpr NamedEasing kEasings[] = {
    {"easeIn", engine::easing::inQuad},          {"easeOut", engine::easing::outQuad},
    {"easeInOut", engine::easing::inOutQuad},    {"easeOutIn", engine::easing::outInQuad},
    {"easeInBack", engine::easing::inBack},      {"easeOutBack", engine::easing::outBack},
    {"easeInOutBack", engine::easing::inOutBack}, {"easeOutInBack", engine::easing::outInBack},
    {"easeInElastic", engine::easing::inElastic}, {"easeOutElastic", engine::easing::outElastic},
    {"easeInOutElastic", engine::easing::inOutElastic}, {"easeOutInElastic", engine::easing::outInElastic},
    {"easeInBounce", engine::easing::inBounce},  {"easeOutBounce", engine::easing::outBounce},
    {"easeInOutBounce", engine::easing::inOutBounce}, {"easeOutInBounce", engine::easing::outInBounce},
};

double sinDegrees(double degrees) { return std::sin(degrees * std::numbers::pi / 180.0); }

}  // namespace

engine::Easing transitionEasing(const std::optional<std::string>& name) {
  if (!name) return engine::easing::linear;
  // Names match exactly, including case, so "easein" falls through to linear.
  for (const NamedEasing& entry : kEasings) {
    if (entry.name == *name) return entry.easing;
  }
  return engine::easing::linear;
}

TransitionRecord createTransitionRecord(const XmlNode& transition) {
  TransitionRecord record;
  record.id = transition.attr("id", "");
  record.x = toNumber(transition.attr("x"));
  record.y = toNumber(transition.attr("y"));
  record.xScale = toNumber(transition.attr("xscale"));
  record.yScale = toNumber(transition.attr("yscale"));
  record.rotation = toNumber(transition.attr("rotation"));
  record.alpha = toNumber(transition.attr("alpha"));
  record.time = toNumber(transition.attr("time")).value_or(record.time);
  record.delay = toNumber(transition.attr("delay")).value_or(0);
  record.easing = transitionEasing(transition.attr("transition"));
  return record;
}

bool LayerItem::playTransition(const std::string& transitionId) {
  auto it = pTransitions.find(transitionId);
  // False tells the caller that nothing was started, be it for an unknown id or an item with no
  // group.
  if (it == pTransitions.end() || !pDisplayGroup || !gEngine) return false;
  const TransitionRecord& record = it->second;
  engine::TransitionParams params;
  params.time = record.time;
  params.delay = record.delay;
  params.easing = record.easing;
  // Properties left unset take no part, so a record with just an alpha fades the item without
  // moving it.
  if (record.x) params.set("x", *record.x);
  if (record.y) params.set("y", *record.y);
  if (record.xScale) params.set("xScale", *record.xScale);
  if (record.yScale) params.set("yScale", *record.yScale);
  if (record.rotation) params.set("rotation", *record.rotation);
  if (record.alpha) params.set("alpha", *record.alpha);
  // For a floating item this is the outer group, so the move adds to the bobbing of pChild and
  // neither overwrites the other.
  gEngine->transitions().to(pDisplayGroup, std::move(params));
  return true;
}

// An item dropped without destroy() must not leave its frame listener
// calling into it.
SceneItemAbstract::~SceneItemAbstract() {
  if (pEnterFrameCallback && gEngine) gEngine->runtime().events().enterFrame.remove(*pEnterFrameCallback);
}

void SceneItemAbstract::baseClassBuild(const std::string& id, const XmlNodePtr& itemXML,
                                       const std::string& resourcePath, engine::BaseFolder basePath,
                                       SceneItem* parentItem) {
  pDisplayGroup = std::make_shared<engine::Group>();
  pDisplayGroup->anchorChildren = true;
  pId = id;
  pItemXML = itemXML;
  pBasePath = basePath;
  pParentItem = parentItem;
  pResourcePath = resourcePath;
  if (parentItem && !parentItem->pResourcePath.empty()) pResourcePath = parentItem->pResourcePath;
  if (!itemXML) return;
  bool common = itemXML->attr("iscommonresource") == "1";
  if (auto path = itemXML->attr("path")) {
    // The path wins over the common flag: path "a/" with iscommonresource "1" gives "a/" and two
    // log lines.
    pResourcePath = *path;
    if (common) {
      engine::log::info("WARNING", "Cannot define a path to a common resource. At item. " + id);
      engine::log::info("WARNING", "Using " + *path + " as resource path");
    }
  } else if (common) {
    pResourcePath = kCommonResources;
  }
}

void SceneItemAbstract::afterBuild() {
  if (pItemXML && pItemXML->attr("float") == "1") startFloating();
}

void SceneItemAbstract::startFloating() {
  if (!gEngine || !pDisplayGroup) return;
  // A plain outer group: the layer places it, so the item's content is
  // centred on its position whatever its anchors say.
  pChild = pDisplayGroup;
  // pChild already holds the content group, which this assignment could otherwise release.
  pDisplayGroup = std::make_shared<engine::Group>();
  pDisplayGroup->insert(pChild);
  engine::Random& random = gEngine->runtime().random();
  // Random phase, swing and pace keep floating items from moving in step. Phases are in degrees.
  bob_.phaseX = static_cast<double>(random.range(1, 360));
  bob_.phaseY = static_cast<double>(random.range(1, 360));
  bob_.amplitudeX = static_cast<double>(random.range(2, 5));
  bob_.amplitudeY = static_cast<double>(random.range(2, 5));
  bob_.speedX = static_cast<double>(random.range(1, 4));
  bob_.speedY = static_cast<double>(random.range(1, 4));
  // The rest position has to be taken before placeFloating shifts pChild, or the offset would
  // become part of it.
  bob_.restX = pChild->x;
  bob_.restY = pChild->y;
  placeFloating();
  // The id is kept for removal by hand, and the watch ties the listener to the outer group as
  // well.
  pEnterFrameCallback = gEngine->runtime().events().enterFrame.add(
      [this](const engine::FrameEvent&) {
        floatStep();
        return false;
      },
      pDisplayGroup->watch());
}

void SceneItemAbstract::placeFloating() {
  // With a swing of 4, phase 30 puts the child at restX + 2 and phase 270 at restX - 4.
  pChild->x = bob_.restX + bob_.amplitudeX * sinDegrees(bob_.phaseX);
  pChild->y = bob_.restY + bob_.amplitudeY * sinDegrees(bob_.phaseY);
}

void SceneItemAbstract::floatStep() {
  if (!pChild) return;
  bob_.phaseX += bob_.speedX;
  // One subtraction is enough, as the speed is at most 4: 359 + 3 = 362 becomes 2.
  if (bob_.phaseX > 360) bob_.phaseX -= 360;
  bob_.phaseY += bob_.speedY;
  if (bob_.phaseY > 360) bob_.phaseY -= 360;
  placeFloating();
}

void SceneItemAbstract::baseClassDestroy() {
  if (pEnterFrameCallback && gEngine) gEngine->runtime().events().enterFrame.remove(*pEnterFrameCallback);
  // Cleared so that the destructor does not remove the same listener again.
  pEnterFrameCallback.reset();
  if (pDisplayGroup) pDisplayGroup->removeSelf();
  pChild.reset();
}

}  // namespace zendra
