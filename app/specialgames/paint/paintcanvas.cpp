/*
 * Turns touches on a canvas group into strokes and keeps the result cheap to display. onPaint
 * feeds beginStroke, drawLine and endStroke; each brush adds display pieces through addPiece, and
 * endStroke starts a two-step flatten in which captureScreen merges the drawing group into one
 * image and destroyLines later drops the pieces that image holds. The flags capturing_ and
 * flattenAgain_ and the count captured_ tie these steps together, so code that removes pieces has
 * to keep them in step. The rest swaps backgrounds, tracks stickers, and captures the whole canvas
 * to save or mail it, with isBlank_ deciding whether a background change asks first.
 */
#include "app/specialgames/paint/paintcanvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/libs/localize.h"
#include "app/core/config.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "app/core/libs/widgets/elasticpress.h"
#include "app/scenes/genericpopup.h"
#include "app/specialgames/paint/camerapopup.h"
#include "app/specialgames/paint/paintshare.h"
#include "engine/io/files.h"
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
// Width and height of the neon, fur and sparkle images; the size factor does not change them.
constexpr double kImageBrushSize = 80;
// A stored photo waits this long before it becomes the background.
constexpr double kPhotoDelayMs = 1500;
constexpr const char* kSpeechFolder = "specialgames/paint/speech/";
constexpr const char* kAskVoice = "G_21.mp3";
constexpr const char* kSavedVoice = "G_23.mp3";
constexpr const char* kSaveFailedVoice = "paintcanvas_savefailed.mp3";
constexpr const char* kAskText = "Are you sure you want to delete your drawing?";
constexpr const char* kSavedText = "Your drawing has been saved in the photo gallery.";
constexpr const char* kSaveFailedText = "Your drawing could not be saved.";
// The picture a save hands to the photo library, removed once it is there.
constexpr const char* kSaveFile = "tosave.png";

