#pragma once
// "language.dragnumbersyllables": several pictured words, each with a
// blank; pressing a number button pulls out a copy of the number, which the
// same finger drags into the blank of a word with that many syllables. A
// copy dropped where no free blank is near flies back to its button and is
// removed.
//
// <item type="game" gamemodule="language.dragnumbersyllables" ...>
//   <buttonspositions colors="#..,#..,..">
//     <position x=".." y=".."/> ...        the buttons 1, 2, 3, ... in order
//   </buttonspositions>
//   <buttonsstyle font=".." fontsize=".." width=".."/>
//   <positions>
//     <position imagex=".." imagey=".." maxheight="300" textx=".." texty=".." blankx=".." blanky=".."/> ...
//   </positions>
//   <textstyle .../> <blankspace width=".." height="..">blank.png</blankspace>
//   <checkbutton .../> <sound>...</sound>
// </item>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/dragtoblankgame.h"

namespace zendra {

class DragNumberSyllables : public DragToBlankGame {
 public:
  static inline const std::string kModule = "language.dragnumbersyllables";
  static constexpr int kMostSyllables = 5;
  static constexpr double kDefaultMaxHeight = 300;
  static constexpr double kBackToButtonMs = 200;

  DragNumberSyllables() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;

  // A press on number button n (from 1) pulls out a copy and hands it the
  // touch.
  bool onCreateNumber(std::size_t n, const engine::TouchEvent& event);

  struct NumberButton {
    engine::GroupPtr text;
    engine::Point place;
    engine::Color colour;
  };
  std::vector<NumberButton> pButtons;
  std::vector<std::shared_ptr<engine::Image>> pImages;
  std::vector<engine::GroupPtr> pTexts;

 private:
  void makeButtons();
  void dealWord(const XmlNode& position);
};

}  // namespace zendra
