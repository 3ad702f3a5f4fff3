#pragma once
// Captures: part of the display tree drawn offscreen into a picture, which
// becomes an image object or a PNG or JPEG file. A capture is drawn at once,
// between frames, and leaves the screen as it was.
//
// The picture is drawn at pixelsPerUnit pixels a design unit; 0 takes the
// scale at which the stage is shown (1 for an object on no stage), so a
// capture holds the pixels the screen would.
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/display/image.h"
#include "engine/display/stage.h"
#include "engine/render/renderer.h"
#include "engine/render/surface.h"

namespace engine {

struct Capture {
  SurfacePtr pixels;  // straight (not premultiplied) RGBA
  Bounds area;        // the content rectangle it shows
  int width() const { return pixels ? pixels->w : 0; }
  int height() const { return pixels ? pixels->h : 0; }
};

// An object as it looks where it stands (its parents' placement counts,
// their alpha does not), over transparency, covering its content bounds.
// Nothing (logged) when the renderer draws no pixels, the object covers no
// area or the picture would be too large.
std::optional<Capture> captureObject(Renderer& renderer, DisplayObject& object, double pixelsPerUnit = 0);

// A rectangle of content space as the stage shows it, over black.
std::optional<Capture> captureStageArea(Renderer& renderer, Stage& stage, const Bounds& area,
                                        double pixelsPerUnit = 0);

// An image object of the captured area's size, centred where the capture
// was taken (content coordinates), its picture a texture of the renderer.
// Null (logged) when no texture can be made.
std::shared_ptr<Image> imageOfCapture(Renderer& renderer, const Capture& capture);

// Writes the capture whole into folder as fileName, a PNG or JPEG file by
// its ending. A name that could leave the folder is refused. False (logged).
bool saveCapture(const Capture& capture, const std::filesystem::path& folder, std::string_view fileName);

}  // namespace engine
