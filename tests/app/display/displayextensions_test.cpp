#include "app/core/libs/displayextensions.h"

#include <gtest/gtest.h>

#include "app/core/libs/navigationbuttons/backbutton.h"
#include "app/core/libs/xmlparser.h"
#include "displaytestsupport.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

using testing::AppEnvironment;

// Returns the first child of the parsed document's root, which is the element written in the text.
// A parse error marks the test as failed and gives null.
XmlNodePtr element(const std::string& text) {
  auto doc = XmlParser().ParseXmlText(text);
  EXPECT_TRUE(doc) << doc.error;
  return doc ? doc.root->children().at(0) : nullptr;
}

// Makes the visible area W x H design units around a content area of the
// same size, as a device of that shape does.
void setVisibleArea(engine::Engine& e, double w, double h) {
  // Screen and content get the same size, so the scale is 1 and no letterbox adds to the visible
  // area.
  auto& area = e.stage().contentArea();
  area.width = w;
  area.height = h;
  area.screenWidth = static_cast<int>(w);
  area.screenHeight = static_cast<int>(h);
}

TEST(DeviceEdges, CountFromTheVisibleEdgesAndTheSideBars) {
  AppEnvironment env;
  struct Case {
    double visibleW, visibleH, g, d;
    double left, right, top, bottom;
  };
  // The left edge lies at (1332 - visible width) / 2 plus the side bar. For 1280 that is 26, so a
  // distance of 20 gives 46 from the left and 1332 - 26 - 20 = 1286 from the right. For 1624 the
  // edge at -146 and the bar of 146 cancel out. Vertically the design height is 960 and no bar
  // counts: a height of 1000 puts the top edge at -20, so 10 gives -10 and, from the bottom, 970.
  const Case cases[] = {
      {1280, 960, 0, 20, 46, 1286, 20, 940},        // narrower than the design space
      {1624, 960, 146, 20, 20, 1312, 20, 940},      // side bars of 146
      {1332, 1000, 0, 10, 10, 1322, -10, 970},      // taller
      {1332, 960, 0, 0, 0, 1332, 0, 960},
  };
  for (const auto& c : cases) {
    setVisibleArea(env.engine(), c.visibleW, c.visibleH);
    gWideScreenCorrection = c.g;
    // One rectangle serves all four calls, since each call sets its coordinate outright and
    // doesn't add to the old one.
    engine::Rect r(0, 0, 1, 1);
    fromDeviceLeft(r, c.d);
    EXPECT_DOUBLE_EQ(r.x, c.left) << c.visibleW;
    fromDeviceRight(r, c.d);
    EXPECT_DOUBLE_EQ(r.x, c.right) << c.visibleW;
    fromDeviceTop(r, c.d);
    EXPECT_DOUBLE_EQ(r.y, c.top) << c.visibleH;
    fromDeviceBottom(r, c.d);
    EXPECT_DOUBLE_EQ(r.y, c.bottom) << c.visibleH;
  }
}

TEST(DeviceEdges, TheVisibleWidthComesFromTheLetterBox) {
  AppEnvironment env;
  auto& area = env.engine().stage().contentArea();
  area.screenWidth = 2560;  // a 16:10 screen shows 1536 units of a 1332 x 960 area
  area.screenHeight = 1600;
  engine::Rect r(0, 0, 1, 1);
  fromDeviceLeft(r, 20);
  // The height limits the scale: 1600 / 960 is about 1.67, less than 2560 / 1332. The visible
  // width is then 2560 / 1.67 = 1536, the left edge is at -102 and the result is -82.
  EXPECT_NEAR(r.x, 20 + (1332 - 1536) / 2.0, 1e-9);
}

TEST(AutoSizedImage, AMissingSizeIsReadFromTheFile) {
  AppEnvironment env(testing::fixtureResources());
  struct Case {
    std::optional<double> w, h;
    double wantW, wantH;
  };
  const Case cases[] = {
      {std::nullopt, std::nullopt, 40, 30},
      {100, std::nullopt, 40, 30},  // either missing: both from the file
      {std::nullopt, 100, 40, 30},
      {100, 50, 100, 50},
  };
  for (const auto& c : cases) {
    auto image = newImage(nullptr, "images/box.png", c.w, c.h);
    EXPECT_DOUBLE_EQ(image->width(), c.wantW);
    EXPECT_DOUBLE_EQ(image->height(), c.wantH);
  }
  // This overload takes a base folder in place of the sizes and puts the image into the given
  // group.
  auto group = std::make_shared<engine::Group>();
  auto inGroup = newImage(group.get(), "images/box.png", engine::BaseFolder::Resource);
  EXPECT_EQ(inGroup->parent(), group.get());
}

