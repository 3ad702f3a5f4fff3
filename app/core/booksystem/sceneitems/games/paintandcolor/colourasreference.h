#pragma once
// "paintandcolor.colourasreference": the child paints the areas of a
// drawing in the colours a solved reference picture shows, then presses the
// check button. Each iteration shows the next drawing of the game's
// `drawings` (cyclically): its vector file imported into tappable areas
// under its line-art image, and with `reference` a solved, scaled copy. A
// tap paints an area with the palette's selected colour; the check compares
// each area's painted palette index with the one that solves it (its
// `colorId`), whitens the wrong ones and answers. `@serielength` n turns a
// drawing into a colour series: n random palette indices pre-paint the
// first n areas and the child continues the series cyclically. With `free`
// any result is right. Skeletal characters of `spines` react to choosing,
// painting and answers, and their `stains` slots take the chosen colour.
//
// The listen-and-colour games build on the same drawing, palette, area and
// character parts (the protected members below).
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/colourpalette.h"
#include "app/core/booksystem/sceneitems/games/paintandcolor/colouringcharacter.h"
#include "app/core/libs/vectorimporter.h"
#include "engine/display/shape.h"

namespace zendra {

// One area of the current drawing: a filled shape of pVectorBg.
struct ColouringArea {
  std::weak_ptr<engine::Shape> shape;
  std::shared_ptr<VectorShapeRecord> pShapeData;
  // The palette index that solves it, or none.
  std::optional<int> pSolutionColorId;
  // The palette index last painted into it, or none while unpainted.
  std::optional<int> pCurrentColorId;
  // False for the pre-painted start of a colour series and for an area
  // whose `colorId` lies outside the palette: the check leaves them out.
  bool judged = true;
  // False for the pre-painted start of a colour series: taps go through.
  bool tappable = true;
};

// A slot of a character's skeleton that takes the chosen colour.
struct StainSlot {
  std::weak_ptr<SpineObject> character;
  std::size_t slot = 0;
};

class ColourAsReference : public GameAbstract {
 public:
  static constexpr double kReopenDelayMs = 300;
  static inline const engine::Color kWhite{1, 1, 1, 1};

  ColourAsReference();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  // The character's slots named by `stains/stain` join pStains, hidden
  // (white, alpha 0) until a colour is chosen.
  virtual void initStains(const ColouringCharacter& character);
  // Every stain slot takes the selected colour at alpha 1.
  virtual void paintStains();
  void nextIteration() override;
  // A tap on area i: it takes the selected colour and the characters play
  // their paint animation. Not held back by the input lock.
  virtual void paintVectorialBackgroundArea(std::size_t areaIndex);
  // Makes the index's palette button the selected one; the stains take its
  // colour and the characters play their colour animation.
  virtual void selectColor(int index);
  void checkResult() override;
  // Releases the characters, then the game.
  void destroy() override;

  std::vector<XmlNodePtr> pDrawings;
  // 1-based cursor into pDrawings, 0 before the first drawing.
  std::size_t pDrawingsIndex = 0;
  ColourPalette pPalette;
  std::shared_ptr<VectorDrawing> pVectorBg;
  std::shared_ptr<engine::Image> pVectorBgRef;
  engine::GroupPtr pReference;
  std::vector<ColouringArea> pAreas;
  std::vector<ColouringCharacter> pCharacter;
  std::vector<StainSlot> pStains;

 protected:
  // The colour disc of the palette buttons.
  virtual PaletteDisc paletteDisc() const { return PaletteDisc{}; }
  // The characters of `spines` and their stains.
  virtual void buildCharacters();
  // Runs after a tap has painted an area, before the characters react.
  virtual void onAreaPainted() {}

  // The drawings and the palette (nothing selected) in the game area.
  void buildBoard();
  // Makes a character of the item in the game's display group; false when
  // it cannot be built.
  bool addCharacter(const XmlNodePtr& itemXML);
  // Every character plays the animation that `which` picks, then idles.
  void playOnCharacters(std::string CharacterAnimations::*which);

  // Removes the previous drawing, moves the cursor and shows the next one:
  // the reference picture (with `reference`), the areas and the line-art
  // image. pAreas holds one unjudged, unsolved, tappable entry per filled
  // shape. Returns the drawing's element, null when the game has none.
  XmlNodePtr showNextDrawing();
  void removeDrawing();
  // n palette indices, each uniformly at random, repeats allowed; empty
  // without palette buttons.
  std::vector<int> randomSeries(int n) const;
  // The solutions of the areas: their `colorId`s, or with a series its
  // continuation, the series' start pre-painted and left out.
  void setSolutions(const XmlNode& drawing);

  // Fills the area with the palette colour of the index and records it.
  void paintArea(ColouringArea& area, int colorIndex);
  // Fills the area white and marks it unpainted.
  void whitenArea(ColouringArea& area);
  static bool isWrong(const ColouringArea& area) { return area.pCurrentColorId != area.pSolutionColorId; }
  // Whitens every judged area that is wrong; the count of them.
  std::size_t whitenWrongAreas();
  // Logged: a drawing without areas cannot be judged.
  bool hasNothingToColour() const;
  // The characters' finish and the right answer.
  void answerRight();
  // The characters' wrong animation and the wrong answer, whose callback
  // opens the input again 300 ms later.
  void answerWrong();

 private:
  void buildReference(const XmlNode& drawings, const XmlNode& drawing, const std::string& file,
                      const std::string& lineArt);
  std::shared_ptr<engine::Image> lineArtImage(engine::Group& parent, const XmlNode& drawings,
                                              const std::string& file) const;
  void collectAreas();
};

}  // namespace zendra
