// Mask images on the CPU: their coverage, where a mask lies on its object,
// and touches that reach a masked object only where its mask shows.
#include "engine/display/mask.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/display/image.h"
#include "engine/display/shapes.h"
#include "engine/input/inputsystem.h"
#include "support/testbox.h"

namespace engine {
namespace {

const std::string kBands = ZENDRA_FIXTURES_DIR "/compositing/bands.png";
const std::string kClearHalf = ZENDRA_FIXTURES_DIR "/compositing/clearhalf.png";

int countOf(const std::string& text, const std::string& needle) {
  int n = 0;
  for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

TEST(MaskImageTest, CoverageIsBrightnessTimesOpacityAndNothingOutside) {
  auto bands = MaskImage::load(kBands);
  ASSERT_TRUE(bands);
  EXPECT_EQ(bands->width(), 60);
  EXPECT_EQ(bands->height(), 20);
  EXPECT_EQ(bands->coverageAt(5, 5), 255);
  EXPECT_EQ(bands->coverageAt(25, 5), 128);
  EXPECT_EQ(bands->coverageAt(45, 5), 0);
  EXPECT_EQ(bands->coverageAt(-1, 5), 0);
  EXPECT_EQ(bands->coverageAt(5, 20), 0);

  auto clear = MaskImage::load(kClearHalf);
  ASSERT_TRUE(clear);
  EXPECT_EQ(clear->coverageAt(5, 5), 255);
  EXPECT_EQ(clear->coverageAt(5, 15), 0);  // white but transparent
}

TEST(MaskImageTest, TheCacheSharesPixelsAndReportsABadFileOnce) {
  LogCapture log;
  MaskCache cache;
  for (const std::string bad : {ZENDRA_FIXTURES_DIR "/compositing/missing.png", ZENDRA_FIXTURES_DIR "/render/not_an_image.txt"}) {
    log.clear();
    EXPECT_FALSE(cache.get(bad));
    EXPECT_FALSE(cache.get(bad));
    EXPECT_EQ(countOf(log.text(), "[Mask]"), 1) << log.text();
    EXPECT_TRUE(log.contains(bad)) << log.text();
  }
  auto a = cache.get(kBands);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), cache.get(kBands).get());
}

// Points of the object's frame against a 60 x 20 bands mask placed in
// different ways; the white band shows, the grey one (half) too, the black
// one does not.
TEST(MaskTest, ShowsFollowsThePlacementOfTheMask) {
  struct Case {
    const char* what;
    double x, y, scaleX, scaleY, rotation;
    Point at;
    bool shows;
  };
  const Case cases[] = {
      {"white band, centred mask", 0, 0, 1, 1, 0, {-20, 0}, true},
      {"grey band shows half: enough", 0, 0, 1, 1, 0, {0, 0}, true},
      {"black band", 0, 0, 1, 1, 0, {20, 0}, false},
      {"beyond the image", 0, 0, 1, 1, 0, {-20, 15}, false},
      {"moved right by 40", 40, 0, 1, 1, 0, {20, 0}, true},
      {"moved down: no longer under the point", 0, 30, 1, 1, 0, {-20, 0}, false},
      {"doubled: white reaches further", 0, 0, 2, 2, 0, {-50, 15}, true},
      {"mirrored: black on the left", 0, 0, -1, 1, 0, {-20, 0}, false},
      {"turned 90 degrees: white above", 0, 0, 1, 1, 90, {0, -20}, true},
      {"turned 90 degrees: black below", 0, 0, 1, 1, 90, {0, 20}, false},
      {"scaled to nothing", 0, 0, 0, 1, 0, {0, 0}, false},
  };
  auto image = MaskImage::load(kBands);
  ASSERT_TRUE(image);
  for (const auto& c : cases) {
    Mask m{image, c.x, c.y, c.scaleX, c.scaleY, c.rotation};
    EXPECT_EQ(m.shows(c.at), c.shows) << c.what;
  }
  EXPECT_TRUE(Mask{}.shows({1e6, 1e6}));  // no image: no masking
}

TEST(MaskTest, PlacementIsSetByPropertyAlsoBeforeTheImage) {
  testing::TestBox box(10, 10);
  double v = -1;
  ASSERT_TRUE(box.getProperty("maskScaleX", v));
  EXPECT_EQ(v, 1);
  EXPECT_EQ(box.mask(), nullptr);  // asking makes nothing
  const std::pair<const char*, double> props[] = {
      {"maskX", 3}, {"maskY", -4}, {"maskScaleX", 2}, {"maskScaleY", 0.5}, {"maskRotation", 30}};
  for (auto [name, value] : props) EXPECT_TRUE(box.setProperty(name, value)) << name;
  box.setMask(MaskImage::load(kBands));
  ASSERT_NE(box.mask(), nullptr);
  EXPECT_EQ(box.mask()->x, 3);
  EXPECT_EQ(box.mask()->y, -4);
  EXPECT_EQ(box.mask()->scaleX, 2);
  EXPECT_EQ(box.mask()->scaleY, 0.5);
  EXPECT_EQ(box.mask()->rotation, 30);
  for (auto [name, value] : props) {
    ASSERT_TRUE(box.getProperty(name, v)) << name;
    EXPECT_EQ(v, value) << name;
  }
  EXPECT_FALSE(box.setProperty("maskZ", 1));
}

class MaskedTouchTest : public ::testing::Test {
 protected:
  Runtime runtime;
  StagePtr stage = makeStage();
  InputSystem input{runtime, *stage};
  testing::Journal journal;
  MaskCache masks;

