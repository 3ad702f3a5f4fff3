/*
 * Checks the free helper functions: colours to and from hex text, number grouping, unused keys,
 * overlap and hit tests, images from XML, file copies and the main music. Most tests run a table
 * of inputs with their expected results and print the input when one fails. The purely computing
 * helpers run on their own, while those that touch the display, files or sound first create an app
 * environment. Tests of real files read from the display fixtures and write into that
 * environment's documents folder.
 */
#include "app/core/booksystem/libs/globalfunctions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/core/libs/xmlparser.h"
#include "displaytestsupport.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/io/files.h"

namespace zendra {
namespace {

using testing::AppEnvironment;

TEST(GlobalFunctions, Hex2rgbReadsPairsOfEitherCaseWithOrWithoutTheSign) {
  struct Case {
    std::string text;
    double r, g, b;
  };
  // Each pair of digits is divided by 255, so 80 becomes 128 / 255. Alpha is 1 for every text,
  // even when it has eight digits.
  const Case cases[] = {
      {"#FF8000", 1, 128 / 255.0, 0},
      {"000000", 0, 0, 0},
      {"#ff80Aa", 1, 128 / 255.0, 170 / 255.0},
      {"##12#3456", 0x12 / 255.0, 0x34 / 255.0, 0x56 / 255.0},  // every "#" goes
      {"#FFFFFF00", 1, 1, 1},                                     // only six digits count
  };
  for (const auto& c : cases) {
    engine::Color got = hex2rgb(c.text);
    EXPECT_DOUBLE_EQ(got.r, c.r) << c.text;
    EXPECT_DOUBLE_EQ(got.g, c.g) << c.text;
    EXPECT_DOUBLE_EQ(got.b, c.b) << c.text;
    EXPECT_DOUBLE_EQ(got.a, 1) << c.text;
  }
  EXPECT_EQ(hex2rgb(std::nullopt), (engine::Color{0, 0, 0, 0})) << "no text: fully transparent";
}

TEST(GlobalFunctions, Hex2rgbOfAnUnreadableTextLogsAndReadsZeros) {
  engine::LogCapture log;
  // Without the sign "FFF" holds one full pair, which gives red 1. Green and blue have no full
  // pair and read as 0.
  engine::Color got = hex2rgb("#FFF");
  EXPECT_EQ(got, (engine::Color{1, 0, 0, 1})) << "the readable first pair stays";
  EXPECT_TRUE(log.contains("[GLOBAL FUNCTIONS] - Error")) << log.text();
  EXPECT_EQ(hex2rgb("zz00zz"), (engine::Color{0, 0, 0, 1}));
  // An empty text is still a text: it gives opaque black, unlike a missing one, which is
  // transparent.
  EXPECT_EQ(hex2rgb(""), (engine::Color{0, 0, 0, 1}));
}

TEST(GlobalFunctions, Rgb2hexTruncatesPadsAndOverflows) {
  struct Case {
    double r, g, b;
    std::string hex;
  };
  // A channel is multiplied by 255 and cut to a whole number: 0.02 gives 5.1, then 5, written as
  // "05". There is no upper limit, so 2 gives 510, which is 1FE and makes the text one digit
  // longer. NaN is written as "00".
  const Case cases[] = {
      {1, 1, 1, "#FFFFFF"},
      {0, 0.5, 0, "#007F00"},       // 127.5 loses its fraction
      {-1, 0.02, 0, "#000500"},     // 0 or less is "00", one digit is padded
      {2, 0, 0, "#1FE0000"},        // above 1: more digits
      {std::nan(""), 0, 0, "#000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(rgb2hex(c.r, c.g, c.b), c.hex);
  // Covers every byte value, since v / 255 * 255 could land just below v and the cut would then
  // give v - 1. For v = 100 the text is #649B32.
  for (int v = 0; v < 256; ++v) {
    // Seven characters and the terminating zero.
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", v, 255 - v, v / 2);
    engine::Color c = hex2rgb(std::string(hex));
    EXPECT_EQ(rgb2hex(c.r, c.g, c.b), hex) << "round trip of " << hex;
  }
}

TEST(GlobalFunctions, FormatNumberGroupsTheWholePartFromTheRight) {
  struct Case {
    double number;
    std::string text;
  };
  // The sign is no digit, so -100 gets no dot. A fraction keeps its own dot after the grouped
  // part, which is why 1234.5 reads "1.234.5".
  const Case cases[] = {
      {0, "0"},          {999, "999"},        {1000, "1.000"},          {1234567, "1.234.567"},
      {-1234567, "-1.234.567"}, {-100, "-100"}, {100000, "100.000"}, {1234.5, "1.234.5"},
      {-999999, "-999.999"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatNumber(c.number), c.text) << c.number;
}

TEST(GlobalFunctions, GetValidKeyTakesTheSmallestFreeNumber) {
  // The plain name is tried first, then the name with 1, 2 and so on. Here "id" and "id1" are
  // taken, so the result is "id2".
  EXPECT_EQ(getValidKey(std::map<std::string, int>{{"id", 1}, {"id1", 2}}, "id"), "id2");
  EXPECT_EQ(getValidKey(std::map<std::string, int>{{"id1", 2}}, "id"), "id");
  EXPECT_EQ(getValidKey(std::set<std::string>{"a", "a2"}, "a"), "a1") << "the smallest, not the next after the largest";
  // A JSON key with a null value counts as free, so "k1" can be given out although the object
  // contains it.
  nlohmann::json record = {{"k", 1}, {"k1", nullptr}};
  EXPECT_EQ(getValidKey(record, "k"), "k1") << "a null value holds nothing";
  EXPECT_EQ(getValidKey(nlohmann::json::object(), "k"), "k");
}

TEST(GlobalFunctions, ObjectsOverlapCountsTouchingEdgesAndUsesScreenBounds) {
  AppEnvironment env;
  auto a = std::make_shared<engine::Rect>(50, 50, 100, 100);  // 0..100
  struct Case {
    double x, y;
    bool overlap;
  };
  // Rectangles are placed by their centre, so x = 150 covers 100..200 and shares the line at 100,
  // while 151 starts at 101 and misses. At -49 the box reaches to 1 and overlaps by one unit.
  const Case cases[] = {
      {150, 50, true},    // shares the right edge
      {50, 150, true},    // shares the bottom edge
      {150, 150, true},   // shares one corner
      {151, 50, false},   // one unit apart
      {50, -51, false},   // above, apart
      {50, 50, true},     // the same box
      {-49, 50, true},    // meets the left edge from outside
  };
  for (const auto& c : cases) {
    auto b = std::make_shared<engine::Rect>(c.x, c.y, 100, 100);
    EXPECT_EQ(objectsOverlap(a.get(), b.get()), c.overlap) << c.x << "," << c.y;
    // The result must not depend on which object comes first.
    EXPECT_EQ(objectsOverlap(b.get(), a.get()), c.overlap) << "either order " << c.x << "," << c.y;
  }
  auto small = std::make_shared<engine::Rect>(50, 50, 10, 10);
  EXPECT_TRUE(objectsOverlap(a.get(), small.get())) << "one inside the other";
  EXPECT_FALSE(objectsOverlap(a.get(), nullptr));
  EXPECT_FALSE(objectsOverlap(nullptr, a.get()));

  // Screen bounds: a child of a moved, scaled group.
  auto group = std::make_shared<engine::Group>();
  group->x = 300;
  // The scale doubles the child's 10 units to 20 around x = 300. In local coordinates it would
  // span -5..5, far from the box at 280..290, so the touching case below passes only with screen
  // bounds.
  group->xScale = group->yScale = 2;
  auto inner = engine::make<engine::Rect>(group.get(), 0, 0, 10, 10);  // 290..310 on screen
  auto far = std::make_shared<engine::Rect>(250, 0, 10, 10);          // 245..255
  EXPECT_FALSE(objectsOverlap(inner.get(), far.get()));
  auto near = std::make_shared<engine::Rect>(285, 0, 10, 10);  // 280..290: touches
  EXPECT_TRUE(objectsOverlap(inner.get(), near.get()));
}

// Stricter than the overlap test: a point on an edge or a corner is outside. A missing object
// contains nothing.
TEST(GlobalFunctions, IsPointInsideIsStrict) {
  AppEnvironment env;
  auto r = std::make_shared<engine::Rect>(50, 50, 100, 100);
  EXPECT_TRUE(isPointInside({50, 50}, r.get()));
  EXPECT_FALSE(isPointInside({0, 50}, r.get())) << "on the edge";
  EXPECT_FALSE(isPointInside({100, 100}, r.get())) << "on the corner";
  EXPECT_FALSE(isPointInside({50, 50}, nullptr));
}

TEST(GlobalFunctions, ResetDisplayObjectsTableRemovesEveryObject) {
  AppEnvironment env;
  auto& stage = env.engine().stage();
  // The null in the middle checks that an empty entry is skipped and the object after it is still
  // removed.
  std::vector<engine::DisplayObjectPtr> list = {engine::make<engine::Rect>(&stage, 0, 0, 1, 1), nullptr,
                                                engine::make<engine::Rect>(&stage, 0, 0, 1, 1)};
  auto fresh = resetDisplayObjectsTable(list);
  EXPECT_TRUE(fresh.empty());
  // The caller's list keeps its pointers, so the removed objects can still be examined. Only the
  // returned table is empty.
  EXPECT_TRUE(list[0]->isRemoved());
  EXPECT_TRUE(list[2]->isRemoved());
  EXPECT_EQ(list[0]->parent(), nullptr);
  // With no argument there is nothing to deduce the element type from, so it is named here.
  EXPECT_TRUE(resetDisplayObjectsTable<engine::DisplayObject>().empty()) << "no list";
  EXPECT_TRUE(resetDisplayObjectsTable(std::vector<engine::DisplayObjectPtr>{}).empty());
}

TEST(GlobalFunctions, NewImageFromXmlPlacesTheImageByItsCentre) {
  AppEnvironment env(testing::fixtureResources());
  XmlParser parser;
  auto sized = parser.ParseXmlText("<img width='10' height='20' left='5' top='7'>box.png</img>").root->children()[0];
  auto group = std::make_shared<engine::Group>();
  // The element's text is the file name, and the second argument is put in front of it.
  auto image = newImageFromXML(*sized, "images/", group.get());
  EXPECT_EQ(image->parent(), group.get());
  EXPECT_DOUBLE_EQ(image->width(), 10);
  EXPECT_DOUBLE_EQ(image->height(), 20);
  EXPECT_DOUBLE_EQ(image->x, 5);
  EXPECT_DOUBLE_EQ(image->y, 7);
  EXPECT_TRUE(testing::endsWith(image->path(), "images/box.png"));

  // The width of 10 is dropped because the height is missing, and the file's 40 by 30 is used. The
  // unreadable left and the absent top both become 0.
  auto bare = parser.ParseXmlText("<img width='10' left='x'>box.png</img>").root->children()[0];
  auto own = newImageFromXML(*bare, "images/", nullptr);
  EXPECT_DOUBLE_EQ(own->width(), 40) << "a missing height takes both sizes from the file";
  EXPECT_DOUBLE_EQ(own->height(), 30);
  EXPECT_DOUBLE_EQ(own->x, 0) << "a left that is no number counts as missing";
  EXPECT_DOUBLE_EQ(own->y, 0);
}

TEST(GlobalFunctions, CopyFileCopiesBytesAndNamesWhatFailed) {
  AppEnvironment env(testing::fixtureResources());
  using engine::BaseFolder;
  EXPECT_TRUE(copyFile("images/box.png", BaseFolder::Resource, "copy.png", BaseFolder::Documents));
  auto original = engine::files::readBytes(testing::displayFixtures() + "/images/box.png");
  auto copy = engine::files::readBytes(env.documents() / "copy.png");
  // Stops here if the copy can't be read, since the next line dereferences it.
  ASSERT_TRUE(copy);
  EXPECT_EQ(*copy, *original);

  struct Case {
    std::string source;
    BaseFolder from;
    std::string target;
    std::string message;
  };
  // A source that can't be read and a target that can't be opened have separate messages, so the
  // log tells which side failed. The last target would leave the documents folder and is treated
  // as one that can't be opened.
  const Case cases[] = {
      {"missing.png", BaseFolder::Resource, "x.png", "read error!"},
      {"images", BaseFolder::Resource, "x.png", "read error!"},  // a folder is no file
      {"images/box.png", BaseFolder::Resource, "no/such/folder/x.png", "writeFileName open error!"},
      {"images/box.png", BaseFolder::Resource, "../escape.png", "writeFileName open error!"},
  };
  for (const auto& c : cases) {
    engine::LogCapture log;
    EXPECT_FALSE(copyFile(c.source, c.from, c.target, BaseFolder::Documents)) << c.source << " -> " << c.target;
    EXPECT_TRUE(log.contains(c.message)) << log.text();
  }
  // The refused copy must not have written its file one level above the documents folder either.
  EXPECT_FALSE(engine::files::exists(env.documents().parent_path() / "escape.png"));
}

TEST(GlobalFunctions, FileExistsOnlyForReadableFiles) {
  AppEnvironment env(testing::fixtureResources());
  EXPECT_TRUE(fileExists("images/box.png"));
  EXPECT_FALSE(fileExists("images/none.png"));
  EXPECT_FALSE(fileExists("images")) << "a folder";
  EXPECT_FALSE(fileExists(""));
  {
    engine::LogCapture quiet;
    // This path leads back to a file that exists, so the answer is false because it leaves the
    // resource folder, not because nothing is there.
    EXPECT_FALSE(fileExists("../display/images/box.png")) << "outside the folder";
  }
  EXPECT_FALSE(fileExists("box.png", engine::BaseFolder::Documents));
  // The same name was absent a line earlier, so this shows that the folder argument decides where
  // the function looks.
  ASSERT_TRUE(engine::files::writeText(env.documents() / "box.png", "x"));
  EXPECT_TRUE(fileExists("box.png", engine::BaseFolder::Documents));
}

TEST(GlobalFunctions, MainMusicSetsTheChannelBeforeTheManagerPlays) {
  AppEnvironment env;
  // The sound manager and the shared sounds are created after the environment, whose engine they
  // work with.
  testing::makeSoundGlobals();
  gSoundManager->preload("maintheme", "resource/common/sound/maintheme.mp3", engine::BaseFolder::Resource);
  playMainMusic("maintheme");
  auto& audio = env.engine().audio();
  EXPECT_TRUE(audio.isPlaying(SoundManager::pMusicChannel));
  // The first call also sets the channel to 0.3, but starting the music then replaces that with
  // the manager's volume.
  EXPECT_DOUBLE_EQ(audio.volume(SoundManager::pMusicChannel), gSoundManager->pMusicVolume)
      << "starting the music sets the manager's own volume";
  playMainMusic("maintheme");
  // The music is already playing, so the manager doesn't start it again and nothing replaces the
  // 0.3.
  EXPECT_DOUBLE_EQ(audio.volume(SoundManager::pMusicChannel), 0.3) << "the same music goes on at 0.3";
  pauseMainMusic();
  EXPECT_TRUE(audio.isPaused(SoundManager::pMusicChannel));
  resumeMainMusic();
  EXPECT_TRUE(audio.isPlaying(SoundManager::pMusicChannel));
  stopMainMusic();
  env.advance(100);
  EXPECT_FALSE(audio.isPlaying(SoundManager::pMusicChannel));
}

}  // namespace
}  // namespace zendra
