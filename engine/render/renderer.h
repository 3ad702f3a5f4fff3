#pragma once
// A renderer draws the stage into its output, one frame at a time: SDL's
// renderer on OpenGL or in software, or nothing at all for fast tests. The
// content area is fitted into the output by the stage's scale rule, and the
// whole visible area of design space is drawn, margins included.
#include <string>

#include "engine/core/lifetime.h"
#include "engine/display/rendercontext.h"
#include "engine/display/stage.h"

namespace engine {

enum class RendererKind { OpenGL, Software, None };
const char* rendererKindName(RendererKind kind);

// What the last frame drew: nothing when nothing on the stage changed.
struct FrameStats {
  bool drawn = false;       // something was drawn (and so shown)
  int regions = 0;          // rectangles drawn again
  long long pixels = 0;     // their area
  int items = 0;            // triangle batches and masked sections drawn
};

class Renderer : public RenderContext {
 public:
  RendererKind kind() const { return kind_; }
  // The output's size in pixels.
  virtual int outputWidth() const = 0;
  virtual int outputHeight() const = 0;

  // Draws one frame of the stage and shows it. The stage's content area
  // takes the output's size first, so input maps onto what is shown. Only
  // what changed since the last frame is drawn; a frame in which nothing
  // changed draws and shows nothing.
  void renderStage(Stage& stage);
  // Draws one frame of the stage and writes the whole picture to a PNG file.
  bool screenshot(Stage& stage, const std::string& pngPath);
  const FrameStats& lastFrame() const { return stats_; }
  // The next frame is drawn whole (the window was uncovered, say).
  virtual void redrawAll() {}
  // Waits until the frame drawn so far is finished (for benchmarks).
  virtual void finish() {}

  // Ends with the renderer; steps bound to it stop then.
  LifeWatch watch() const { return life_.watch(); }

 protected:
  explicit Renderer(RendererKind kind) : kind_(kind) {}
  // Clears the output and maps content coordinates by the area from now on.
  virtual void beginFrame(const ContentArea& area) = 0;
  virtual void present() = 0;
  // Draws what the frame since beginFrame changed; false when nothing did,
  // and then there is nothing new to show.
  virtual bool finishFrame() { return true; }
  // Saves the frame drawn since beginFrame; false (logged) on failure.
  virtual bool saveFrame(const std::string& pngPath) = 0;
  // Before a screenshot is saved: whether the frame is right (a renderer
  // may check its picture against another way of drawing it).
  virtual bool checkFrame(Stage& stage) { return true; }
  // Records and draws one frame of the stage (beginFrame, then the tree).
  void drawStage(Stage& stage);

  FrameStats stats_;

 private:
  RendererKind kind_;
  LifeGuard life_;
};

}  // namespace engine
