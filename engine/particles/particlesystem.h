#pragma once
// The particles of one emitter and how they move, apart from any display.
//
// Emission is exact in time: while emitting, particle k is born at
// k / emissionRate seconds after the start, and an update that covers that
// moment moves it only for the part of the update after its birth, so a
// particle lives its lifespan whatever the frame rate. Particles move in
// the emitter's frame with y pointing down the screen.
#include <cstdint>
#include <vector>

#include "engine/core/random.h"
#include "engine/particles/emitterconfig.h"

namespace engine {

struct Particle {
  Point position;
  Point origin;  // the emitter's place at birth: the centre of radial motion
  Point velocity;
  double radialAccel = 0, tangentialAccel = 0;
  // Radial emitters.
  double angle = 0;  // radians, anticlockwise on screen
  double radius = 0, radiusDelta = 0, turnRate = 0;

  Color color, colorDelta;
  double size = 0, sizeDelta = 0;
  double rotation = 0, rotationDelta = 0;  // degrees
  double age = 0, lifetime = 0;            // seconds
};

class ParticleSystem {
 public:
  explicit ParticleSystem(EmitterConfig config = {});

  // Moves time on; origin is where new particles are born (the emitter's
  // own origin, or its place in the parent for trails).
  void update(double seconds, Random& random, Point origin = {});

  // Starts emitting from the beginning of the emission time.
  void start();
  // Stops emitting; the particles alive live out their lives.
  void stop();
  bool isEmitting() const { return emitting_; }

  const std::vector<Particle>& particles() const { return particles_; }
  const EmitterConfig& config() const { return config_; }
  // Seconds since emission started.
  double elapsed() const { return elapsed_; }

 private:
  void emitDue(double frameStart, Random& random, Point origin);
  void spawn(Random& random, Point origin, double age);
  void advance(Particle& p, double seconds) const;

  EmitterConfig config_;
  std::vector<Particle> particles_;
  bool emitting_ = true;
  double elapsed_ = 0;
  std::uint64_t emitted_ = 0;
};

}  // namespace engine
