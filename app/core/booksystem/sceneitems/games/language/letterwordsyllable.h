#pragma once
// "language.letterwordsyllable": three bees carry a word, one of its
// syllables and one letter of that syllable; three flowers show the word
// with the whole word, that syllable or that letter missing. The child
// drags each bee onto its flower; a bee let go anywhere else is a wrong
// answer.
//
// <item type="game" gamemodule="language.letterwordsyllable" ...>
//   <button skeletonfile="bee.json" atlasfile="bee.atlas" imagespath="" skin="">  the bee
//     <mixes><mix from="fly" to="drag" duration="0.2"/></mixes>
//   </button>                                   "fly", "drag" and "idle" are played
//   <buttonspositions><position x=".." y=".."/> x3</buttonspositions>
//   <textstyle .../>                             texts of bees and flowers
//   <blankspace width=".." height="..">flower.png</blankspace>
//   <sound>... "iterationok" on each bee placed</sound>
// </item>
// The letter is one letter (code point) of the syllable, never a byte of
// it. The stars of a placed bee burst on its flower's text.
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/droptargetgame.h"
#include "app/core/libs/spineobject.h"

namespace zendra {

// The texts of the three flowers for a word cut into syllables, with the
// syllable at syllableIndex and its letter at letterIndex (both 0-based)
// taken out: the whole word, the syllable and the letter become
// underscores, one per letter.
std::vector<std::string> flowerTexts(const std::vector<std::string>& syllables, std::size_t syllableIndex,
                                     std::size_t letterIndex);

class LetterWordSyllable : public DropTargetGame {
 public:
  static inline const std::string kModule = "language.letterwordsyllable";
  static constexpr double kReach = 200;
  static constexpr double kUnlockAfterWrongMs = 300;
  static constexpr double kFlyAwayMs = 500;
  static constexpr double kFlyAwayY = -200;
  static constexpr double kTextDrop = 20;
  static constexpr double kFlowerTextRise = 100;
  static constexpr std::size_t kBees = 3;
  static inline const double kFlowerX[kBees] = {282, 658, 1060};

  LetterWordSyllable() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  struct Flower {
    engine::GroupPtr group;
    std::shared_ptr<engine::Image> image;
    engine::GroupPtr text;
    engine::Point top;
  };
  struct Bee {
    DropPiecePtr piece;
    SpineObjectPtr figure;
    engine::GroupPtr text;
  };

  std::vector<engine::Point> pPositions;
  std::vector<Bee> pBees;
  std::vector<Flower> pBlanks;
  const WordEntry* pWord = nullptr;
  // The texts the bees carry: the word, the syllable, the letter.
  std::vector<std::string> pCarried;

 protected:
  void onDrop(const DropPiecePtr& piece, bool reached) override;
  void onPickUp(const DropPiecePtr& piece) override;

 private:
  void clearBoard();
  Flower makeFlower(std::size_t n, double x, const std::string& text);
  Bee makeBee(std::size_t n, engine::Point place, const std::string& text);
  Bee* beeOf(const DropPiecePtr& piece);
  double scaleOf(std::size_t n) const { return 1 - 0.1 * static_cast<double>(n + 1); }
};

}  // namespace zendra
