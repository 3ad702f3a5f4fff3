#pragma once
// "maths.serieshen": the series game with hens. Every kind is a skeletal
// hen (the puzzle's `object`, with `@idle`, `@wrong` and `@finish`); the
// sources stand still ("stoped"), the pieces are hens too, and the hens
// themselves react: every hen of the row to a wrong drop, every hen of the
// iteration to a full row.
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/maths/series.h"

namespace zendra::maths {

class SeriesHen : public Series {
 public:
  static inline const std::string kStill = "stoped";
  static constexpr double kHintAbove = 70;

  // Every hen of the iteration: the sources in kind order, then the
  // pre-filled hens, then the copies in the order they were made.
  std::vector<ReactingCharacter> pTrash;

 protected:
  void clearIteration() override;
  engine::DisplayObjectPtr makeSource(int kind) override;
  engine::DisplayObjectPtr makePiece(int cell) override;
  engine::Point hintStart(int kind) const override;
  SeriesCopyPtr makeCopy(int kind) override;
  void placeCopy(const SeriesCopyPtr& copy, int cell) override;
  void onRowFull() override;
  void onWrongKind(const SeriesCopyPtr& copy) override;
  void removeCopy(const SeriesCopyPtr& copy) override;

 private:
  // A hen of the kind in the game area; nothing when it cannot be built.
  ReactingCharacter* newHen(int kind, const std::string& name);
};

}  // namespace zendra::maths
