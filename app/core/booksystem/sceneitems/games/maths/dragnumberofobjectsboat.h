#pragma once
// "maths.dragnumberofobjectsboat": the drag-the-number game whose target is
// everything left of x 1000, the boat the copies are loaded into.
#include "app/core/booksystem/sceneitems/games/maths/dragnumberofobjects.h"

namespace zendra::maths {

class DragNumberOfObjectsBoat : public DragNumberOfObjects {
 public:
  static inline const std::string kBoatModule = "maths.dragnumberofobjectsboat";
  static constexpr double kBoatEdge = 1000;
  bool insideTarget(engine::Point centre) const override { return centre.x < kBoatEdge; }
};

}  // namespace zendra::maths
