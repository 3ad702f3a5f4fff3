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
// lost however quickly strokes follow each other.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/specialgames/paint/paintbrushes.h"
#include "engine/anim/timers.h"
#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"

namespace zendra {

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

  std::string resourcesPath_, basePath_;
  engine::GroupPtr displayGroup_;
  engine::GroupPtr drawingCanvas_;
  std::shared_ptr<engine::Rect> sheet_;
  std::shared_ptr<engine::Image> mergedDraw_;
  std::vector<engine::DisplayObjectPtr> lines_;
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
};

}  // namespace zendra
