/*
 * Builds emitters from JSON descriptions, then steps and draws their particles. Loading goes from
 * file text to config to a resolved texture path, and the constructor registers the frame step
 * that drives the particle system. Pausing is a flag kept here beside the system's own emitting
 * state. Drawing turns the current particles into one batch of textured quads.
 */
#include "engine/particles/emitter.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/io/jsonfile.h"

namespace engine {
namespace {

constexpr const char* kTag = "Particles";

// Joins a relative name to the folder and tidies the result as text, without looking at the disk:
// "../img/a.png" in "fx" becomes "img/a.png".
std::string resolveTexture(const std::string& name, const std::string& folder) {
  if (name.empty()) return {};
  std::filesystem::path p(name);
  if (p.is_absolute() || folder.empty()) return p.lexically_normal().string();
  return (std::filesystem::path(folder) / p).lexically_normal().string();
}

}  // namespace

std::shared_ptr<Emitter> Emitter::fromFile(Runtime& runtime, const std::string& path, const EmitterOptions& options) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::error(kTag, "cannot read emitter description: " + path);
    // A failed load still returns an emitter, with a default config and no texture, so callers
    // need not test for null.
    return std::make_shared<Emitter>(runtime, EmitterConfig{}, std::string{});
  }
  std::stringstream text;
  // The nesting depth is checked before parsing, and too deep a text is treated like a malformed
  // one. Parsing with exceptions off reports errors as a discarded value.
  text << in.rdbuf();
  nlohmann::json j = jsonDepthWithin(text.str()) ? nlohmann::json::parse(text.str(), nullptr, false)
                                                 : nlohmann::json(nlohmann::json::value_t::discarded);
  if (j.is_discarded() || !j.is_object()) {
    log::error(kTag, "malformed emitter description: " + path);
    return std::make_shared<Emitter>(runtime, EmitterConfig{}, std::string{});
  }
  std::string folder = std::filesystem::path(path).parent_path().string();
  return fromJson(runtime, j, folder, options, path);
}

std::shared_ptr<Emitter> Emitter::fromJson(Runtime& runtime, const nlohmann::json& description,
                                           const std::string& textureFolder, const EmitterOptions& options,
                                           const std::string& where) {
  EmitterConfig config = parseEmitterConfig(description, where);
  if (options.color) {
    // Replaces the colour but keeps each end's own alpha, so a fade in the description survives.
    for (Color* c : {&config.startColor, &config.finishColor}) *c = options.color->withAlpha(c->a);
  }
  std::string folder = options.textureFolder.empty() ? textureFolder : options.textureFolder;
  std::string texture = resolveTexture(config.textureFileName, folder);
  return std::make_shared<Emitter>(runtime, std::move(config), std::move(texture));
}

Emitter::Emitter(Runtime& runtime, EmitterConfig config, std::string texturePath)
    : runtime_(runtime), system_(std::move(config)), texturePath_(std::move(texturePath)) {
  // Read from system_, as config has been moved from by now.
  blendMode = blendModeFromGL(system_.config().blendFuncSource, system_.config().blendFuncDestination);
  // Bound to the emitter's life: removing it ends its updates.
  runtime_.addFrameStep(FramePhase::Particles, [this](const FrameEvent& ev) { frame(ev); }, watch());
}

void Emitter::start() {
  if (paused_) {
    paused_ = false;
    // Resuming a running emitter must not start it afresh; one that was paused while not emitting
    // falls through and starts.
    if (system_.isEmitting()) return;
  }
  system_.start();
}

void Emitter::stop() {
  paused_ = false;
  system_.stop();
}

void Emitter::pause() { paused_ = true; }

Emitter::State Emitter::state() const {
  if (paused_) return State::Paused;
  return system_.isEmitting() ? State::Playing : State::Stopped;
}

void Emitter::frame(const FrameEvent& ev) {
  if (paused_) return;
  // A trail is born where the emitter stands in its parent and stays there.
  Point origin = system_.config().absolutePosition ? Point{x, y} : Point{};
  // The frame time is in milliseconds and the system takes seconds: 16 becomes 0.016. This also
  // runs after stop(); only a pause skips it.
  system_.update(ev.delta / 1000.0, runtime_.random(), origin);
}

void Emitter::drawSelf(RenderContext& ctx, const Matrix& m, double alpha) {
  const auto& ps = system_.particles();
  if (ps.empty()) return;
  // Trails are kept in the parent's frame: undo the emitter's own placement.
  Matrix frame = system_.config().absolutePosition ? m * localMatrix().inverse() : m;
  // Clearing keeps the capacity, so the buffers are reused from frame to frame.
  vertices_.clear();
  indices_.clear();
  vertices_.reserve(ps.size() * 4);
  indices_.reserve(ps.size() * 6);
  static constexpr double kCorners[4][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
  for (const Particle& p : ps) {
    if (p.size <= 0 || p.color.a <= 0) continue;
    double r = p.rotation * M_PI / 180.0;
    // Size is folded into the sine and cosine, so each corner is turned and scaled at once. With
    // size 10 and 90 degrees, corner (0.5, -0.5) lands at an offset of (5, 5).
    double cs = std::cos(r) * p.size, sn = std::sin(r) * p.size;
    Color c{p.color.r, p.color.g, p.color.b, p.color.a * alpha};
    int base = static_cast<int>(vertices_.size());
    for (const auto& k : kCorners) {
      Point local{p.position.x + k[0] * cs - k[1] * sn, p.position.y + k[0] * sn + k[1] * cs};
      vertices_.push_back(Vertex{frame.apply(local), c, Point{k[0] + 0.5, k[1] + 0.5}});
    }
    // Two triangles share the corners 0 and 2; the second quad has base 4 and adds 4, 5, 6, 4, 6,
    // 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }
  if (indices_.empty()) return;
  std::shared_ptr<Texture> texture = texturePath_.empty() ? nullptr : ctx.texture(texturePath_);
  ctx.drawTriangles(texture.get(), vertices_, indices_, blendMode);
}

}  // namespace engine
