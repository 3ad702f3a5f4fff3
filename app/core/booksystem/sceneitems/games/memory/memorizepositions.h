#pragma once
// "memory.memorizepositions": remembered positions. The round's pictures
// are shown on marked spots for the puzzle's `@expositiontime`, then move
// to a tray; the child drags each picture back to its own spot (a drop less
// than 100 units from it; any other spot is wrong). A round ends when every
// picture is back.
//
// A round: growth on the spots (500 ms wait, 700 ms) -> exposition -> 700 ms
// to the tray -> the markers show and dragging starts -> every picture back
// -> goodAnswer. A right drop sends "gameOK" (the last one too, before
// goodAnswer); a wrong one is badAnswer with input locked for 500 ms while
// the picture flies back to its tray place.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/memory/picturename.h"
#include "engine/display/geometry.h"

namespace zendra {

struct RememberedPicture {
  std::shared_ptr<engine::Image> image;      // named "picture_" + its file name
  std::shared_ptr<engine::Image> pReference;  // its marker, on its own spot
  engine::Point spot;
  engine::Point trayPlace;
  double trayScale = 1;
  bool pSolved = false;
  bool dragging = false;
  engine::Point fingerOffset;
};
using RememberedPicturePtr = std::shared_ptr<RememberedPicture>;

class MemorizePositions : public GameAbstract {
 public:
  static constexpr double kSnapDistance = 100;
  static constexpr double kGrowDelayMs = 500;
  static constexpr double kGrowMs = 700;
  static constexpr double kToTrayMs = 700;
  static constexpr double kSnapMs = 100;
  static constexpr double kFlyBackMs = 400;
  static constexpr double kWrongLockMs = 500;
  static constexpr double kDefaultExpositionMs = 3000;

  MemorizePositions() { pGameModule = "memorizepositions"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void checkResult() override;

  void startExposition();
  void expositionComplete();
  bool onTouchItem(const RememberedPicturePtr& picture, const engine::TouchEvent& event);

  std::vector<XmlNodePtr> pXMLItems;
  std::vector<engine::Point> pPositions;
  std::vector<RememberedPicturePtr> pItems;
  bool pShowing = false;
  double pExpositionTime = kDefaultExpositionMs;

 private:
  struct Tray {
    double center = 666, top = 800;
    double xOffset = 0, yOffset = 0;
    double scale = 1, centerOffset = 0;
  };

  void clearRound();
  int roundSize();
  void drop(RememberedPicture& picture);
  void moveTo(const std::shared_ptr<engine::Image>& image, engine::Point to, double scale, double ms);
  engine::Point boardPoint(double x, double y) const;

  Tray tray_;
  PictureElement marker_;
};

}  // namespace zendra
