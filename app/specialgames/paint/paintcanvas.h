#pragma once
// The paint studio's drawing surface: a canvas group that takes the child's
// touches, draws each stroke with the chosen brush as pieces in a drawing
// group, and after each stroke flattens the pieces into one image, so the
// live pieces never exceed what one stroke drew.
//
// The canvas group is centred on its own position (the studio places it at
// the centre of the design space); everything inside is laid out around
// (0, 0). A flatten captures the drawing group; pieces drawn after a
// capture started stay until a later flatten holds them, so no stroke is
// lost however quickly strokes follow each other. The pieces lie in a group
// of their own per flatten, so thousands of them go in one removal.
//
// Around the drawing lie the background (a plain colour, a picture or photo
// under a transparent sheet, or a vector drawing whose areas the bucket
// fills, lying above the strokes with its outline picture) and the stickers
// the tool menu drops on the canvas. Saving captures the whole canvas group
// into the photo library; sharing writes it to a mail and bakes the
// stickers into the drawing.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/specialgames/paint/paintbackground.h"
#include "app/specialgames/paint/paintbrushes.h"
#include "app/specialgames/paint/paintdevice.h"
#include "engine/anim/timers.h"
#include "engine/audio/audio.h"
#include "engine/core/lifetime.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/render/capture.h"

namespace zendra {

// What the canvas calls in the tool menu that drives it.
class PaintCanvasMenu {
 public:
  virtual ~PaintCanvasMenu() = default;
  // After every background change.
  virtual void afterChooseBackground() = 0;
};

// How a save went, for the message the child sees.
enum class SaveResult { Saved, Failed };

class PaintCanvas {
 public:
  // resourcesPath: the folder of the brush images inside the resource
  // folder ("specialgames/paint/images/"); baseDir: the resource folder's
  // name for the studio's other files.
  PaintCanvas(std::string resourcesPath, std::string baseDir);
  ~PaintCanvas();
  PaintCanvas(const PaintCanvas&) = delete;
  PaintCanvas& operator=(const PaintCanvas&) = delete;

  // Makes the canvas group listen to touches (each is consumed).
  void build();
  // The tool menu; not owned (the studio owns both and releases the
  // canvas first). Null: no menu is told of background changes.
  void setMenu(PaintCanvasMenu* menu) { menu_ = menu; }
  // The camera, photo library and mail window to use. Without a call, the
  // first use makes the desktop stand-ins (see paintdevice.h).
  void setDevice(PaintDevice device) { device_ = std::move(device); }
  const PaintDevice& device();

  // Backgrounds. setVectorialBackground is the child's choice: the photo
  // opens the camera popup; any other choice replaces the background at
  // once on a blank canvas without stickers and asks first otherwise.
  // changeBackground replaces it without asking.
  void setVectorialBackground(const BackgroundChoice& choice);
  void changeBackground(const BackgroundChoice& choice);
  // Clears the drawing and the stickers and empties the vector areas; the
  // background stays.
  void resetCanvas();
  // The tap on a vector area: with the bucket it fills the area in the
  // current colour. Returns whether it filled.
  bool paintVectorialBackgroundArea(engine::DisplayObject& area);

  // Stickers. addSticker puts a sticker dropped on the canvas into the
  // canvas group (on top) and the list, once, and marks the canvas as not
  // blank; removeSticker takes a closed sticker out of the list (the caller
  // removes its display). deleteStickers removes them all from the display.
  void addSticker(const engine::DisplayObjectPtr& sticker);
  void removeSticker(const engine::DisplayObject& sticker);
  void deleteStickers();
  const std::vector<engine::DisplayObjectPtr>& stickers() const { return stickers_; }

  // Captures the whole canvas group (background, drawing, areas, outline,
  // stickers) into the photo library and tells the child how it went.
  // Stickers stay movable.
  SaveResult saveCanvas();
  // Writes the canvas to "tosend<n>.png", composes the mail with it and
  // bakes the stickers into the drawing. Reach it only through the
  // parental gate. False (logged) when nothing could be sent.
  bool onShareCanvas();
  // Releases the canvas: cancels its timers (the flatten, a pending photo)
  // and removes the canvas group with everything in it.
  void destroy();

  void setColor(const std::string& hex);
  void setBrushType(std::string type) { brushType_ = std::move(type); }
  void setBrushSize(double factor) { brushSizeFactor_ = factor; }
  // The sheet's colour ("#rrggbb"); the eraser paints with it.
  void setCanvasColor(const std::string& hex);
  // A transparent sheet (a picture or photo below): the eraser clears.
  void setSheetTransparent(bool transparent);

  // The stroke steps, in canvas-group coordinates. A stroke begins with
  // beginStroke (the speed starts afresh, then drawStart) and ends with
  // endStroke.
  void beginStroke(engine::Point at);
  void drawStart(engine::Point at);
  void drawLine(engine::Point from, engine::Point to);
  void drawEnd(engine::Point at);
  // A whole stroke's end, as a touch's end does it: the eraser's pieces
  // clear on a transparent sheet, and a flatten is started unless one runs.
  void endStroke(engine::Point at);

  // Merges the drawing group into one image now; false (logged) when no
  // picture could be made, and then the pieces stay.
  bool captureScreen();
  // Removes the pieces a finished flatten holds and lets the next one run.
  void destroyLines();
  // Removes the flattened image and every piece; the sheet stays.
  void eraseCanvas();

