#pragma once
// The colour palette of the colouring and tracing games: the game
// element's `menu`, one round button per `button` (a colour disc under the
// `basebutton` image, the `basebuttonselected` image over it while the
// button is selected), placed at its `@x`, `@y` in the game area.
//
// A button's palette index is its position from 1; the games store and
// judge indices, never colour values, so two buttons of the same colour
// are different answers.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/libs/xmlnode.h"
#include "engine/core/lifetime.h"
#include "engine/display/color.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/touchevent.h"
#include "engine/io/folders.h"

namespace zendra {

struct PaletteButton {
  int pId = 0;
  // The `@color` text and the colour it reads as.
  std::string pColor;
  engine::Color color;
  // The element's text: the file of the colour's spoken name.
  std::string sound;
  bool pIsSelected = false;
  engine::GroupPtr group;
  std::shared_ptr<engine::Circle> pColorCircle;
  std::shared_ptr<engine::Image> pUnSelected;
  std::shared_ptr<engine::Image> pSelected;
  bool focused = false;
};

// The colour disc of a button: its radius and the offset of its centre
// from the centre of the button images.
struct PaletteDisc {
  double radius = 47;
  double dx = 1;
  double dy = -2;
};

class ColourPalette {
 public:
  static constexpr double kSpringMs = 1000;

  struct Hooks {
    // While true, presses are ignored.
    std::function<bool()> isLocked;
    // The game's own selection of a released button's index.
    std::function<void(int)> selectColor;
  };

  ColourPalette() = default;
  ColourPalette(const ColourPalette&) = delete;
  ColourPalette& operator=(const ColourPalette&) = delete;

  // One button per `buttons/button` of the menu element, in document
  // order, inserted into parent; images under resourcePath in base. Nothing
  // is selected yet. A missing menu or button list is logged.
  void build(const XmlNodePtr& menu, engine::Group& parent, const std::string& resourcePath,
             engine::BaseFolder base, PaletteDisc disc, Hooks hooks);

  // Touch handler of the button of the index: a press that begins on a
  // button that is not selected, while the game is not locked, squashes it;
  // its release plays the tap sound, springs it back and hands the index
  // to the game's selectColor. Always handled.
  bool onSelectColor(const engine::TouchEvent& event, int index);

  // Shows the index's button as the selected one and the others as not
  // selected; 0 clears the selection. An index outside the palette is
  // logged and changes nothing (false).
  bool markSelected(int index);

  std::size_t size() const { return pButtons.size(); }
  bool contains(int index) const { return index >= 1 && static_cast<std::size_t>(index) <= pButtons.size(); }
  // The button of a palette index; null outside the palette.
  const PaletteButton* button(int index) const;
  // The colour of a palette index; nothing outside the palette.
  std::optional<engine::Color> colorOf(int index) const;

  std::vector<PaletteButton> pButtons;
  // The selected button's `@color` and index; empty and 0 with none.
  std::string pSelectedColor;
  int pSelectedColorId = 0;

 private:
  void makeButton(const XmlNode& buttonXML, engine::Group& parent, const std::string& resourcePath,
                  engine::BaseFolder base, PaletteDisc disc);

  XmlNodePtr baseButton_;
  XmlNodePtr baseButtonSelected_;
  Hooks hooks_;
  // Listeners reach the palette only while it lives.
  engine::LifeGuard life_;
};

}  // namespace zendra
