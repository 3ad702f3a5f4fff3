/*
 * Checks the atlas reader and the mapping from region corners to page fractions. parseAtlas turns
 * text into pages and regions, loadAtlas does so from a file, and both give nothing and log an
 * error when they fail. atlasPackedUV and atlasUV then place a point on the page, the first
 * counting across the packed pixels and the second across the image as it was before its margins
 * were stripped.
 */
#include "engine/skeleton/atlas.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "fixtures.h"

namespace engine {
namespace {

using testing::skeletonFixture;

struct LayoutCase {
  const char* label;
  const char* text;
};

// The same region written in the older and the newer layout.
const LayoutCase kLayouts[] = {
    {"older", "\npage.png\nsize: 128,64\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
              "hat\n  rotate: true\n  xy: 10, 20\n  size: 30, 12\n  orig: 34, 16\n  offset: 1, 3\n  index: 2\n"},
    {"newer", "page.png\n\tsize: 128, 64\n\tpma: true\nhat\n\tindex: 2\n\tbounds: 10, 20, 30, 12\n"
              "\toffsets: 1, 3, 34, 16\n\trotate: 90\n"},
};

// The layouts differ in more than key names. "rotate: true" equals 90 degrees, xy and size are
// joined in bounds, and offsets puts the offset before the original size: 1, 3, 34, 16. Key order
// and the blank first line must not matter either.
TEST(Atlas, BothLayoutsGiveTheSameRegion) {
  for (const LayoutCase& c : kLayouts) {
    SCOPED_TRACE(c.label);
    auto atlas = parseAtlas(c.text);
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages.size(), 1u);
    EXPECT_EQ(atlas->pages[0].name, "page.png");
    EXPECT_EQ(atlas->pages[0].width, 128);
    EXPECT_EQ(atlas->pages[0].height, 64);
    const AtlasRegion* r = atlas->findRegion("hat");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->x, 10);
    EXPECT_EQ(r->y, 20);
    EXPECT_EQ(r->width, 30);
    EXPECT_EQ(r->height, 12);
    EXPECT_EQ(r->originalWidth, 34);
    EXPECT_EQ(r->originalHeight, 16);
    EXPECT_EQ(r->offsetX, 1);
    EXPECT_EQ(r->offsetY, 3);
    EXPECT_EQ(r->degrees, 90);
    EXPECT_EQ(r->index, 2);
  }
}

TEST(Atlas, ReadsSeveralPagesAndDefaultsTheOriginalSize) {
  auto atlas = loadAtlas(skeletonFixture("hero4.atlas"));
  ASSERT_TRUE(atlas);
  ASSERT_EQ(atlas->pages.size(), 2u);
  EXPECT_EQ(atlas->pages[1].name, "hero4b.png");
  const AtlasRegion* cape = atlas->findRegion("cape");
  ASSERT_TRUE(cape);
  EXPECT_EQ(cape->page, 1);
  EXPECT_EQ(cape->originalWidth, 8);
  EXPECT_EQ(cape->originalHeight, 8);
  EXPECT_EQ(atlas->findRegion("body")->page, 0);
  EXPECT_EQ(atlas->findRegion("nothing"), nullptr);
}

// Width and height stay those of the unturned region, 10 x 4, whatever the turn. At 90 degrees the
// packed top-left lies at page pixel (20, 10) and the bottom-right at (24, 0), so the region's x
// axis runs up the page.
TEST(Atlas, PackedCornersMapOntoThePageForEachTurn) {
  AtlasPage page{"p.png", 64, 32};
  AtlasRegion r;
  r.x = 20;
  r.y = 0;
  r.width = 10;
  r.height = 4;
  r.originalWidth = 10;
  r.originalHeight = 4;
  struct Case {
    int degrees;
    Point topLeft, bottomRight;  // packed (0,0) and (1,1)
  };
  // Turned by 90 or 270 the region covers 4 x 10 pixels of the page.
  const Case cases[] = {
      {0, {20 / 64.0, 0}, {30 / 64.0, 4 / 32.0}},
      {90, {20 / 64.0, 10 / 32.0}, {24 / 64.0, 0}},
      {180, {30 / 64.0, 4 / 32.0}, {20 / 64.0, 0}},
      {270, {24 / 64.0, 0}, {20 / 64.0, 10 / 32.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    r.degrees = c.degrees;
    Point a = atlasPackedUV(r, page, 0, 0), b = atlasPackedUV(r, page, 1, 1);
    EXPECT_DOUBLE_EQ(a.x, c.topLeft.x);
    EXPECT_DOUBLE_EQ(a.y, c.topLeft.y);
    EXPECT_DOUBLE_EQ(b.x, c.bottomRight.x);
    EXPECT_DOUBLE_EQ(b.y, c.bottomRight.y);
  }
}

TEST(Atlas, OriginalImageFractionsSkipTheStrippedMargins) {
  auto atlas = loadAtlas(skeletonFixture("hero4.atlas"));
  ASSERT_TRUE(atlas);
  const AtlasRegion& r = *atlas->findRegion("trimmed");  // 16x16 packed in 20x24, offset 2 from left, 4 from bottom
  const AtlasPage& page = atlas->pages[0];
  // Fractions count from the top-left of the original 20 x 24. The top margin is 24 - 16 - 4 = 4,
  // so the packed part spans 2 to 18 across and 4 to 20 down, and lands on page pixels 30 to 46 by
  // 0 to 16.
  Point topLeft = atlasUV(r, page, 2 / 20.0, 4 / 24.0);
  Point bottomRight = atlasUV(r, page, 18 / 20.0, 20 / 24.0);
  EXPECT_NEAR(topLeft.x, 30 / 64.0, 1e-12);
  EXPECT_NEAR(topLeft.y, 0, 1e-12);
  EXPECT_NEAR(bottomRight.x, 46 / 64.0, 1e-12);
  EXPECT_NEAR(bottomRight.y, 16 / 32.0, 1e-12);
}

// One bad line refuses the whole atlas. Among the cases are a size before any page name, too few
// numbers for a key, and 3000000000, which is above the largest 32-bit int, 2147483647.
TEST(Atlas, MalformedTextIsRefusedWithAnError) {
  const char* cases[] = {
      "",
      "\n\n",
      "size: 64, 64\npage.png\n",
      "page.png\nsize: 64\n",
      "page.png\nhat\n  xy: 1, x\n",
      "page.png\nhat\n  rotate: 45\n",
      "page.png\nhat\n  bounds: 1, 2, 3\n",
      // Numbers no int can hold are refused, not cast.
      "page.png\nhat\n  xy: 1e200, 0\n",
      "page.png\nsize: nan, 64\n",
      "page.png\nsize: 64, inf\n",
      "page.png\nhat\n  bounds: 0, 0, 3000000000, 1\n",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    LogCapture log;
    EXPECT_FALSE(parseAtlas(text));
    EXPECT_TRUE(log.contains("[Skeleton] - Error: malformed atlas"));
  }
}

TEST(Atlas, MissingFileIsAnError) {
  LogCapture log;
  EXPECT_FALSE(loadAtlas(skeletonFixture("absent.atlas")));
  // The wording differs from that of malformed text, which tells a wrong path from a bad file.
  EXPECT_TRUE(log.contains("[Skeleton] - Error: cannot read atlas"));
}

}  // namespace
}  // namespace engine
