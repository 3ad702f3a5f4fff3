// The scene layer: building items from a layer element, placing them,
// registering their actions, moving for the parallax and destroying them.
#include <gtest/gtest.h>

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/booksystem/sceneitems/group.h"
#include "app/core/booksystem/sceneitems/image.h"
#include "app/core/libs/displayextensions.h"
#include "booktestsupport.h"
#include "engine/core/log.h"
#include "engine/system/engine.h"

namespace zendra::testing {
namespace {

// Builds whole layers from XML and follows them from placing to destruction. LayerWorld inherits
// the constructors of BookWorld, so a test can choose its screen size, and its build passes the
// parsed element to the SceneLayer under the scene id "test_scene". Tests that concern actions
// pass their own ActionsManager; the others leave it null. Results are read from the layer's item
// list, from the display groups, from the log, and from the journal the probe items write to.
struct LayerWorld : BookWorld {
  using BookWorld::BookWorld;
  engine::GroupPtr build(const std::string& xml, ActionsManager* actions = nullptr,
                         const std::string& resources = "books/fixture/") {
    element = parseElement(xml);
    return layer.build(element, "test_scene", actions, resources, engine::BaseFolder::Resource);
  }
  XmlNodePtr element;
  SceneLayer layer;
};

TEST(SceneLayer, PlacesItemsByTheCommonAttributes) {
  LayerWorld world;
  world.build(R"~(<layer id="l" deep="2" yoffset="7">
      <item type="probe" id="a" left="10" top="20" rotation="30" xscale="2" yscale="3"
            anchorx="0" anchory="1" alpha="0.25" blend="add"/>
      <item type="probe" id="b"/>
      <item type="probe" id="c" left="x" top="" alpha="high" visible="true"/>
    </layer>)~");
  EXPECT_EQ(world.layer.pId, "l");
  EXPECT_EQ(world.layer.pDeep, 2);
  EXPECT_EQ(world.layer.pYOffset, 7);
  EXPECT_EQ(world.layer.pSceneId, "test_scene");
  auto a = layerItem(world.layer, "a")->pDisplayGroup;
  EXPECT_EQ(a->x, 10);
  EXPECT_EQ(a->y, 20);
  EXPECT_EQ(a->rotation, 30);
  EXPECT_EQ(a->xScale, 2);
  EXPECT_EQ(a->yScale, 3);
  EXPECT_EQ(a->anchorX, 0);
  EXPECT_EQ(a->anchorY, 1);
  EXPECT_EQ(a->alpha, 0.25);
  EXPECT_EQ(a->blendMode, engine::BlendMode::Add);
  EXPECT_TRUE(a->isVisible);
  // The initial transformation belongs to LayerItem, not to the type layerItem returns, hence the
  // cast. It holds the values the item was placed with.
  auto* placed = dynamic_cast<LayerItem*>(layerItem(world.layer, "a").get());
  ASSERT_TRUE(placed && placed->pInitialTransformation);
  EXPECT_EQ(placed->pInitialTransformation->x, 10);
  EXPECT_EQ(placed->pInitialTransformation->xScale, 2);
  EXPECT_EQ(placed->pInitialTransformation->alpha, 0.25);

  // Without @left and @top: minus half the content area, far off the design space.
  for (const char* id : {"b", "c"}) {
    // Item "c" ends up like "b", which has no attributes: "x", an empty text and "high" are no
    // numbers and count as absent. The results are -1332 / 2 = -666, -960 / 2 = -480 and the
    // default alpha 1.
    auto group = layerItem(world.layer, id)->pDisplayGroup;
    EXPECT_EQ(group->x, -666) << id;
    EXPECT_EQ(group->y, -480) << id;
    EXPECT_EQ(group->alpha, 1) << id;
  }
  // Only the number 1 shows an item.
  EXPECT_FALSE(layerItem(world.layer, "c")->pDisplayGroup->isVisible);
}

TEST(SceneLayer, DeviceEdgesReplaceTopAndLeft) {
  // A screen 1600 x 960: 134 more units each side than the design space.
  engine::EngineSettings settings = BookWorld::withFixtures();
  settings.screenWidth = 1600;
  LayerWorld world(settings);
  // With the correction at zero, the positions expected below consist only of the edge distances
  // and the 134-unit margin.
  gWideScreenCorrection = 0;
  world.build(R"~(<layer>
      <item type="probe" id="both" left="5" top="5" fromdevicetop="20" fromdevicebottom="30"/>
      <item type="probe" id="sides" fromdeviceleft="20" fromdeviceright="40"/>
      <item type="probe" id="left" fromdeviceleft="20"/>
    </layer>)~");
  auto both = layerItem(world.layer, "both")->pDisplayGroup;
  EXPECT_EQ(both->x, 5);
  EXPECT_EQ(both->y, 960 - 30);  // the bottom edge wins over the top edge
  // The right edge wins over the left one: 1332 + 134 - 40 = 1426, where the left edge would have
  // given 20 - 134 = -114.
  EXPECT_EQ(layerItem(world.layer, "sides")->pDisplayGroup->x, 1332 + 134 - 40);
  auto left = layerItem(world.layer, "left")->pDisplayGroup;
  EXPECT_EQ(left->x, 20 - 134);
  // On screen: 20 units inside the visible left edge.
  const engine::ContentArea& area = world.env.engine().stage().contentArea();
  // The item's x is relative to the layer, so the layer's own position is added before comparing
  // with the screen: 0 - 114 equals -134 + 20.
  EXPECT_EQ(world.layer.pDisplayGroup->x + left->x, area.screenOriginX() + 20);
}

TEST(SceneLayer, TheLayerCentresTheDesignSpace) {
  struct Case {
    int screenWidth, screenHeight;
    double contentWidth, contentHeight;
    double x, y;
  };
  const Case cases[] = {
      {1332, 960, 1332, 960, 0, 0},     // the design screen
      {1600, 960, 1332, 960, 0, 0},     // wider: the letter-box centres it
      {1332, 960, 1432, 1000, 50, 20},  // a larger content area
  };
  for (const Case& c : cases) {
    engine::EngineSettings settings = BookWorld::withFixtures();
    settings.screenWidth = c.screenWidth;
    settings.screenHeight = c.screenHeight;
    settings.contentWidth = c.contentWidth;
    settings.contentHeight = c.contentHeight;
    // The screen and content sizes go in through the constructor, so each case needs a world of
    // its own.
    LayerWorld world(settings);
    auto group = world.build("<layer/>");
    // Half the surplus goes to each side: (1432 - 1332) / 2 = 50 and (1000 - 960) / 2 = 20.
    EXPECT_NEAR(group->x, c.x, 1e-9) << c.contentWidth;
    EXPECT_NEAR(group->y, c.y, 1e-9) << c.contentHeight;
    // The real position starts where the layer was centred. Scrolling changes it later, while the
    // tilt is only added on top for display.
    EXPECT_EQ(world.layer.pRealXPosition, group->x);
    EXPECT_EQ(world.layer.pRealYPosition, group->y);
  }
}

TEST(SceneLayer, ResourcePathsAreInherited) {
  LayerWorld world;
  // The capture must exist before the build, since the warnings are written while the items are
  // built.
  engine::LogCapture log;
  world.build(R"~(<layer>
      <item type="probe" id="plain"/>
      <item type="probe" id="common" iscommonresource="1"/>
      <item type="probe" id="own" path="books/own/"/>
      <item type="probe" id="both" path="books/own/" iscommonresource="1"/>
      <item type="group" id="g" path="books/group/">
        <item type="probe" id="child"/>
        <item type="probe" id="commonchild" iscommonresource="1"/>
        <item type="group" id="inner">
          <item type="probe" id="grandchild"/>
        </item>
      </item>
      <item type="group" id="bare">
        <item type="probe" id="barechild"/>
      </item>
    </layer>)~",
              nullptr, "books/fixture/");
  // An item's own path comes first, then the common flag, then the path of the nearest group that
  // has one. So "grandchild" gets "books/group/" through "inner", which sets no path, and
  // "barechild" falls back to the path given to the layer.
  const std::pair<const char*, const char*> cases[] = {
      {"plain", "books/fixture/"},      {"common", "resource/common/"}, {"own", "books/own/"},
      {"both", "books/own/"},           {"child", "books/group/"},      {"commonchild", "resource/common/"},
      {"grandchild", "books/group/"},   {"barechild", "books/fixture/"},
  };
  for (const auto& [id, path] : cases) {
    auto item = layerItem(world.layer, id);
    ASSERT_TRUE(item) << id;
    EXPECT_EQ(item->pResourcePath, path) << id;
  }
  EXPECT_TRUE(log.contains("[WARNING] - Cannot define a path to a common resource. At item. both")) << log.text();
  EXPECT_TRUE(log.contains("[WARNING] - Using books/own/ as resource path"));
}

TEST(SceneLayer, UnknownTypesBuildNothing) {
  LayerWorld world;
  engine::LogCapture log;
  world.build(R"~(<layer>
      <item type="nosuchthing" id="ghost"/>
      <item id="typeless"/>
      <item type="game" id="nogame"/>
      <item type="game" gamemodule="nosuch.game" id="badgame"/>
      <item type="probe" id="real"/>
    </layer>)~");
  // Only the probe is left: an unknown type, a missing type, a game without a module and an
  // unknown game module each add neither an item nor a display child.
  ASSERT_EQ(world.layer.pItems.size(), 1u);
  EXPECT_EQ(world.layer.pItems[0]->pId, "real");
  EXPECT_EQ(world.layer.pDisplayGroup->numChildren(), 1u);
  // The log gives the full module name: the prefix followed by the type, or for a game the games
  // prefix followed by its gamemodule.
  EXPECT_TRUE(log.contains("core.booksystem.sceneitems.nosuchthing")) << log.text();
  EXPECT_TRUE(log.contains("core.booksystem.sceneitems.games.nosuch.game"));
}

// An item type whose build fails: it stays in the list but is not placed.
class FailingItem : public SceneItemAbstract {
 public:
  // The base part is set up, so the item has its id, but the null result tells the layer that
  // there is nothing to place.
  engine::GroupPtr build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                         engine::BaseFolder basePath, SceneItem* parentItem) override {
    baseClassBuild(id, itemXML, resourcePath, basePath, parentItem);
    return nullptr;
  }
};

