#pragma once
// "language.findwords": a letter, or a syllable of a word, is shown; the
// child taps every word option that holds it.
//
// <item type="game" gamemodule="language.findwords" ...>
//   <diccionaries issyllabic="1" numsyllables="2" wordmaxlength="4">     syllable mode
//   <diccionaries><diccionary tofind="a,e,o" wordmaxlength="4">           letter mode
//       <tofind lang="ru">а,о</tofind></diccionary></diccionaries>
//   <positions><position x=".." y=".."/> ...</positions>
//   <statement .. left=".." top=".."/>
//   <option colors="#..,#.."><image ..>tile.png</image><textstyle ../></option>
//   <foundmark ..>found.png</foundmark>
//   <sound>... "gameok" on each right tap</sound>
// </item>
// Lengths count letters. A letter is looked for without regard to case,
// so "A" is found in "Apfel" and in "mama"; a letter that no word holds is
// passed over for the next one (logged), so every deal can be won.
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/tapchoicegame.h"

namespace zendra {

// Whether the word holds the letter, capitals and small letters alike.
bool holdsLetter(const std::string& word, const std::string& letter);

class FindWords : public TapChoiceGame {
 public:
  static inline const std::string kModule = "language.findwords";
  static constexpr int kDefaultNumSyllables = 2;
  static constexpr std::size_t kDefaultMaxLength = 4;

  FindWords() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void lettersNextIteration();
  void syllabicNextIteration();
  bool isSyllabic() const;

  std::vector<engine::Point> pPositions;
  std::vector<std::string> pLetters;
  std::size_t pIndex = 0;
  // The letter or syllable to find this iteration.
  std::string pTarget;

 protected:
  void onRightTap(const ChoiceOptionPtr& option) override;

 private:
  std::vector<std::string> colours() const;
};

}  // namespace zendra
