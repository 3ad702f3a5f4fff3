#pragma once
// "maths.sportsequence": the passing order. The players and the ball of the
// ball-pass game, with nothing to remember: a number bar at the bottom
// shows, in order, the numbers of the players who must receive the ball,
// and the child taps them in that order; each right tap passes the ball on.
//
// An iteration: a new order of `@sequencelenght` players (never one twice
// in a row), the ball at the first, the bar with a number for every later
// member and the indicator ball over the one expected -> a right tap: the
// player speaks, "footshoot", the ball flies on and the highlight moves ->
// after the last pass goodAnswer (2000 ms). A wrong tap: badAnswer, input
// again after 2500 ms, the same pass expected.
#include <memory>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/memory/passinggame.h"

namespace zendra::maths {

class SportSequence : public PassingGame {
 public:
  static inline const std::string kGameModule = "maths.sportsequence";
  static inline const std::string kBarPicture = "sportsequence/seqbg.png";
  static inline const std::string kIndicatorPicture = "sportsequence/ball.png";
  static constexpr double kBarX = 650, kBarY = 720;
  static constexpr double kNumberScale = 0.8;
  static constexpr double kPassMs = 300;
  static constexpr double kVoiceDelayMs = 20;
  static constexpr double kWinDelayMs = 2000;

  // The number bar of an iteration.
  struct Representation {
    engine::GroupPtr group;
    std::vector<std::shared_ptr<engine::Image>> pNumbers;  // one per member after the first
    std::shared_ptr<engine::Image> pIndicatorBall;
    int pIndex = 0;  // how many members the ball has reached
  };

  SportSequence() : PassingGame("MATHS SPORT SEQUENCE") { pGameModule = kGameModule; }

  void nextIteration() override;

  void nextShot();
  bool onPlayerTap(int player) override;

  std::vector<int> pSequence;
  Representation pSequenceRepresentation;

 private:
  void buildBar();
  void scaleNumber(int place, double scale);
};

}  // namespace zendra::maths
