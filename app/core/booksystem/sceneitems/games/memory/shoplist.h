#pragma once
// "memory.shoplist": the shopping list. A list of goods with quantities is
// shown over the board for the puzzle's `@expositiontime`, then fades; from
// memory the child drags goods from the shelf into the basket, one piece a
// drag (a drop within 300 units of the basket's point goes in, any other
// flies back), while a counter per good shows what the basket holds. The
// check button judges the basket: every listed good in its quantity and
// nothing else.
//
// A round: a new list (its goods in a random order, quantities 1 to
// `@maxquantity`), the counters at 0 -> the list shown (input ignored) ->
// dragging -> check: right, the right mark and goodAnswer; wrong, the wrong
// mark and badAnswer, whose end 2000 ms later deals the next round with a
// new list.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/memory/picturename.h"
#include "engine/display/text.h"

namespace zendra {

struct ShopCounter {
  int pNumber = 0;
  std::shared_ptr<engine::Text> pText;
  engine::GroupPtr pObject;  // named "counter_" + the good's picture name
};

struct ShopListEntry {
  int pId = 0;  // the good's place among the objects, from 1
  int pNumber = 0;
};

// A good being carried: the copy under the finger and where it came from.
struct ShopCopy {
  std::shared_ptr<engine::Image> image;
  int good = 0;
  engine::Point shelfPlace;
  engine::Point fingerOffset;
  bool flying = false;
};
using ShopCopyPtr = std::shared_ptr<ShopCopy>;

class ShopList : public GameAbstract {
 public:
  static constexpr double kDropDistance = 300;
  static constexpr double kFlyBackMs = 200;
  static constexpr double kIntoBasketMs = 500;
  static constexpr double kCounterSpringMs = 700;
  static constexpr double kMarkSpringMs = 1000;
  static constexpr double kListFadeMs = 300;
  static constexpr double kWrongDelayMs = 2000;
  static constexpr double kCounterFontSize = 48;
  static inline const std::string kListBackground = "shoplist/userlistbackground.png";

  ShopList() { pGameModule = "memory.shoplist"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void checkResult() override;
  bool onTouchPlayButton(const engine::TouchEvent& event) override;

  void startExposition();
  void expositionComplete();
  void resetTotalList();
  const ShopListEntry* getSolutionFromId(int good) const;
  bool onDragObject(int good, const engine::TouchEvent& event);
  bool onObjectTouch(const ShopCopyPtr& copy, const engine::TouchEvent& event);

  std::vector<XmlNodePtr> pXMLObjects;
  std::vector<std::shared_ptr<engine::Image>> pShelf;  // named "good_" + picture name
  std::vector<ShopCounter> pTotalList;
  std::shared_ptr<engine::Image> pOK, pKO;
  std::vector<ShopListEntry> pSolution;
  engine::GroupPtr pUserList;
  bool pShowingList = true;
  double pExpositionTime = 0;
  engine::Point pBasket;

 private:
  struct Digits {
    std::string font;
    double size = 40;
    engine::Color color{0, 0, 0, 1};
  };

  std::shared_ptr<engine::Image> makeMark(const XmlNodePtr& node, const std::string& name);
  std::shared_ptr<engine::Text> makeNumber(engine::Group& parent, int n, double size, double x, double y) const;
  void nextIteration2();
  void drop(const ShopCopyPtr& copy);
  int roundSize() const;
  engine::Point boardPoint(double x, double y) const;

  Digits digits_;
  bool playFocused_ = false;
};

}  // namespace zendra
