#include "app/specialgames/paint/paintcanvas.h"

#include <cmath>
#include <utility>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/anim/easing.h"
#include "engine/anim/transitions.h"
#include "engine/core/log.h"
#include "engine/display/paint.h"
#include "engine/render/capture.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr const char* kTag = "PaintCanvas";
// A stroke's pieces wait this long before they are captured, and the
// captured pieces this long again before they go.
constexpr double kFlattenDelayMs = 25;
constexpr double kPopMs = 300;
constexpr double kImageBrushSize = 80;

engine::Point lerp(engine::Point from, engine::Point to, double t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

engine::Color hexColor(std::string_view hex) { return hex2rgb(hex); }

}  // namespace

PaintCanvas::PaintCanvas(std::string resourcesPath, std::string baseDir)
    : resourcesPath_(pathPrefixFor(resourcesPath)), basePath_(std::move(baseDir)) {
  displayGroup_ = std::make_shared<engine::Group>();
  drawingCanvas_ = engine::make<engine::Group>(displayGroup_.get());
  const double w = gEngine ? gEngine->settings().contentWidth : 1332;
  const double h = gEngine ? gEngine->settings().contentHeight : 960;
  sheet_ = engine::make<engine::Rect>(drawingCanvas_.get(), 0, 0, w, h);
  sheet_->fill = hexColor(canvasColor_);
  sheet_->isHitTestable = true;
  sheet_->name = "canvassheet";
}

PaintCanvas::~PaintCanvas() {
  if (gEngine && timer_) gEngine->timers().cancel(timer_);
  displayGroup_->removeSelf();
}

void PaintCanvas::build() {
  displayGroup_->touch().add([this](const engine::TouchEvent& e) { return onPaint(e); }, displayGroup_->watch());
}

void PaintCanvas::setColor(const std::string& hex) { color_ = hex2rgb(hex); }

void PaintCanvas::setCanvasColor(const std::string& hex) {
  canvasColor_ = hex;
  sheet_->fill = hexColor(hex).withAlpha(sheetTransparent_ ? 0 : 1);
}

void PaintCanvas::setSheetTransparent(bool transparent) {
  sheetTransparent_ = transparent;
  sheet_->fill = hexColor(canvasColor_).withAlpha(transparent ? 0 : 1);
}

bool PaintCanvas::isDark() const { return paint::isDarkColor(hexColor(canvasColor_)); }

int PaintCanvas::random(int n) {
  return gEngine ? static_cast<int>(gEngine->runtime().random().upTo(n)) : 1;
}

bool PaintCanvas::onPaint(const engine::TouchEvent& event) {
  if (drawingCanvas_->isRemoved()) return true;
  const engine::Point at = displayGroup_->contentToLocal({event.x, event.y});
  switch (event.phase) {
    case engine::TouchPhase::Began:
      if (touch_) return true;  // one finger paints at a time
      touch_ = event.id;
      if (gEngine) gEngine->input().setFocus(displayGroup_.get(), event.id);
      beginStroke(at);
      lastPoint_ = at;
      return true;
    case engine::TouchPhase::Moved:
      if (touch_ != event.id || !lastPoint_) return true;
      if (at.x == lastPoint_->x && at.y == lastPoint_->y) return true;
      drawLine(*lastPoint_, at);
      lastPoint_ = at;
      return true;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Cancelled:
      if (touch_ != event.id) return true;
      if (gEngine) gEngine->input().setFocus(nullptr, event.id);
      touch_.reset();
      lastPoint_.reset();
      endStroke(at);
      return true;
  }
  return true;
}

void PaintCanvas::beginStroke(engine::Point at) {
  speed_.reset();
  drawStart(at);
}

void PaintCanvas::drawStart(engine::Point at) {
  if (brushType_ == "marker") addDisc(at, brushSize() / 4 + 1, paint::shifted(color_, -0.05));
}

void PaintCanvas::drawEnd(engine::Point at) { drawStart(at); }

void PaintCanvas::endStroke(engine::Point at) {
  drawEnd(at);
  if (brushType_ == "eraser" && sheetTransparent_) {
    for (auto& piece : lines_) piece->blendMode = engine::BlendMode::Clear;
  }
  if (capturing_) {
    flattenAgain_ = true;  // this stroke's pieces reach the next flatten
  } else {
    scheduleFlatten();
  }
  strokeColor_.reset();
  neonCore_.reset();
}

void PaintCanvas::scheduleFlatten() {
  if (!gEngine) return;
  capturing_ = true;
  timer_ = gEngine->timers().performWithDelay(
      kFlattenDelayMs,
      [this](const engine::Timer&) {
        if (!captureScreen()) capturing_ = false;
      },
      1, drawingCanvas_->watch());
}

