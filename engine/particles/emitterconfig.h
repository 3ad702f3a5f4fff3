#pragma once
// The settings of a particle emitter, read from an emitter description: a
// JSON object with the flat keys particle design tools write
// ("startColorRed", "startColorVarianceRed", "gravityx", ...).
//
// Directions follow those tools, whose y axis points up: an angle of 90
// emits upwards, a positive gravityy pulls upwards and a positive
// rotatePerSecond turns anticlockwise on screen. Particle rotations
// (rotationStart, rotationEnd) turn clockwise, as the display's do. Sizes,
// speeds and radii are design units (per second); times are seconds.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/display/color.h"
#include "engine/display/geometry.h"

namespace engine {

struct EmitterConfig {
  enum class Type { Gravity = 0, Radial = 1 };

  Type type = Type::Gravity;
  int maxParticles = 0;
  // Seconds of emission; -1 never ends; 0 emits maxParticles at once.
  double duration = -1;
  double lifespan = 0, lifespanVariance = 0;
  double angle = 0, angleVariance = 0;  // degrees
  double speed = 0, speedVariance = 0;
  // Where new particles appear around the emitter.
  Point sourcePositionVariance;

  // Gravity emitters.
  Point gravity;
  double radialAcceleration = 0, radialAccelVariance = 0;
  double tangentialAcceleration = 0, tangentialAccelVariance = 0;

  // Radial emitters: particles circle the emitter from maxRadius to
  // minRadius over their life.
  double maxRadius = 0, maxRadiusVariance = 0;
  double minRadius = 0, minRadiusVariance = 0;
  double rotatePerSecond = 0, rotatePerSecondVariance = 0;

  Color startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Color finishColor{1, 1, 1, 1}, finishColorVariance{0, 0, 0, 0};
  // A finish size of -1 keeps the start size.
  double startSize = 0, startSizeVariance = 0;
  double finishSize = 0, finishSizeVariance = 0;
  double rotationStart = 0, rotationStartVariance = 0;
  double rotationEnd = 0, rotationEndVariance = 0;

  // OpenGL blend factors (770/771 normal, 770/1 additive, ...).
  int blendFuncSource = 770;
  int blendFuncDestination = 771;
  std::string textureFileName;

  // Whether particles stay where they were emitted when the emitter moves
  // (a trail), instead of moving with it.
  bool absolutePosition = false;

  // Particles emitted per second: maxParticles / lifespan.
  double emissionRate() const { return lifespan > 0 ? maxParticles / lifespan : 0; }
};

// Reads the keys present; missing keys keep their defaults, and a key of
// the wrong kind keeps its default with an error naming it and `where`.
EmitterConfig parseEmitterConfig(const nlohmann::json& description, const std::string& where);

// The display's blend mode closest to an OpenGL blend function pair.
BlendMode blendModeFromGL(int source, int destination);

}  // namespace engine
