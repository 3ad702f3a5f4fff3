#pragma once
// "core.booksystem.sceneitems.games.language.wordordering": what the two
// word-ordering games share. Tiles stand in a line of slots; a dragged tile
// moves only along the line and, dropped, takes the nearest slot (the lower
// one on a tie) while the tiles between its old and new slot shift by one.
// When the order is right, stars burst over the tiles one after the other
// and the round is won. There is no wrong answer.
//
// The element: `squarebg` (the tile's background image, whose height, or
// width in a row, sets the slot spacing), `textstyle`, and the sounds
// "snap" (every drop) and "completed" (the order is right). Tiles are named
// for dumps "tile_<rank>_<text>". Built on the drag-to-blank game for the
// word games' shared parts (the word walk, styled texts), without blanks.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/dragtoblankgame.h"
#include "engine/anim/timers.h"
#include "engine/display/touchevent.h"

namespace zendra {

struct OrderTile {
  // The tile's rank: 1 is the first in the right order.
  int pId = 0;
  std::string text;
  // The slot the tile stands in, 1-based.
  int pCurrentSquare = 0;
  engine::GroupPtr group;
  engine::TimerId pendingStars = 0;
  std::optional<engine::TouchId> heldBy;
  double offset = 0;
};
using OrderTilePtr = std::shared_ptr<OrderTile>;

class WordOrdering : public DragToBlankGame {
 public:
  static constexpr double kLiftMs = 100;
  static constexpr double kLiftScale = 1.1;
  static constexpr double kLiftAlpha = 0.6;
  static constexpr double kGlideMs = 100;
  static constexpr double kStarsStepMs = 150;

  // No check step.
  void checkResult() override {}
  void destroy() override;

  bool onPieceTouch(const OrderTilePtr& tile, const engine::TouchEvent& event);
  // Whether the order is right: the texts read in slot order are those of
  // the ranks, so equal texts may stand in each other's slots.
  virtual bool isFinished() const;
  OrderTilePtr getPieceBySquare(int slot) const;
  void endIterationAnimation();

  // The slot nearest a position along the line, the lower one on a tie.
  int nearestSquare(double along) const;

  // Tiles in rank order and the slots' positions along the line.
  std::vector<OrderTilePtr> pPuzzlePieces;
  std::vector<double> pSquares;

 protected:
  // Whether the line is a column (vertical drags) or a row.
  virtual bool isColumn() const = 0;
  // The other coordinate of the line (x of a column, y of a row).
  virtual double lineAt() const = 0;
  // The slots of n tiles along the line.
  virtual std::vector<double> squaresFor(std::size_t n) const = 0;
  // The tile's text colour; the style's own when none.
  virtual std::optional<engine::Color> colourFor(const std::string&) const { return std::nullopt; }

  // Removes the round's tiles, cancelling their pending stars.
  void clearTiles();
  // Lays out tiles showing the texts (in rank order) in the start order:
  // tile k starts in slot order[k - 1].
  void layOut(const std::vector<std::string>& texts, const std::vector<int>& order);
  // The texts read in slot order.
  std::vector<std::string> textsBySlot() const;

 private:
  void drop(const OrderTilePtr& tile);
  void glide(const OrderTilePtr& tile, bool settle);
  double along(const engine::DisplayObject& object) const { return isColumn() ? object.y : object.x; }
  engine::Point slotPoint(int slot) const;
};

}  // namespace zendra