void PaintCanvas::drawLine(engine::Point from, engine::Point to) {
  const double v = speed_.add(std::hypot(to.x - from.x, to.y - from.y));
  const auto& t = brushType_;
  if (t == "pencil") drawPencilLine(from, to, v);
  else if (t == "brush") drawBrushLine(from, to, v);
  else if (t == "marker") drawMarkerLine(from, to, v);
  else if (t == "eraser") drawEraserLine(from, to, v);
  else if (t == "neon") drawNeonLine(from, to, v);
  else if (t == "fur") drawFurLine(from, to, v);
  else if (t == "sparkle") drawSparkleLine(from, to, v);
  else if (t == "star") drawStarLine(from, to, v);
  else if (t == "flowers") drawIconLine(from, "flower", 360);
  else if (t == "hearts") drawIconLine(from, "heart", 40);
  else if (t == "rainbow") drawRainbowLine(from, to, v);
  isBlank_ = false;
}

template <class T>
std::shared_ptr<T> PaintCanvas::addPiece(std::shared_ptr<T> piece) {
  drawingCanvas_->insert(piece);
  lines_.push_back(piece);
  return piece;
}

void PaintCanvas::addLine(engine::Point from, engine::Point to, double width, engine::Color color) {
  auto line = addPiece(std::make_shared<engine::Line>(from.x, from.y, to.x, to.y));
  line->strokeWidth = width;
  line->stroke = color;
}

void PaintCanvas::addDisc(engine::Point at, double radius, engine::Color color) {
  auto disc = addPiece(std::make_shared<engine::Circle>(at.x, at.y, radius));
  disc->fill = color;
}

std::shared_ptr<engine::Image> PaintCanvas::addImage(const std::string& file, engine::Point at, double w,
                                                     double h) {
  auto image = addPiece(std::make_shared<engine::Image>(resourcesPath_ + file, w, h));
  image->x = at.x;
  image->y = at.y;
  return image;
}

void PaintCanvas::firstPieceToFront() {
  if (!lines_.empty()) lines_.front()->toFront();
}

engine::Color PaintCanvas::glowColor(bool sparkle) {
  return sparkle ? hexColor(paint::sparkleColor(random(7)))
                 : hexColor(paint::kGlowColors[static_cast<std::size_t>(random(8) - 1)]);
}

void PaintCanvas::drawPencilLine(engine::Point from, engine::Point to, double v) {
  const double s = brushSize();
  auto rect = [&](engine::Point centre, double w, double h, double alpha) {
    auto r = addPiece(std::make_shared<engine::Rect>(centre.x, centre.y, w, h));
    r->setFillPattern(engine::ImagePattern{resourcesPath_ + "pencilpattern.png", 1, 1, double(random(360))});
    r->fill = color_.withAlpha(alpha);
    r->alpha = alpha;
  };
  if (v > 7) {
    const int n = static_cast<int>(std::floor(v));
    for (int i = 1; i <= n; ++i) rect(lerp(from, to, (i - 1) / v), s, s, 0.6);
    return;
  }
  const auto box = paint::slowPencilRect(from, to, s);
  rect(box.center(), box.width(), box.height(), 1);
}

void PaintCanvas::drawBrushLine(engine::Point from, engine::Point to, double v) {
  const auto style = paint::brushStyle(brushSize(), v, color_);
  addLine(from, to, style.width, style.color);
  addDisc(to, style.width / 2, style.color);
}

void PaintCanvas::drawMarkerLine(engine::Point from, engine::Point to, double v) {
  const double m = paint::slowWiderWidth(brushSize(), v);
  addLine(from, to, m, color_);
  addDisc(to, m / 2, v < 3 ? paint::shifted(color_, -0.05) : color_);
  firstPieceToFront();
}

void PaintCanvas::drawRainbowLine(engine::Point from, engine::Point to, double v) {
  const auto c = rainbow_.advance(v);
  const double r = paint::slowWiderWidth(brushSize(), v);
  addLine(from, to, r, c);
  addDisc(to, r / 2, v < 3 ? paint::shifted(c, -0.05) : c);
  firstPieceToFront();
}

void PaintCanvas::drawEraserLine(engine::Point from, engine::Point to, double) {
  // The eraser keeps its width whatever the size factor.
  const double width = paint::kBrushSize / 2 * 4;
  const auto c = hexColor(canvasColor_);
  addLine(from, to, width, c);
  addDisc(to, width / 2, c);
}

