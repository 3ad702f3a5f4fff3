// The two told stories of the main menu, played in the bundled book: each
// page opens alone, tells its line, offers its arrow only once told, turns
// to the next page, and the last page's tick finishes the story.
#include <gtest/gtest.h>

#include "app/core/booksystem/bookmanager.h"
#include "app/core/booksystem/scenes/bookscene.h"
#include "app/core/usersmanagement/progressmanager.h"
#include "app/mainmenu/shellfixture.h"
#include "app/scenes/gamecompleted.h"
#include "app/scenes/mainmenu.h"
#include "app/stories/storyreader.h"

namespace zendra {
namespace {

using testing::kBookScene;
using testing::ShellFixture;
using testing::StoryLayout;

// Plays both stories from start to finish in the real book scene, driven by taps and a clock that
// the tests advance. StoryFixture enters a story from the main menu, and its helpers look items up
// by id in the layers of the open scene. Each test loops over the same table, so a story added
// there goes through all the checks. The waits build on the timings in StoryLayout and have to
// change with them.
struct Story {
  std::string id;
  std::string key;
  std::string thing;  // a thing of page 1 and the sound its tap plays
  std::string sound;
};

const std::vector<Story> kStories = {
    {"zendra_tellbasics1_1", "tb", "tb_sun", "stories/sound/chime.mp3"},
    {"zendra_tellelementals1_1", "te", "te_kite", "stories/sound/whoosh.mp3"},
};

struct StoryFixture : ShellFixture {
  explicit StoryFixture(const std::string& id) {
    open(MainMenu::kName);
    gBookManager->gotoScene(id);
    // The result is not checked here. If the story does not open, scene() or item() gives null and
    // the checks in the tests fail.
    app.waitForScene(kBookScene);
    env.advance(1000);
  }
  // The cast gives null both when the scene does not exist and when it is of another type.
  BookScene* scene() { return dynamic_cast<BookScene*>(env.engine().scenes().getScene(kBookScene)); }
  engine::DisplayObjectPtr item(const std::string& id) {
    BookScene* s = scene();
    if (!s) return nullptr;
    // Layers are searched in order and the first match wins, so an id used in two layers would
    // give the item of the earlier one.
    for (const auto& layer : s->pLayers) {
      if (auto found = layer->getItemById(id)) return found->first->pDisplayGroup;
    }
    return nullptr;
  }
  bool shows(const std::string& id) {
    auto object = item(id);
    // An item in the middle of a fade counts as shown once it is more than half opaque. Only its
    // own state is read, not that of the groups around it.
    return object && object->isVisible && object->alpha > 0.5;
  }
  void tapItem(const std::string& id) {
    auto object = item(id);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(object) << "no item " << id;
    // The item's own origin is converted to content coordinates, so the tap lands on it even after
    // it or its page has moved.
    const engine::Point at = object->localToContent({0, 0});
    tap(at.x, at.y);
  }
};

TEST(Stories, EachPageOpensAloneTellsItsLineAndOffersTheTurnOnlyOnceTold) {
  for (const Story& story : kStories) {
    SCOPED_TRACE(story.id);
    StoryFixture f(story.id);
    const std::string page1 = story.key + "_page1", page2 = story.key + "_page2";
    EXPECT_TRUE(f.shows(page1));
    EXPECT_FALSE(f.shows(page2));
    EXPECT_EQ(f.plays("/" + story.key + "_page1.mp3"), 1) << "the first page is told";
    // About 1000 ms have passed since the page opened, well short of the 4200 after which the
    // arrow appears.
    EXPECT_FALSE(f.shows(page1 + "_next")) << "no turn before the page is told";
    // 4700 ms is enough for the arrow's delay and fade, 4200 + 400 = 4600.
    f.env.advance(StoryLayout::kPageMs);
    EXPECT_TRUE(f.shows(page1 + "_next"));
    f.tap(StoryLayout::kArrowX, StoryLayout::kArrowY);
    f.env.advance(900);
    EXPECT_TRUE(f.shows(page2)) << "the turn brings the next page";
    EXPECT_FALSE(f.shows(page1)) << "and puts the old one away";
    // 666 is the middle of the 1332-unit design width, so a slide that stops early is noticed.
    EXPECT_NEAR(f.item(page2)->x, 666, 0.5) << "the new page slid fully in";
    EXPECT_EQ(f.plays("/" + story.key + "_page2.mp3"), 1) << "the second page is told";
  }
}

TEST(Stories, AThingOnAPageAnswersATapWithItsSoundAndAMoveBack) {
  for (const Story& story : kStories) {
    SCOPED_TRACE(story.id);
    StoryFixture f(story.id);
    auto thing = f.item(story.thing);
    ASSERT_TRUE(thing);
    f.env.advance(1000);  // past the page's opening rise
    // The resting place must be read after the rise, or the comparison at the end would use a
    // position passed on the way.
    const double rotation = thing->rotation, y = thing->y;
    f.tapItem(story.thing);
    EXPECT_EQ(f.plays(story.sound), 1);
    f.env.advance(100);
    // Either a turn or a vertical move will do, so the test does not depend on which movement a
    // thing has.
    EXPECT_TRUE(thing->rotation != rotation || thing->y != y) << "the thing moves";
    f.env.advance(1200);
    EXPECT_NEAR(thing->rotation, rotation, 0.01) << "and comes back to its place";
    EXPECT_NEAR(thing->y, y, 0.01);
  }
}

TEST(Stories, TheTickOfTheLastPageFinishesTheStory) {
  for (const Story& story : kStories) {
    SCOPED_TRACE(story.id);
    StoryFixture f(story.id);
    // Three arrow taps and one tick, each after 4700 ms, make 18800 ms of story time.
    testing::readStoryToTheEnd([&](double x, double y) { f.tap(x, y); }, [&](double ms) { f.env.advance(ms); });
    EXPECT_EQ(f.overlay(), GameCompleted::kName);
    auto progress = gProgressManager->isGameCompleted(gProgressManager->pCurrentUser.id, "zendra", story.id);
    // The lookup may find no record for this user and story, so it is checked before it is read.
    ASSERT_TRUE(progress);
    EXPECT_TRUE(progress->completed);
  }
}

}  // namespace
}  // namespace zendra
