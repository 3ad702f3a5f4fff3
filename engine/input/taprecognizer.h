#pragma once
// Decides which finished touches are taps and counts repeated taps. A tap is
// a touch that ends (not cancelled) within maxDurationMs of its start and
// never wanders more than maxTravel design units from where it began; a drag
// or a long press is no tap. A tap that starts within repeatIntervalMs of the
// previous tap's end and within repeatDistance of it counts one more in
// numTaps (2 for a double tap, ...).
#include <optional>

#include "engine/display/touchevent.h"

namespace engine {

struct TapSettings {
  double maxDurationMs = 800;  // children press slowly; longer is a hold
  double maxTravel = 20;
  double repeatIntervalMs = 350;
  double repeatDistance = 40;
};

// What the input system keeps of a touch while it lasts.
struct TouchTrack {
  double xStart = 0, yStart = 0;
  double startTime = 0;
  double travel = 0;  // the farthest the touch has been from its start
  double x = 0, y = 0;  // where it is now

  void moveTo(double nx, double ny);
};

class TapRecognizer {
 public:
  TapSettings settings;

  // The tap that a touch ending at (x, y) at time makes, if any.
  std::optional<TapEvent> touchEnded(const TouchTrack& track, double time);

 private:
  struct LastTap {
    double x = 0, y = 0, time = 0;
    int count = 0;
  };
  std::optional<LastTap> last_;
};

}  // namespace engine
