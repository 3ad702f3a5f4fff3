#pragma once
// "maths.series": a row of cells shows the start of a repeating pattern of
// kinds; the child continues it, cell by cell, by dragging a copy of the
// right kind from its source into the next empty cell. Optional characters
// (`spines`/`item`) react to every drop.
//
// The cells are the `seriespositions`/`position` elements taken last
// first. An iteration: the puzzle's row length L, a pattern of n kinds
// (n from `@min` to `@max`) whose first and last kinds differ, repeated
// along the row; the first P cells (`@numpiecesatstart`, default n) are
// filled. A drop within 75 units of the next cell is judged: the right
// kind is placed ("gameOK", or goodAnswer when the row is full), a wrong
// one reacts with badAnswer and flies home; a drop anywhere else flies home
// silently. The balloon and hen games vary the pieces through the hooks.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/reactingcharacter.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/random.h"

namespace zendra::maths {

struct SeriesPosition {
  double x = 0, y = 0, rotation = 0;
};

// The piece under the finger: its kind, where it came from and how it
// hangs from the finger.
struct SeriesCopy {
  engine::DisplayObjectPtr object;
  int pId = 0;
  engine::Point source;
  engine::Point offset;
  bool pPlaced = false;
  bool released = false;  // dropped: no longer the child's
  ReactingCharacter hen;    // the hen game's copies: the hen and its names
};
using SeriesCopyPtr = std::shared_ptr<SeriesCopy>;

// A pattern of n kinds from 1..kinds, n drawn from min to max (min when min
// is not below max), drawn again while its first and last kinds are equal.
// When no pattern can differ at its ends (fewer than two kinds, or no
// length of 2 or more in the range) one draw is taken as it is, logged
// under the tag, rather than drawing for ever.
std::vector<int> drawSeriesPattern(int min, int max, int kinds, engine::Random& random, const char* tag);
// The kinds of cells 1..length: the pattern repeated from its start.
std::vector<int> repeatPattern(const std::vector<int>& pattern, int length);

class Series : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.series";
  static inline const std::string kStarsFile = "resource/particles/stars.json";
  static constexpr double kDropDistance = 75;
  static constexpr double kGrabScale = 1.07;
  static constexpr double kGrabAlpha = 0.7;
  static constexpr double kGrabMs = 100;
  static constexpr double kPlaceMs = 100;
  static constexpr double kHomeMs = 200;
  static constexpr double kWrongUnlockMs = 100;
  static constexpr double kHintAbove = 60;
  static constexpr double kHintMs = 500;

  Series();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  bool onCreateObject(int kind, const engine::TouchEvent& event);
  bool onObjectTouch(const SeriesCopyPtr& copy, const engine::TouchEvent& event);
  // The row length of the current puzzle, cut to the cells there are.
  int seriesLength() const;

  std::vector<SeriesPosition> pSeriesPositions;  // cell 1 first
  std::vector<ReactingCharacter> pCharacters;
  std::vector<XmlNodePtr> pKinds;                       // the puzzle's `object` elements
  std::vector<engine::DisplayObjectPtr> pSourceItems;   // one per kind (the hen game: its hens)
  std::vector<engine::DisplayObjectPtr> pSeriesSquares;  // the cell markers
  std::vector<int> pSolution;                           // the kind of every cell
  int pIndex = 1;                                       // the next cell to fill
  std::vector<engine::DisplayObjectPtr> pSolutionItems;  // pre-filled and placed pieces
  std::vector<SeriesCopyPtr> pCopies;                   // copies not yet placed or removed

 protected:
  // What the balloon and hen games change.
  virtual void clearIteration();
  virtual void beforeMarkers() {}
  virtual engine::DisplayObjectPtr makeMarker(int cell, const XmlNodePtr& endsquare);
  virtual engine::DisplayObjectPtr makeSource(int kind);
  virtual engine::DisplayObjectPtr makePiece(int cell);
  virtual engine::Point hintStart(int kind) const;
  virtual SeriesCopyPtr makeCopy(int kind);
  virtual engine::Point dropPoint(int cell) const;
  virtual engine::Point starsPoint(int cell) const { return cellPoint(cell); }
  virtual void placeCopy(const SeriesCopyPtr& copy, int cell);
  virtual void onRowFull();
  virtual void onWrongKind(const SeriesCopyPtr& copy);
  virtual void removeCopy(const SeriesCopyPtr& copy);

  engine::Point cellPoint(int cell) const;
  // A puzzle attribute that may be left out.
  int optionalWhole(const std::string& name, int fallback) const;
  // "piece_<cell>_<kind>", so that a dump of the screen tells the pattern.
  static std::string pieceName(int cell, int kind) {
    return "piece_" + std::to_string(cell) + "_" + std::to_string(kind);
  }
  const SeriesPosition& cell(int n) const { return pSeriesPositions[static_cast<std::size_t>(n - 1)]; }
  const XmlNodePtr& kindXML(int kind) const { return pKinds[static_cast<std::size_t>(kind - 1)]; }
  // The kind's picture, anchored at its bottom centre, at (x, y) of parent.
  std::shared_ptr<engine::Image> kindImage(int kind, engine::Group& parent, double x, double y) const;
  // Every character plays the reaction once, then its idle in a loop.
  void charactersPlay(Reaction reaction);
  void fitCopy(const SeriesCopyPtr& copy, const engine::TouchEvent& event);
  void glideHome(const SeriesCopyPtr& copy);
  void glide(const engine::DisplayObjectPtr& object, engine::Point to, double rotation, double scale, double ms,
             std::function<void()> done = {});
  void removeHint();
  void clearObjects(std::vector<engine::DisplayObjectPtr>& objects);

 private:
  void judgeDrop(const SeriesCopyPtr& copy);
  void rightDrop(const SeriesCopyPtr& copy);
  void showHint();
};

}  // namespace zendra::maths
