#pragma once
// "maths.fromlisttoonecontainer": a shopping list whose rows each give a
// number and as many small icons of one kind; the child drags items of
// each listed kind from that kind's area into one container, and every
// accepted item ticks an icon of its row. The drop that meets the last
// count wins the iteration; an item of a kind that is not wanted (any
// more) is refused and flies home, without failing anything.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/libs/instructions/drag.h"

namespace zendra::maths {

struct CreationArea {
  std::shared_ptr<engine::Image> image;  // fully transparent, touchable
  int pId = 0;                           // the kind, from 1
  XmlNodePtr pItemXML;                   // the kind's `image`
  int pItemsInContainer = 0;             // still to drop in this iteration
};

// An item taken from an area: under a finger, flying home or into the
// container.
struct ContainerItem {
  std::shared_ptr<engine::Image> image;
  int pId = 0;
  engine::Point home;
  engine::Point offset;
  bool accepted = false;
};
using ContainerItemPtr = std::shared_ptr<ContainerItem>;

class FromListToOneContainer : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.fromlisttoonecontainer";
  static inline const std::string kTick = "market/check.png";
  static inline const std::string kStarsFile = "resource/particles/stars.json";
  static constexpr double kGrabMs = 100;
  static constexpr double kHomeMs = 200;
  static constexpr double kIntoContainerMs = 200;
  static constexpr double kTickSpringMs = 700;
  static constexpr double kHintMs = 1000;
  static constexpr double kPulseScale = 1.1;
  static constexpr double kPulseMs = 500;
  static constexpr double kPulseStopMs = 200;

  FromListToOneContainer() { pGameModule = kGameModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  // True when every count is met (goodAnswer then runs); called after every
  // accepted drop. The game has no check button.
  bool isComplete();
  void destroy() override;

  bool onTouchCreationArea(CreationArea& area, const engine::TouchEvent& event);
  bool onObjectTouch(const ContainerItemPtr& item, const engine::TouchEvent& event);
  CreationArea* getAreaById(int id);
  void destroyItem(const ContainerItemPtr& item);
  void startContainerAnimation();
  void stopContainerAnimation();

  std::vector<CreationArea> pAreas;
  engine::GroupPtr pContainer;
  std::shared_ptr<engine::Image> pBackImage, pFrontImage, pDropArea;
  engine::GroupPtr pList;
  std::map<int, std::vector<std::shared_ptr<engine::Image>>> pItems;  // a kind's row icons, in order
  std::unique_ptr<instructions::Drag> pDragInstructions;
  std::vector<ContainerItemPtr> pObjects;  // the items not yet removed

 private:
  void drop(const ContainerItemPtr& item);
  void accept(const ContainerItemPtr& item, CreationArea& area);
  void tick(int kind, int remaining);
  void pulse();
  void hintToFront();
  engine::Point hintHome() const;
  engine::Point toArea(const engine::TouchEvent& event) const;

  bool pulsing_ = false;
};

}  // namespace zendra::maths
