#pragma once
// "language.addtocreatesyllable": a syllable is shown; the child builds it
// by dragging the right letter of the left-hand set onto the left slot and
// the right letter of the right-hand set onto the right slot. Each drop is
// judged at once; a letter answers only to its own side's slot.
//
// <item type="game" gamemodule="language.addtocreatesyllable" ...>
//   <groups>
//     <group letters="m,p,s"><letters lang="ru">м,п,с</letters></group>
//     <group letters="a,e"/>
//   </groups>
//   <operatorapositions><position x=".." y=".."/> ...</operatorapositions>
//   <operatorbpositions><position x=".." y=".."/> ...</operatorbpositions>
//   <operatora fontsize=".." width=".." left=".." top=".."/>  the left slot
//   <operatorb fontsize=".." width=".." left=".." top=".."/>  the right slot
//   <result fontsize=".." left=".." top=".."/>                the syllable
//   <sound>... "iterationok" on each right drop</sound>
// </item>
// In 49 deals of 100 the second group is the left-hand set. A letter is
// right when it shows the syllable's letter of its side, so a set that
// lists a letter twice offers two right pieces; one placed ends that side.
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/droptargetgame.h"

namespace zendra {

class AddToCreateSyllable : public DropTargetGame {
 public:
  static inline const std::string kModule = "language.addtocreatesyllable";
  static constexpr double kReach = 150;
  static constexpr double kUnlockAfterWrongMs = 200;

  AddToCreateSyllable() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  std::vector<engine::Point> pPositionsA, pPositionsB;
  engine::GroupPtr pResult;
  // The syllable of the iteration: the left and the right letter.
  std::string pLetterA, pLetterB;
  // Whether the second group is the left-hand set this iteration.
  bool pSwapped = false;

 protected:
  void onDrop(const DropPiecePtr& piece, bool reached) override;

 private:
  void addSide(int side, const std::vector<std::string>& letters, const std::vector<engine::Point>& places,
               std::size_t count);
  bool sideDone(int side) const;
};

}  // namespace zendra