  const engine::GroupPtr& displayGroup() const { return displayGroup_; }
  const engine::GroupPtr& drawingCanvas() const { return drawingCanvas_; }
  const std::shared_ptr<engine::Rect>& sheet() const { return sheet_; }
  const std::vector<engine::DisplayObjectPtr>& lines() const { return lines_; }
  const std::shared_ptr<engine::Image>& mergedDraw() const { return mergedDraw_; }
  const std::string& brushType() const { return brushType_; }
  engine::Color color() const { return color_; }
  double brushSize() const { return paint::kBrushSize * brushSizeFactor_; }
  double speed() const { return speed_.value(); }
  bool isCapturing() const { return capturing_; }
  bool isBlank() const { return isBlank_; }
  const paint::RainbowState& rainbow() const { return rainbow_; }
  bool isDark() const;
  const std::string& canvasColor() const { return canvasColor_; }
  bool isSheetTransparent() const { return sheetTransparent_; }
  // The vector background's shapes and the picture that goes with the
  // background (outline, picture or photo); null when there is none.
  const std::shared_ptr<VectorDrawing>& vectorBg() const { return vectorBg_; }
  const engine::DisplayObjectPtr& vectorBgRef() const { return vectorBgRef_; }
  // The number of the next photo file ("custom<n>.jpg").
  int customImageIndex() const { return customImageIndex_; }
  // The photo file the next photo is stored under.
  std::string nextPhotoName() const;
  // Whether a photo is waiting for its 1500 ms to end.
  bool isPhotoPending() const { return photoTimer_ != 0; }

 private:
  bool onPaint(const engine::TouchEvent& event);
  void scheduleFlatten();
  void drawPencilLine(engine::Point from, engine::Point to, double v);
  void drawBrushLine(engine::Point from, engine::Point to, double v);
  void drawMarkerLine(engine::Point from, engine::Point to, double v);
  void drawEraserLine(engine::Point from, engine::Point to, double v);
  void drawNeonLine(engine::Point from, engine::Point to, double v);
  void drawFurLine(engine::Point from, engine::Point to, double v);
  void drawSparkleLine(engine::Point from, engine::Point to, double v);
  void drawStarLine(engine::Point from, engine::Point to, double v);
  void drawRainbowLine(engine::Point from, engine::Point to, double v);
  void drawIconLine(engine::Point from, const std::string& prefix, double angle);

  // Every piece goes on top of the drawing group and into lines_.
  template <class T>
  std::shared_ptr<T> addPiece(std::shared_ptr<T> piece);
  void addLine(engine::Point from, engine::Point to, double width, engine::Color color);
  void addDisc(engine::Point at, double radius, engine::Color color);
  std::shared_ptr<engine::Image> addImage(const std::string& file, engine::Point at, double w, double h);
  // Grows the image from nothing to a random size over 300 ms, drifting a
  // little and, when given, turning to turnTo degrees.
  void popIn(const std::shared_ptr<engine::Image>& image, engine::Point at, std::optional<double> turnTo = {});
  engine::Color glowColor(bool sparkle);
  void firstPieceToFront();
  int random(int n);
  // Background steps.
  void choosePhoto();
  void askBeforeReplacing(const BackgroundChoice& choice);
  void onPhotoStored();
  void showPhoto();
  void showPicture(const std::string& value);
  void showVectorBackground(const BackgroundChoice& choice);
  void clearBackgroundObjects();
  // The message popup with a voice of the studio's speech folder.
  void showMessage(const std::string& message, const std::string& voice, bool withNo,
                   std::function<void(bool)> callback);
  // Bakes a capture of the canvas group into the drawing, as a flatten
  // does, and removes the stickers.
  void bakeIntoDrawing(const engine::Capture& picture);
  void removeAllPieces();
  // The picture of a capture becomes the flattened image.
  void setMergedDraw(const std::shared_ptr<engine::Image>& image, const engine::Capture& shot);
  // The whole canvas group as it looks; nothing (logged) without pixels.
  std::optional<engine::Capture> captureCanvas();

  // The canvas folder as given (for the importer) and as a path prefix.
  std::string folder_;
  std::string resourcesPath_, basePath_;
  engine::GroupPtr displayGroup_;
  engine::GroupPtr drawingCanvas_;
  std::shared_ptr<engine::Rect> sheet_;
  std::shared_ptr<engine::Image> mergedDraw_;
  std::vector<engine::DisplayObjectPtr> lines_;
  // The groups of the drawing group that hold the pieces: the one new
  // pieces go into, and those a flatten holds until they go.
  engine::GroupPtr pieces_;
  std::vector<engine::GroupPtr> heldPieces_;
  double brushSizeFactor_ = 1;
  std::string brushType_ = "pencil";
  engine::Color color_{0.5, 0.1, 0.9, 1};
  std::string canvasColor_ = "#ffffff";
  bool sheetTransparent_ = false;
  std::optional<engine::Point> lastPoint_;
  std::optional<engine::TouchId> touch_;
  paint::StrokeSpeed speed_;
  paint::RainbowState rainbow_;
  // The per-stroke colour of neon, fur and sparkle, drawn at the stroke's
  // first segment; and the neon's white core line.
  std::optional<engine::Color> strokeColor_;
  std::weak_ptr<engine::Line> neonCore_;
  engine::TimerId timer_ = 0;
  bool capturing_ = false;
  // Pieces the running flatten holds: the first ones of lines_.
  std::size_t captured_ = 0;
  // A stroke ended while a flatten ran: flatten again once it is done.
  bool flattenAgain_ = false;
  bool isBlank_ = true;
  PaintCanvasMenu* menu_ = nullptr;
  PaintDevice device_;
  std::shared_ptr<VectorDrawing> vectorBg_;
  engine::DisplayObjectPtr vectorBgRef_;
  int customImageIndex_ = 0;
  std::vector<engine::DisplayObjectPtr> stickers_;
  engine::TimerId photoTimer_ = 0;
  // The voice of the message popup open now; the popup never frees it.
  engine::SoundHandle messageVoice_;
  engine::LifeGuard life_;
};

}  // namespace zendra
