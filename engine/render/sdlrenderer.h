#pragma once
// The renderer on SDL_Renderer: triangles through SDL_RenderGeometry, the
// clip stack as SDL clip rectangles, images through SDL_image and text
// through SDL_ttf, both cached.
//
// A frame of the stage is first recorded (drawlist.h), then compared with
// the last one; only the rectangles where they differ are drawn, clipped,
// into a retained picture of the stage, which is what is shown and what
// screenshots read. Inside such a rectangle drawing starts at the last
// opaque quad that covers it whole (and needs no clear then), and opaque
// batches draw without blending. A full redraw of every frame, the plain
// way, is kept as a switch (setFullRedraw, or ZENDRA_FULL_REDRAW=1) to
// check the pixels against. Captures draw at once, outside the frame.
// In a window, only the changed rectangles of the picture are put on the
// screen where GLX allows it (subbufferpresent.h). There the window's back
// buffer, which such copies leave as it is, is the retained picture itself:
// no texture of the window's size is held, and nothing is copied into the
// back buffer before it is shown. Headless, and wherever the window is
// swapped whole, the picture is a render-target texture.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/drawlist.h"
#include "engine/render/masklayers.h"
#include "engine/render/renderer.h"
#include "engine/render/sdltexture.h"
#include "engine/render/subbufferpresent.h"
#include "engine/render/surface.h"

namespace engine {

class SdlRenderer : public Renderer {
 public:
  // Takes ownership of renderer, and of target when it draws into a surface.
  SdlRenderer(SDL_Renderer* renderer, RendererKind kind, SDL_Surface* target = nullptr);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // SDL's name of the driver ("opengl", "software", ...).
  std::string driverName() const;
  int outputWidth() const override;
  int outputHeight() const override;

  void drawTriangles(const Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                     BlendMode blend) override;
  void pushClip(const Bounds& contentRect) override;
  void popClip() override;
  std::shared_ptr<Texture> texture(const std::string& path) override;
  std::shared_ptr<Texture> textTexture(const std::string& fontFile, int pixelSize, const std::string& line) override;
  void finish() override;
  bool pushMask(const MaskImage& mask, const std::array<Point, 4>& corners) override;
  void popMask(BlendMode blend) override;

  // Draws root, placed by parentMatrix, into a new picture of the content
  // rectangle area at pixelsPerUnit, cleared to background first; the
  // output is left as it was. Straight RGBA; null (logged) on failure.
  SurfacePtr drawToSurface(DisplayObject& root, const Matrix& parentMatrix, const Bounds& area,
                           double pixelsPerUnit, Color background);
  // A texture of this renderer holding the picture; null (logged).
  std::shared_ptr<Texture> textureOf(SDL_Surface& pixels);

  // Every frame drawn whole, everything blended, as before change was
  // followed.
  void setFullRedraw(bool full) { fullRedraw_ = full; }
  bool fullRedraw() const { return fullRedraw_; }
  // Off for headless runs: frames are kept in the picture, never shown.
  void setShowsFrames(bool shows) { showsFrames_ = shows; }
  // On for headless runs: every screenshot is drawn a second time in full
  // and must come out the same, pixel for pixel, or it is not written.
  void setChecksRedraw(bool checks) { checksRedraw_ = checks; }
  void redrawAll() override;
  // Off: every frame shown is swapped whole, never copied by its damage.
  void setPresentsDamage(bool presents) { presentsDamage_ = presents; }
  // Whether a texture of the output's size holds the picture (none while
  // the window's back buffer does).
  bool holdsPictureTexture() const { return picture_ != nullptr; }

 protected:
  void beginFrame(const ContentArea& area) override;
  bool finishFrame() override;
  void present() override;
  bool saveFrame(const std::string& pngPath) override;
  bool checkFrame(Stage& stage) override;

 private:
  struct Clip {
    SDL_Rect rect;
    bool empty;
  };
  SDL_FPoint toPixels(Point content) const;
  // Picture pixels land on window pixels unscaled (no logical size or scale).
  bool drawsOneToOne() const;
  // How frames reach the window, found when first asked.
  SubBufferPresent& presenter();
  // Whether this frame is drawn straight into the window's back buffer.
  bool drawsIntoWindow();
  // Shows what the frame drew into the back buffer.
  void showBackBuffer();
  void applyClip();
  void drawOffscreen(SDL_Texture* target, DisplayObject& root, const Matrix& parentMatrix, const Bounds& area,
                     double pixelsPerUnit, Color background);
  // The retained picture at the output's size; null when none can be had.
  SDL_Texture* picture();
  // What a region of the damage draws: the items from start on (the clear
  // first unless covered), but for those wholly beneath covers_[coversBegin,
  // coversEnd).
  struct RegionPass {
    SDL_Rect rect;
    std::uint32_t start;
    bool covered;
    std::size_t coversBegin, coversEnd;
  };
  RegionPass preparePass(const SDL_Rect& r);
  // Draws the recorded frame inside the damage, rectangles apart from each
  // other, on the current target.
  void drawRegions(const std::vector<SDL_Rect>& damage);
  void drawItem(std::size_t index, const SDL_Rect& r);
  const SDL_Rect* currentClip() const;
  // The picture's pixels (or the output's without one); empty on failure.
  std::vector<Uint32> readPicture();

  DrawList frame_, last_;
  bool recording_ = false;
  int recordedMasks_ = 0;
  std::shared_ptr<SdlTexture> picture_;
  bool fullRedraw_ = false;
  bool showsFrames_ = true;
  bool checksRedraw_ = false;
  static constexpr std::size_t kMaxCovers = 16;
  struct Cover {
    long long negArea;  // of the quad within the region, negated: largest first
    std::uint32_t index;
    bool operator<(const Cover& o) const { return negArea != o.negArea ? negArea < o.negArea : index < o.index; }
  };
  std::vector<Cover> covers_;  // opaque quads of the passes
  std::vector<RegionPass> passes_;
  std::vector<SDL_Rect> clears_;
  bool redrawAll_ = true;
  // What the last frame drew, for present() to show; the window's way of
  // showing it is found at the first present.
  std::vector<SDL_Rect> shown_;
  std::optional<SubBufferPresent> presenter_;
  bool presentsDamage_ = true;
  bool intoWindow_ = false;  // the last frame was drawn into the back buffer

  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // textures ask it
  ImageCache images_;
  TextCache texts_;
  MaskLayers masks_{renderer_, alive_};
  std::vector<Clip> clips_;
  std::vector<SDL_Vertex> scratch_;
  double scale_ = 1, originX_ = 0, originY_ = 0;
};

}  // namespace engine
