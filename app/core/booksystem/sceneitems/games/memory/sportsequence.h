#pragma once
// "memory.sportsequence": the ball-pass sequence. The ball is passed from
// character to character in a random order while each says its name; then
// the child taps the characters in the same order, starting with the one
// who held the ball first.
//
// A round: the order is drawn (kept after a wrong attempt) -> the ball at
// the first holder, "sportsequence1.mp3", 4000 ms -> each pass: the holder
// speaks and bounces, the ball flies 2000 ms to the next -> 2000 ms after
// the last, "sportsequence2.mp3" and the child's turn (the ball back at the
// first holder in 300 ms) -> every tap right: goodAnswer; a wrong one:
// badAnswer and, 3000 ms later, the same order shown again. Input stays
// locked except in the child's turn.
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/memory/passinggame.h"

namespace zendra {

class SportSequence : public PassingGame {
 public:
  static inline const std::string kWatchVoice = "sportsequence1.mp3";
  static inline const std::string kYourTurnVoice = "sportsequence2.mp3";
  static constexpr double kFirstPassDelayMs = 4000;
  static constexpr double kPassMs = 2000;
  static constexpr double kTurnDelayMs = 2000;
  static constexpr double kTapPassMs = 300;
  static constexpr double kReplayDelayMs = 3000;

  SportSequence() : PassingGame("SPORT SEQUENCE") { pGameModule = "memory.sportsequence"; }

  void nextIteration() override;

  // Shows the held order from its first holder.
  void startDemonstration();
  void nextShot();
  void playerTurn();
  bool onPlayerTap(int character) override;

  std::vector<int> pSequence;  // empty: a new order is drawn
  int pIndex = 0;              // 1-based position in pSequence
};

}  // namespace zendra
