/*
 * Tracks how far a touch strays from its start and turns short, steady touches into counted taps.
 */
#include "engine/input/taprecognizer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void TouchTrack::moveTo(double nx, double ny) {
  x = nx;
  y = ny;
  // The maximum is kept, so a drag that returns to its start is still no tap.
  travel = std::max(travel, std::hypot(nx - xStart, ny - yStart));
}

std::optional<TapEvent> TapRecognizer::touchEnded(const TouchTrack& track, double time) {
  if (track.travel > settings.maxTravel || time - track.startTime > settings.maxDurationMs) {
    return std::nullopt;
  }
  int count = 1;
  if (last_ && track.startTime - last_->time <= settings.repeatIntervalMs &&
      std::hypot(track.xStart - last_->x, track.yStart - last_->y) <= settings.repeatDistance) {
    count = last_->count + 1;
  }
  // Reached only by taps, so a drag in between does not reset the count.
  last_ = LastTap{track.x, track.y, time, count};
  TapEvent tap;
  tap.x = track.x;
  tap.y = track.y;
  tap.numTaps = count;
  tap.time = time;
  return tap;
}

}  // namespace engine
