/*
 * Runs a board whose rows and columns carry colours; a piece with two colours belongs in a box
 * where those two cross. Each nextIteration clears the round, builds the board and then deals
 * pieces, which need the finished boxes and the board's scale. Dragging keeps two records in step:
 * pEmpty on the box and pPlacedInto on the piece, an index into pBoxes. checkResult reads these
 * records rather than screen positions to judge the pieces together.
 */
#include "app/core/booksystem/sceneitems/games/sortandclassify/placeincoordinatesbycoloraddition.h"

#include <algorithm>
#include <cmath>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "COLOUR BOARD";
// Used both ways: the two discs sit this far left and right of the piece's centre, and this far
// below the picture's edge.
constexpr double kDiscSpread = 20;

double numberOr(const XmlNode& node, const char* name, double fallback) {
  return toNumber(node.attr(name)).value_or(fallback);
}

// The name of a colour for scripted runs: "#ff0000" -> "ff0000".
std::string colourName(const std::string& colour) { return colour.empty() || colour[0] != '#' ? colour : colour.substr(1); }

}  // namespace

engine::GroupPtr PlaceInCoordinatesByColorAddition::build(const std::string& id, const XmlNodePtr& itemXML,
                                                          const std::string& resourcePath,
                                                          engine::BaseFolder basePath, SceneItem* parentItem) {
  engine::GroupPtr group = beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  if (!pItemXML) return group;
  pOriginalPositions = sorting::readPositions(pItemXML->child("initialpositions"), kTag);
  if (XmlNodePtr objects = pItemXML->child("objects")) pXMLObjects = objects->childList("item");
  if (!pCheckButton) engine::log::error(kTag, "the game has no checkbutton; its boards can never be judged");
  return group;
}

// Pieces hang in pGameGroup and must be removed one by one, while the box images go with pBoard.
// Pieces and boxes are cleared together because pPlacedInto holds indices into pBoxes.
void PlaceInCoordinatesByColorAddition::removeRound() {
  for (ColourObject& object : pObjects) object.group->removeSelf();
  pObjects.clear();
  pBoxes.clear();
  if (pBoard) pBoard->removeSelf();
  pBoard.reset();
}

void PlaceInCoordinatesByColorAddition::nextIteration() {
  beforeNextIteration();
  removeRound();
  pBoard = engine::make<engine::Group>(pGameGroup.get());
  pBoard->name = "board";
  pGameFinished = false;
  // An empty node stands in for an absent puzzle, so numberOr supplies the defaults: 3 rows, 3
  // columns and 5 objects.
  static const XmlNode kNoPuzzle("puzzle");
  const XmlNode& puzzle = pCurrentPuzzle ? *pCurrentPuzzle : kNoPuzzle;
  createBoard(pItemXML ? pItemXML->child("board") : nullptr, puzzle);
  createObjects(puzzle);
  // The board and pieces were just added to the display, so the button is raised again to stay
  // above them.
  if (pCheckButton && pCheckButton->pDisplayGroup) pCheckButton->pDisplayGroup->toFront();
}

