#pragma once
// "language.selectcorrectsyllable": a pictured word is shown with one
// syllable missing; the child taps the missing syllable among the options.
//
// <item type="game" gamemodule="language.selectcorrectsyllable" ...>
//   <buttonspositions><position x=".." y=".."/> ...</buttonspositions>
//   <imageposition x=".." y=".."/>
//   <statement .. left=".." top=".."/>
//   <option><image ..>tile.png</image><textstyle ../></option>
//   <foundmark ..>found.png</foundmark>
// </item>
// The wrong options are other syllables of the game's words, each offered
// once. When the words hold fewer different syllables than there are
// places, the extra places stay empty (logged), so the deal always ends.
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/tapchoicegame.h"

namespace zendra {

class SelectCorrectSyllable : public TapChoiceGame {
 public:
  static inline const std::string kModule = "language.selectcorrectsyllable";

  SelectCorrectSyllable() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  // The options: the missing syllable first, then different syllables of
  // the walk's words drawn at random, as many as there are places at most.
  std::vector<std::string> dealOptions(const std::string& missing, std::size_t places) const;

  std::vector<engine::Point> pPositions;
  std::shared_ptr<engine::Image> pObjectImage;
  std::string pCompleteWord;
  const WordEntry* pWord = nullptr;

 protected:
  void onRightTap(const ChoiceOptionPtr& option) override;
};

}  // namespace zendra
