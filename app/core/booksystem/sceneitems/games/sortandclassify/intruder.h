#pragma once
// "perception.intruder": the pictures of one group fill their slots, but one
// slot shows a picture of another group; the child taps the odd one. The
// groups are shuffled once and taken in turn, starting again after the
// last. A tap on another picture is a wrong answer that locks input for
// 500 ms; of several quick taps the first judged one counts and the later
// ones find input locked.
//
// Data with a single group has no other group to draw from: it is logged
// and the odd picture comes from the same group, so the round can still end.
#include <memory>
#include <vector>

#include "app/core/booksystem/sceneitems/elasticbutton.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"

namespace zendra {

class Intruder : public GameAbstract {
 public:
  static inline const std::string kGameModuleName = "perception.intruder";
  static inline const std::string kModule = "direction.intruder";
  static constexpr double kWrongUnlockMs = 500;

  Intruder() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void rightAnswer();
  void wrongAnswer();
  void destroy() override;

  std::vector<XmlNodePtr> pXMLGroups;
  std::size_t pIndex = 0;  // groups shown so far
  std::vector<std::shared_ptr<ElasticButtonItem>> pObjects;
  std::size_t pOddSlot = 0;  // 1-based slot of the odd picture

 private:
  void removeButtons();
};

void registerIntruder(ItemRegistry& registry);

}  // namespace zendra
