#pragma once
// "paintandcolor.colourasreferencewithsoundspines": listen and colour on
// skeletal items. Each `paintable/group` is an item with an invisible touch
// area and a character beside it; touching the area with no colour chosen
// speaks the colour it wants, touching it with that colour chosen colours
// the item's `@bone` slot. Every touch with a colour is judged at once and
// clears the choice; the character plays its finish or wrong animation.
// The board, with its random colours, is built once: the game element sets
// `@iterations` to "1".
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourpalette.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/colouringcharacter.h"
#include "engine/display/shapes.h"

namespace zendra {

class ColourAsReferenceWithSoundSpines : public GameAbstract {
 public:
  // Where an item stands from its touch area, in the frame of the game's
  // display group.
  static constexpr double kItemDx = -650;
  static constexpr double kItemDy = -360;

  // One paintable group: the item whose slot takes the colour, its
  // character and its touch area.
  struct Paintable {
    ColouringCharacter item;
    std::size_t bone = 0;  // the colouring slot of the item's skeleton
    ColouringCharacter character;
    std::shared_ptr<engine::Rect> area;
    int solution = 0;
    std::string sound;
    bool solved = false;
    bool focused = false;
  };

  ColourAsReferenceWithSoundSpines();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override { beforeNextIteration(); }
  void checkResult() override;
  void destroy() override;

  void selectColor(int index);
  bool touchArea(const engine::TouchEvent& event, std::size_t index);
  void paintBone(const Paintable& paintable, const std::string& colour);
  void playAudio(const std::string& file);

  ColourPalette pButtons;
  std::vector<Paintable> pItems;
  bool pCommon = false;
  bool pLoop = false;
  std::size_t pSolutions = 0;
  std::size_t pSolutionsTotal() const { return pItems.size(); }

 private:
  void instantiateButtons();
  void instantiatePaintables();
  // The group's paintable, or nothing (logged) when its item cannot be
  // coloured.
  bool addPaintable(const XmlNode& group, bool debug);
  void touchWithColour(Paintable& paintable);
};

}  // namespace zendra
