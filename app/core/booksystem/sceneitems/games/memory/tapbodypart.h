#pragma once
// "nature.tapbodypart": a question is spoken and shown as text, and the
// child taps the part of a picture it asks for. The right region is an
// invisible touch area over the picture, shaped by a mask image: only
// where the mask is not black does it take taps; a tap anywhere else on
// the picture is wrong.
//
// The question is shown in capitals, for the letters of every offered
// language. Tapping the text speaks the question again (not while input
// is locked, nor in a round without a voice file).
#include <memory>
#include <string>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/simpletext.h"

namespace zendra {

class TapBodyPart : public GameAbstract {
 public:
  TapBodyPart() { pGameModule = "nature.tapbodypart"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void destroy() override;

  void playAudio();

  std::shared_ptr<engine::Image> pBackground;  // named "bodypicture"
  std::shared_ptr<engine::Image> pTouchArea;   // named "bodypart_" + its mask's name
  std::shared_ptr<SimpleText> pText;
  engine::GroupPtr pTextGroup;
  std::string pAudioFile;

 private:
  void maskTouchArea(const std::string& file, double width, double height);
};

}  // namespace zendra
