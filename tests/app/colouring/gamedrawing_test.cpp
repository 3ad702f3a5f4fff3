// The games' vector importer: every shape carries its record, the games'
// options centre the drawing on its position with doubled strokes, and a
// shape's `colorId` is read only as a whole number from 1.
#include "app/core/libs/vectorimporter.h"

#include <gtest/gtest.h>

#include "colouringworld.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// Loads a fixture drawing with the games' options and checks its records, strokes and position,
// then feeds colorIdOf records made by hand. The drawing's own centre must be 0, 0 while its x and
// y hold the requested 300 and 200, so that scaling or placing it works from the middle.
TEST(GameDrawing, EveryShapeCarriesItsRecordAndTheDrawingIsCentredOnItsPosition) {
  ColouringWorld w;
  engine::Group parent;
  auto drawing = vectorimporter::newGameDrawing(
      vectorimporter::gameDrawingOptions("colouring/drawings/mixed.json", 300, 200, &parent));
  EXPECT_EQ(drawing->parent(), &parent);
  ASSERT_EQ(drawing->numChildren(), 4u);
  for (const auto& child : drawing->children()) EXPECT_TRUE(vectorimporter::shapeDataOf(*child));
  auto polygon = vectorimporter::shapeDataOf(*drawing->child(0));
  EXPECT_EQ(polygon->properties["fill"], nlohmann::ordered_json::array({1.0, 1.0, 1.0})) << "fractions once built";
  EXPECT_EQ(drawing->child(3)->strokeWidth, 4) << "strokes twice as wide";
  auto centre = drawing->getCenter();
  ASSERT_TRUE(centre);
  EXPECT_DOUBLE_EQ(centre->x, 0);
  EXPECT_DOUBLE_EQ(centre->y, 0);
  EXPECT_DOUBLE_EQ(drawing->x, 300);
  EXPECT_DOUBLE_EQ(drawing->y, 200);
}

TEST(GameDrawing, AColorIdIsAWholeNumberFromOne) {
  // present and id are separate answers: a colorId that exists but cannot be used gives present
  // without a value.
  struct Case {
    nlohmann::ordered_json value;
    bool present;
    std::optional<int> id;
  };
  // 3.0 passes as a whole number, the text "2" does not, and 1e12 is whole but too large for an
  // int.
  const std::vector<Case> cases = {
      {nullptr, false, std::nullopt}, {3, true, 3},  {3.0, true, 3},          {0, true, std::nullopt},
      {-2, true, std::nullopt},       {2.5, true, std::nullopt}, {"2", true, std::nullopt}, {1e12, true, std::nullopt},
  };
  for (const Case& c : cases) {
    engine::LogCapture log;
    VectorShapeRecord record;
    // A missing colorId means no key at all, not a key holding null.
    if (c.present) record.properties["colorId"] = c.value;
    vectorimporter::ShapeColorId id = vectorimporter::colorIdOf(record);
    EXPECT_EQ(id.present, c.present) << c.value;
    EXPECT_EQ(id.value, c.id) << c.value;
    // Only an unusable value is logged; a missing one is normal and stays silent.
    EXPECT_EQ(log.contains("colorId"), c.present && !c.id) << c.value;
  }
}

}  // namespace
}  // namespace zendra::testing
