#pragma once
// "maths.scalebalance": birds of one or more kinds land on the left pan of
// a balance and the beam tips to that side. The child takes birds from one
// source bird per kind, drops them on the right pan and presses the check
// button: the right pan must hold, kind by kind, as many birds as the left.
// Right: the beam levels and every bird flies off. Wrong: the beam tips
// towards the heavier side and the child corrects the right pan.
//
// Angles are degrees, clockwise on screen; the beam group turns about the
// pivot and holds the picture and the birds of both pans.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"
#include "app/core/libs/displayextensions.h"

namespace zendra::maths {

class ScaleBalance : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.scalebalance";
  static constexpr double kTilt = 15;
  static constexpr double kTiltMs = 1000;
  static constexpr double kTiltAfterDealMs = 2100;
  static constexpr double kLandingMs = 1400;
  static constexpr double kFallFrom = -800;
  static constexpr double kGrabScale = 0.7;
  static constexpr double kPanScale = 0.6;
  static constexpr double kSnapMs = 100;
  static constexpr double kBackMs = 200;
  static constexpr double kFlyOffMs = 1500;
  static constexpr double kRightDelayMs = 4000;
  static constexpr double kRetryDelayMs = 300;

  // Where a dropped bird goes onto the right pan: a band right of the
  // pivot, from kDropAbove above it down to kDropGap above it, so that it
  // follows the beam wherever the content puts the pivot.
  static constexpr double kDropAbove = 410;
  static constexpr double kDropGap = 10;

  struct Box {
    double left = 700, right = 1332, top = -kDropAbove, bottom = -kDropGap;
    bool contains(engine::Point p) const { return p.x > left && p.x < right && p.y > top && p.y < bottom; }
  };

  struct Bird {
    ObjectFromXML built;
    std::size_t pId = 0;                // its kind
    std::optional<std::size_t> pPos;    // its solution slot, on the right pan
    engine::Point pOriginal;            // its source bird's position
    engine::TimerId pTimer = 0;         // the idle chain
    sorting::FingerDrag drag;
  };
  using BirdPtr = std::shared_ptr<Bird>;

  struct Slot {
    engine::Point at;  // in the beam's coordinates
    bool isFree = true;
    BirdPtr pItem;
  };

  struct Creator {
    ObjectFromXML built;
    XmlNodePtr pItemXML;
    std::size_t pId = 0;
  };

  ScaleBalance();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  bool onCreateObject(std::size_t kind, const engine::TouchEvent& event);
  bool onObjectTouch(const BirdPtr& bird, const engine::TouchEvent& event);
  void checkResult() override;
  std::optional<std::size_t> findEmptyPos() const;
  void idleAnimations(const BirdPtr& bird);
  void destroyItem(Bird& bird);
  void destroyStatementItems();
  void destroyFinalItems();
  void destroy() override;

  // The drawn counts of the kinds against N statement slots: a running
  // total adds them in order, and from the kind whose count takes it past N
  // on, every kind gets 0.
  static std::vector<int> capCounts(std::vector<int> drawn, int slots);

  std::vector<engine::Point> pOriginalPositions;  // in the beam's coordinates
  std::vector<Slot> pEndPositions;
  Box pDestinationArea;
  std::vector<int> pSolution;
  std::vector<int> pCurrentSolution;
  std::vector<Creator> pCreators;
  std::vector<BirdPtr> pOriginalItems;
  std::vector<BirdPtr> pLooseItems;  // held by a finger or flying back
  engine::GroupPtr pScale;
  engine::Point pPivot;
  bool pJudging = false;

 private:
  void dealBirds();
  void land(const BirdPtr& bird, engine::Point slot);
  void tiltTo(double angle, engine::Easing easing, std::function<void()> done);
  void takeOff(const std::vector<BirdPtr>& birds);
  void dropOnPan(const BirdPtr& bird);
  void flyBack(const BirdPtr& bird);
  void removeLoose(const BirdPtr& bird);
  int total(const std::vector<int>& counts) const;
  void removeHint();
  BirdPtr newBird(const XmlNodePtr& description, std::size_t kind, engine::Group& parent);
};

}  // namespace zendra::maths
