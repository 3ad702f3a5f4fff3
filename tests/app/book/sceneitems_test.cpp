// The item base, group and image items: sizes, files and the floating
// motion.
#include <gtest/gtest.h>

#include <cmath>

#include "app/core/booksystem/sceneitems/group.h"
#include "app/core/booksystem/sceneitems/image.h"
#include "booktestsupport.h"
#include "engine/display/image.h"
#include "engine/system/engine.h"

namespace zendra::testing {
namespace {

// Builds single items from XML and checks the display objects they produce. ItemWorld adds one
// SceneLayer to the book world; its build parses the text and builds the layer without an actions
// manager, taking files from the fixture's images folder. The tests then fetch items by id and
// look at their sizes, files, anchors and floating motion. Being a member of the derived struct,
// the layer is destroyed before the engine environment in the base.
struct ItemWorld : BookWorld {
  engine::GroupPtr build(const std::string& xml) {
    element = parseElement(xml);
    return layer.build(element, "items", nullptr, "books/fixture/images/");
  }
  XmlNodePtr element;
  SceneLayer layer;
};

TEST(GroupItem, AnInvisibleAreaNeedsBothSizes) {
  ItemWorld world;
  world.build(R"~(<layer>
      <item type="group" id="sized" width="200" height="100" left="0" top="0">
        <item type="probe" id="c" left="0" top="0"/>
      </item>
      <item type="group" id="wide" width="200" left="0" top="0"/>
      <item type="group" id="broken" width="200" height="tall" left="0" top="0"/>
    </layer>)~");
  auto sized = layerItem(world.layer, "sized")->pDisplayGroup;
  EXPECT_EQ(sized->width(), 200);
  EXPECT_EQ(sized->height(), 100);
  // The area is centred on the group's origin: 200 units wide at left 0, it starts at -100.
  EXPECT_EQ(sized->contentBounds().xMin, -100);
  // The area is the group's first child, so it lies behind the item "c". With alpha 0 it gives the
  // group its size without being seen.
  EXPECT_EQ(sized->child(0)->alpha, 0);
  // Without a height, or with one that is no number such as "tall", no area is added and the group
  // stays empty.
  EXPECT_EQ(layerItem(world.layer, "wide")->pDisplayGroup->numChildren(), 0u);
  EXPECT_EQ(layerItem(world.layer, "broken")->pDisplayGroup->numChildren(), 0u);
}

TEST(ImageItem, TakesItsFileAndSize) {
  ItemWorld world;
  world.build(R"~(<layer>
      <item type="image" id="own" left="0" top="0">ball.png</item>
      <item type="image" id="file" left="0" top="0">sky.png<file>ball.png</file></item>
      <item type="image" id="sized" width="50" height="30" left="0" top="0" blend="add">sky.png</item>
      <item type="image" id="half" width="50" left="0" top="0">sky.png</item>
    </layer>)~");
  struct Case {
    const char* id;
    const char* file;
    double width, height;
  };
  const Case cases[] = {
      {"own", "ball.png", 20, 20},
      {"file", "ball.png", 20, 20},  // the file child wins over the element's text
      {"sized", "sky.png", 50, 30},
      {"half", "sky.png", 64, 48},  // one size alone: the file's own size
  };
  for (const Case& c : cases) {
    // An unknown id gives a null item, and the cast of null stays null, so the assertion below
    // catches a missing item as well as a wrong type.
    auto image = std::dynamic_pointer_cast<ImageItem>(layerItem(world.layer, c.id));
    ASSERT_TRUE(image && image->pMainImage) << c.id;
    // Only the end of the path is compared, so the check does not depend on where the resource
    // folder lies.
    EXPECT_TRUE(image->pMainImage->path().ends_with(std::string("books/fixture/images/") + c.file)) << c.id;
    EXPECT_EQ(image->pMainImage->width(), c.width) << c.id;
    EXPECT_EQ(image->pMainImage->height(), c.height) << c.id;
    EXPECT_EQ(image->pMainImage->parent(), image->pDisplayGroup.get()) << c.id;
  }
  auto sized = std::dynamic_pointer_cast<ImageItem>(layerItem(world.layer, "sized"));
  EXPECT_EQ(sized->pMainImage->blendMode, engine::BlendMode::Add);
}

TEST(ImageItem, DestroyRemovesTheImageAndGroup) {
  ItemWorld world;
  world.build(R"~(<layer><item type="image" id="i" left="0" top="0">ball.png</item></layer>)~");
  auto image = std::dynamic_pointer_cast<ImageItem>(layerItem(world.layer, "i"));
  // Both pointers are copied before the destroy, so the objects can still be asked afterwards
  // whether they were removed.
  auto picture = image->pMainImage;
  auto group = image->pDisplayGroup;
  world.layer.destroy();
  EXPECT_TRUE(picture->isRemoved());
  EXPECT_TRUE(group->isRemoved());
}

TEST(SceneItem, ContentIsPlacedByItsAnchor) {
  ItemWorld world;
  world.build(R"~(<layer>
      <item type="image" id="centre" left="100" top="100">ball.png</item>
      <item type="image" id="corner" left="100" top="100" anchorx="0" anchory="0">ball.png</item>
    </layer>)~");
  engine::Bounds centre = layerItem(world.layer, "centre")->pDisplayGroup->contentBounds();
  // The picture is 20 units wide and centred by default: 100 - 20 / 2 = 90.
  EXPECT_EQ(centre.xMin, 90);
  EXPECT_EQ(centre.yMin, 90);
  engine::Bounds corner = layerItem(world.layer, "corner")->pDisplayGroup->contentBounds();
  // With both anchors at 0 the picture's top left corner sits on the given point.
  EXPECT_EQ(corner.xMin, 100);
  EXPECT_EQ(corner.yMin, 100);
}

TEST(SceneItem, AFloatingItemIsCentredWhateverItsAnchor) {
  ItemWorld world;
  world.build(R"~(<layer>
      <item type="image" id="f" left="100" top="100" anchorx="0" anchory="0" float="1">ball.png</item>
    </layer>)~");
  auto item = std::dynamic_pointer_cast<ImageItem>(layerItem(world.layer, "f"));
  ASSERT_NE(item->pChild, nullptr);
  // The floating content sits in the inner group pChild, and the outer group no longer shifts its
  // children by its anchor.
  EXPECT_FALSE(item->pDisplayGroup->anchorChildren);
  EXPECT_EQ(item->pChild->parent(), item->pDisplayGroup.get());
  ASSERT_TRUE(item->pEnterFrameCallback);
  // The inner group bobs by at most 5 units around the centre.
  for (int frame = 0; frame < 20; ++frame) {
    // The first pass measures before any frame has run. If anchor 0 still counted, the 20-unit
    // picture would span 100 to 120 and its centre, 110, would break the limit of 5.
    engine::Bounds b = item->pDisplayGroup->contentBounds();
    EXPECT_LE(std::abs((b.xMin + b.xMax) / 2 - 100), 5.0);
    EXPECT_LE(std::abs((b.yMin + b.yMax) / 2 - 100), 5.0);
    world.env.advance(1000.0 / 30);
  }
}

TEST(SceneItem, FloatingItemsBobOnTheirOwn) {
  ItemWorld world;
  world.build(R"~(<layer>
      <item type="probe" id="a" left="0" top="0" float="1"/>
      <item type="probe" id="b" left="0" top="0" float="1"/>
    </layer>)~");
  auto a = std::dynamic_pointer_cast<SceneItemAbstract>(layerItem(world.layer, "a"));
  auto b = std::dynamic_pointer_cast<SceneItemAbstract>(layerItem(world.layer, "b"));
  std::vector<double> pathA, pathB;
  for (int frame = 0; frame < 30; ++frame) {
    // The frame runs before the sample is taken, so the first entry already includes some motion.
    // Thirty frames make one second.
    world.env.advance(1000.0 / 30);
    pathA.push_back(a->pChild->x);
    pathB.push_back(b->pChild->x);
  }
  EXPECT_NE(pathA, pathB);
  // They move every frame, within their amplitude.
  EXPECT_NE(pathA.front(), pathA.back());
  for (double x : pathA) EXPECT_LE(std::abs(x), 5.0);

  // Destroyed, the motion stops.
  auto& frames = world.env.engine().runtime().events().enterFrame;
  // Counted before the destroy, because other parts of the world may listen to the same event. The
  // two floating items must account for a drop of exactly 2.
  const std::size_t listening = frames.size();
  world.layer.destroy();
  EXPECT_FALSE(a->pEnterFrameCallback);
  EXPECT_EQ(frames.size(), listening - 2);
}

}  // namespace
}  // namespace zendra::testing
