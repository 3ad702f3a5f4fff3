#include "engine/particles/particlesystem.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kRadians = M_PI / 180.0;
// Keeps 1/30 s frames adding up to an emission time from missing it.
constexpr double kTimeSlack = 1e-9;

double vary(Random& r, double base, double variance) {
  return variance == 0 ? base : base + variance * (2 * r.unit() - 1);
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

Color varyColor(Random& r, const Color& base, const Color& variance) {
  return {clamp01(vary(r, base.r, variance.r)), clamp01(vary(r, base.g, variance.g)),
          clamp01(vary(r, base.b, variance.b)), clamp01(vary(r, base.a, variance.a))};
}

}  // namespace

ParticleSystem::ParticleSystem(EmitterConfig config) : config_(std::move(config)) {
  particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
}

void ParticleSystem::start() {
  emitting_ = true;
  elapsed_ = 0;
  emitted_ = 0;
}

void ParticleSystem::stop() { emitting_ = false; }

void ParticleSystem::update(double seconds, Random& random, Point origin) {
  if (!(seconds > 0)) return;
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += seconds;
    // The slack lets a particle that dies as another is born make room
    // for it, however the frame times were rounded.
    if (p.age >= p.lifetime - kTimeSlack) {
      // Order is not kept: a dead particle takes the last one's place.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    advance(p, seconds);
    ++i;
  }
  double frameStart = elapsed_;
  elapsed_ += seconds;
  if (emitting_) emitDue(frameStart, random, origin);
}

void ParticleSystem::emitDue(double frameStart, Random& random, Point origin) {
  if (config_.duration == 0) {
    // A zero duration is a burst: every particle at once.
    for (int i = 0; i < config_.maxParticles && particles_.size() < static_cast<std::size_t>(config_.maxParticles); ++i)
      spawn(random, origin, elapsed_ - frameStart);
    emitting_ = false;
    return;
  }
  double rate = config_.emissionRate();
  if (rate <= 0) return;
  for (;;) {
    double birth = static_cast<double>(emitted_) / rate;
    if (config_.duration > 0 && birth >= config_.duration - kTimeSlack) {
      emitting_ = false;
      return;
    }
    if (birth > elapsed_ + kTimeSlack) return;
    ++emitted_;
    // A full emitter lets this particle's turn go by rather than bursting
    // later to catch up.
    if (particles_.size() < static_cast<std::size_t>(config_.maxParticles))
      spawn(random, origin, std::max(0.0, elapsed_ - std::max(birth, frameStart)));
  }
}

void ParticleSystem::spawn(Random& r, Point origin, double age) {
  const EmitterConfig& c = config_;
  Particle p;
  p.lifetime = std::max(0.0, vary(r, c.lifespan, c.lifespanVariance));
  if (age >= p.lifetime) return;
  p.origin = origin;
  p.position = {origin.x + vary(r, 0, c.sourcePositionVariance.x), origin.y + vary(r, 0, c.sourcePositionVariance.y)};
  // The description's angles are anticlockwise with y up; the screen's y
  // points down, hence the minus on every y.
  double angle = vary(r, c.angle, c.angleVariance) * kRadians;
  double speed = vary(r, c.speed, c.speedVariance);
  p.velocity = {std::cos(angle) * speed, -std::sin(angle) * speed};
  p.radialAccel = vary(r, c.radialAcceleration, c.radialAccelVariance);
  p.tangentialAccel = vary(r, c.tangentialAcceleration, c.tangentialAccelVariance);
  if (c.type == EmitterConfig::Type::Radial) {
    p.angle = angle;
    p.radius = vary(r, c.maxRadius, c.maxRadiusVariance);
    double end = vary(r, c.minRadius, c.minRadiusVariance);
    p.radiusDelta = p.lifetime > 0 ? (end - p.radius) / p.lifetime : 0;
    p.turnRate = vary(r, c.rotatePerSecond, c.rotatePerSecondVariance) * kRadians;
    p.origin = p.position;
  }
  double life = p.lifetime > 0 ? p.lifetime : 1;
  p.color = varyColor(r, c.startColor, c.startColorVariance);
  Color finish = varyColor(r, c.finishColor, c.finishColorVariance);
  p.colorDelta = {(finish.r - p.color.r) / life, (finish.g - p.color.g) / life, (finish.b - p.color.b) / life,
                  (finish.a - p.color.a) / life};
  p.size = std::max(0.0, vary(r, c.startSize, c.startSizeVariance));
  double finishSize = c.finishSize == -1 ? p.size : std::max(0.0, vary(r, c.finishSize, c.finishSizeVariance));
  p.sizeDelta = (finishSize - p.size) / life;
  p.rotation = vary(r, c.rotationStart, c.rotationStartVariance);
  p.rotationDelta = (vary(r, c.rotationEnd, c.rotationEndVariance) - p.rotation) / life;
  if (c.type == EmitterConfig::Type::Radial)
    p.position = {p.origin.x + p.radius * std::cos(p.angle), p.origin.y - p.radius * std::sin(p.angle)};
  p.age = age;
  advance(p, age);
  particles_.push_back(p);
}

void ParticleSystem::advance(Particle& p, double dt) const {
  if (dt <= 0) return;
  if (config_.type == EmitterConfig::Type::Radial) {
    p.angle += p.turnRate * dt;
    p.radius = std::max(0.0, p.radius + p.radiusDelta * dt);
    p.position = {p.origin.x + p.radius * std::cos(p.angle), p.origin.y - p.radius * std::sin(p.angle)};
  } else {
    double dx = p.position.x - p.origin.x, dy = p.position.y - p.origin.y;
    double len = std::hypot(dx, dy);
    double rx = len > 0 ? dx / len : 0, ry = len > 0 ? dy / len : 0;
    // Tangential: the radial direction turned a quarter anticlockwise on
    // screen, as the description's y-up frame means it.
    double ax = config_.gravity.x + rx * p.radialAccel + ry * p.tangentialAccel;
    double ay = -config_.gravity.y + ry * p.radialAccel - rx * p.tangentialAccel;
    p.velocity.x += ax * dt;
    p.velocity.y += ay * dt;
    p.position.x += p.velocity.x * dt;
    p.position.y += p.velocity.y * dt;
  }
  p.color = {clamp01(p.color.r + p.colorDelta.r * dt), clamp01(p.color.g + p.colorDelta.g * dt),
             clamp01(p.color.b + p.colorDelta.b * dt), clamp01(p.color.a + p.colorDelta.a * dt)};
  p.size = std::max(0.0, p.size + p.sizeDelta * dt);
  p.rotation += p.rotationDelta * dt;
}

}  // namespace engine