TEST(SceneLayer, AnItemThatBuildsNothingIsKeptButNotPlaced) {
  LayerWorld world;
  itemRegistry().addItemType("failing", [] { return std::make_shared<FailingItem>(); });
  ActionsManager actions;
  world.build(R"~(<layer><item type="failing" id="f" left="3" actions="tap:(show)"/></layer>)~", &actions);
  // Removed before the first ASSERT, which could leave the test early, so that the type does not
  // stay in the registry for other tests.
  itemRegistry().remove(ItemRegistry::kItemsModule + "failing");
  ASSERT_EQ(world.layer.pItems.size(), 1u);
  EXPECT_EQ(world.layer.pDisplayGroup->numChildren(), 0u);
  // An item that is not placed is not registered either, and its tap action is dropped with it.
  EXPECT_FALSE(actions.getItemById("f"));
  EXPECT_TRUE(actions.pActions.empty());
}

TEST(SceneLayer, GroupChildrenFollowTheirGroup) {
  LayerWorld world;
  ActionsManager actions;
  world.build(R"~(<layer>
      <item type="group" id="g" left="100" top="100">
        <item type="probe" id="c1" left="0" top="0"/>
        <item type="nosuchthing" id="ghost"/>
        <item type="probe" id="c2" left="10" top="0"/>
      </item>
      <item type="probe" id="after"/>
    </layer>)~",
              &actions);
  std::vector<std::string> order;
  for (const auto& item : world.layer.pItems) order.push_back(item->pId);
  // The layer's list is flat: a group comes first, then its children, then the next sibling. The
  // unknown "ghost" leaves no gap.
  EXPECT_EQ(order, (std::vector<std::string>{"g", "c1", "c2", "after"}));
  // The manager registered the children first.
  std::vector<std::string> registered;
  for (const auto& entry : actions.pItems) registered.push_back(entry->id());
  EXPECT_EQ(registered, (std::vector<std::string>{"c1", "c2", "g", "after"}));

  auto* group = dynamic_cast<GroupItem*>(layerItem(world.layer, "g").get());
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->pChildren.size(), 2u);
  EXPECT_EQ(group->pChildren[1]->pId, "c2");
  EXPECT_EQ(group->pDisplayGroup->numChildren(), 2u);
  EXPECT_EQ(group->pChildren[0]->pParentItem, group);
  // Children are found by id too.
  auto found = world.layer.getItemById("c2");
  ASSERT_TRUE(found);
  // The second value is the item's position in the layer's flat list: g is 0, c1 is 1 and c2 is 2.
  EXPECT_EQ(found->second, 2u);
  EXPECT_FALSE(world.layer.getItemById("ghost"));
}