void PlaceInCoordinatesByColorAddition::createBoard(const XmlNodePtr& board, const XmlNode& puzzle) {
  if (!board) {
    engine::log::error(kTag, "the game has no board; nothing to place on");
    return;
  }
  const int rows = static_cast<int>(numberOr(puzzle, "rows", 3));
  const int columns = static_cast<int>(numberOr(puzzle, "columns", 3));
  const double w = numberOr(*board, "width", 100), h = numberOr(*board, "height", 100);
  const double maxW = numberOr(*board, "maxwidth", 100), maxH = numberOr(*board, "maxheight", 100);
  const std::vector<std::string> colours = tablehelper::explode(board->attr("colors", ""), ",").value_or(
      std::vector<std::string>{});
  engine::Random& random = gEngine->runtime().random();
  // Rows and columns are shuffled separately from the same list, so a colour can head both a row
  // and a column.
  const std::vector<std::string> columnColours = tablehelper::unsortTable(colours, random);
  const std::vector<std::string> rowColours = tablehelper::unsortTable(colours, random);
  // k is 1-based. Past the end of the list the colour is empty: the disc becomes transparent and
  // fitsBox rejects the boxes of that line.
  auto colourAt = [](const std::vector<std::string>& list, int k) {
    return k <= static_cast<int>(list.size()) ? list[static_cast<std::size_t>(k - 1)] : std::string();
  };
  for (int c = 1; c <= columns; ++c) {
    // With w and h both 100, r is 32.5 and the centre lies at y = -40.25, so the disc reaches
    // 22.75 above the line at -50. The box images are added later and cover its lower part.
    const double r = 0.325 * w;
    auto disc = engine::make<engine::Circle>(pBoard.get(), w * (c - 1), -h / 2 + 0.3 * r, r);
    disc->fill = hex2rgb(colourAt(columnColours, c));
    if (colourAt(columnColours, c).empty()) disc->fill.a = 0;
  }
  for (int row = 1; row <= rows; ++row) {
    const double r = 0.325 * h;
    auto disc = engine::make<engine::Circle>(pBoard.get(), -w / 2 + 0.3 * r, h * (row - 1), r);
    disc->fill = hex2rgb(colourAt(rowColours, row));
    if (colourAt(rowColours, row).empty()) disc->fill.a = 0;
  }
  // Boxes are stored row by row: with 3 columns, row 2, column 1 has index 3. Piece records and
  // dealableObjects rely on these indices staying put for the round.
  for (int row = 1; row <= rows; ++row) {
    for (int c = 1; c <= columns; ++c) {
      ColourBox box;
      auto image = newImage(pBoard.get(), pResourcePath + board->value(), pBasePath, w, h);
      image->x = w * (c - 1);
      image->y = h * (row - 1);
      image->name = "box_" + colourName(colourAt(rowColours, row)) + "_" + colourName(colourAt(columnColours, c));
      box.image = image;
      box.pRowValue = colourAt(rowColours, row);
      box.pColumnValue = colourAt(columnColours, c);
      pBoxes.push_back(std::move(box));
    }
  }
  const engine::Bounds bounds = pBoard->selfBounds();
  if (!bounds.empty() && bounds.height() > 0 && maxH > 0) {
    // The tighter side decides, keeping the proportions. Content of 400 by 300 in a 300 by 300
    // limit has ratio 1.33 against 1, so the scale is 300 / 400 = 0.75 and the height becomes 225.
    // If the bounds are empty, pScale keeps its earlier value.
    pScale = bounds.width() / bounds.height() > maxW / maxH ? maxW / bounds.width() : maxH / bounds.height();
  }
  pBoard->xScale = pBoard->yScale = pScale;
  sorting::placeByContent(*pBoard, {numberOr(*board, "left", 0), numberOr(*board, "top", 0)});
}

// The order of the two colours doesn't matter: a red and blue piece fits row blue, column red as
// well as row red, column blue. The empty check stops a piece without colours from matching a line
// without one.
bool PlaceInCoordinatesByColorAddition::fitsBox(const std::string& a, const std::string& b, const ColourBox& box) {
  if (box.pRowValue.empty() || box.pColumnValue.empty()) return false;
  return (a == box.pRowValue && b == box.pColumnValue) || (b == box.pRowValue && a == box.pColumnValue);
}

// Picks up to the wanted number of objects in data order, reserving a separate box for each so
// that the dealt set can be solved. Taking the first free box is enough: two objects fit either
// exactly the same boxes or none in common, so one choice can't block a different colour pair.
// Skipped objects don't count towards the wanted number.
std::vector<XmlNodePtr> PlaceInCoordinatesByColorAddition::dealableObjects(int wanted) {
  std::vector<XmlNodePtr> dealt;
  std::vector<bool> claimed(pBoxes.size(), false);
  for (const XmlNodePtr& item : pXMLObjects) {
    if (static_cast<int>(dealt.size()) >= wanted) break;
    const std::string a = item->attr("colora", ""), b = item->attr("colorb", "");
    bool found = false;
    for (std::size_t k = 0; k < pBoxes.size() && !found; ++k) {
      if (claimed[k] || !fitsBox(a, b, pBoxes[k])) continue;
      claimed[k] = found = true;
    }
    if (found) {
      dealt.push_back(item);
    } else {
      engine::log::error(kTag, "the object " + item->value() + " (" + a + ", " + b +
                                   ") has no free box of its colours on this board; it is not dealt");
    }
  }
  return dealt;
}

