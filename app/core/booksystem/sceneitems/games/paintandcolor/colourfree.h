#pragma once
// "paintandcolor.colourfree": colouring without right or wrong. The child
// paints each drawing in any colours of the palette; the check always gives
// the right answer and moves on. One character may react to choosing,
// painting and the check; its stains take the chosen colour when it has a
// colour animation.
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourasreference.h"

namespace zendra {

class ColourFree : public ColourAsReference {
 public:
  static constexpr PaletteDisc kDisc{42, 3, -3};

  using ColourAsReference::initStains;
  // The stains of the one character.
  void initStains();
  void checkResult() override;

 protected:
  PaletteDisc paletteDisc() const override { return kDisc; }
  void buildCharacters() override;
};

}  // namespace zendra