TEST(SceneLayer, OnLoadReachesTheLayerThenEachItem) {
  LayerWorld world;
  world.build(R"~(<layer>
      <item type="probe" id="a"/>
      <item type="group" id="g"><item type="probe" id="child"/></item>
      <item type="probe" id="b" visible="0"/>
    </layer>)~");
  std::vector<std::string> heard;
  // The name is captured by value because the listener outlives this call; heard is captured by
  // reference so that all listeners append to one list.
  auto listen = [&heard](const engine::GroupPtr& group, const std::string& name) {
    group->events().addEventListener("onLoad", [&heard, name](const engine::AppEvent&) {
      heard.push_back(name);
      return false;
    });
  };
  listen(world.layer.pDisplayGroup, "layer");
  for (const auto& item : world.layer.pItems) listen(item->pDisplayGroup, item->pId);
  world.layer.dispatchOnLoadEvent();
  // The order is that of the flat list, so a group hears the event before its child. The hidden
  // "b" hears it as well.
  EXPECT_EQ(heard, (std::vector<std::string>{"layer", "a", "g", "child", "b"}));
}

TEST(SceneLayer, ActionsNeedAnActionsManager) {
  {
    LayerWorld world;
    // Without an actions manager nobody takes up the actions attribute: the event is still sent,
    // but the probe is never stopped.
    world.build(R"~(<layer><item type="probe" id="p" visible="0" actions="onLoad:(stopEmitter)"/></layer>)~");
    world.layer.dispatchOnLoadEvent();
    EXPECT_TRUE(world.journal->empty());
  }
  LayerWorld world;
  ActionsManager actions;
  world.build(R"~(<layer><item type="probe" id="p" visible="0" actions="onLoad:(stopEmitter)"/></layer>)~", &actions);
  ASSERT_TRUE(actions.getItemById("p"));
  ASSERT_EQ(actions.pActions.size(), 1u);
  // The actions are switched on after the build has registered them and before the event is sent.
  actions.enableActions();
  // Hidden, yet it listens to its actions.
  world.layer.dispatchOnLoadEvent();
  EXPECT_EQ(*world.journal, (Journal{"stop:p"}));
}