TEST(AutoSizedImage, AMissingOrUnsafeFileIsLoggedAndDrawsNothing) {
  AppEnvironment env(testing::fixtureResources());
  // The second name climbs out of the resource folder and ends the same way as a file that is
  // absent.
  for (const char* name : {"images/none.png", "../outside.png"}) {
    // A new capture for each name, so the error of the first can't satisfy the check of the
    // second.
    engine::LogCapture log;
    auto image = newImage(nullptr, name);
    // The caller gets an object even on failure, one of width 0, and not null.
    ASSERT_NE(image, nullptr);
    EXPECT_DOUBLE_EQ(image->width(), 0);
    EXPECT_TRUE(log.contains("Error")) << log.text();
  }
}

TEST(ItemPlacement, DefaultsNumbersAndDeviceEdges) {
  AppEnvironment env;
  // Narrower and taller than the 1332 by 960 design space, so both axes have an offset: 26 on the
  // left and -20 at the top.
  setVisibleArea(env.engine(), 1280, 1000);
  auto bare = readItemPlacement(*element("<item/>"));
  EXPECT_DOUBLE_EQ(bare.left, -640) << "minus half the content width";
  EXPECT_DOUBLE_EQ(bare.top, -500);
  EXPECT_DOUBLE_EQ(bare.anchorX, 0.5);
  EXPECT_DOUBLE_EQ(bare.xScale, 1);
  EXPECT_TRUE(bare.visible);
  EXPECT_EQ(bare.blend, "normal");

  // A distance from a device edge also replaces the plain top and left. The bottom edge is at 980,
  // so 30 above it is 950, and the right edge is at 1306, so 2 before it is 1304.
  auto both = readItemPlacement(
      *element("<item top='5' left='7' fromdevicetop='10' fromdevicebottom='30' fromdeviceleft='1' fromdeviceright='2'/>"));
  EXPECT_DOUBLE_EQ(both.top, 960 + 20 - 30) << "bottom wins over top";
  EXPECT_DOUBLE_EQ(both.left, 1332 - 26 - 2) << "right wins over left";

  // Numbers may have blanks around them or an exponent, so ' 12 ' is 12 and '1e2' is 100.
  auto odd = readItemPlacement(*element("<item left=' 12 ' top='1e2' alpha='half' xscale='2' rotation='-45'/>"));
  EXPECT_DOUBLE_EQ(odd.left, 12);
  EXPECT_DOUBLE_EQ(odd.top, 100);
  EXPECT_DOUBLE_EQ(odd.alpha, 1) << "not a number: the default";
  EXPECT_DOUBLE_EQ(odd.xScale, 2);
  EXPECT_DOUBLE_EQ(odd.rotation, -45);

  struct Visible {
    const char* value;
    bool shown;
  };
  // The value is compared as a number with 1: "1.0" shows the item, while "true", an empty text
  // and 2 hide it. Only a missing attribute falls back to visible.
  for (const Visible& v : {Visible{"1", true}, Visible{"1.0", true}, Visible{"true", false}, Visible{"0", false},
                           Visible{"", false}, Visible{"2", false}}) {
    EXPECT_EQ(readItemPlacement(*element(std::string("<item visible='") + v.value + "'/>")).visible, v.shown)
        << v.value;
  }
}

// The result is an optional, so the false checks mean that no number was read, not that it was
// zero. Trailing text such as "px" rejects the whole value, and infinity and NaN count as no
// number.
TEST(ToNumber, ReadsOnlyWholeFiniteNumbers) {
  EXPECT_EQ(toNumber(std::string("3.5")), 3.5);
  EXPECT_EQ(toNumber(std::string(" -2 ")), -2);
  EXPECT_FALSE(toNumber(std::string("12px")));
  EXPECT_FALSE(toNumber(std::string("")));
  EXPECT_FALSE(toNumber(std::string("inf")));
  EXPECT_FALSE(toNumber(std::string("nan")));
  EXPECT_FALSE(toNumber(std::nullopt));
}

