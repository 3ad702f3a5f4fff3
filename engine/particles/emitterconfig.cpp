/*
 * Turns a JSON emitter description into an EmitterConfig, and maps pairs of OpenGL blend factors
 * to the display's blend modes. parseEmitterConfig starts from the struct's defaults and passes
 * its fields to a Reader, which overwrites a field only when its key holds a usable value. A bad
 * value is logged and reading goes on, so one wrong key does not cost the others. The blend
 * factors are stored as plain numbers; blendModeFromGL takes such a pair as a separate step.
 */
#include "engine/particles/emitterconfig.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kTag = "Particles";
// A guard against descriptions that would eat the memory.
constexpr int kParticleLimit = 100000;

// Holds references to the description and to `where`, so it must not outlive either;
// parseEmitterConfig keeps it as a local.
class Reader {
 public:
  Reader(const nlohmann::json& j, const std::string& where) : j_(j), where_(where) {}

  // Numbers, or numbers written as text (as converted property lists have).
  void number(const char* key, double& out) const {
    auto it = j_.find(key);
    // A null counts as a missing key: the default stays and nothing is logged.
    if (it == j_.end() || it->is_null()) return;
    if (it->is_number()) {
      out = it->get<double>();
      return;
    }
    if (it->is_string()) {
      const std::string& s = it->get_ref<const std::string&>();
      char* end = nullptr;
      double v = std::strtod(s.c_str(), &end);
      // The whole text has to be a number: "12.5" is taken, while "12px" stops strtod at the p and
      // ends in the error below. Empty text needs its own test, because there strtod's end pointer
      // equals the end of the text.
      if (!s.empty() && end == s.c_str() + s.size()) {
        out = v;
        return;
      }
    }
    if (it->is_boolean()) {
      out = it->get<bool>() ? 1 : 0;
      return;
    }
    log::error(kTag, std::string("\"") + key + "\" is not a number in " + where_);
  }

  // The first of several spellings that is present.
  void number(std::initializer_list<const char*> keys, double& out) const {
    // The first spelling present decides, even when its value is null or malformed; later
    // spellings are then not tried.
    for (const char* k : keys) {
      if (j_.contains(k)) {
        number(k, out);
        return;
      }
    }
  }

  // Starts from the present value so that a missing or bad key leaves it as it was. Fractions are
  // cut towards zero, 2.9 giving 2. The clamp comes before the cast because converting a double
  // outside int's range is undefined: 3e10 becomes 1000000000.
  void whole(const char* key, int& out) const {
    double v = out;
    number(key, v);
    out = static_cast<int>(std::clamp(v, -1e9, 1e9));
  }

  void color(const char* prefix, Color& out) const {
    std::string p(prefix);
    number((p + "Red").c_str(), out.r);
    number((p + "Green").c_str(), out.g);
    number((p + "Blue").c_str(), out.b);
    number((p + "Alpha").c_str(), out.a);
  }

  void text(const char* key, std::string& out) const {
    auto it = j_.find(key);
    if (it == j_.end() || it->is_null()) return;
    if (it->is_string())
      out = it->get<std::string>();
    else
      log::error(kTag, std::string("\"") + key + "\" is not a text in " + where_);
  }

 private:
  const nlohmann::json& j_;
  const std::string& where_;
};

}  // namespace

EmitterConfig parseEmitterConfig(const nlohmann::json& j, const std::string& where) {
  EmitterConfig c;
  // The defaults returned here have no particles and no lifespan, so the emission rate is 0 and
  // nothing is emitted.
  if (!j.is_object()) {
    log::error(kTag, "an emitter description must be a JSON object: " + where);
    return c;
  }
  Reader r(j, where);
  int type = 0;
  r.whole("emitterType", type);
  // Any value other than 1, including a missing key, gives a gravity emitter.
  c.type = type == 1 ? EmitterConfig::Type::Radial : EmitterConfig::Type::Gravity;
  r.whole("maxParticles", c.maxParticles);
  if (c.maxParticles > kParticleLimit) {
    log::warning(kTag, "maxParticles " + std::to_string(c.maxParticles) + " cut to " +
                           std::to_string(kParticleLimit) + " in " + where);
    c.maxParticles = kParticleLimit;
  }
  // ParticleSystem casts this count to size_t to reserve room, where a negative number would
  // become a huge request; -5 becomes 0 here.
  c.maxParticles = std::max(0, c.maxParticles);
  r.number("duration", c.duration);
  r.number("particleLifespan", c.lifespan);
  r.number("particleLifespanVariance", c.lifespanVariance);
  r.number("angle", c.angle);
  r.number("angleVariance", c.angleVariance);
  r.number("speed", c.speed);
  r.number("speedVariance", c.speedVariance);
  r.number("sourcePositionVariancex", c.sourcePositionVariance.x);
  r.number("sourcePositionVariancey", c.sourcePositionVariance.y);
  r.number("gravityx", c.gravity.x);
  r.number("gravityy", c.gravity.y);
  r.number("radialAcceleration", c.radialAcceleration);
  r.number({"radialAccelVariance", "radialAccelerationVariance"}, c.radialAccelVariance);
  r.number("tangentialAcceleration", c.tangentialAcceleration);
  r.number({"tangentialAccelVariance", "tangentialAccelerationVariance"}, c.tangentialAccelVariance);
  r.number("maxRadius", c.maxRadius);
  r.number("maxRadiusVariance", c.maxRadiusVariance);
  r.number("minRadius", c.minRadius);
  r.number("minRadiusVariance", c.minRadiusVariance);
  r.number("rotatePerSecond", c.rotatePerSecond);
  r.number("rotatePerSecondVariance", c.rotatePerSecondVariance);
  r.color("startColor", c.startColor);
  r.color("startColorVariance", c.startColorVariance);
  r.color("finishColor", c.finishColor);
  r.color("finishColorVariance", c.finishColorVariance);
  r.number("startParticleSize", c.startSize);
  r.number("startParticleSizeVariance", c.startSizeVariance);
  r.number("finishParticleSize", c.finishSize);
  // Design tools write this one with a capital letter.
  r.number({"finishParticleSizeVariance", "FinishParticleSizeVariance"}, c.finishSizeVariance);
  r.number("rotationStart", c.rotationStart);
  r.number("rotationStartVariance", c.rotationStartVariance);
  r.number("rotationEnd", c.rotationEnd);
  r.number("rotationEndVariance", c.rotationEndVariance);
  r.whole("blendFuncSource", c.blendFuncSource);
  r.whole("blendFuncDestination", c.blendFuncDestination);
  r.text("textureFileName", c.textureFileName);
  // Read as a number so that true, 1 and "1" all switch it on; without the key it stays off.
  double absolute = 0;
  r.number("absolutePosition", absolute);
  c.absolutePosition = absolute != 0;
  return c;
}

// Only the pairs tested here leave Normal: 770/1 and 1/1 give Add, 774/0 gives Multiply and 1/769
// gives Screen. The default 770/771 matches none of them and falls through.
BlendMode blendModeFromGL(int src, int dst) {
  constexpr int kOne = 1, kSrcColor = 768, kOneMinusSrcColor = 769, kSrcAlpha = 770, kDstColor = 774, kZero = 0;
  if (dst == kOne && (src == kSrcAlpha || src == kOne)) return BlendMode::Add;
  if (src == kDstColor && (dst == kZero || dst == 771)) return BlendMode::Multiply;
  if (src == kZero && dst == kSrcColor) return BlendMode::Multiply;
  if (src == kOne && dst == kOneMinusSrcColor) return BlendMode::Screen;
  return BlendMode::Normal;
}

}  // namespace engine