TEST(SceneLayer, TransitionsAreReadAndPlayed) {
  LayerWorld world;
  world.build(R"~(<layer>
      <item type="probe" id="m" left="0" top="0">
        <transitions>
          <transition id="go" x="100" y="nope" alpha="0" time="200" delay="100" transition="easeInBounce"/>
          <transition id="spin" rotation="90"/>
        </transitions>
      </item>
      <item type="probe" id="none"><transitions/></item>
    </layer>)~");
  auto* item = dynamic_cast<LayerItem*>(layerItem(world.layer, "m").get());
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->pTransitions.size(), 2u);
  const TransitionRecord& go = item->pTransitions.at("go");
  EXPECT_EQ(go.x, 100);
  // The text "nope" is no number, so y stays unset, just like the absent xScale. Unset differs
  // from 0: alpha="0" is a real target that the item fades to.
  EXPECT_FALSE(go.y);
  EXPECT_FALSE(go.xScale);
  EXPECT_EQ(go.alpha, 0);
  EXPECT_EQ(go.time, 200);
  EXPECT_EQ(go.delay, 100);
  EXPECT_EQ(go.easing, engine::easing::inBounce);
  // A transition without a time takes 500 milliseconds.
  EXPECT_EQ(item->pTransitions.at("spin").time, 500);
  // An empty transitions element counts as having none.
  EXPECT_FALSE(dynamic_cast<LayerItem*>(layerItem(world.layer, "none").get())->hasTransitions());

  // An unknown id is reported by the return value, and nothing starts.
  EXPECT_FALSE(item->playTransition("nosuch"));
  ASSERT_TRUE(item->playTransition("go"));
  // The delay of 100 and the time of 200 end at 300, so after 400 the target values are reached
  // exactly. The unset y keeps its 0.
  world.env.advance(400);
  EXPECT_EQ(item->pDisplayGroup->x, 100);
  EXPECT_EQ(item->pDisplayGroup->y, 0);
  EXPECT_EQ(item->pDisplayGroup->alpha, 0);
}

TEST(SceneLayer, EasingNames) {
  // A missing name, "nil" and an unknown name all fall back to linear. A name without a curve
  // suffix means the quadratic curve, so "easeIn" gives inQuad, while "easeOutBack" names its
  // curve.
  const std::pair<std::optional<std::string>, engine::Easing> cases[] = {
      {std::nullopt, engine::easing::linear},         {"nil", engine::easing::linear},
      {"bogus", engine::easing::linear},              {"easeIn", engine::easing::inQuad},
      {"easeOutIn", engine::easing::outInQuad},       {"easeOutBack", engine::easing::outBack},
      {"easeInOutElastic", engine::easing::inOutElastic}, {"easeOutInBounce", engine::easing::outInBounce},
  };
  for (const auto& [name, easing] : cases) EXPECT_EQ(transitionEasing(name), easing) << name.value_or("(none)");
}

