#pragma once
// "maths.matchoperations": operations laid out at their places and as many
// stones, each with one operation's result, waiting at their start places.
// The child drags every stone onto its operation and presses the check
// button; stones on the wrong operation go home. Every round the places are
// shuffled anew and no two operations of a round share a result.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/maths/dragoperationparts.h"
#include "app/core/booksystem/sceneitems/games/maths/operationgenerator.h"

namespace zendra::maths {

class MatchOperations : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.matchoperations";
  static constexpr double kTextRise = 15;
  static constexpr double kSnapMs = 100;
  static constexpr double kHomeMs = 200;
  static constexpr double kRetryDelayMs = 100;

  struct StaticObject {
    std::shared_ptr<SimpleText> text;
    int pId = 0;
    engine::Point at;
    std::shared_ptr<DragPiece> pDinamicObject;
  };

  MatchOperations();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  void checkResult() override;
  bool onObjectTouch(std::size_t index, const engine::TouchEvent& event);
  void destroy() override;

  std::vector<engine::Point> pFinalPositions;
  std::vector<engine::Point> pInitialPositions;
  std::vector<StaticObject> pStaticObjects;
  std::vector<std::shared_ptr<DragPiece>> pDinamicObjects;
  std::optional<OperationGenerator> pOperations;

 private:
  void clearBoard();
  StaticObject* holderOf(const DragPiece& stone);
  void sendHome(DragPiece& stone);
};

}  // namespace zendra::maths
