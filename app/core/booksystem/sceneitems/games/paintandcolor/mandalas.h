#pragma once
// "core.booksystem.sceneitems.games.paintandcolor.mandalas": a free drawing
// board in which every stroke inside the mandala is repeated twelve times,
// turned about the mandala's centre by every multiple of 30 degrees. The
// mandala is twelve sections, each a group turned by (id - 1) x 30 degrees
// about the centre and masked by the `mandala/@mask` image (a 30 degree
// sector), so each copy shows only in its own section. Every section gets
// the same section coordinates of the stroke; its turn does the rest.
//
// The tool menu sets the paper colour ("paper"), the pen width
// ("pencilsize") and colour ("color") and clears the drawing ("reset").
// Crossing into another section restarts all twelve lines.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "app/core/booksystem/sceneitems/games/paintandcolor/drawingtoy.h"

namespace zendra {

class Mandalas : public DrawingToy {
 public:
  static constexpr int kSections = 12;
  static constexpr double kSectionTurn = 30;
  static constexpr double kDefaultBrushSize = 5;

  struct Section {
    int id = 0;
    engine::GroupPtr group;
    std::shared_ptr<engine::Rect> rect;
    std::shared_ptr<engine::Line> pLine;
  };

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;

  bool onPaint(const engine::TouchEvent& event, int sectionId);
  void drawLine(engine::Point from, engine::Point to, int sectionId);
  engine::Point convertCoordinates(double x, double y, const Section& section) const;
  void selectOption(const ToolOption& option) override;
  void reset() override;

  std::shared_ptr<engine::Image> pPlaceHolder;
  std::array<Section, kSections> pSections;
  double pBrushSize = kDefaultBrushSize;
  engine::Point pLastPoint;
  int pLastSection = 0;

 private:
  void buildSections(const XmlNode& mandala);
  void maskSection(Section& section, const XmlNode& mandala, double width, double height);
  void clearCurrentLines();
  void beginStroke(engine::Point at, int sectionId);

  engine::Color paperColour_{1, 1, 1, 1};
  // Whether the finger of the present stroke has reached a section yet.
  bool strokeOnBoard_ = false;
};

}  // namespace zendra
