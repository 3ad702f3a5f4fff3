#pragma once
// The confetti of the game-completed overlay: filled circles that fall,
// sway from side to side, spin and flip. A piece leaves once it is out of
// the area; while fewer than the most allowed are alive, each frame adds
// one. Pieces wait above the screen until the first frame of the fall.
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/display/group.h"
#include "engine/display/shapes.h"

namespace zendra {

struct ConfettiPiece {
  std::shared_ptr<engine::Circle> shape;
  double fallSpeed = 0;    // units a frame
  double swaySpeed = 0;    // degrees a frame
  double swayPhase = 0;    // degrees
  double swayAmplitude = 0;
  double restX = 0;
  double spinSpeed = 0;    // degrees a frame
};

class Confetti {
 public:
  static constexpr std::size_t kMaxPieces = 200;
  static constexpr double kStartY = -40;
  // Beyond these a piece is gone.
  static constexpr double kMinEdge = -100;
  static constexpr double kMaxEdge = 1500;

  // Pieces go into parent, which must outlive the confetti's use.
  explicit Confetti(engine::Group& parent) : parent_(parent) {}

  // One new piece, its values drawn from the runtime's generator.
  void createConfetti();
  // One frame of the fall.
  void onEnterFrame();
  std::size_t count() const { return pieces_.size(); }
  const std::vector<ConfettiPiece>& pieces() const { return pieces_; }

 private:
  engine::Group& parent_;
  std::vector<ConfettiPiece> pieces_;
};

}  // namespace zendra
