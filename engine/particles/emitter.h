#pragma once
// A particle emitter as a display object. It moves its particles in the
// runtime's particle phase, on the runtime's clock and with the runtime's
// seedable random generator, and draws them as textured squares in one
// batch. It starts emitting as soon as it is made.
//
// The emitter's own bounds are the point at its origin, so that a group
// anchored on its content places the emitter, not its passing particles.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/runtime.h"
#include "engine/display/displayobject.h"
#include "engine/particles/particlesystem.h"

namespace engine {

struct EmitterOptions {
  // Replaces the red, green and blue of both the start and finish colours;
  // their alphas stay as described.
  std::optional<Color> color;
  // Folder of textureFileName; empty: the description's own folder.
  std::string textureFolder;
};

class Emitter : public DisplayObject {
 public:
  enum class State { Playing, Paused, Stopped };

  // A missing or malformed description logs an error and gives an emitter
  // that draws nothing; never null.
  static std::shared_ptr<Emitter> fromFile(Runtime& runtime, const std::string& path,
                                           const EmitterOptions& options = {});
  static std::shared_ptr<Emitter> fromJson(Runtime& runtime, const nlohmann::json& description,
                                           const std::string& textureFolder, const EmitterOptions& options = {},
                                           const std::string& where = "emitter description");

  Emitter(Runtime& runtime, EmitterConfig config, std::string texturePath);

  std::string typeName() const override { return "emitter"; }
  Bounds selfBounds() const override { return {0, 0, 0, 0}; }

  // start() resumes a paused emitter, or emits again from the beginning;
  // stop() ends emission and lets the particles live out; pause() freezes
  // the emitter and its particles.
  void start();
  void stop();
  void pause();
  State state() const;

  std::size_t particleCount() const { return system_.particles().size(); }
  const std::vector<Particle>& particles() const { return system_.particles(); }
  const EmitterConfig& config() const { return system_.config(); }
  const std::string& texturePath() const { return texturePath_; }

 protected:
  void drawSelf(RenderContext& ctx, const Matrix& m, double alpha) override;

 private:
  void frame(const FrameEvent& ev);

  Runtime& runtime_;
  ParticleSystem system_;
  std::string texturePath_;
  bool paused_ = false;
  // Reused from frame to frame.
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

using EmitterPtr = std::shared_ptr<Emitter>;

}  // namespace engine
