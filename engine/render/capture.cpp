/*
 * Draws an object or a stage area into a surface, and turns such a surface into an image object or
 * a file. Both capture functions settle the parent matrix, area, scale and background, then meet
 * in capture, which does the checks and the drawing. The content rectangle travels with the pixels
 * so that imageOfCapture can restore size and place at whatever density was used.
 */
#include "engine/render/capture.h"

#include "engine/core/log.h"
#include "engine/io/folders.h"
#include "engine/render/imagefile.h"
#include "engine/render/sdlrenderer.h"

namespace engine {
namespace {

constexpr const char* kTag = "Capture";

// Captures need pixels: only the SDL renderer has them.
SdlRenderer* pixelRenderer(Renderer& renderer) {
  auto* sdl = dynamic_cast<SdlRenderer*>(&renderer);
  if (!sdl) log::error(kTag, std::string("no capture with the renderer ") + rendererKindName(renderer.kind()));
  return sdl;
}

const Stage* stageOf(const DisplayObject& object) {
  // An object without a parent is its own top; the cast then gives null unless that top is a
  // stage.
  const DisplayObject* top = &object;
  while (top->parent()) top = top->parent();
  return dynamic_cast<const Stage*>(top);
}

// The stage is shown at the renderer's output size, whether or not a frame
// has been drawn since that size was known.
double scaleFor(const Renderer& renderer, const DisplayObject& object, double pixelsPerUnit) {
  if (pixelsPerUnit > 0) return pixelsPerUnit;
  const Stage* stage = stageOf(object);
  if (!stage) return 1.0;
  // A local copy takes the current output size, so the stage's own area stays unchanged.
  ContentArea area = stage->contentArea();
  area.screenWidth = renderer.outputWidth();
  area.screenHeight = renderer.outputHeight();
  return area.scale();
}

std::optional<Capture> capture(Renderer& renderer, DisplayObject& root, const Matrix& parentMatrix,
                               const Bounds& area, double pixelsPerUnit, Color background) {
  SdlRenderer* sdl = pixelRenderer(renderer);
  if (!sdl) return std::nullopt;
  // Checked before drawing, since an area without width or height has no pixels to make a surface
  // from.
  if (area.empty() || area.width() <= 0 || area.height() <= 0) {
    log::error(kTag, "nothing to capture: the area is empty");
    return std::nullopt;
  }
  SurfacePtr pixels = sdl->drawToSurface(root, parentMatrix, area, pixelsPerUnit, background);
  if (!pixels) return std::nullopt;
  return Capture{std::move(pixels), area};
}

}  // namespace

std::optional<Capture> captureObject(Renderer& renderer, DisplayObject& object, double pixelsPerUnit) {
  // Drawing starts at the object, so its ancestors' placement must be passed in to agree with
  // contentBounds. A root gets the identity.
  Matrix parentMatrix = object.parent() ? object.parent()->contentMatrix() : Matrix{};
  return capture(renderer, object, parentMatrix, object.contentBounds(), scaleFor(renderer, object, pixelsPerUnit),
                 {0, 0, 0, 0});
}

std::optional<Capture> captureStageArea(Renderer& renderer, Stage& stage, const Bounds& area, double pixelsPerUnit) {
  return capture(renderer, stage, Matrix{}, area, scaleFor(renderer, stage, pixelsPerUnit), {0, 0, 0, 1});
}

std::shared_ptr<Image> imageOfCapture(Renderer& renderer, const Capture& capture) {
  SdlRenderer* sdl = pixelRenderer(renderer);
  if (!sdl || !capture.pixels) return nullptr;
  auto texture = sdl->textureOf(*capture.pixels);
  if (!texture) return nullptr;
  // Sized in content units, not pixels: a 100 by 50 area taken at 2 pixels a unit has 200 by 100
  // pixels but still shows as 100 by 50.
  auto image = std::make_shared<Image>(texture, capture.area.width(), capture.area.height());
  Point c = capture.area.center();
  image->x = c.x;
  image->y = c.y;
  return image;
}

bool saveCapture(const Capture& capture, const std::filesystem::path& folder, std::string_view fileName) {
  // Tested before any path is built, so a refused name never reaches the file system.
  if (!isSafeRelativeName(fileName)) {
    log::error(kTag, "refused to write outside its folder: " + std::string(fileName));
    return false;
  }
  if (!capture.pixels) {
    log::error(kTag, "no picture to save as " + std::string(fileName));
    return false;
  }
  return saveImageFile(*capture.pixels, folder / std::filesystem::path(std::string(fileName)));
}

}  // namespace engine
