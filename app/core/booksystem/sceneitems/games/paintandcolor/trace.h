#pragma once
// "core.booksystem.sceneitems.games.paintandcolor.trace": the child traces
// the strokes of a picture with a finger. Each stroke (`points/posgroup`,
// its colour in `@debug`) is a row of invisible dots (`pos`, numbered along
// it by `@distance`); sliding over them in order fills them with the
// stroke's colour, and reaching the end completes the stroke and opens the
// next. A hint mark runs round the `path` to show the gesture. In colour
// mode (`settings/@colormode` "1") a stroke answers only to its own colour
// chosen on the palette (`menu`); with `@resetmode` "1" it takes any colour
// but turns white at its end when the colour was not its own. The last
// stroke gives the right answer. The board is built once: the game element
// sets `@iterations` to "1".
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourpalette.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/colouringcharacter.h"
#include "engine/display/shapes.h"

namespace zendra {

class Trace : public GameAbstract {
 public:
  static constexpr double kDefaultCircleSize = 10;
  // The hint mark's speed along its path.
  static constexpr double kMarkMsPerUnit = 3;

  struct Dot {
    std::shared_ptr<engine::Circle> circle;
    double distance = 0;
  };
  struct Stroke {
    std::vector<Dot> dots;  // in document order
    double maxDistance = 0;
    std::string colour;
  };

  Trace();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override { beforeNextIteration(); }
  void destroy() override;

  // A touch on dot `dot` of stroke `stroke` (both from 0); only a finger
  // sliding over it counts. Never handled: the touch goes on below.
  bool touchCircle(const engine::TouchEvent& event, std::size_t stroke, std::size_t dot);
  void selectColor(int index);
  void segmentCompleted();
  void gameCompleted();
  void markTransition(std::size_t index);

  engine::GroupPtr pGroupPoints;
  std::vector<Stroke> pMatrixPoints;
  // The stroke being traced, from 1; one more than the strokes when all are done.
  std::size_t pActualArray = 1;
  int pActualDistance = 0;
  std::shared_ptr<engine::Image> pMark;
  std::vector<engine::Point> pMarkPoints;
  engine::Point pMarkOffset;
  bool pDebugMode = false;
  double pCircleSize = kDefaultCircleSize;
  bool pColorMode = false;
  bool pResetMode = false;
  bool pWrong = false;
  // Colour mode: the palette, index 1 chosen from the start.
  ColourPalette pButtons;
  std::string pSelectedColor = "#000000";
  int pSelectedColorId = 0;
  std::vector<ColouringCharacter> pCharacters;

  std::size_t pTotalGroups() const { return pMatrixPoints.size(); }

 private:
  void readSettings(const XmlNode& points);
  void instantiatePoints(const XmlNode& points);
  void instantiateMasks();
  void instantiateMark();
  void instantiatePalette();
  void instantiateSpines();
  std::shared_ptr<engine::Image> shortRect(const XmlNode& element);
  // The colour a traced dot takes: the stroke's own, or the chosen one in
  // colour mode.
  engine::Color traceColour(const Stroke& stroke) const;
  void fillUpTo(const Stroke& stroke, double distance, const engine::Color& colour);
  void fillStroke(const Stroke& stroke, const engine::Color& colour);
};

}  // namespace zendra
