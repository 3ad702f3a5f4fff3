#pragma once
// "language.findthem": a letter is shown and spoken; among tiles that show
// it, mirrored copies of it and other letters, the child taps every tile
// that shows it the right way round.
//
// <item type="game" gamemodule="language.findthem" ...>
//   <letters colors="#..,#..">                    the letters of every language
//     <letter text="b" audiofile="b.mp3" fliphorizontal="true" flipvertical="true"/> ...
//   </letters>
//   <letters lang="ru" colors="..."> ... </letters>  a language's own letters
//   <positions randomrotation="1"><position x=".." y=".."/> ...</positions>
//   <statement .. left=".." top=".."/>
//   <option><image ..>tile.png</image><textstyle ../></option>
//   <foundmark width=".." height="..">found.png</foundmark>
//   <puzzles><puzzle mincorrectanswers="2" maxcorrectanswers="4" friendlyfactor="50"/></puzzles>
// </item>
// A decoy is the letter mirrored when a draw from 1 to 100 is below
// `@friendlyfactor` (and the letter allows it), otherwise another letter.
// Letters are spoken from "books/common/speech/<language>/", never over
// a voice-over; the first one after the speech button's narration. A game
// with a single letter has no other letter for its decoys: they show the
// letter mirrored where it allows that, and the place stays empty where it
// does not (logged).
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/tapchoicegame.h"
#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"

namespace zendra {

class FindThem : public TapChoiceGame {
 public:
  static inline const std::string kModule = "language.findthem";
  static inline const std::string kSpeechFolder = "books/common/speech/";
  static constexpr int kMinRotation = -9;
  static constexpr int kMaxRotation = 10;

  FindThem() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void destroy() override;

  // The `letters` element of the current language.
  XmlNodePtr lettersElement() const;
  // Speaks the letter unless a voice-over is playing.
  void speak();

  std::vector<engine::Point> pPositions;
  std::vector<XmlNodePtr> pLettersXML;
  std::size_t pIndex = 0;
  XmlNodePtr pLetter;
  // How many tiles show the letter this iteration.
  int pCorrect = 0;

 protected:
  void onRightTap(const ChoiceOptionPtr& option) override;

 private:
  void addDecoy(engine::Point place, const std::vector<std::string>& colours);
  // One allowed mirroring of the letter drawn at random: 'h', 'v' or 0.
  static char mirroring(const XmlNodePtr& letter);
  static void mirror(const ChoiceOptionPtr& option, char how);

  wordgames::AfterSpeechButton pSoundManagerCallback;
};

}  // namespace zendra