// t = 0 gives from and t = 1 gives to; t is not clamped. The brushes pass (i - 1) / v, which stays
// below 1.
engine::Point lerp(engine::Point from, engine::Point to, double t) {
  return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

engine::Color hexColor(std::string_view hex) { return hex2rgb(hex); }

// Without a localizer the text comes back unchanged. It is also handed to the mail body builder as
// a plain function.
std::string translate(const std::string& text) { return _ ? _->t(text) : text; }

// "#" and six hexadecimal digits.
bool isColorText(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return false;
  // std::isxdigit is undefined for negative values, which a plain char can hold for a non-ASCII
  // byte, hence the cast. "#12ab9F" passes, while "#fff" has already failed on its length.
  for (std::size_t i = 1; i < text.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// Zero means no timer. The id is taken by reference and zeroed even without an engine, so a
// repeated call cancels nothing twice and isPhotoPending reads false afterwards.
void cancelTimer(engine::TimerId& timer) {
  if (gEngine && timer) gEngine->timers().cancel(timer);
  timer = 0;
}

}  // namespace

// Builds the fixed part of the tree: the display group holds the drawing group, whose first child
// is the sheet, so strokes land above it. Without an engine the sheet takes 1332 by 960. No touch
// is handled until build() is called.
PaintCanvas::PaintCanvas(std::string resourcesPath, std::string baseDir)
    : folder_(resourcesPath), resourcesPath_(pathPrefixFor(resourcesPath)), basePath_(std::move(baseDir)) {
  displayGroup_ = std::make_shared<engine::Group>();
  drawingCanvas_ = engine::make<engine::Group>(displayGroup_.get());
  const double w = gEngine ? gEngine->settings().contentWidth : 1332;
  const double h = gEngine ? gEngine->settings().contentHeight : 960;
  sheet_ = engine::make<engine::Rect>(drawingCanvas_.get(), 0, 0, w, h);
  sheet_->fill = hexColor(canvasColor_);
  sheet_->isHitTestable = true;
  sheet_->name = "canvassheet";
}

PaintCanvas::~PaintCanvas() { destroy(); }

// Also run by the destructor, so it can run a second time after an explicit call; that is why the
// timer ids and the voice handle are cleared once used.
void PaintCanvas::destroy() {
  cancelTimer(timer_);
  cancelTimer(photoTimer_);
  // The camera and question popups hold a watch on this guard and test it before calling back,
  // since they may answer after the canvas has gone.
  life_.end();
  drawingCanvas_->removeSelf();
  displayGroup_->removeSelf();
  stickers_.clear();
  vectorBg_.reset();
  vectorBgRef_.reset();
  if (gEngine && messageVoice_) gEngine->audio().dispose(messageVoice_);
  messageVoice_ = {};
}

// Photos and mail are filled in separately: a device set with only a mail composer keeps it and
// gains the desktop photo library. Without an engine either may stay null, so callers test them
// before use.
const PaintDevice& PaintCanvas::device() {
  if ((!device_.photos || !device_.mail) && gEngine) {
    PaintDevice desktop = desktopPaintDevice(*gEngine);
    if (!device_.photos) device_.photos = desktop.photos;
    if (!device_.mail) device_.mail = desktop.mail;
  }
  return device_;
}

void PaintCanvas::build() {
  displayGroup_->touch().add([this](const engine::TouchEvent& e) { return onPaint(e); }, displayGroup_->watch());
}

// The pencil, brush and marker read this colour for each piece, so a change in mid-stroke shows
// from the next segment. The bucket uses it too; neon, fur, sparkle, star and rainbow choose their
// own colours.
void PaintCanvas::setColor(const std::string& hex) { color_ = hex2rgb(hex); }

void PaintCanvas::setCanvasColor(const std::string& hex) {
  if (!isColorText(hex)) {
    engine::log::error(kTag, "no canvas colour \"" + hex + "\" (\"#rrggbb\"); the sheet keeps " + canvasColor_);
    return;
  }
  canvasColor_ = hex;
  // The alpha follows the current sheet mode, so a new colour does not cover a picture lying under
  // a transparent sheet.
  sheet_->fill = hexColor(hex).withAlpha(sheetTransparent_ ? 0 : 1);
}

// Only the alpha changes. canvasColor_ is kept, so the colour returns when the sheet turns opaque,
// and isDark goes on judging by it while a picture shows.
void PaintCanvas::setSheetTransparent(bool transparent) {
  sheetTransparent_ = transparent;
  sheet_->fill = hexColor(canvasColor_).withAlpha(transparent ? 0 : 1);
}

bool PaintCanvas::isDark() const { return paint::isDarkColor(hexColor(canvasColor_)); }

// Callers need a value from 1 to n: glowColor subtracts one to get an index, and a 0 there would
// wrap round to a huge one. Without an engine the result is 1.
int PaintCanvas::random(int n) {
  return gEngine ? static_cast<int>(gEngine->runtime().random().upTo(n)) : 1;
}

// Works in canvas-group coordinates and follows only the finger whose id is in touch_; events of
// other fingers are consumed without drawing. Each move draws one segment from lastPoint_ to the
// new position.
bool PaintCanvas::onPaint(const engine::TouchEvent& event) {
  if (drawingCanvas_->isRemoved()) return true;
  const engine::Point at = displayGroup_->contentToLocal({event.x, event.y});
  switch (event.phase) {
    case engine::TouchPhase::Began:
      if (touch_) return true;  // one finger paints at a time
      touch_ = event.id;
      // The focus is set for this touch id and given back with the same id when the touch ends or
      // is cancelled.
      if (gEngine) gEngine->input().setFocus(displayGroup_.get(), event.id);
      beginStroke(at);
      lastPoint_ = at;
      return true;
    case engine::TouchPhase::Moved:
      if (touch_ != event.id || !lastPoint_) return true;
      // A repeated position is dropped, so it adds neither a zero distance to speed_ nor a piece
      // without length.
      if (at.x == lastPoint_->x && at.y == lastPoint_->y) return true;
      drawLine(*lastPoint_, at);
      lastPoint_ = at;
      return true;
    case engine::TouchPhase::Ended:
    // A cancelled touch ends the stroke like a lifted finger, so its pieces are still flattened
    // and the next touch can paint.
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

// Only the marker puts a dot at both ends of a stroke; a brushSize() of 20 gives a radius of 20 /
// 4 + 1 = 6. A tap without movement therefore shows a marker dot, while the other brushes draw
// nothing.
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
  // Forgetting both here gives the next stroke a fresh glow colour and its own neon core;
  // otherwise its first segment would be appended to the end of the last stroke's core.
  strokeColor_.reset();
  neonCore_.reset();
}

// capturing_ is set before the wait, not at the capture, so a stroke ending meanwhile sets
// flattenAgain_ instead of starting a second timer. A stroke that ends at 0 ms is captured at
// about 25 ms and loses its pieces at about 50 ms. Without an engine the pieces simply stay.
void PaintCanvas::scheduleFlatten() {
  if (!gEngine) return;
  capturing_ = true;
  timer_ = gEngine->timers().performWithDelay(
      kFlattenDelayMs,
      [this](const engine::Timer&) {
        // After a failed capture destroyLines is not scheduled, so the flag is cleared here; the
        // next stroke's end then tries again with the pieces still in place.
        if (!captureScreen()) capturing_ = false;
      },
      1, drawingCanvas_->watch());
}

void PaintCanvas::drawLine(engine::Point from, engine::Point to) {
  // The segment length, for example 5 for a step of 3 across and 4 down, goes into speed_, and the
  // resulting v sets the width, the number of stamps or the colour step of most brushes. A type
  // without a branch below, such as "bucket", draws no piece.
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
  // From here on a background choice asks before it replaces the canvas.
  isBlank_ = false;
}

// captureScreen moves the current group away, so a new one is made on demand and lands above the
// flattened image. lines_ grows in drawing order, which lets captured_ describe the held pieces as
// a simple prefix.
template <class T>
std::shared_ptr<T> PaintCanvas::addPiece(std::shared_ptr<T> piece) {
  if (!pieces_ || pieces_->isRemoved()) {
    pieces_ = engine::make<engine::Group>(drawingCanvas_.get());
    pieces_->name = "pieces";
  }
  pieces_->insert(piece);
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

// Lifts the oldest live piece above its siblings after each marker or rainbow segment. If no
// pieces were left when a marker stroke began, that piece is the stroke's start dot. The order in
// lines_ does not change, so captured_ still fits.
void PaintCanvas::firstPieceToFront() {
  if (!lines_.empty()) lines_.front()->toFront();
}

engine::Color PaintCanvas::glowColor(bool sparkle) {
  return sparkle ? hexColor(paint::sparkleColor(random(7)))
                 : hexColor(paint::kGlowColors[static_cast<std::size_t>(random(8) - 1)]);
}

// Fast segments are a row of squares, slow ones a single rectangle around the segment. With v =
// 8.5 there are 8 squares, at t = 0, 1/8.5 and so on up to 7/8.5 (about 0.82); the end point is
// left to the next segment, which starts there.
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
  // A disc of half the line's width rounds the joint, so segments that meet at an angle leave no
  // notch.
  addDisc(to, style.width / 2, style.color);
}

void PaintCanvas::drawMarkerLine(engine::Point from, engine::Point to, double v) {
  const double m = paint::slowWiderWidth(brushSize(), v);
  addLine(from, to, m, color_);
  // Below a v of 3 the joint takes a slightly shifted colour, so slow marker strokes show blots.
  addDisc(to, m / 2, v < 3 ? paint::shifted(color_, -0.05) : color_);
  firstPieceToFront();
}

void PaintCanvas::drawRainbowLine(engine::Point from, engine::Point to, double v) {
  // beginStroke does not reset rainbow_, so a new stroke continues the colours where the last one
  // stopped.
  const auto c = rainbow_.advance(v);
  const double r = paint::slowWiderWidth(brushSize(), v);
  addLine(from, to, r, c);
  addDisc(to, r / 2, v < 3 ? paint::shifted(c, -0.05) : c);
  firstPieceToFront();
}

void PaintCanvas::drawEraserLine(engine::Point from, engine::Point to, double) {
  // The eraser keeps its width whatever the size factor.
  const double width = paint::kBrushSize / 2 * 4;
  // The rubbed path is drawn in the sheet's colour on either kind of sheet; the blend mode for a
  // transparent sheet is set only in endStroke.
  const auto c = hexColor(canvasColor_);
  addLine(from, to, width, c);
  addDisc(to, width / 2, c);
}

// Lays floor(v) faint glows along the segment, then extends one white core line over them. With v
// = 3.7 the glows lie at t = 0, 0.27 and 0.54. With v below 1 the loop does not run, so there is
// no division by zero and only the core grows.
void PaintCanvas::drawNeonLine(engine::Point from, engine::Point to, double v) {
  if (!strokeColor_) strokeColor_ = glowColor(false);
  const int n = static_cast<int>(std::floor(v));
  for (int i = 1; i <= n; ++i) {
    auto glow = addImage("neonpattern.png", lerp(from, to, (i - 1) / v), kImageBrushSize, kImageBrushSize);
    glow->fill = *strokeColor_;
    glow->alpha = 0.2;
    // Additive blending brightens what lies below, which would vanish on a white sheet, so it is
    // kept for dark canvas colours. Fur, sparkle and star follow the same rule.
    if (isDark()) glow->blendMode = engine::BlendMode::Add;
  }
  // A core line taken by a flatten mid-stroke is gone: a new one goes on.
  if (auto core = neonCore_.lock(); core && !core->isRemoved()) {
    core->append(to.x, to.y);
    // The glows just added lie above the core, so it is raised again after each segment.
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
  // One image per segment, placed at its start, so the spacing follows how far the finger moved
  // between two events.
  auto fur = addImage("furpattern.png", from, kImageBrushSize, kImageBrushSize);
  fur->rotation = random(360);
  fur->fill = *strokeColor_;
  fur->alpha = 0.3;
  if (isDark()) fur->blendMode = engine::BlendMode::Add;
}

void PaintCanvas::drawSparkleLine(engine::Point from, engine::Point, double v) {
  if (!strokeColor_) strokeColor_ = glowColor(true);
  const int n = static_cast<int>(std::floor(v));
  // Every second step gives about half as many images as v: v = 5 runs i = 1, 3, 5 and adds three,
  // v = 0.8 adds none. They all share the point from and differ in scale and rotation only.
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

// The image starts out invisible and the transition does the rest, so without an engine it stays
// invisible. The final scale lies between 0.01 and 1.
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
  // The drift is lopsided by one: random(30) runs from 1 to 30, so each axis moves by -14 to 15.
  p.set("x", at.x + random(30) - 15).set("y", at.y + random(30) - 15);
  gEngine->transitions().to(image, std::move(p));
}

void PaintCanvas::drawStarLine(engine::Point from, engine::Point, double) {
  auto star = addImage("starpattern.png", from, 43, 40);
  // Each star gets its own glow colour, unlike neon, fur and sparkle, which keep one for the whole
  // stroke.
  star->fill = glowColor(false);
  if (isDark()) star->blendMode = engine::BlendMode::Add;
  popIn(star, from, random(360));
}

void PaintCanvas::drawIconLine(engine::Point from, const std::string& prefix, double angle) {
  auto icon = addImage(prefix + std::to_string(random(6)) + ".png", from, 40, 40);
  // Turns the icon to either side of upright. Hearts pass 40, so random(80) - 40 gives -39 to 40
  // degrees; flowers pass 360 and may face any way.
  icon->rotation = random(static_cast<int>(2 * angle)) - angle;
  popIn(icon, from);
}

// The capture takes in the sheet, the previous flattened image and the pieces, so the new image
// can replace them all. A failure returns before anything is changed.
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
  setMergedDraw(image, *shot);
  // Counts the pieces the image holds, so destroyLines can tell them from later ones: with 120
  // pieces now and 8 more drawn during the wait, the first 120 go and 8 stay.
  captured_ = lines_.size();
  // The pieces drawn from now on go into a new group above the image.
  if (pieces_) heldPieces_.push_back(std::move(pieces_));
  pieces_.reset();
  // Set again because this method is public and may be called without scheduleFlatten.
  capturing_ = true;
  timer_ = gEngine->timers().performWithDelay(
      kFlattenDelayMs, [this](const engine::Timer&) { destroyLines(); }, 1, drawingCanvas_->watch());
  return true;
}

void PaintCanvas::destroyLines() {
  // The minimum keeps the erase inside the list if it is now shorter than at the capture. Without
  // a finished capture the count is 0 and no piece leaves the list.
  const auto held = std::min(captured_, lines_.size());
  // The held pieces go with their groups, a few removals however many
  // pieces the strokes drew.
  for (auto& group : heldPieces_) group->removeSelf();
  heldPieces_.clear();
  lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(held));
  captured_ = 0;
  // Has to come before scheduleFlatten, which sets the flag again; the other way round it would
  // read false while a flatten is waiting.
  capturing_ = false;
  if (flattenAgain_) {
    flattenAgain_ = false;
    scheduleFlatten();
  }
}

// Leaves isBlank_ alone; changeBackground and resetCanvas set it themselves.
void PaintCanvas::eraseCanvas() {
  if (mergedDraw_) mergedDraw_->removeSelf();
  mergedDraw_.reset();
  removeAllPieces();
}

void PaintCanvas::removeAllPieces() {
  for (auto& group : heldPieces_) group->removeSelf();
  heldPieces_.clear();
  if (pieces_) pieces_->removeSelf();
  pieces_.reset();
  lines_.clear();
  // Goes together with clearing the list: a destroyLines still waiting would otherwise erase that
  // many pieces of newer strokes.
  captured_ = 0;
  neonCore_.reset();
}

}  // namespace zendra

namespace zendra {

// --- Backgrounds -----------------------------------------------------------

std::string PaintCanvas::nextPhotoName() const { return paintbackground::photoFileName(customImageIndex_); }

void PaintCanvas::setVectorialBackground(const BackgroundChoice& choice) {
  if (choice.value == "custom") {
    choosePhoto();
    return;
  }
  BackgroundChoice chosen = choice;
  // Only onPhotoStored may lead to showPhoto, so the flag is cleared on a choice that comes from
  // the menu.
  chosen.isCustom = false;
  if (isBlank_ && stickers_.empty()) {
    changeBackground(chosen);
    return;
  }
  askBeforeReplacing(chosen);
}

void PaintCanvas::askBeforeReplacing(const BackgroundChoice& choice) {
  elasticpress::playTapSound();
  // The choice is captured by value, as the answer comes after this call has returned. Any answer
  // but yes leaves the canvas untouched.
  showMessage(kAskText, kAskVoice, true, [this, choice, alive = life_.watch()](bool yes) {
    if (yes && alive.alive()) changeBackground(choice);
  });
}

void PaintCanvas::choosePhoto() {
  if (!gEngine) return;
  CameraPopupParams params;
  // The name comes from customImageIndex_, which moves on only in showPhoto, so the popup stores
  // the photo under the name showPhoto will read.
  params.imagename = nextPhotoName();
  params.photos = device().photos;
  params.callback = [this, alive = life_.watch()] {
    if (alive.alive()) onPhotoStored();
  };
  showCameraPopup(gEngine->scenes(), std::move(params));
}

void PaintCanvas::onPhotoStored() {
  // A second photo within the wait overwrote the same file: one change shows it.
  if (photoTimer_ || !gEngine) return;
  photoTimer_ = gEngine->timers().performWithDelay(
      kPhotoDelayMs,
      [this](const engine::Timer&) {
        // Cleared first, so that a photo stored after this change can start a wait of its own.
        // Photos stored at 0 and 900 ms lead to one change, at 1500 ms.
        photoTimer_ = 0;
        BackgroundChoice photo;
        photo.value = "custom";
        photo.isBackground = true;
        photo.isCustom = true;
        changeBackground(photo);
        // Another popup may have opened during the wait, so the overlay is hidden only if it is
        // the camera popup.
        if (gEngine->scenes().overlaySceneName() == CameraPopup::kName) gEngine->scenes().hideOverlay();
      },
      1, life_.watch());
}

// Strokes, stickers and the old background go first, and the menu is told before the new
// background is in place. A blank choice colours an opaque sheet, a picture or photo lies below a
// transparent one, and a vector drawing goes above an opaque sheet that keeps its colour.
void PaintCanvas::changeBackground(const BackgroundChoice& choice) {
  eraseCanvas();
  deleteStickers();
  isBlank_ = true;
  clearBackgroundObjects();
  if (menu_) menu_->afterChooseBackground();
  if (choice.value == "blank") {
    setSheetTransparent(false);
    setCanvasColor(choice.color);
    return;
  }
  if (choice.isBackground) {
    if (choice.isCustom) showPhoto();
    else showPicture(choice.value);
    setSheetTransparent(true);
    return;
  }
  setSheetTransparent(false);
  showVectorBackground(choice);
}

void PaintCanvas::clearBackgroundObjects() {
  if (vectorBg_) vectorBg_->removeSelf();
  if (vectorBgRef_) vectorBgRef_->removeSelf();
  vectorBg_.reset();
  vectorBgRef_.reset();
}

void PaintCanvas::showPhoto() {
  const std::string file = nextPhotoName();
  // Moves on even if the photo turns out unreadable, so the next photo gets a new file name.
  ++customImageIndex_;
  auto photo = newImage(displayGroup_.get(), file, engine::BaseFolder::Temporary);
  if (!photo->isReadable()) {
    engine::log::error(kTag, "the photo " + file + " cannot be shown");
    photo->removeSelf();
    return;
  }
  const double visibleWidth = gEngine ? gEngine->stage().contentArea().actualWidth() : sheet_->width();
  // One factor for both axes keeps the proportions: a photo 2664 wide in a visible width of 1332
  // is scaled by 0.5. The test avoids a division by zero.
  if (photo->width() > 0) photo->xScale = photo->yScale = visibleWidth / photo->width();
  photo->toBack();
  vectorBgRef_ = photo;
}

void PaintCanvas::showPicture(const std::string& value) {
  auto picture = newImage(displayGroup_.get(), folder_ + "backgrounds/" + value, sheet_->width(), sheet_->height());
  // A new image lands on top of the canvas group, so it is sent behind the drawing group to show
  // through the transparent sheet.
  picture->toBack();
  vectorBgRef_ = picture;
}

// The areas are inserted after the drawing group and the outline after the areas, so a filled area
// covers strokes but not the outline.
void PaintCanvas::showVectorBackground(const BackgroundChoice& choice) {
  vectorBg_ = paintbackground::importVectorBackground(folder_, choice, 0, 0);
  displayGroup_->insert(vectorBg_);
  for (auto* area : paintbackground::areasOf(*vectorBg_)) {
    area->tap().add(
        [this, area](const engine::TapEvent&) {
          // The result is ignored and the tap consumed, whichever brush is chosen.
          paintVectorialBackgroundArea(*area);
          return true;
        },
        area->watch());
  }
  auto outline = newImage(displayGroup_.get(), folder_ + "vectorialbg/" + choice.value + ".png",
                          paintbackground::kOutlineWidth, paintbackground::kOutlineHeight);
  vectorBg_->x += paintbackground::kVectorShiftX;
  // Both get the same shift; moving only one would take the areas out of their outlines.
  outline->x += paintbackground::kVectorShiftX;
  vectorBgRef_ = outline;
}

bool PaintCanvas::paintVectorialBackgroundArea(engine::DisplayObject& area) {
  if (brushType_ != "bucket") return false;
  auto* shape = dynamic_cast<engine::Shape*>(&area);
  if (!shape) return false;
  shape->fill = color_.withAlpha(1);
  // resetCanvas empties an area by setting its alpha to 0, so a fill has to restore the alpha as
  // well as the colour.
  shape->alpha = 1;
  isBlank_ = false;
  return true;
}

void PaintCanvas::resetCanvas() {
  eraseCanvas();
  deleteStickers();
  isBlank_ = true;
  if (vectorBg_)
    for (auto* area : paintbackground::areasOf(*vectorBg_)) area->alpha = 0;
}

// --- Stickers --------------------------------------------------------------

void PaintCanvas::addSticker(const engine::DisplayObjectPtr& sticker) {
  if (!sticker) return;
  if (std::find(stickers_.begin(), stickers_.end(), sticker) == stickers_.end()) stickers_.push_back(sticker);
  if (sticker->parent() != displayGroup_.get()) displayGroup_->insert(sticker);
  isBlank_ = false;
}

// Compares addresses, so only this very object leaves the list. isBlank_ is not restored, and a
// later background choice still asks.
void PaintCanvas::removeSticker(const engine::DisplayObject& sticker) {
  std::erase_if(stickers_, [&](const engine::DisplayObjectPtr& s) { return s.get() == &sticker; });
}

void PaintCanvas::deleteStickers() {
  for (auto& sticker : stickers_) sticker->removeSelf();
  stickers_.clear();
}

// --- Save and share --------------------------------------------------------

std::optional<engine::Capture> PaintCanvas::captureCanvas() {
  auto* renderer = gEngine ? gEngine->renderer() : nullptr;
  if (!renderer || displayGroup_->isRemoved()) {
    engine::log::error(kTag, "no renderer to capture the canvas with");
    return std::nullopt;
  }
  return engine::captureObject(*renderer, *displayGroup_, 0);
}

SaveResult PaintCanvas::saveCanvas() {
  bool saved = false;
  if (auto picture = captureCanvas(); picture && gEngine) {
    const auto& temporary = gEngine->folders().path(engine::BaseFolder::Temporary);
    const auto file = temporary / kSaveFile;
    const auto& photos = device().photos;
    // The chain stops at the first failure: the library is called only once the file is written
    // and a library exists. The temporary file is removed below either way, and the message shown
    // follows the result.
    saved = engine::files::makeFolders(temporary) && engine::saveCapture(*picture, temporary, kSaveFile) && photos &&
            photos->saveToLibrary(file.string());
    engine::files::remove(file);
  }
  if (!saved) engine::log::error(kTag, "the drawing could not be saved in the photo library");
  showMessage(saved ? kSavedText : kSaveFailedText, saved ? kSavedVoice : kSaveFailedVoice, false, {});
  return saved ? SaveResult::Saved : SaveResult::Failed;
}

// Writes the file, bakes the capture into the drawing, then opens the mail. A failed capture or
// write returns before the drawing or gShareCounter changes; a mail that cannot be composed
// returns false with the stickers already baked in and the counter moved on.
bool PaintCanvas::onShareCanvas() {
  auto picture = captureCanvas();
  if (!picture || !gEngine) return false;
  const int n = gShareCounter;
  const std::string name = paintshare::sharedFileName(n);
  const auto& temporary = gEngine->folders().path(engine::BaseFolder::Temporary);
  if (!engine::files::makeFolders(temporary) || !engine::saveCapture(*picture, temporary, name)) {
    engine::log::error(kTag, "the drawing could not be written for the mail");
    return false;
  }
  engine::MailMessage mail;
  mail.subject = translate("My drawing");
  mail.body = paintshare::mailBody(paintshare::currentLinks(), translate);
  mail.isHtml = true;
  mail.attachments.push_back({(temporary / name).string(), "image/png"});
  bakeIntoDrawing(*picture);
  ++gShareCounter;
  const auto& composer = device().mail;
  // compose runs only if a composer exists and reports that it can send.
  const bool sent = composer && composer->canSendMail() && composer->compose(mail);
  if (!sent) engine::log::error(kTag, "no mail could be written");
  // The mail holds the picture now: the file is not needed any more.
  engine::files::remove(temporary / name);
  return sent;
}

void PaintCanvas::bakeIntoDrawing(const engine::Capture& picture) {
  auto* renderer = gEngine ? gEngine->renderer() : nullptr;
  // The image is made before anything is removed, so a failure leaves stickers and pieces as they
  // were.
  auto image = renderer ? engine::imageOfCapture(*renderer, picture) : nullptr;
  if (!image) {
    engine::log::error(kTag, "the shared picture could not become the drawing; the stickers stay");
    return;
  }
  deleteStickers();
  // The pieces go with the picture, which holds them; a flatten still
  // pending finds nothing left to hold.
  cancelTimer(timer_);
  removeAllPieces();
  // The cancelled timer was the one that would have cleared this flag; left set, it would make
  // later strokes wait for a flatten that never runs.
  capturing_ = false;
  flattenAgain_ = false;
  setMergedDraw(image, picture);
}

// The image is inserted above the pieces it holds, hiding them until they are removed. The old
// image can go at once because the capture already contains it.
void PaintCanvas::setMergedDraw(const std::shared_ptr<engine::Image>& image, const engine::Capture& shot) {
  // Where the capture was taken, on top of the drawing group.
  const auto centre = drawingCanvas_->contentToLocal(shot.area.center());
  image->x = centre.x;
  image->y = centre.y;
  image->name = "mergeddraw";
  drawingCanvas_->insert(image);
  if (mergedDraw_) mergedDraw_->removeSelf();
  mergedDraw_ = image;
}

void PaintCanvas::showMessage(const std::string& message, const std::string& voice, bool withNo,
                              std::function<void(bool)> callback) {
  if (!gEngine) return;
  // The voice of the previous message is released here before its handle is overwritten.
  if (messageVoice_) gEngine->audio().dispose(messageVoice_);
  messageVoice_ = {};
  const std::string language = gConfig ? gConfig->getLanguage() : "en";
  // Looks for the voice under the language folder, for example
  // "specialgames/paint/speech/en/G_23.mp3". If no path is found the handle stays empty and the
  // popup is still shown.
  if (auto path = pathForFile(kSpeechFolder + language + "/" + voice)) messageVoice_ = gEngine->audio().loadSound(*path);
  GenericPopupParams params;
  params.message = translate(message);
  params.okbuttontext = translate(withNo ? "Yes" : "Ok");
  if (withNo) params.cancelbuttontext = translate("No");
  params.callback = std::move(callback);
  params.audioHandler = messageVoice_;
  showGenericPopup(gEngine->scenes(), std::move(params));
}

}  // namespace zendra
