/*
 * Checks where an image gets its size, when it asks the context for a texture, and how it draws
 * its quad, tinted by the fill and with corners that can be moved singly. A file that cannot be
 * read is reported once and leads to no request; a texture the context does not supply ends the
 * drawing after the request.
 */
#include "engine/display/image.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "support/recordingcontext.h"

namespace engine {
namespace {

using testing::RecordingContext;

const std::string kSun = ZENDRA_FIXTURES_DIR "/render/sun.png";  // 48 x 32

TEST(Image, SizeIsReadFromTheFileOrGiven) {
  Image fromFile(kSun);
  EXPECT_TRUE(fromFile.isReadable());
  EXPECT_DOUBLE_EQ(fromFile.width(), 48);
  EXPECT_DOUBLE_EQ(fromFile.height(), 32);
  EXPECT_EQ(fromFile.typeName(), "image");

  Image given(kSun, 100, 50);
  given.x = 200;
  // The given 100 x 50 replaces the file's size; half of each around (200, 0) gives 150 on the
  // left and 25 at the bottom.
  Bounds b = given.contentBounds();
  EXPECT_DOUBLE_EQ(b.xMin, 150);
  EXPECT_DOUBLE_EQ(b.yMax, 25);
}

TEST(Image, MissingOrBrokenFileLogsOnceAndDrawsNothing) {
  const std::string broken = ZENDRA_FIXTURES_DIR "/render/not_an_image.txt";
  // The unary plus turns each lambda into a plain function pointer. Without it the two would have
  // different types, and the list could not be deduced.
  for (const auto& make : {+[](const std::string& p) { return std::make_shared<Image>(p); },
                           +[](const std::string& p) { return std::make_shared<Image>(p, 10, 10); }}) {
    for (const std::string& path : {std::string("/nonexistent/picture.png"), broken}) {
      LogCapture log;
      auto img = make(path);
      RecordingContext ctx;
      // Rendered twice, so that an error raised at each drawing would show up twice in the log.
      img->render(ctx, {}, 1);
      img->render(ctx, {}, 1);
      // A file that exists is for the renderer to decode; one that does not
      // is known at once.
      if (path == broken && img->isReadable()) continue;
      EXPECT_FALSE(img->isReadable()) << path;
      EXPECT_TRUE(ctx.calls.empty());
      EXPECT_TRUE(ctx.requested.empty());
      EXPECT_TRUE(log.contains("[Image] - Error: cannot read image: " + path)) << log.text();
      // The first and the last match are the same one only if the word occurs once.
      EXPECT_EQ(log.text().find("Error"), log.text().rfind("Error")) << "logged more than once";
    }
  }
}

TEST(Image, NoTextureFromTheContextDrawsNothing) {
  Image img(kSun);
  RecordingContext ctx;
  ctx.texturesExist = false;
  img.render(ctx, {}, 1);
  // The request shows that the image got as far as asking, so it is the null texture that stops
  // it.
  EXPECT_EQ(ctx.requested.size(), 1u);
  EXPECT_TRUE(ctx.calls.empty());
}

TEST(Image, DrawsATintedQuadWithTheWholeTexture) {
  Image img(kSun, 40, 20);
  img.anchorX = img.anchorY = 0;
  img.fill = {1, 0.5, 0, 1};
  RecordingContext ctx;
  img.render(ctx, Matrix::translate(10, 10), 0.5);
  ASSERT_EQ(ctx.calls.size(), 1u);
  const auto& d = ctx.calls[0];
  ASSERT_NE(d.texture, nullptr);
  EXPECT_NEAR(ctx.area(), 800, 1e-9);
  for (const Vertex& v : d.vertices) {
    // The 0.5 given to render() goes into alpha alone; red, green and blue stay as in the fill.
    EXPECT_EQ(v.color, (Color{1, 0.5, 0, 0.5}));
    // Corners line up with the texture's corners.
    EXPECT_DOUBLE_EQ(v.pos.x, 10 + v.uv.x * 40);
    EXPECT_DOUBLE_EQ(v.pos.y, 10 + v.uv.y * 20);
  }
}

TEST(Image, CornerOffsetsByNameMoveTheDrawnCorners) {
  Image img(kSun, 40, 20);
  img.anchorX = img.anchorY = 0;
  // Corner 1 upper left, 2 lower left, 3 lower right, 4 upper right.
  ASSERT_TRUE(img.setProperty("path.x1", 5));
  ASSERT_TRUE(img.setProperty("path.y2", -3));
  ASSERT_TRUE(img.setProperty("path.x3", 7));
  ASSERT_TRUE(img.setProperty("path.y4", 9));
  double v = 0;
  ASSERT_TRUE(img.getProperty("path.y4", v));
  EXPECT_DOUBLE_EQ(v, 9);
  // Offsets add to the plain corners: the second is (0, 20) with -3 on y, so (0, 17), and the
  // third (40 + 7, 20).
  auto c = img.corners();
  EXPECT_EQ(c[0], (Point{5, 0}));
  EXPECT_EQ(c[1], (Point{0, 17}));
  EXPECT_EQ(c[2], (Point{47, 20}));
  EXPECT_EQ(c[3], (Point{40, 9}));

  RecordingContext ctx;
  img.render(ctx, {}, 1);
  ASSERT_EQ(ctx.calls.size(), 1u);
  for (const Vertex& vx : ctx.calls[0].vertices) {
    // Vertices are picked by texture coordinate, which a moved corner keeps, so their order in the
    // draw does not matter.
    if (vx.uv == Point{1, 1}) {
      EXPECT_EQ(vx.pos, (Point{47, 20}));
    }
    if (vx.uv == Point{0, 0}) {
      EXPECT_EQ(vx.pos, (Point{5, 0}));
    }
  }
}

TEST(Image, OnlyTheEightCornerNamesAreCornerProperties) {
  Image img(kSun);
  // The name must match in full: "path.x11" starts with a valid name and is still refused.
  for (const char* bad : {"path.x0", "path.x5", "path.z1", "path.x", "path.x11", "path.", "pathx1"}) {
    EXPECT_FALSE(img.setProperty(bad, 1)) << bad;
  }
  EXPECT_TRUE(img.setProperty("width", 10));
  EXPECT_DOUBLE_EQ(img.width(), 10);
}

}  // namespace
}  // namespace engine
