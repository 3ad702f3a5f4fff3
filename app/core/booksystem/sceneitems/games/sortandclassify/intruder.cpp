/*
 * Shows a group of pictures with one slot taken over by a picture from another group, and judges
 * the tap on it. build filters and shuffles the groups once, and nextIteration then walks them
 * through pIndex, rebuilding the buttons for each round. The buttons lead to rightAnswer or
 * wrongAnswer, which both hold back while pGameFinished is set.
 */
#include "app/core/booksystem/sceneitems/games/sortandclassify/intruder.h"

#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "INTRUDER";

std::vector<XmlNodePtr> itemsOf(const XmlNodePtr& group) {
  return group ? group->childList("item") : std::vector<XmlNodePtr>{};
}

}  // namespace

engine::GroupPtr Intruder::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                 engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  XmlNodePtr groups = pItemXML ? pItemXML->child("groups") : nullptr;
  if (groups) {
    for (const XmlNodePtr& g : groups->childList("group")) {
      // Keeping empty groups out lets nextIteration draw a slot and an odd picture without
      // checking for an empty list.
      if (itemsOf(g).empty()) {
        engine::log::error(kTag, "a group without items is left out");
      } else {
        pXMLGroups.push_back(g);
      }
    }
  }
  if (pXMLGroups.size() < 2) {
    engine::log::error(kTag, "the game needs two groups or more; the odd picture comes from the same group");
  }
  pXMLGroups = tablehelper::unsortTable(pXMLGroups, gEngine->runtime().random());
  return group;
}

void Intruder::removeButtons() {
  for (auto& button : pObjects) button->destroy();
  pObjects.clear();
}

void Intruder::nextIteration() {
  beforeNextIteration();
  removeButtons();
  if (pXMLGroups.empty()) return;
  engine::Random& random = gEngine->runtime().random();
  // pIndex keeps growing and the remainder wraps it: with 3 groups, pIndex 3 shows group 0 again.
  const std::size_t current = pIndex % pXMLGroups.size();
  ++pIndex;
  const std::vector<XmlNodePtr> slots = itemsOf(pXMLGroups[current]);
  const int count = static_cast<int>(slots.size());
  pOddSlot = static_cast<std::size_t>(random.upTo(count));
  // Group numbers are 1-based here. With 3 groups and current 0, number 1 is excluded, so 2 or 3
  // is drawn and read at index 1 or 2.
  const int groups = static_cast<int>(pXMLGroups.size());
  const int other = groups < 2 ? static_cast<int>(current) + 1
                               : tablehelper::randomNotRepeated({static_cast<int>(current) + 1}, groups, random)
                                     .value_or(static_cast<int>(current) + 1);
  const std::vector<XmlNodePtr> others = itemsOf(pXMLGroups[static_cast<std::size_t>(other - 1)]);
  const XmlNodePtr odd = others[static_cast<std::size_t>(random.upTo(static_cast<long long>(others.size())) - 1)];
  for (std::size_t i = 1; i <= slots.size(); ++i) {
    const bool isOdd = i == pOddSlot;
    auto button = std::make_shared<ElasticButtonItem>();
    engine::GroupPtr shown = button->build("base", isOdd ? odd : slots[i - 1], pResourcePath, pBasePath, this);
    if (!shown) continue;
    shown->name = isOdd ? "odd" : "picture_" + std::to_string(i);
    // The position comes from the slot even for the odd picture, whose own left and top belong to
    // another group's layout.
    shown->x = toNumber(slots[i - 1]->attr("left")).value_or(0);
    shown->y = toNumber(slots[i - 1]->attr("top")).value_or(0);
    pGameGroup->insert(shown);
    if (isOdd) {
      button->setCallback([this] { rightAnswer(); });
    } else {
      button->setCallback([this] { wrongAnswer(); });
    }
    pObjects.push_back(std::move(button));
  }
  pGameFinished = false;
}

void Intruder::rightAnswer() {
  if (pGameFinished) return;
  goodAnswer();
}

void Intruder::wrongAnswer() {
  if (pGameFinished) return;
  // The callback reopens input for another try in the same round.
  badAnswer([this] { pGameFinished = false; }, kWrongUnlockMs);
}

void Intruder::destroy() {
  removeButtons();
  afterDestroy();
}

void registerIntruder(ItemRegistry& registry) { registerGameModule<Intruder>(registry, Intruder::kGameModuleName); }

}  // namespace zendra