TEST(SceneLayer, MovesOnlyWithDeep) {
  LayerWorld world;
  world.build(R"~(<layer deep="0.5"/>)~");
  // Scroll and tilt are both scaled by the deep of 0.5. The scroll of 100 moves the real x to -50,
  // against the direction of the scroll; the tilt of 10 and 4 adds 5 and 2 to the displayed
  // position only.
  world.layer.move(100, 0, 10, 4);
  EXPECT_EQ(world.layer.pRealXPosition, -50);
  EXPECT_EQ(world.layer.pDisplayGroup->x, -50 + 5);
  EXPECT_EQ(world.layer.pDisplayGroup->y, 2);
  // The second argument selects the axis: 1 scrolls vertically, so 20 * 0.5 takes the real y to
  // -10. With the tilt back at 0, x returns to -50, which shows that the earlier offset was not
  // accumulated.
  world.layer.move(20, 1, 0, 0);
  EXPECT_EQ(world.layer.pRealYPosition, -10);
  EXPECT_EQ(world.layer.pDisplayGroup->x, -50);
  EXPECT_EQ(world.layer.pDisplayGroup->y, -10);

  LayerWorld still;
  still.build("<layer/>");
  // A layer without a deep ignores both scroll and tilt.
  still.layer.move(100, 0, 10, 4);
  EXPECT_EQ(still.layer.pDisplayGroup->x, 0);
  EXPECT_EQ(still.layer.pDisplayGroup->y, 0);
}

TEST(SceneLayer, DestroyGoesLastFirst) {
  LayerWorld world;
  auto group = world.build(R"~(<layer>
      <item type="probe" id="a"/>
      <item type="group" id="g"><item type="probe" id="child"/></item>
      <item type="probe" id="b"/>
    </layer>)~");
  world.layer.destroyItemById("a");
  EXPECT_EQ(*world.journal, (Journal{"destroy:a"}));
  EXPECT_FALSE(world.layer.getItemById("a"));
  // An unknown id is ignored and the journal does not grow.
  world.layer.destroyItemById("nosuch");
  world.layer.destroy();
  // After "a" was destroyed on its own, the rest goes from the end of the flat list: "b", then
  // "child". The group "g" is no probe and leaves no entry.
  EXPECT_EQ(*world.journal, (Journal{"destroy:a", "destroy:b", "destroy:child"}));
  EXPECT_TRUE(group->isRemoved());
  EXPECT_TRUE(world.layer.pItems.empty());
  // A second destroy finds an empty list, so no item is destroyed twice and the journal stays at
  // three entries.
  world.layer.destroy();
  EXPECT_EQ(world.journal->size(), 3u);
}

TEST(SceneLayer, CloneBuildsASecondItem) {
  LayerWorld world;
  world.build(R"~(<layer><item type="probe" id="a" left="30" top="40"/></layer>)~");
  // Without coordinates the copy takes the position of its source.
  auto copy = world.layer.clone("a", "a2");
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->item->pId, "a2");
  EXPECT_EQ(copy->displayGroup->x, 30);
  EXPECT_EQ(copy->displayGroup->y, 40);
  // A clone can itself be cloned, and coordinates passed in replace those of the source.
  auto placed = world.layer.clone("a2", "a3", 5.0, 6.0);
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->displayGroup->x, 5);
  // The original and its two copies all stand in the same layer. An unknown source id gives an
  // empty result instead of a copy.
  EXPECT_EQ(world.layer.pDisplayGroup->numChildren(), 3u);
  EXPECT_FALSE(world.layer.clone("nosuch", "x"));
}

TEST(SceneLayer, BuildsFromALayerFile) {
  LayerWorld world;
  auto group = world.layer.buildFromFile("resource/layers/menu.xml", "books/fixture/images/");
  ASSERT_NE(group, nullptr);
  // The caller passes only the file and the resource path, so the scene id is not its choice, and
  // the layer works without an actions manager.
  EXPECT_EQ(world.layer.pSceneId, "mainmenu");
  EXPECT_EQ(world.layer.pActionsManager, nullptr);
  auto image = std::dynamic_pointer_cast<ImageItem>(layerItem(world.layer, "ball"));
  ASSERT_NE(image, nullptr);
  // The width of ball.png shows that the picture was really found below the path passed in.
  EXPECT_EQ(image->pMainImage->width(), 20);

  engine::LogCapture log;
  SceneLayer missing;
  // A file that cannot be built gives a null group and a log entry, so callers have to check the
  // result before using it.
  EXPECT_EQ(missing.buildFromFile("resource/layers/nosuch.xml", ""), nullptr);
  EXPECT_TRUE(log.contains("[Scene Layer] - Error: cannot build the layer file resource/layers/nosuch.xml"));
}

}  // namespace
}  // namespace zendra::testing