// Items for the builder's tests: a box that remembers how it was built, a
// group, a character and one whose build fails.
struct BuildLog {
  std::vector<std::string> built;  // "id@resourcePath"
  // Ids in the order of the destroy calls.
  std::vector<std::string> destroyed;
};

// Holds the log by reference, so the log has to outlive every item. The fixture keeps it as a
// member for that reason.
class TestItem : public SceneItem {
 public:
  TestItem(BuildLog& log, std::string type, bool fails = false) : log_(log), fails_(fails) { pType = std::move(type); }
  engine::GroupPtr build(const std::string& id, const XmlNodePtr& xml, const std::string& resourcePath,
                         engine::BaseFolder base, SceneItem* parent) override {
    pId = id;
    pItemXML = xml;
    pResourcePath = resourcePath;
    pBasePath = base;
    pParentItem = parent;
    // Logged before the failure below, so a build that fails still leaves its entry.
    log_.built.push_back(id + "@" + resourcePath);
    if (fails_) return nullptr;
    pDisplayGroup = std::make_shared<engine::Group>();
    pDisplayGroup->anchorChildren = true;
    if (pType == "spineobject") {
      SpineParams params;
      params.skeletonFile = xml->attr("skeletonfile", "");
      params.atlasFile = xml->attr("atlasfile", "");
      params.imagesPath = xml->attr("imagespath", "");
      auto spine = newSpineObject(params);
      // The two shapes a character can have: inside a wrapper group when it floats, or as the
      // display group itself, replacing the one just made. Code that looks for characters has to
      // handle both.
      if (xml->attr("float") == "1") {
        pDisplayGroup->insert(spine);  // the wrapper of a floating item
      } else {
        pDisplayGroup = spine;
      }
    } else if (pType != "group") {
      // Groups get no box of their own, so their child count is exactly the number of children
      // built from XML.
      engine::make<engine::Rect>(pDisplayGroup.get(), 0, 0, 10, 10);
    }
    return pDisplayGroup;
  }
  void destroy() override {
    log_.destroyed.push_back(pId);
    // A failed build leaves no group, hence the check.
    if (pDisplayGroup) pDisplayGroup->removeSelf();
  }

 private:
  BuildLog& log_;
  bool fails_;
};

class ObjectFromXmlTest : public ::testing::Test {
 protected:
  // The factories capture this fixture, so they may only run while it lives. The type is captured
  // by value and points to a string literal, which stays valid after the loop.
  ObjectFromXmlTest() : env_(testing::fixtureResources()) {
    for (const char* type : {"box", "group", "spineobject"}) {
      itemRegistry().addItemType(type, [this, type] { return std::make_shared<TestItem>(log_, type); });
    }
    itemRegistry().addItemType("broken", [this] { return std::make_shared<TestItem>(log_, "broken", true); });
    itemRegistry().addGameModule("maths.series", [this] { return std::make_shared<TestItem>(log_, "game"); });
  }
  // The registry outlives the fixture, so each factory has to go, or a later test could call one
  // that points to a dead fixture. Removal takes the full name with the module prefix, whereas
  // adding took the bare type.
  ~ObjectFromXmlTest() override {
    for (const char* type : {"box", "group", "spineobject", "broken"}) itemRegistry().remove(ItemRegistry::kItemsModule + type);
    itemRegistry().remove(ItemRegistry::kGamesModule + "maths.series");
  }

  AppEnvironment env_;
  BuildLog log_;
};