void PaintCanvas::drawNeonLine(engine::Point from, engine::Point to, double v) {
  if (!strokeColor_) strokeColor_ = glowColor(false);
  const int n = static_cast<int>(std::floor(v));
  for (int i = 1; i <= n; ++i) {
    auto glow = addImage("neonpattern.png", lerp(from, to, (i - 1) / v), kImageBrushSize, kImageBrushSize);
    glow->fill = *strokeColor_;
    glow->alpha = 0.2;
    if (isDark()) glow->blendMode = engine::BlendMode::Add;
  }
  // A core line taken by a flatten mid-stroke is gone: a new one goes on.
  if (auto core = neonCore_.lock(); core && !core->isRemoved()) {
    core->append(to.x, to.y);
    core->toFront();
    return;
  }
  auto core = addPiece(std::make_shared<engine::Line>(from.x, from.y, to.x, to.y));
  core->strokeWidth = 10;
  core->stroke = {1, 1, 1, 1};
  neonCore_ = core;
}

void PaintCanvas::drawFurLine(engine::Point from, engine::Point, double) {
  if (!strokeColor_) strokeColor_ = glowColor(false);
  auto fur = addImage("furpattern.png", from, kImageBrushSize, kImageBrushSize);
  fur->rotation = random(360);
  fur->fill = *strokeColor_;
  fur->alpha = 0.3;
  if (isDark()) fur->blendMode = engine::BlendMode::Add;
}

void PaintCanvas::drawSparkleLine(engine::Point from, engine::Point, double v) {
  if (!strokeColor_) strokeColor_ = glowColor(true);
  const int n = static_cast<int>(std::floor(v));
  for (int i = 1; i <= n; i += 2) {
    auto sparkle = addImage("sparklepattern.png", from, kImageBrushSize, kImageBrushSize);
    const double scale = random(100) / 100.0;
    sparkle->xScale = sparkle->yScale = scale;
    sparkle->rotation = random(360);
    sparkle->fill = *strokeColor_;
    sparkle->alpha = 0.3;
    if (isDark()) sparkle->blendMode = engine::BlendMode::Add;
  }
}

void PaintCanvas::popIn(const std::shared_ptr<engine::Image>& image, engine::Point at,
                        std::optional<double> turnTo) {
  image->xScale = image->yScale = 0.00001;
  image->alpha = 0;
  if (!gEngine) return;
  engine::TransitionParams p;
  p.time = kPopMs;
  p.easing = engine::easing::outQuad;
  const double scale = random(100) / 100.0;
  p.set("xScale", scale).set("yScale", scale).set("alpha", 1);
  if (turnTo) p.set("rotation", *turnTo);
  p.set("x", at.x + random(30) - 15).set("y", at.y + random(30) - 15);
  gEngine->transitions().to(image, std::move(p));
}

void PaintCanvas::drawStarLine(engine::Point from, engine::Point, double) {
  auto star = addImage("starpattern.png", from, 43, 40);
  star->fill = glowColor(false);
  if (isDark()) star->blendMode = engine::BlendMode::Add;
  popIn(star, from, random(360));
}

void PaintCanvas::drawIconLine(engine::Point from, const std::string& prefix, double angle) {
  auto icon = addImage(prefix + std::to_string(random(6)) + ".png", from, 40, 40);
  icon->rotation = random(static_cast<int>(2 * angle)) - angle;
  popIn(icon, from);
}

bool PaintCanvas::captureScreen() {
  if (drawingCanvas_->isRemoved()) return false;
  auto* renderer = gEngine ? gEngine->renderer() : nullptr;
  if (!renderer) {
    engine::log::error(kTag, "no renderer to flatten the drawing with; its pieces stay");
    return false;
  }
  auto shot = engine::captureObject(*renderer, *drawingCanvas_, 0);
  auto image = shot ? engine::imageOfCapture(*renderer, *shot) : nullptr;
  if (!image) {
    engine::log::error(kTag, "the drawing could not be flattened; its pieces stay");
    return false;
  }
  const auto centre = drawingCanvas_->contentToLocal(shot->area.center());
  image->x = centre.x;
  image->y = centre.y;
  image->name = "mergeddraw";
  drawingCanvas_->insert(image);
  if (mergedDraw_) mergedDraw_->removeSelf();
  mergedDraw_ = image;
  captured_ = lines_.size();
  capturing_ = true;
  timer_ = gEngine->timers().performWithDelay(
      kFlattenDelayMs, [this](const engine::Timer&) { destroyLines(); }, 1, drawingCanvas_->watch());
  return true;
}

void PaintCanvas::destroyLines() {
  const auto held = std::min(captured_, lines_.size());
  for (std::size_t i = 0; i < held; ++i) lines_[i]->removeSelf();
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(held));
  captured_ = 0;
  capturing_ = false;
  if (flattenAgain_) {
    flattenAgain_ = false;
    scheduleFlatten();
  }
}

void PaintCanvas::eraseCanvas() {
  if (mergedDraw_) mergedDraw_->removeSelf();
  mergedDraw_.reset();
  for (auto& piece : lines_) piece->removeSelf();
  lines_.clear();
  captured_ = 0;
  neonCore_.reset();
}

}  // namespace zendra
