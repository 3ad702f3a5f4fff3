#pragma once
// "language.traceshapes": the child traces figures one after another. A
// puzzle is a sequence of shapes (each a TraceableShape that judges the
// strokes itself), optionally beside a reference picture. A finished shape
// speaks the puzzle's voice and either plays its finish animation or gives
// way to its hidden items; 2000 ms later the next shape follows, and after
// the last one the round is won. A wrong stroke sends "gameKO" and plays
// "wrong", but the round goes on from the last point reached.
//
// <item type="game" gamemodule="language.traceshapes" shapespath="traceshapes/" ...>
//   <referencepoints>
//     <progresspoint width="60" height="60">traceshapes/point.png</progresspoint>
//     <endpoint>traceshapes/endpoint.png</endpoint></referencepoints>
//   <sound>"progressok", "wrong", "gameok", "gamecompleted"</sound>
//   <puzzles><puzzle audiofile="..mp3">
//     <reference left=".." top=".." width=".." height="..">picture.png</reference>
//     <shape id="A" width="400" height="400" left="666" top="480">
//       <hiddenitems audio="..mp3"><item type="image" .../></hiddenitems></shape>
//   </puzzle></puzzles>
// </item>
// Voices come from "books/common/speech/<language>/".
#include <memory>
#include <string>

#include "app/core/booksystem/scenelayer.h"
#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/language/traceshapes/traceableshape.h"

namespace zendra {

class TraceShapes : public GameAbstract {
 public:
  static inline const std::string kModule = "language.traceshapes";
  static inline const std::string kVoiceFolder = "books/common/speech/";
  static constexpr double kNextShapeMs = 2000;
  static constexpr double kFinishMs = 1000;
  static constexpr double kHintMs = 500;

  TraceShapes() { pGameModule = kModule; }
  ~TraceShapes() override;

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void nextShape();
  void shapeCallback(const engine::AppEvent& event);
  void destroy() override;

  XmlNodePtr pCurrentXMLSequence;
  int pShapeIndex = 1;
  std::unique_ptr<TraceableShape> pCurrentShape;
  std::shared_ptr<engine::Image> pReference;
  std::unique_ptr<SceneLayer> pHiddenLayer;
  bool pEditingMode = false;
  engine::TimerId pFinishTimer = 0;

 private:
  void clearBoard();
  void removeHint();
  void showHint(const XmlNode& shapeXML);
  void shapeCompleted();
  void showHiddenItems(const XmlNodePtr& hidden);
  int shapeCount() const;

  std::string pShapesPath;
  TraceableShape::ReferencePoints pReferencePoints;
};

}  // namespace zendra
