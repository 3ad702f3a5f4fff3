#pragma once
// "language.completeword": a pictured word with some of its letters
// replaced by blanks; letter options are dragged into the blanks and the
// check button judges them (a blank takes any option showing its letter).
//
// <item type="game" gamemodule="language.completeword" ...>
//   <optionspositions letters="a,e,i,o,u" colors="#ff0000,...">
//     <letters lang="ru">а,е,и,о,у</letters>  the letters of one language
//     <position x=".." y=".."/> ...        one letter option on each place
//   </optionspositions>
//   <puzzles><puzzle missingletters="2"/></puzzles>
//   <statement font=".." fontsize=".." width="pitch" left=".." top=".." color=".."/>
//   <blankspace width=".." height="..">blank.png</blankspace>
//   <items left=".." top=".."/>             the picture's centre
//   <checkbutton .../> <sound>...</sound>
// </item>
// A `letters` child takes the place of `@letters` in the language of its
// `@lang`, so that each alphabet blanks and offers its own letters.
// A word holding no letter of the list would have no blank: the next word
// is dealt instead. A game without `blankspace` or option places waits,
// logged, without a word.
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/dragtoblankgame.h"

namespace zendra {

class CompleteWord : public DragToBlankGame {
 public:
  static inline const std::string kModule = "language.completeword";
  static constexpr int kDefaultMissingLetters = 1;
  static constexpr double kPulseScale = 1.3;
  static constexpr double kPulseMs = 200;
  static constexpr double kPulseStepMs = 50;

  CompleteWord() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  // The letters that may be blanked in the current language.
  std::vector<std::string> blankableLetters() const;

  std::vector<engine::Point> pPositions;
  // The word: one text per letter, in pText.
  engine::GroupPtr pText;
  std::vector<engine::GroupPtr> pLetters;
  std::shared_ptr<engine::Image> pObjectImage;
  // The word of the iteration, and the letters blanked in it.
  const WordEntry* pWord = nullptr;
  std::vector<std::string> pBlankedLetters;

 protected:
  void onWin() override;

 private:
  void clearBoard();
  void showWord(const std::vector<std::string>& letters);
  // The blankable letters of the word, each once, at a random occurrence:
  // the 0-based places, in the order found.
  std::vector<std::size_t> chooseLetters(const std::vector<std::string>& letters,
                                         const std::vector<std::string>& blankable) const;
  void makeBlanks(const std::vector<std::string>& letters, std::vector<std::size_t> chosen);
  void makeOptions();
  engine::Point letterCentre(std::size_t index) const;
};

}  // namespace zendra
