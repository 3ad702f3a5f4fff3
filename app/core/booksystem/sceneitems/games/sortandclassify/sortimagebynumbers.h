#pragma once
// "sortandclassify.sortimagebynumbers": a picture cut into numbered
// vertical strips that stand shuffled in a row of slots; the child drags
// strips sideways, and a dropped strip takes the slot nearest to it while
// the strips between its old and new slot shift one slot towards the old
// one (a drop beyond the last slot takes the last). When every strip stands
// in its own slot, the numbers are spoken one a second, the whole picture
// shows and flies away, and the next iteration starts 4000 ms later.
//
// Each strip is the whole picture under a mask narrowed to that strip, so
// it shows, and takes touches, only there.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/sortandclassify/sortingsupport.h"
#include "engine/display/text.h"

namespace zendra {

struct PictureStrip {
  engine::GroupPtr group;  // origin: the strip's left edge, at the picture's middle height
  std::shared_ptr<engine::Image> image;
  std::shared_ptr<engine::Text> text;
  engine::DisplayObjectPtr circle;
  std::string pAudioFile;
  int pId = 0;             // its place in the picture, 1 = leftmost
  int pCurrentSquare = 0;  // the slot it stands in
  double pFinalY = 0;
  sorting::FingerDrag drag;
};

class SortImageByNumbers : public GameAbstract {
 public:
  static inline const std::string kModule = "sortandclassify.sortimagebynumbers";
  static constexpr double kPictureWidth = 901;
  static constexpr double kPictureHeight = 592;
  static constexpr double kRowX = -100;  // the picture's centre from the area's centre
  static constexpr double kRowY = -50;
  static constexpr double kDiscRadius = 52;
  static constexpr double kFlyInMs = 500;
  static constexpr double kGrabMs = 100;
  static constexpr double kSlideMs = 100;
  static constexpr double kLabelStepMs = 1000;
  static constexpr double kLabelPopMs = 200;
  static inline const std::string kVoiceFolder = "books/common/speech/";

  SortImageByNumbers() { pGameModule = kModule; }

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  bool onPieceTouch(std::size_t index, const engine::TouchEvent& event);
  PictureStrip* getPieceBySquare(int square);
  void endIterationAnimation();
  void endIterationAnimation2();
  void destroy() override;

  // The slot nearest to an x (the lower on a tie), 1-based.
  int nearestSquare(double x) const;
  bool solved() const;

  std::vector<std::string> pBackgrounds;
  std::size_t index = 0;  // pictures shown so far
  std::vector<PictureStrip> pPuzzlePieces;
  std::vector<double> pSquares;  // the x of each slot, slot 1 first

 private:
  void removeStrips();
  PictureStrip makeStrip(const std::string& picture, const std::string& label, int number, int count, int square);
  void maskStrip(PictureStrip& strip, int count);
  void showHint();
  void moveStrip(PictureStrip& strip, int square, double ms);
};

void registerSortImageByNumbers(ItemRegistry& registry);

}  // namespace zendra
