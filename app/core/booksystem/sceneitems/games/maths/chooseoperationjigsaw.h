#pragma once
// "maths.chooseoperationjigsaw": a statement such as 3 + 2 = 5 above rows
// of jigsaw pieces; each row shows an operation as a run of pieces of one
// kind for the first number and of the other kind for the second, and the
// child touches the row that matches the statement. Every round deals its
// rows afresh, none showing the same sum with the same numbers twice.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/maths/operationgenerator.h"
#include "app/core/booksystem/sceneitems/simpletext.h"

namespace zendra::maths {

class ChooseOperationJigsaw : public GameAbstract {
 public:
  static inline const std::string kGameModule = "maths.chooseoperationjigsaw";
  static constexpr double kRowCentreX = 666;
  static constexpr double kPressedScale = 0.7;
  static constexpr double kSpringMs = 500;
  static constexpr double kRetryDelayMs = 300;

  struct Row {
    engine::GroupPtr group;
    bool pIsSolution = false;
    bool focused = false;
  };

  ChooseOperationJigsaw();

  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override;
  void nextIteration() override;
  // A touch on the row at index: pressed while it lasts, judged when it ends.
  bool onTouchButton(std::size_t index, const engine::TouchEvent& event);

  std::vector<Row> pButtons;
  std::shared_ptr<SimpleText> pStatement;
  std::optional<OperationGenerator> pOperations;

 private:
  void clearBoard();
  engine::GroupPtr buildRow(int a, int b);
  void judge(const Row& row);
};

}  // namespace zendra::maths
