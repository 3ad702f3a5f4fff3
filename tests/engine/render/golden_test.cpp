// One small scene of every kind of object, drawn headless and compared with
// the committed image. ZENDRA_UPDATE_GOLDEN=1 writes the golden image anew
// instead of comparing (look at it before committing it).
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/display/container.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/display/text.h"
#include "engine/render/imagecompare.h"
#include "headless.h"

namespace engine {
namespace {

const std::string kFixtures = ZENDRA_FIXTURES_DIR "/render/";

// Builds the scene on a 320 x 240 stage. Children made later are drawn over earlier ones, so the
// order of creation is part of the picture: the label comes last to lie on the card. A change to a
// position, colour or order here needs a new golden image.
StagePtr goldenScene(const std::shared_ptr<FontRegistry>& fonts) {
  auto stage = makeStage();
  stage->contentArea().width = 320;
  stage->contentArea().height = 240;
  auto bg = make<Rect>(stage.get(), 160, 120, 320, 240);
  bg->fill = Color::fromHex("#20304a");

  auto card = make<RoundedRect>(stage.get(), 80, 70, 120, 80, 16);
  card->fill = Color::fromHex("#f4e3b2");
  card->stroke = Color::fromHex("#8a5a2b");
  card->strokeWidth = 4;

  auto ball = make<Circle>(stage.get(), 230, 70, 40);
  ball->fill = Color::fromHex("#e04848");
  ball->alpha = 0.8;

  // The centres are about 36 units apart and the radii add up to 70, so the added light falls on
  // both the translucent ball and the background.
  auto glow = make<Circle>(stage.get(), 260, 90, 30);
  glow->fill = Color::fromHex("#3050ff");
  glow->blendMode = BlendMode::Add;

  // A concave arrow.
  auto arrow = make<Polygon>(stage.get(), 60, 180,
                             std::vector<double>{0, 0, 40, 20, 0, 40, 10, 20});
  arrow->fill = Color::fromHex("#7ad05a");

  auto path = make<Line>(stage.get(), 100, 200, 140, 160);
  path->append(180, 200);
  path->append(220, 160);
  path->stroke = Color::fromHex("#ffffff");
  path->strokeWidth = 6;

  // Turned by 20 degrees, the picture reaches about 56 units either side of x = 270, so a corner
  // is cut off by the stage's edge at 320.
  auto sun = make<Image>(stage.get(), kFixtures + "sun.png", 96, 64);
  sun->x = 270;
  sun->y = 190;
  sun->rotation = 20;

  // The circle is 70 across, wider and taller than the 60 x 40 container, so clipping shows on all
  // four sides.
  auto box = make<Container>(stage.get(), 60, 40);
  box->x = 160;
  box->y = 120;
  auto inside = make<Circle>(box.get(), 0, 0, 35);
  inside->fill = Color::fromHex("#ffcc00");

  TextOptions t;
  t.text = "Hola, món!";
  t.x = 80;
  t.y = 70;
  t.fontSize = 20;
  t.align = TextAlign::Center;
  auto label = make<Text>(stage.get(), fonts, t);
  label->fill = Color::fromHex("#402010");
  return stage;
}

class GoldenTest : public testing::HeadlessRender {};

TEST_F(GoldenTest, SmallSceneMatchesTheGoldenImage) {
  auto fonts = std::make_shared<FontRegistry>();
  auto stage = goldenScene(fonts);
  const std::string golden = kFixtures + "golden_scene.png";
  const std::string shot = (std::filesystem::temp_directory_path() / "zendra_golden_scene.png").string();
  ASSERT_TRUE(renderer().screenshot(*stage, shot));
  // Only the variable's presence counts, so even a value of 0 rewrites the image. The skip then
  // ends the test before any comparison.
  if (std::getenv("ZENDRA_UPDATE_GOLDEN")) {
    std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    GTEST_SKIP() << "golden image written: " << golden;
  }
  auto diff = compareImageFiles(shot, golden, 16);
  // These stop the test on failure, because the result is dereferenced next and a share of
  // differing pixels means little between unequal sizes.
  ASSERT_TRUE(diff.has_value()) << "cannot read " << shot << " or " << golden;
  ASSERT_TRUE(diff->sameSize);
  // Edges may round differently on another rasteriser (SDL's software one
  // differs at about 2% of these pixels); the picture may not.
  double allowed = renderer().kind() == RendererKind::OpenGL ? 0.01 : 0.03;
  // In a 320 x 240 shot, 0.01 allows 768 differing pixels and 0.03 allows 2304.
  EXPECT_LE(diff->differingShare, allowed) << "backend " << window_->description();
  std::filesystem::remove(shot);
}

}  // namespace
}  // namespace engine
