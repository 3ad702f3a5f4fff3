#pragma once
// "language.chooseimage": a word is spoken; every picture is shown twice
// and the child taps both pictures of the spoken word while the characters
// react.
//
// <item type="game" gamemodule="language.chooseimage" ...>
//   <objects random="1" elasticbuttons="1">
//     <item image="sun.png" width=".." height=".." audiofile="sun.mp3" [x=".." y=".."]>
//       <text><translation lang="en">sun</translation> ...</text>
//     </item> ...
//   </objects>
//   <itempositions><position x=".." y=".."/> ... twice as many as items</itempositions>
//   <spines><item type="spineobject" ... idle="idle" wrong="wrong" finish="happy" out="happy"/></spines>
//   <audiobutton width=".." height=".." left=".." top=".." iscommonresource="1">audio.png</audiobutton>
//   <textstyle .. left=".." top=".."/>       the caption, never shown
// </item>
// Words are spoken from "books/common/speech/<language>/" (iscommonresource
// "1") or from "speech/<language>/" below the game's path; the first one
// after the speech button's narration. A wrong tap does not undo the right
// taps of the iteration. With other counts of places than twice the items
// the iteration asks for the right pictures it shows (logged), so it can
// always be won. Pictures are named for dumps ("picture_right_<n>",
// "picture_<n>").
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/language/dragtoblankgame.h"
#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"
#include "app/core/libs/displayextensions.h"
#include "engine/display/touchevent.h"

namespace zendra {

class ChooseImage : public DragToBlankGame {
 public:
  static inline const std::string kModule = "language.chooseimage";
  static inline const std::string kCommonSpeech = "books/common/speech/";
  static constexpr double kSquashX = 0.8;
  static constexpr double kSquashY = 0.7;
  static constexpr double kSpringMs = 1000;
  static constexpr double kShrinkMs = 100;
  static constexpr double kUnlockAfterWrongMs = 500;

  struct Picture {
    std::shared_ptr<engine::Image> image;
    XmlNodePtr item;
    bool right = false;
    bool found = false;
    std::optional<engine::TouchId> heldBy;
  };
  using PicturePtr = std::shared_ptr<Picture>;

  struct Character {
    ObjectFromXML object;
    std::string idle, wrong, finish, out;
  };

  ChooseImage() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  // No check step.
  void checkResult() override {}
  void destroy() override;

  bool onTouchObject(const PicturePtr& picture, const engine::TouchEvent& event);
  bool onTouchAudioButton(const engine::TouchEvent& event);
  // Speaks the iteration's word, interrupting; nothing while locked.
  void playAudio();
  void rightAnswer();

  std::vector<XmlNodePtr> pObjectsXML;
  std::size_t pIndex = 0;
  std::vector<PicturePtr> pObjects;
  int pGoodAnswers = 0;
  // How many right pictures the iteration shows (two with good data).
  int pRightShown = 0;
  std::vector<Character> pCharacter;
  std::shared_ptr<engine::Image> pAudioButton;
  engine::GroupPtr pText;
  std::string pCaption;
  std::optional<std::string> pAudioFile;

 private:
  void buildCharacters();
  void playEverywhere(const std::string Character::*name, bool thenIdle);
  std::string speechFolder() const;

  std::optional<engine::TouchId> audioHeldBy_;
  wordgames::AfterSpeechButton pSoundManagerCallback;
};

}  // namespace zendra
