#pragma once
// "perception.placeincoordinatesbycoloraddition": a board of boxes whose
// rows and columns are each marked by a coloured disc; every object shows
// two colour discs, and the child puts each object on a box whose row and
// column colours are its two (in either order), then presses the check
// button. A dropped object takes the nearest box when it is free and less
// than 150 units away, else flies home. A failed check sends home only the
// wrong objects; the right ones stay on their boxes.
//
// Colours compare as texts. The board shows the first `@rows` colours of
// one shuffle and the first `@columns` of another, so with more colours
// than rows or columns an object may find no box: such objects are logged
// and not dealt (nor one whose boxes are all claimed by objects dealt
// before it), so every round can be won.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"

namespace zendra {

struct ColourBox {
  engine::DisplayObjectPtr image;
  std::string pRowValue, pColumnValue;
  bool pEmpty = true;
};

struct ColourObject {
  engine::GroupPtr group;
  std::vector<engine::DisplayObjectPtr> pCoordinates;  // the two discs
  double pOriginalX = 0, pOriginalY = 0;
  std::string pColorA, pColorB;
  std::optional<std::size_t> pPlacedInto;  // index in pBoxes
  sorting::FingerDrag drag;
};

class PlaceInCoordinatesByColorAddition : public GameAbstract {
 public:
  static inline const std::string kGameModuleName = "perception.placeincoordinatesbycoloraddition";
  static inline const std::string kModule = "placeincoordinatesbycolor";
  static constexpr double kSnapDistance = 150;  // strictly below
  static constexpr double kSlideMs = 100;
  static constexpr double kHomeMs = 400;
  static constexpr double kWrongUnlockMs = 200;
  static constexpr double kDiscRadius = 18;

  PlaceInCoordinatesByColorAddition() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void createBoard(const XmlNodePtr& board, const XmlNode& puzzle);
  void createObjects(const XmlNode& puzzle);
  bool onPieceTouch(std::size_t index, const engine::TouchEvent& event);
  void checkResult() override;

  static bool fitsBox(const std::string& a, const std::string& b, const ColourBox& box);
  // A box's centre in the game area.
  engine::Point boxPosition(std::size_t box) const;

  std::vector<engine::Point> pOriginalPositions;
  std::vector<XmlNodePtr> pXMLObjects;
  std::vector<ColourObject> pObjects;
  engine::GroupPtr pBoard;
  std::vector<ColourBox> pBoxes;  // row by row
  double pScale = 1;

 private:
  void removeRound();
  std::vector<XmlNodePtr> dealableObjects(int wanted);
  ColourObject makeObject(const XmlNode& item, std::size_t number, engine::Point at);
  void sendHome(ColourObject& object);
  void showDiscs(ColourObject& object, bool shown);
};

void registerPlaceInCoordinatesByColorAddition(ItemRegistry& registry);

}  // namespace zendra
