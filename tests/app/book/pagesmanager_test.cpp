// The pages of a book scene: records, the current page, distances and the
// page events.
#include <gtest/gtest.h>

#include "app/core/booksystem/pagesmanager.h"
#include "booktestsupport.h"
#include "engine/core/log.h"

namespace zendra::testing {
namespace {

// Builds a PagesManager from XML text and steps through its pages. The pagesOf helper parses a
// pages element and hands back an owned manager, which has no actions manager unless the caller
// passes one. A step moves the current page and returns the signed distance to scroll, so the
// tests check the return value and pCurrentPage together: 0 means that the page did not change.
// The last test connects the pages with an ActionsManager and a layer holding a probe item, and
// reads in the journal which actions arrived.
std::unique_ptr<PagesManager> pagesOf(const std::string& xml, ActionsManager* actions = nullptr) {
  auto pages = std::make_unique<PagesManager>();
  pages->build(parseElement(xml), actions, nullptr);
  return pages;
}

TEST(PagesManager, ASinglePageIsCurrent) {
  auto pages = pagesOf(R"~(<pages><page id="p" bound1="0" bound2="1332"/></pages>)~");
  ASSERT_EQ(pages->pPages.size(), 1u);
  ASSERT_NE(pages->pCurrentPage, nullptr);
  EXPECT_EQ(pages->pCurrentPage->number, 1);
  EXPECT_EQ(pages->pCurrentPage->pId, "p");
  // With a single page both directions return 0 and leave that page current.
  EXPECT_EQ(pages->nextPage(), 0);
  EXPECT_EQ(pages->previousPage(), 0);
  EXPECT_EQ(pages->pCurrentPage->pId, "p");
  auto bounds = pages->getCurrentBounds();
  ASSERT_TRUE(bounds);
  EXPECT_EQ(bounds->first, 0);
  EXPECT_EQ(bounds->second, 1332);
  EXPECT_FALSE(pages->isFreeMovement());
}

TEST(PagesManager, NoPagesNoCurrentPage) {
  // An empty element and one whose only child is not a page give the same result: no current page,
  // no bounds, and steps that return 0.
  for (const char* xml : {"<pages/>", "<pages><notapage/></pages>"}) {
    auto pages = pagesOf(xml);
    EXPECT_EQ(pages->pCurrentPage, nullptr) << xml;
    EXPECT_FALSE(pages->getCurrentBounds()) << xml;
    EXPECT_EQ(pages->nextPage(), 0) << xml;
    EXPECT_EQ(pages->lastPage(), 0) << xml;
  }
  PagesManager none;
  // A null element is accepted too and counts as having no pages.
  none.build(nullptr, nullptr, nullptr);
  EXPECT_EQ(none.pCurrentPage, nullptr);
}

TEST(PagesManager, DistancesAreDifferencesOfLeftBounds) {
  auto pages = pagesOf(R"~(<pages>
      <page id="a" bound1="0" bound2="900"/>
      <page id="b" bound1="1000" bound2="1900"/>
      <page id="c" bound1="2500" bound2="3000"/>
    </pages>)~");
  // The distance runs from bound1 to bound1: 1000 - 0 = 1000. Measured from the right bound of
  // page a it would be 100.
  EXPECT_EQ(pages->nextPage(), 1000);
  EXPECT_EQ(pages->pCurrentPage->pId, "b");
  EXPECT_EQ(pages->pCurrentPage->number, 2);
  EXPECT_EQ(pages->nextPage(), 1500);
  // Page c is the last one, so the step returns 0 and c stays current.
  EXPECT_EQ(pages->nextPage(), 0);
  EXPECT_EQ(pages->pCurrentPage->pId, "c");
  // Steps back are negative: 1000 - 2500 = -1500, then 0 - 1000 = -1000.
  EXPECT_EQ(pages->previousPage(), -1500);
  EXPECT_EQ(pages->previousPage(), -1000);
  EXPECT_EQ(pages->previousPage(), 0);
  EXPECT_EQ(pages->pCurrentPage->pId, "a");
  // The jump skips page b and returns the whole way from a to c, 2500 - 0.
  EXPECT_EQ(pages->lastPage(), 2500);
  EXPECT_EQ(pages->pCurrentPage->pId, "c");
  EXPECT_EQ(pages->getPageById("b")->number, 2);
  EXPECT_EQ(pages->getPageById("z"), nullptr);
}

TEST(PagesManager, AMissingBoundGivesNoDistance) {
  auto pages = pagesOf(R"~(<pages>
      <page id="a" bound1="0"/>
      <page id="b" bound1="wide"/>
    </pages>)~");
  engine::LogCapture log;
  // The text "wide" is no number, so no difference can be formed. The step is given up before the
  // current page changes, and the error goes to the log.
  EXPECT_EQ(pages->nextPage(), 0);
  EXPECT_EQ(pages->pCurrentPage->pId, "a");
  EXPECT_TRUE(log.contains("[Pages Manager] - Error:"));
}

TEST(PagesManager, PageEventsAndActions) {
  BookWorld world;
  ActionsManager actions;
  SceneLayer layer;
  layer.build(parseElement(R"~(<layer><item type="probe" id="p"/></layer>)~"), "s", &actions, "");
  auto pages = pagesOf(R"~(<pages>
      <page id="one" bound1="0" actions="enterPage:(startEmitter,[p]);leavePage:(stopEmitter,[p]);enterPage:(reset)"/>
      <page id="two" bound1="10"/>
    </pages>)~",
                       &actions);
  // Page actions are not items.
  EXPECT_FALSE(actions.getItemById("one"));
  // Called once the item and the page actions are both registered, and before the first event is
  // sent.
  actions.enableActions();
  nlohmann::json heard;
  pages->pCurrentPage->pDisplayGroup->events().addEventListener("enterPage", [&heard](const engine::AppEvent& e) {
    heard = e.params;
    return false;
  });
  pages->dispatchEnterEvent(*pages->pCurrentPage);
  pages->dispatchLeaveEvent(*pages->pCurrentPage);
  // The default id list names the page, which is no item: reset reached nobody.
  EXPECT_EQ(*world.journal, (Journal{"start:p", "stop:p"}));
  EXPECT_EQ(heard["page"]["id"], "one");
  EXPECT_EQ(heard["page"]["number"], 1);

  // This copy keeps the group reachable after destroy has emptied pPages.
  auto group = pages->pPages[0]->pDisplayGroup;
  pages->destroy();
  EXPECT_TRUE(group->isRemoved());
  EXPECT_TRUE(pages->pPages.empty());
  EXPECT_EQ(pages->pCurrentPage, nullptr);
}

}  // namespace
}  // namespace zendra::testing