void PlaceInCoordinatesByColorAddition::createObjects(const XmlNode& puzzle) {
  int wanted = static_cast<int>(numberOr(puzzle, "numobjects", 5));
  // This cap keeps pOriginalPositions[i] in range below, as dealableObjects returns no more than
  // wanted items.
  if (wanted > static_cast<int>(pOriginalPositions.size())) {
    engine::log::error(kTag, "there are fewer start places than objects; dealing " +
                                 std::to_string(pOriginalPositions.size()));
    wanted = static_cast<int>(pOriginalPositions.size());
  }
  const std::vector<XmlNodePtr> items = dealableObjects(wanted);
  // The order holds 1-based numbers, hence the - 1 below. Shuffling changes which piece gets which
  // start place, not which pieces are dealt.
  const std::vector<int> order = tablehelper::unsortedTable(static_cast<int>(items.size()), gEngine->runtime().random());
  for (std::size_t i = 0; i < items.size(); ++i) {
    pObjects.push_back(makeObject(*items[static_cast<std::size_t>(order[i] - 1)], i + 1, pOriginalPositions[i]));
  }
  for (std::size_t index = 0; index < pObjects.size(); ++index) {
    engine::Group& group = *pObjects[index].group;
    // The handler keeps an index and looks the piece up at each touch, so pObjects must not be
    // reordered during a round.
    group.touch().add([this, index](const engine::TouchEvent& event) { return onPieceTouch(index, event); },
                      group.watch());
  }
}

ColourObject PlaceInCoordinatesByColorAddition::makeObject(const XmlNode& item, std::size_t number, engine::Point at) {
  ColourObject object;
  object.pColorA = item.attr("colora", "");
  object.pColorB = item.attr("colorb", "");
  object.group = engine::make<engine::Group>(pGameGroup.get());
  object.group->name = "object_" + colourName(object.pColorA) + "_" + colourName(object.pColorB) + "_" +
                       std::to_string(number);
  auto image = newImage(object.group.get(), pResourcePath + item.value(), pBasePath, toNumber(item.attr("width")),
                        toNumber(item.attr("height")));
  // Only the picture takes the board's scale, to match the boxes; the group stays unscaled, so the
  // discs keep their radius.
  image->xScale = image->yScale = pScale;
  // Half the scaled height plus the spread: a height of 80 at scale 0.5 gives 20 + 20 = 40.
  const double below = image->height() * pScale / 2 + kDiscSpread;
  for (const auto& [x, colour] : {std::pair{kDiscSpread, object.pColorA}, std::pair{-kDiscSpread, object.pColorB}}) {
    auto disc = engine::make<engine::Circle>(object.group.get(), x, below, kDiscRadius);
    disc->fill = hex2rgb(colour);
    disc->stroke = engine::Color{1, 1, 1, 1};
    disc->strokeWidth = 3;
    object.pCoordinates.push_back(disc);
  }
  object.group->x = object.pOriginalX = at.x;
  object.group->y = object.pOriginalY = at.y;
  return object;
}

// A box image lies in the scaled pBoard but pieces move in pGameGroup, so the point goes through
// content coordinates to become a valid target for a piece.
engine::Point PlaceInCoordinatesByColorAddition::boxPosition(std::size_t box) const {
  const engine::DisplayObject& image = *pBoxes[box].image;
  return pGameGroup->contentToLocal(image.parent()->localToContent({image.x, image.y}));
}

// The discs are hidden while a piece sits in a box and shown again when it is picked up or
// rejected.
void PlaceInCoordinatesByColorAddition::showDiscs(ColourObject& object, bool shown) {
  for (auto& disc : object.pCoordinates) disc->isVisible = shown;
}

void PlaceInCoordinatesByColorAddition::sendHome(ColourObject& object) {
  gEngine->transitions().to(object.group, sorting::slideTo({object.pOriginalX, object.pOriginalY}, kHomeMs));
}

