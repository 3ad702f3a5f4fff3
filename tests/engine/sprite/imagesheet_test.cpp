/*
 * Checks how a JSON frame table and an image path become an ImageSheet, from files through load()
 * and from parsed data through fromJson(). Good tables must keep their frame order, trim boxes and
 * size. Bad ones must still give a sheet, but an empty one, with a tagged error in the log.
 * LogCapture is therefore created before the load whose message it has to collect.
 */
#include "engine/sprite/imagesheet.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"

namespace engine {
namespace {

const std::string kDir = std::string(ZENDRA_FIXTURES_DIR) + "/sprite/";
const std::string kImage = kDir + "walk.png";

}  // namespace

// GoogleTest finds this by argument-dependent lookup, so it must stand in SheetFrame's own
// namespace and not in the unnamed one. Without it a failed comparison prints raw bytes.
void PrintTo(const SheetFrame& f, std::ostream* os) {
  *os << "{" << f.x << ", " << f.y << ", " << f.width << ", " << f.height << " in " << f.sourceX << ", "
      << f.sourceY << ", " << f.sourceWidth << ", " << f.sourceHeight << "}";
}

namespace {

TEST(ImageSheet, LoadsFramesInTableOrder) {
  auto sheet = ImageSheet::load(kImage, kDir + "walk.json");
  ASSERT_EQ(sheet->frameCount(), 4);
  EXPECT_EQ(sheet->imagePath(), kImage);
  EXPECT_EQ(sheet->width(), 16);
  EXPECT_EQ(sheet->height(), 16);
  // Frames are numbered from 1, so 4 is the last one, and 0 and 5 both give null.
  const SheetFrame* f = sheet->frame(4);
  ASSERT_NE(f, nullptr);
  // Untrimmed: the source box is the frame itself.
  EXPECT_EQ(*f, (SheetFrame{8, 8, 8, 8, 0, 0, 8, 8}));
  EXPECT_EQ(sheet->frame(0), nullptr);
  EXPECT_EQ(sheet->frame(5), nullptr);
}

TEST(ImageSheet, KeepsTrimmedSourceBox) {
  auto sheet = ImageSheet::load(kImage, kDir + "trimmed.json");
  const SheetFrame* f = sheet->frame(2);
  ASSERT_NE(f, nullptr);
  // A 6 x 4 picture at (8, 0) in the sheet, set 3 right and 2 down inside an untrimmed box of 10 x
  // 12.
  EXPECT_EQ(*f, (SheetFrame{8, 0, 6, 4, 3, 2, 10, 12}));
}

TEST(ImageSheet, TakesTheSizeFromTheImageWhenTheTableHasNone) {
  auto sheet = ImageSheet::load(kImage, kDir + "nosize.json");
  ASSERT_EQ(sheet->frameCount(), 1);
  EXPECT_EQ(sheet->width(), 16);
  EXPECT_EQ(sheet->height(), 16);
}

TEST(ImageSheet, UnreadableFilesGiveAnEmptySheetAndATaggedError) {
  for (const char* file : {"absent.json", "truncated.json"}) {
    SCOPED_TRACE(file);
    LogCapture log;
    auto sheet = ImageSheet::load(kImage, kDir + file);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->empty());
    EXPECT_EQ(sheet->frame(1), nullptr);
    // The image path is kept even when the table cannot be read.
    EXPECT_EQ(sheet->imagePath(), kImage);
    EXPECT_TRUE(log.contains("[Image Sheet] - Error:")) << log.text();
    EXPECT_TRUE(log.contains(file)) << log.text();
  }
}

TEST(ImageSheet, MalformedTablesGiveAnEmptySheet) {
  struct Case {
    const char* what;
    const char* json;
  };
  // Each row breaks one rule. For the trim row 4 + 8 = 12 passes the source width of 10; for the
  // frame outside the sheet 12 + 8 = 20 passes 16. In the last row one bad frame empties the whole
  // sheet, although the first is good.
  const Case cases[] = {
      {"not an object", R"([1, 2])"},
      {"no frames", R"({"width": 16, "height": 16})"},
      {"frames not a list", R"({"frames": {"x": 0}})"},
      {"empty frame list", R"({"frames": []})"},
      {"frame not an object", R"({"frames": [7]})"},
      {"missing height", R"({"frames": [{"x": 0, "y": 0, "width": 8}]})"},
      {"text for a number", R"({"frames": [{"x": "0", "y": 0, "width": 8, "height": 8}]})"},
      {"negative place", R"({"frames": [{"x": -1, "y": 0, "width": 8, "height": 8}]})"},
      {"empty size", R"({"frames": [{"x": 0, "y": 0, "width": 0, "height": 8}]})"},
      {"bad source number", R"({"frames": [{"x": 0, "y": 0, "width": 8, "height": 8, "sourceX": null}]})"},
      {"trim outside source", R"({"frames": [{"x": 0, "y": 0, "width": 8, "height": 8,
                                  "sourceX": 4, "sourceWidth": 10}]})"},
      {"frame outside sheet", R"({"width": 16, "height": 16,
                                  "frames": [{"x": 12, "y": 0, "width": 8, "height": 8}]})"},
      {"negative sheet size", R"({"width": -16, "height": 16,
                                  "frames": [{"x": 0, "y": 0, "width": 8, "height": 8}]})"},
      {"second frame bad", R"({"frames": [{"x": 0, "y": 0, "width": 8, "height": 8}, {"x": 0}]})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    // The text must be valid JSON, since parse() throws on a syntax error before fromJson() could
    // judge the table.
    auto sheet = ImageSheet::fromJson(kImage, nlohmann::ordered_json::parse(c.json), "table.json");
    EXPECT_TRUE(sheet->empty());
    EXPECT_TRUE(log.contains("[Image Sheet] - Error: the sheet data table.json")) << log.text();
  }
}

}  // namespace
}  // namespace engine