  void tapAt(double x, double y) {
    input.touchNow(TouchPhase::Began, x, y);
    runtime.advance(100);
    input.touchNow(TouchPhase::Ended, x, y);
  }
  std::string tapsAt(double x, double y) {
    runtime.advance(1000);  // a tap of its own, not a second one
    journal.lines.clear();
    tapAt(x, y);
    return journal.joined();
  }
};

TEST_F(MaskedTouchTest, AMaskedImageTakesATapOnWhiteAndNotOnBlack) {
  auto back = make<testing::TestBox>(stage.get(), 400, 400);
  back->x = back->y = 100;
  back->name = "back";
  journal.listen(*back);
  // The bands picture masked by itself: 60 x 20 centred on (100, 100).
  auto image = make<Image>(stage.get(), kBands);
  image->x = image->y = 100;
  image->name = "image";
  image->setMask(masks.get(kBands));
  journal.listen(*image);

  EXPECT_EQ(tapsAt(80, 100), "image:began image:ended image:tap1");  // white
  EXPECT_EQ(tapsAt(120, 100), "back:began back:ended back:tap1");    // black
  // The mask goes with the object: turned half round, black is on the left.
  image->rotation = 180;
  EXPECT_EQ(tapsAt(80, 100), "back:began back:ended back:tap1");
  EXPECT_EQ(tapsAt(120, 100), "image:began image:ended image:tap1");
  // Without masked hit tests the whole picture takes touches.
  image->isHitTestMasked = false;
  EXPECT_EQ(tapsAt(80, 100), "image:began image:ended image:tap1");
}

TEST_F(MaskedTouchTest, AMaskedGroupKeepsTouchesFromWhatItHides) {
  auto section = make<Group>(stage.get());
  section->name = "section";
  section->x = 200;
  section->y = 100;
  section->rotation = 90;  // white band above the origin, black below
  section->setMask(masks.get(kBands));
  auto paper = make<testing::TestBox>(section.get(), 100, 100);
  paper->name = "paper";
  journal.listen(*paper);

  EXPECT_EQ(tapsAt(200, 80), "paper:began paper:ended paper:tap1");
  EXPECT_EQ(tapsAt(200, 120), "");  // on the paper, but the mask hides it there
  EXPECT_EQ(tapsAt(240, 100), "");  // beyond the mask
}

}  // namespace
}  // namespace engine
