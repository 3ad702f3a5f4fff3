#pragma once
// "music.listenandrecognize": a sound is played and the child taps, among
// the round's pictures, the one that makes it. A tapped picture plays its
// own sound, and the tap counts only when that sound has played to its
// end: a sound cut short (by another tap or the sound button) is not
// judged. Picture 1 of a round is the answer.
//
// Tapping the answer locks input at once; should its sound then be stopped
// some other way, input opens again so that the round can still be won.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/memory/pulse.h"
#include "engine/display/geometry.h"

namespace zendra {

struct ListenPicture {
  std::shared_ptr<engine::Image> image;  // named "listen_" + its id + "_" + picture name
  int pId = 0;
  engine::SoundHandle sound;
  Pulse pulse;
};
using ListenPicturePtr = std::shared_ptr<ListenPicture>;

class ListenAndRecognize : public GameAbstract {
 public:
  static constexpr double kButtonPulseFrom = 0.9;
  static constexpr double kPicturePulseFrom = 0.95;

  ListenAndRecognize() { pGameModule = "music.listenandrecognize"; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void destroy() override;

  bool onTapItem(const ListenPicturePtr& picture);
  void playStatement();
  void statementComplete(const engine::AudioCompletion& completion);
  void checkResult(const engine::AudioCompletion& completion, const ListenPicturePtr& picture);

  std::vector<engine::Point> pPositions;
  std::vector<XmlNodePtr> pXMLObjects;
  std::vector<ListenPicturePtr> pObjects;
  std::shared_ptr<engine::Image> pPlayStatementButton;

 private:
  void clearPictures();
  void stopEverySound();
  int roundSize() const;

  Pulse buttonPulse_;
};

}  // namespace zendra
