/*
 * Checks how text is measured, broken into lines, aligned and drawn, and how fonts are looked up.
 * The measuring and drawing tests build a Text through makeText and compare its lines, width and
 * height with one another, because the exact sizes depend on the font found. Drawing goes to a
 * RecordingContext, whose calls are then compared with the text's own line positions. The font
 * tests share one FontRegistry between texts and read the captured log. Line breaking is also
 * tested apart from fonts, with a measure that counts letters.
 */
#include "engine/display/text.h"

#include <gtest/gtest.h>

#include <utf8.h>

#include <algorithm>

#include "engine/core/log.h"
#include "support/recordingcontext.h"

namespace engine {
namespace {

using testing::RecordingContext;

// Gives a new registry on each call, so a font added or a default set in one test does not reach
// another.
std::shared_ptr<FontRegistry> systemFonts() { return std::make_shared<FontRegistry>(); }

// The default registry is built anew for each call that leaves it out. A wrap of 0 means that
// lines break at newlines only.
std::shared_ptr<Text> makeText(const std::string& s, double wrap = 0, TextAlign align = TextAlign::Left,
                               std::shared_ptr<FontRegistry> fonts = systemFonts()) {
  TextOptions o;
  o.text = s;
  o.width = wrap;
  o.fontSize = 20;
  o.align = align;
  return std::make_shared<Text>(std::move(fonts), o);
}

TEST(TextMeasure, LongerTextIsWiderAndSizeFollowsTheFont) {
  auto shortText = makeText("Hi");
  auto longText = makeText("Hi there, friends");
  ASSERT_TRUE(shortText->hasFont());
  EXPECT_GT(shortText->width(), 0);
  // 17 characters against 2: a factor of three leaves plenty of room for letters of unequal width.
  EXPECT_GT(longText->width(), shortText->width() * 3);
  EXPECT_DOUBLE_EQ(shortText->height(), longText->height());
  EXPECT_EQ(shortText->typeName(), "text");

  double before = longText->height();
  longText->setFontSize(40);
  // Going from size 20 to 40 should double the height; the slack of 2 means the ratio need not be
  // exact.
  EXPECT_NEAR(longText->height(), 2 * before, 2);
}

TEST(TextMeasure, NewlinesAndWrappingGiveSeveralLines) {
  auto oneLine = makeText("one two three four five six");
  auto explicitLines = makeText("one\ntwo\n\nfour");
  ASSERT_EQ(explicitLines->lines().size(), 4u);
  EXPECT_EQ(explicitLines->lines()[2].text, "");
  // The empty third line takes up as much height as the others, so four lines are four times one.
  EXPECT_NEAR(explicitLines->height(), 4 * oneLine->height(), 1e-9);

  // The limit comes from the measured width, so the test holds for whatever font is found. Two
  // lines could hold at most 2 / 2.5 = 0.8 of the text, which is why at least three are expected.
  double wrap = oneLine->width() / 2.5;
  auto wrapped = makeText("one two three four five six", wrap);
  ASSERT_GE(wrapped->lines().size(), 3u);
  std::string joined;
  for (const auto& l : wrapped->lines()) {
    EXPECT_LE(l.width, wrap) << l.text;
    EXPECT_FALSE(l.text.empty());
    // The space at a break belongs to neither line, so it is put back here before comparing with
    // the source text.
    joined += (joined.empty() ? "" : " ") + l.text;
  }
  EXPECT_EQ(joined, "one two three four five six");  // no word lost or split
  // Wrapped text reports the wrap width as its own, even where its longest line is shorter.
  EXPECT_DOUBLE_EQ(wrapped->width(), wrap);
}

TEST(TextMeasure, AlignmentPlacesEachLineInTheBox) {
  for (TextAlign align : {TextAlign::Left, TextAlign::Center, TextAlign::Right}) {
    auto t = makeText("a\nmuch longer line", 0, align);
    const auto& lines = t->lines();
    ASSERT_EQ(lines.size(), 2u);
    double box = t->width();
    EXPECT_DOUBLE_EQ(lines[1].width, box);  // the longest line sets the box
    // With a box of 100 and a line of 20, the line starts at 0, 40 or 80 for left, centre and
    // right.
    double expected = align == TextAlign::Left ? 0 : align == TextAlign::Center ? (box - lines[0].width) / 2 : box - lines[0].width;
    EXPECT_NEAR(lines[0].x, expected, 1e-9);
  }
  EXPECT_EQ(textAlignFromName("center"), TextAlign::Center);
  EXPECT_EQ(textAlignFromName("right"), TextAlign::Right);
  EXPECT_EQ(textAlignFromName("sideways"), TextAlign::Left);
}

TEST(TextMeasure, ChangingTheTextChangesItsSize) {
  auto t = makeText("abc");
  double w = t->width();
  t->setText("abcabcabc");
  EXPECT_GT(t->width(), 2 * w);
  // The text is about three times as wide as "abc" and the limit is 1.5 times, so this single word
  // has to be split.
  t->setWrapWidth(w * 1.5);
  EXPECT_GE(t->lines().size(), 2u);
}

TEST(TextDraw, EachLineIsDrawnAtItsPlaceInTheTextColour) {
  auto t = makeText("left\nright side", 0, TextAlign::Right);
  // With both anchors at 0 the text's box starts at the origin, so vertex positions can be
  // compared directly with a line's x and with the line height.
  t->anchorX = t->anchorY = 0;
  t->fill = {0, 0, 1, 1};
  RecordingContext ctx;
  t->render(ctx, {}, 0.5);
  ASSERT_EQ(ctx.textLinesAsked, (std::vector<std::string>{"left", "right side"}));
  ASSERT_EQ(ctx.calls.size(), 2u);
  const auto& first = ctx.calls[0].vertices;
  EXPECT_NEAR(first[0].pos.x, t->lines()[0].x, 1e-9);
  EXPECT_NEAR(ctx.calls[1].vertices[0].pos.y, t->lineHeight(), 1e-9);
  // The alpha of 0.5 given to render multiplies the fill's own alpha of 1.
  EXPECT_EQ(first[0].color, (Color{0, 0, 1, 0.5}));
}

TEST(TextFonts, MissingFontLogsOnceAndDrawsNothing) {
  auto fonts = systemFonts();
  LogCapture log;
  TextOptions o;
  o.text = "hello";
  o.font = "NoSuchFont";
  auto a = std::make_shared<Text>(fonts, o);
  // The second text asks the same registry for the same missing font, which must not add a second
  // error.
  auto b = std::make_shared<Text>(fonts, o);
  RecordingContext ctx;
  a->render(ctx, {}, 1);
  b->render(ctx, {}, 1);
  EXPECT_FALSE(a->hasFont());
  EXPECT_DOUBLE_EQ(a->width(), 0);
  EXPECT_TRUE(ctx.calls.empty());
  EXPECT_TRUE(log.contains("[Fonts] - Error: unknown font: NoSuchFont"));
  // The first and the last "Error" are at the same position, so there is exactly one.
  EXPECT_EQ(log.text().find("Error"), log.text().rfind("Error")) << log.text();
}

TEST(TextFonts, UnreadableFontFileLogsOnceAndDrawsNothing) {
  auto fonts = systemFonts();
  fonts->add("broken", ZENDRA_FIXTURES_DIR "/render/not_an_image.txt");
  fonts->add("gone", "/nonexistent/font.ttf");
  // The capture starts after both names are added, so the two lines counted below come from using
  // the fonts and not from registering them.
  LogCapture log;
  for (const char* name : {"broken", "gone"}) {
    TextOptions o;
    o.text = "hello";
    o.font = name;
    Text t(fonts, o);
    Text again(fonts, o);
    RecordingContext ctx;
    t.render(ctx, {}, 1);
    again.render(ctx, {}, 1);
    EXPECT_FALSE(t.hasFont()) << name;
    EXPECT_TRUE(ctx.calls.empty());
  }
  EXPECT_TRUE(log.contains("cannot open font file: " ZENDRA_FIXTURES_DIR "/render/not_an_image.txt"));
  EXPECT_TRUE(log.contains("cannot open font file: /nonexistent/font.ttf"));
  // Two names with two texts each give two log lines, one for each name.
  EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 2) << log.text();
}

TEST(TextFonts, FolderRegistersFontsByFileName) {
  FontRegistry fonts(false);
  // Adding the folder a second time returns the same count, so names already registered are
  // counted again.
  EXPECT_EQ(fonts.addFolder("/usr/share/fonts/truetype/dejavu"), fonts.addFolder("/usr/share/fonts/truetype/dejavu"));
  EXPECT_TRUE(fonts.file("DejaVuSans-Bold").has_value());
  LogCapture log;
  EXPECT_EQ(fonts.addFolder("/nonexistent/fonts"), 0);
  EXPECT_TRUE(log.contains("cannot list font folder"));
  // Without the system font there is no default until one is set.
  EXPECT_FALSE(fonts.file("").has_value());
  // From here on an empty font name resolves to the same file as this one.
  fonts.setDefault("DejaVuSans-Bold");
  EXPECT_EQ(fonts.file(""), fonts.file("DejaVuSans-Bold"));
}

// Line breaking with one unit a letter, so that the cases read plainly.
double letters(const std::string& s) { return static_cast<double>(utf8::distance(s.begin(), s.end())); }

// A width of 0 turns wrapping off, and a line exactly as wide as the limit still fits: "aa bb"
// measures 5 and stays whole at width 5.
TEST(BreakLines, Cases) {
  struct Case {
    std::string text;
    double width;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", 0, {""}},
      {"no wrapping at all", 0, {"no wrapping at all"}},
      {"aa bb cc", 5, {"aa bb", "cc"}},
      {"aa bb cc", 100, {"aa bb cc"}},
      {"a\r\nb", 0, {"a", "b"}},
      {"abcdefgh", 3, {"abc", "def", "gh"}},       // a word wider than the line
      {"xy abcdefgh z", 4, {"xy", "abcd", "efgh", "z"}},
      {"ñàéîõü ab", 3, {"ñàé", "îõü", "ab"}},        // letters, not bytes
      {"one\n\ntwo three", 5, {"one", "", "two", "three"}},
  };
  for (const Case& c : cases) EXPECT_EQ(breakLines(c.text, c.width, letters), c.lines) << c.text;
}

// Each line takes at least one letter even if it is too wide; without that the breaking could
// never move forward.
TEST(BreakLines, NarrowerThanOneLetterStillEndsWithALetterALine) {
  EXPECT_EQ(breakLines("abc", 0.1, letters), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(BreakLines, InvalidUtf8IsRepairedNotOverrun) {
  std::string bad = "ab\xC3";  // a lead byte with nothing after it
  // utf8::distance inside letters throws on invalid UTF-8, so the text has to be repaired before
  // it is measured.
  auto lines = breakLines(bad, 1, letters);
  // An empty result would let the loop below pass without checking anything.
  ASSERT_FALSE(lines.empty());
  for (const auto& l : lines) EXPECT_TRUE(utf8::is_valid(l.begin(), l.end()));
}

}  // namespace
}  // namespace engine