TEST_F(ObjectFromXmlTest, BuildsPlacesAndInsertsOneItem) {
  auto parent = std::make_shared<engine::Group>();
  auto built = newObjectFromXML(element("<item type='box' left='10' top='20' alpha='0.5' anchorx='0' visible='0' "
                                        "xscale='2' blend='add'/>"),
                                "books/one/", parent.get());
  ASSERT_TRUE(built);
  EXPECT_EQ(log_.built, std::vector<std::string>{"id@books/one/"}) << "no @id gives the id \"id\"";
  EXPECT_EQ(built.item->pBasePath, engine::BaseFolder::Resource);
  // The group passed in is only a display parent, so the item itself has no parent item.
  EXPECT_EQ(built.item->pParentItem, nullptr);
  EXPECT_EQ(built.displayGroup->parent(), parent.get());
  EXPECT_DOUBLE_EQ(built.displayGroup->x, 10);
  EXPECT_DOUBLE_EQ(built.displayGroup->y, 20);
  EXPECT_DOUBLE_EQ(built.displayGroup->alpha, 0.5);
  EXPECT_DOUBLE_EQ(built.displayGroup->anchorX, 0);
  EXPECT_DOUBLE_EQ(built.displayGroup->xScale, 2);
  EXPECT_FALSE(built.displayGroup->isVisible);
  EXPECT_EQ(built.displayGroup->blendMode, engine::BlendMode::Add);
  built.destroy();
  EXPECT_EQ(log_.destroyed, std::vector<std::string>{"id"});

  // For the type "game" the gamemodule attribute picks the factory. No parent group is needed.
  auto game = newObjectFromXML(element("<item type='game' gamemodule='maths.series' id='g1'/>"), "p/");
  ASSERT_TRUE(game);
  EXPECT_EQ(game.item->pType, "game");
  EXPECT_EQ(game.item->pId, "g1");
}

// Five ways to get nothing: an unknown type, no type, an unknown game module, a build that returns
// null and a null element. Each gives a result that tests as false.
TEST_F(ObjectFromXmlTest, UnknownTypesAndFailedBuildsGiveNothing) {
  engine::LogCapture log;
  EXPECT_FALSE(newObjectFromXML(element("<item type='nosuch'/>"), "p/"));
  EXPECT_TRUE(log.contains("[ITEM REGISTRY] - Error")) << log.text();
  EXPECT_FALSE(newObjectFromXML(element("<item/>"), "p/"));
  EXPECT_FALSE(newObjectFromXML(element("<item type='game' gamemodule='maths.none'/>"), "p/"));
  auto parent = std::make_shared<engine::Group>();
  EXPECT_FALSE(newObjectFromXML(element("<item type='broken' id='b'/>"), "p/", parent.get()));
  // The failed item left nothing behind in the group it was meant for.
  EXPECT_EQ(parent->numChildren(), 0u);
  EXPECT_FALSE(newObjectFromXML(nullptr, "p/"));
}

TEST_F(ObjectFromXmlTest, GroupChildrenShareTheResourcesPathAndLieInTheGroup) {
  auto built = newObjectFromXML(element("<item type='group' id='g' path='own/'>"
                                        "<item type='box' id='a' left='1' top='2'/>"
                                        "<item type='nosuch' id='x'/>"
                                        "<item type='box' id='b' path='b/'/>"
                                        "</item>"),
                                "books/one/");
  ASSERT_TRUE(built);
  // The path attributes 'own/' and 'b/' have no effect: all three builds get "books/one/". The
  // unknown child never reaches a build, so it has no entry.
  EXPECT_EQ(log_.built, (std::vector<std::string>{"g@books/one/", "a@books/one/", "b@books/one/"}));
  ASSERT_EQ(built.children.size(), 2u) << "an unknown child is left out";
  EXPECT_EQ(built.displayGroup->numChildren(), 2u);
  EXPECT_EQ(built.children[0].displayGroup->parent(), built.displayGroup.get());
  EXPECT_DOUBLE_EQ(built.children[0].displayGroup->x, 1);
  built.destroy();
  EXPECT_EQ(log_.destroyed, (std::vector<std::string>{"b", "a", "g"})) << "children last first, then the group";

  auto empty = newObjectFromXML(element("<item type='group' id='e'/>"), "p/");
  // A group without children is still a successful build.
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty.children.empty());
}

class TestScene : public engine::Scene {};

// Only stores the factories under their names, so that a later gotoScene has somewhere to go.
void registerScenes(engine::Engine& e, std::initializer_list<const char*> names) {
  for (const char* name : names) e.scenes().registerScene(name, [] { return std::make_unique<TestScene>(); });
}

