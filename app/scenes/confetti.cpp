/*
 * Moves a pool of circles by hand once a frame, while the engine's transitions run each circle's
 * flip on their own. createConfetti draws the values of one piece and appends it to pieces_;
 * onEnterFrame removes pieces out of range, moves the others and then tops up the pool.
 */
#include "app/scenes/confetti.h"

#include <array>
#include <cmath>
#include <numbers>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "engine/anim/easing.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr std::array<const char*, 6> kColours = {"#f1e1cb", "#ed1a3b", "#6cbe45", "#f3752a", "#ffee04", "#2264bc"};

double draw(long long lo, long long hi) { return double(gEngine->runtime().random().range(lo, hi)); }

// The endless flip: the x scale goes to almost nothing and back once a cycle.
void startFlip(const std::shared_ptr<engine::Circle>& shape) {
  engine::TransitionParams flip;
  flip.set("xScale", 0.0001);
  flip.time = draw(500, 1000);
  flip.iterations = -1;
  flip.easing = engine::easing::continuousLoop;
  gEngine->transitions().to(shape, flip);
}

}  // namespace

void Confetti::createConfetti() {
  if (!gEngine) return;
  const double width = gEngine->stage().contentArea().width;
  // The max keeps the range valid when the content area is narrower than one unit.
  const double x = draw(1, std::max<long long>(1, static_cast<long long>(width)));
  const double radius = draw(5, 10);
  auto shape = engine::make<engine::Circle>(&parent_, x, kStartY, radius);
  shape->fill = hex2rgb(kColours[std::size_t(draw(1, static_cast<long long>(kColours.size())) - 1)]);
  ConfettiPiece piece;
  piece.shape = shape;
  piece.fallSpeed = draw(10, 15);
  piece.swaySpeed = draw(5, 10);
  piece.swayPhase = draw(1, 360);
  piece.swayAmplitude = draw(10, 20);
  piece.restX = x;
  // Gives 6 to 15 degrees a frame; the next line turns about half of the pieces the other way.
  piece.spinSpeed = draw(1, 10) + 5;
  if (draw(1, 100) < 50) piece.spinSpeed = -piece.spinSpeed;
  startFlip(shape);
  pieces_.push_back(std::move(piece));
}

void Confetti::onEnterFrame() {
  // Runs backwards, so an erase shifts only pieces already handled in this frame.
  for (std::size_t i = pieces_.size(); i-- > 0;) {
    ConfettiPiece& p = pieces_[i];
    engine::Circle& s = *p.shape;
    if (s.y > kMaxEdge || s.y < kMinEdge || s.x < kMinEdge || s.x > kMaxEdge) {
      s.removeSelf();
      pieces_.erase(pieces_.begin() + std::ptrdiff_t(i));
      continue;
    }
    s.y += p.fallSpeed;
    p.swayPhase += p.swaySpeed;
    if (p.swayPhase > 360) p.swayPhase -= 360;
    // Computed from restX, not added to x, so the sway never drifts: amplitude 10 at phase 90
    // gives restX + 10.
    s.x = p.restX + p.swayAmplitude * std::sin(p.swayPhase * std::numbers::pi / 180);
    s.rotation += p.spinSpeed;
  }
  if (pieces_.size() < kMaxPieces) createConfetti();
}

}  // namespace zendra
