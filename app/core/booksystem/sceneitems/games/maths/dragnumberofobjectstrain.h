#pragma once
// "maths.dragnumberofobjectstrain": the drag-the-number game whose target is
// everything below y 480, the wagons of a train standing in front of a
// landscape of three layers that scroll at their own speeds. Copies in the
// wagons close up when one is taken out; after the last round the train
// leaves with its load.
#include <array>
#include <memory>

#include "app/core/booksystem/sceneitems/games/maths/dragnumberofobjects.h"
#include "engine/display/image.h"

namespace zendra::maths {

class DragNumberOfObjectsTrain : public DragNumberOfObjects {
 public:
  static inline const std::string kTrainModule = "maths.dragnumberofobjectstrain";
  static constexpr double kTrackEdge = 480;
  static constexpr double kStartMs = 1000;
  static constexpr double kFrameUnitMs = 1000.0 / 60;
  static constexpr double kWrapEdge = -17;
  static constexpr double kLeaveDistance = 1700;
  static constexpr double kLeaveMs = 7000;
  static constexpr double kDiscRadius = 150;
  static constexpr double kSourceDrop = 20;
  static constexpr std::array<double, 3> kLayerSpeeds = {0.1, 0.5, 1.2};

  struct Layer {
    double speed = 0;
    std::array<std::shared_ptr<engine::Image>, 2> images;
  };

  bool insideTarget(engine::Point centre) const override { return centre.y > kTrackEdge; }
  void destroy() override;

  // One pass over the slots: a copy behind a free slot moves into it.
  void closeUp();
  // Moves every layer by the time since the last frame (ms).
  void moveBg(double elapsedMs);
  // Since the last frame in sixtieths of a second; 0 for the first frame.
  double getDeltaTime(double now);
  void endAnimations();

  std::array<Layer, 3> pLayers;
  bool pLayersActive = false;
  std::optional<double> pRunTime;
  ObjectFromXML pTrain;
  engine::TimerId pStartTimer = 0;

 protected:
  void buildBoard() override;
  void onLanded(Copy& copy) override;
  void onCopyRemoved() override { closeUp(); }
  void speakRoundNumber() override;
  engine::Point hintFrom() const override;
  engine::Point hintTo() const override;
  void onRightCheck() override;

 private:
  void buildLandscape();
  void startLandscape();
  void stopLandscape();
  engine::LifeGuard frameLife_;
};

}  // namespace zendra::maths
