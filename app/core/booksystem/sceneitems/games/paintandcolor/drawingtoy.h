#pragma once
// What the two drawing toys (mandalas, spirograph) share: a free board that
// never judges and never ends, its `paper`, the slide-out tool menu, the
// pen colour and the lines drawn. The toy lasts until its scene destroys
// it; nothing is saved.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/slideouttoolmenu.h"
#include "engine/display/shapes.h"

namespace zendra {

class DrawingToy : public GameAbstract {
 public:
  // The pen of a toy whose data offers no colour: dark, so that lines show.
  static inline const std::string kDefaultPenColour = "#0e3947";

  DrawingToy() { pGameModule = "paintandcolor.spirograph"; }

  // The board takes strokes from the start; only the base's lock is lifted.
  void nextIteration() override { pGameFinished = false; }
  void destroy() override;

  // The pen colour: the chosen one, or the dark default before any choice.
  engine::Color penColour() const;
  // Removes every line, last first.
  void clearLines();

  std::shared_ptr<engine::Image> pPaper;
  SlideOutToolMenu pMenu;
  std::optional<std::string> pSelectedColor;
  std::vector<std::shared_ptr<engine::Line>> pLines;

 protected:
  // The paper of the element, into the game group (logged when missing).
  void buildPaper();
  // The menu of the element into the game group; each tool's first option
  // is chosen through selectOption.
  void buildMenu();
  virtual void selectOption(const ToolOption& option) = 0;
  virtual void reset() = 0;
  // A point of the touch in the game group's frame.
  engine::Point toGameGroup(const engine::TouchEvent& event) const;
};

}  // namespace zendra
