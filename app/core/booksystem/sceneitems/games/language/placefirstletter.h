#pragma once
// "language.placefirstletter": a pictured word is shown; the child drags
// the letter option that is the word's first letter onto the first-letter
// spot, the point (900, 340) of the game area.
//
// <item type="game" gamemodule="language.placefirstletter" ...>
//   <optionspositions letters="B,C,M,S" colors="#ff0000,...">
//     <letters lang="ru">Б,К,М,С</letters>   the capitals of one language
//     <position x=".." y=".."/> ...          one option on each place
//   </optionspositions>
//   <statement left=".." top="..">           where the word stands
//     <options .../> <firstletter .../> <word .../>   text styles
//   </statement>
//   <items left=".." top=".."/>              the picture's centre
// </item>
// Only words whose first letter, in capitals, is in the list are played.
// The right option shows the first letter as the word writes it; the
// decoys are the other letters of the list, never a capital twin of it.
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/droptargetgame.h"

namespace zendra {

class PlaceFirstLetter : public DropTargetGame {
 public:
  static inline const std::string kModule = "language.placefirstletter";
  static constexpr engine::Point kTarget{900, 340};
  static constexpr double kReach = 150;
  static constexpr double kUnlockAfterWrongMs = 1000;
  static constexpr double kFirstLetterRise = 25;

  PlaceFirstLetter() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  // The capitals of the current language that words may begin with.
  std::vector<std::string> letters() const;

  std::vector<engine::Point> pPositions;
  std::shared_ptr<engine::Image> pObjectImage;
  engine::GroupPtr pText;
  const WordEntry* pWord = nullptr;

 protected:
  void onDrop(const DropPiecePtr& piece, bool reached) override;

 private:
  void clearBoard();
  void showWord(const std::string& first, const std::string& rest, const engine::Color& colour);
};

}  // namespace zendra
