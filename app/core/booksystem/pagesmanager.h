#pragma once
// "core.booksystem.pagesmanager": the pages of a book scene, horizontal
// stretches of its scroll range, each with its own action list. The manager
// keeps the page records and the current page, announces "enterPage" and
// "leavePage" on each page's own group, and tells the book scene how far the
// next, previous or last page lies (the difference of the left bounds; 0
// means there is no page that way).
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/core/booksystem/actionsmanager.h"
#include "app/core/libs/xmlnode.h"
#include "engine/display/group.h"

namespace zendra {

class BookScene;

struct PageRecord {
  int number = 0;  // 1-based, in document order
  std::optional<double> leftbound, rightbound;
  // An empty group outside the scene's tree: the target of the page events
  // and the carrier of the page's actions.
  engine::GroupPtr pDisplayGroup;
  std::string pId;
  // The page as the source of its action list.
  ActionItemPtr pSource;

  // The `page` field of the page events.
  nlohmann::json toJson() const;
};

using PageRecordPtr = std::shared_ptr<PageRecord>;

class PagesManager {
 public:
  static inline const std::string kTag = "Pages Manager";

  PagesManager() = default;
  ~PagesManager();
  PagesManager(const PagesManager&) = delete;
  PagesManager& operator=(const PagesManager&) = delete;

  // One record per `page` (one node or many); the first becomes current.
  void build(const XmlNodePtr& pagesXML, ActionsManager* actionsManager, BookScene* bookScene);
  PageRecordPtr createPage(const XmlNode& pageXML, int number);

  void dispatchEnterEvent(const PageRecord& page) const;
  void dispatchLeaveEvent(const PageRecord& page) const;

  // Left and right bound of the current page; nothing without one.
  std::optional<std::pair<std::optional<double>, std::optional<double>>> getCurrentBounds() const;
  // Distances to the page made current; 0, changing nothing, when there is
  // no page that way or a bound to measure with is missing.
  double nextPage();
  double previousPage();
  double lastPage();
  PageRecordPtr getPageById(const std::string& id) const;
  bool isFreeMovement() const { return pFreeMovement; }
  // Removes the pages' groups, last first, and forgets everything.
  void destroy();

  BookScene* pBookScene = nullptr;
  ActionsManager* pTriggersManager = nullptr;
  bool pFreeMovement = false;
  std::vector<PageRecordPtr> pPages;
  PageRecordPtr pCurrentPage;

 private:
  double moveTo(std::size_t index);
  std::optional<std::size_t> currentIndex() const;
};

}  // namespace zendra
