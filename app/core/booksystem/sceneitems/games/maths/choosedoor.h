#pragma once
// "maths.choosedoor": a statement such as 3 + 2 above a row of numbered
// doors; the child taps the door with the result, which swings open on the
// picture hidden behind it. Wrong doors show other numbers of 1..@max, each
// once. The board is dealt afresh every round.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/maths/operationgenerator.h"
#include "app/core/booksystem/sceneitems/simpletext.h"

namespace zendra::maths {

class ChooseDoor : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.choosedoor";
  static constexpr double kOpenMs = 500;
  static constexpr double kCloseDelayMs = 1000;
  static constexpr double kJudgeDelayMs = 500;
  static constexpr double kNextRoundDelayMs = 1500;
  static constexpr double kRetryDelayMs = 1500;

  struct Door {
    engine::GroupPtr group;
    std::shared_ptr<engine::Image> image;
    std::shared_ptr<SimpleText> number;
    bool pIsSolution = false;
  };

  ChooseDoor();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  bool customStartGame() override;
  void nextIteration() override;
  // A tap on the door at index; ignored while input is locked.
  bool onTapButton(std::size_t index);

  std::vector<Door> pButtons;
  std::shared_ptr<SimpleText> pStatement;
  std::shared_ptr<engine::Image> pObject;
  std::optional<OperationGenerator> pOperations;

 private:
  void clearBoard();
  void buildDoor(const XmlNodePtr& doorXML, const std::string& number, bool isSolution);
  void swingDoor(Door& door);
};

}  // namespace zendra::maths
