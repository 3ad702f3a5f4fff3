#pragma once
// "sortandclassify.tidyup": objects lie about and containers stand on the
// board; the child drags every object into the container of its `@id`. A
// container opens while an object hovers over it; over several at once the
// first in the list is the one. A right drop swallows the object; a wrong
// one is a wrong answer (sound, voice, "gameKO") and play goes on at once;
// a drop beside every container flies home silently. The iteration ends
// when all its objects are swallowed.
//
// A touch belongs to the topmost object under the finger only. A puzzle
// asking for more objects than there are items, or than there are start
// positions, deals as many as there are (the lack of positions is logged).
#include <memory>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"

namespace zendra {

struct TidyContainer {
  engine::GroupPtr group;  // stands at the centre; its looks keep their own places
  engine::DisplayObjectPtr open, close;
  int id = 0;
  double pCenterX = 0, pCenterY = 0;
};

struct TidyObject {
  engine::GroupPtr group;
  int id = 0;
  double pOriginalX = 0, pOriginalY = 0;
  bool swallowed = false;
  sorting::FingerDrag drag;
};

class TidyUp : public GameAbstract {
 public:
  static inline const std::string kModule = "sortandclassify.tidyup";
  static constexpr double kHomeMs = 300;
  static constexpr double kSwallowMs = 300;
  static constexpr double kPopMs = 700;
  static constexpr double kHintMs = 500;
  static constexpr double kHintDelayMs = 1000;
  static constexpr double kTextOffsetY = 15;

  TidyUp() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  bool onTouchObject(std::size_t index, const engine::TouchEvent& event);
  TidyContainer* getContainerById(int id);
  void objectInContainer(std::size_t index);
  void closeContainers();

  std::vector<TidyContainer> pContainers;
  std::vector<TidyObject> pObjects;
  std::vector<XmlNodePtr> pObjectsXML;
  std::vector<engine::Point> pInitialPositions;
  int pNumObjects = 0;
  int pCollectedObjects = 0;

 private:
  void buildContainers();
  void removeObjects();
  TidyObject makeObject(const XmlNode& item, int number, engine::Point at);
  void armHint();
  // The first container in list order whose bounds meet the object's.
  TidyContainer* containerUnder(const TidyObject& object);
  void rightDrop(std::size_t index, const TidyContainer& container);
  void wrongDrop(TidyObject& object);
};

void registerTidyUp(ItemRegistry& registry);

}  // namespace zendra