// Handles a piece's drag from pick-up to drop. Touches are consumed even while input is locked;
// only an index outside pObjects lets one through.
bool PlaceInCoordinatesByColorAddition::onPieceTouch(std::size_t index, const engine::TouchEvent& event) {
  if (index >= pObjects.size()) return false;
  if (pGameFinished) return true;
  ColourObject& object = pObjects[index];
  engine::Group& group = *object.group;
  if (event.phase == engine::TouchPhase::Began) {
    object.drag.begin(group, event);
    group.toFront();
    engine::TransitionParams fade;
    fade.set("alpha", 0.7);
    fade.time = 100;
    gEngine->transitions().to(object.group, std::move(fade));
    showDiscs(object, true);
    // The box is released at pick-up, so the piece can drop back into it. Clearing pPlacedInto as
    // well stops checkResult from counting a piece that is still in the air.
    if (object.pPlacedInto) pBoxes[*object.pPlacedInto].pEmpty = true;
    object.pPlacedInto.reset();
    return true;
  }
  // Moves and releases without a begun drag are swallowed without effect.
  if (!object.drag.active) return true;
  if (event.phase == engine::TouchPhase::Moved) {
    const engine::Point to = object.drag.follow(group, event);
    group.x = to.x;
    group.y = to.y;
    return true;
  }
  if (!sorting::touchEnds(event)) return true;
  object.drag.end(event);
  // Nearest on the screen, where the board is scaled.
  const engine::Point at = pGameGroup->localToContent({group.x, group.y});
  std::optional<std::size_t> nearest;
  double best = 0;
  for (std::size_t k = 0; k < pBoxes.size(); ++k) {
    const engine::Point p = pGameGroup->localToContent(boxPosition(k));
    const double d = std::hypot(p.x - at.x, p.y - at.y);
    // The strict comparison gives a tie to the box with the lower index.
    if (!nearest || d < best) {
      nearest = k;
      best = d;
    }
  }
  // Only the nearest box is considered. If it is taken, the piece goes home even when a free box
  // further off is within kSnapDistance. Without boxes, nearest stays unset and the piece goes
  // home too.
  if (nearest && best < kSnapDistance && pBoxes[*nearest].pEmpty) {
    gEngine->transitions().to(object.group, sorting::slideTo(boxPosition(*nearest), kSlideMs));
    playSound("snap");
    // Occupancy is recorded at once, not when the slide ends, so a check during the slide already
    // counts the piece.
    pBoxes[*nearest].pEmpty = false;
    object.pPlacedInto = nearest;
    showDiscs(object, false);
  } else {
    sendHome(object);
  }
  return true;
}

// Pieces in a fitting box stay there and keep it occupied. Wrong and unplaced ones fly home, and
// their boxes are freed for the next try. With 5 pieces and 3 right, 2 return and the answer is
// wrong.
void PlaceInCoordinatesByColorAddition::checkResult() {
  if (pGameFinished) return;
  bool right = true;
  for (ColourObject& object : pObjects) {
    if (object.pPlacedInto && fitsBox(object.pColorA, object.pColorB, pBoxes[*object.pPlacedInto])) continue;
    right = false;
    if (object.pPlacedInto) pBoxes[*object.pPlacedInto].pEmpty = true;
    object.pPlacedInto.reset();
    showDiscs(object, true);
    sendHome(object);
  }
  if (right) {
    // goodAnswer may end this game, so the watch is taken beforehand and tested before pObjects
    // and pGameGroup are used again.
    const engine::LifeWatch alive = watch();
    goodAnswer();
    if (!alive.alive()) return;
    for (const ColourObject& object : pObjects) sorting::burstStars(*pGameGroup, {object.group->x, object.group->y});
  } else {
    // Input reopens through this callback; the pieces left on the board keep their places for the
    // next check.
    badAnswer([this] { pGameFinished = false; }, kWrongUnlockMs);
  }
}

void registerPlaceInCoordinatesByColorAddition(ItemRegistry& registry) {
  registerGameModule<PlaceInCoordinatesByColorAddition>(registry, PlaceInCoordinatesByColorAddition::kGameModuleName);
}

}  // namespace zendra