TEST_F(ObjectFromXmlTest, CharactersStartIdleAndGoAtTheNextSceneChange) {
  registerScenes(env_.engine(), {"one", "two"});
  const std::string files = "skeletonfile='characters/mascot.json' atlasfile='characters/mascot.atlas' "
                            "imagespath='characters/'";
  auto stage = &env_.engine().stage();
  auto fromXml = newObjectFromXML(element("<item type='spineobject' id='m' " + files + "/>"), "p/", stage);
  auto floating = newObjectFromXML(element("<item type='spineobject' id='f' float='1' " + files + "/>"), "p/", stage);
  SpineParams own;
  own.skeletonFile = "characters/mascot.json";
  own.atlasFile = "characters/mascot.atlas";
  own.imagesPath = "characters/";
  own.parent = stage;
  // Made directly and not from XML, so it is not registered for removal at a scene change. It
  // serves as the counterexample to the other two.
  auto byScreen = newSpineObject(own);
  ASSERT_TRUE(fromXml);
  ASSERT_TRUE(floating);
  auto character = std::dynamic_pointer_cast<SpineObject>(fromXml.displayGroup);
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(character->getCurrentAnimation(0), "idle");
  EXPECT_TRUE(character->skeletonObject().state().current(0)->loop);
  auto inner = std::dynamic_pointer_cast<SpineObject>(floating.displayGroup->child(0));
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->getCurrentAnimation(0), "idle");
  // Three characters exist, but only the two built from XML count.
  EXPECT_EQ(registeredSpineObjects(), 2u);

  gotoScene("one");
  EXPECT_TRUE(character->isRemoved());
  EXPECT_TRUE(inner->isRemoved()) << "the inner character of a floating item";
  EXPECT_FALSE(floating.displayGroup->isRemoved()) << "its wrapper stays with its owner";
  EXPECT_FALSE(byScreen->isRemoved()) << "a screen's own character is its own to remove";
  EXPECT_EQ(registeredSpineObjects(), 0u);
  env_.advance(100);

  // A character its owner removed leaves the registry by itself.
  auto again = newObjectFromXML(element("<item type='spineobject' id='m2' " + files + "/>"), "p/", stage);
  // Removing the group must also drop its registry entry, so the next scene change has no dead
  // character to deal with.
  again.displayGroup->removeSelf();
  EXPECT_EQ(registeredSpineObjects(), 0u);
  gotoScene("two");
  EXPECT_EQ(env_.engine().scenes().currentSceneName(), "two");
}

TEST(SceneChange, RecordsHistoryUnlessAskedAndBringsTheButtonToTheFront) {
  AppEnvironment env;
  registerScenes(env.engine(), {"menu", "game", "reload"});
  gotoScene("menu");  // before the button exists: nothing to record in
  gBackButton = std::make_unique<BackButton>(1272, 60);
  auto& top = env.engine().stage().topLayer();
  // Added after the button, so this box lies in front of it until the scene change moves the
  // button to the end of the layer's children.
  engine::make<engine::Rect>(&top, 0, 0, 5, 5);
  engine::SceneOptions fade;
  fade.effect = "fade";
  fade.time = 300;
  fade.params = {{"level", 2}};
  gotoScene("game", fade);
  ASSERT_EQ(gBackButton->pHistory.size(), 1u);
  EXPECT_EQ(gBackButton->pHistory[0].scene, "game");
  // The recorded entry keeps the whole set of scene options, including its own nested params, so
  // the effect and the level can both be read back.
  ASSERT_TRUE(gBackButton->pHistory[0].params);
  EXPECT_EQ(gBackButton->pHistory[0].params->effect, "fade");
  EXPECT_EQ(gBackButton->pHistory[0].params->params["level"], 2);
  EXPECT_EQ(top.children().back(), gBackButton->pDisplayGroup);

  // Outlasts the fade of 300 ms before the next change is requested.
  env.advance(400);
  engine::make<engine::Rect>(&top, 0, 0, 5, 5);
  // The last argument turns off the recording, and the history stays at one entry. Raising the
  // button doesn't depend on it.
  gotoScene("reload", std::nullopt, false);
  EXPECT_EQ(gBackButton->pHistory.size(), 1u) << "not recorded";
  EXPECT_EQ(top.children().back(), gBackButton->pDisplayGroup) << "but still brought to the front";
  EXPECT_EQ(env.engine().scenes().currentSceneName(), "reload");
}

}  // namespace
}  // namespace zendra
