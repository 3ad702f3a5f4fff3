/*
 * Keeps the pages in document order together with the current one, and turns page steps into
 * scroll distances. build() creates the records through createPage(), which also registers their
 * actions. The three step methods find the current position with currentIndex() and leave the
 * change to moveTo(). Stepping sends no events: entering and leaving are announced through
 * separate dispatch calls.
 */
#include "app/core/booksystem/pagesmanager.h"

#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"

namespace zendra {

nlohmann::json PageRecord::toJson() const {
  nlohmann::json page = {{"id", pId}, {"number", number}};
  // A missing bound is written as JSON null, so both keys are present in the event.
  page["leftbound"] = leftbound ? nlohmann::json(*leftbound) : nlohmann::json();
  page["rightbound"] = rightbound ? nlohmann::json(*rightbound) : nlohmann::json();
  return page;
}

// An earlier destroy() does no harm: the second run finds an empty list.
PagesManager::~PagesManager() { destroy(); }

void PagesManager::build(const XmlNodePtr& pagesXML, ActionsManager* actionsManager, BookScene* bookScene) {
  // Set before the loop, because createPage() registers actions through this pointer.
  pTriggersManager = actionsManager;
  pBookScene = bookScene;
  if (!pagesXML) return;
  int number = 0;
  for (const XmlNodePtr& pageXML : pagesXML->childList("page")) pPages.push_back(createPage(*pageXML, ++number));
  pCurrentPage = pPages.empty() ? nullptr : pPages.front();
}

PageRecordPtr PagesManager::createPage(const XmlNode& pageXML, int number) {
  auto page = std::make_shared<PageRecord>();
  page->number = number;
  page->leftbound = toNumber(pageXML.attr("bound1"));
  page->rightbound = toNumber(pageXML.attr("bound2"));
  page->pDisplayGroup = std::make_shared<engine::Group>();
  page->pId = pageXML.attr("id", "");
  // Made after the id and the group, since it is built from both.
  page->pSource = ActionItem::make(page->pId, page->pDisplayGroup);
  if (auto actions = pageXML.attr("actions"); actions && pTriggersManager) {
    pTriggersManager->addActions(page->pSource, *actions);
  }
  return page;
}

void PagesManager::dispatchEnterEvent(const PageRecord& page) const {
  page.pDisplayGroup->dispatchEvent("enterPage", {{"page", page.toJson()}});
}

void PagesManager::dispatchLeaveEvent(const PageRecord& page) const {
  page.pDisplayGroup->dispatchEvent("leavePage", {{"page", page.toJson()}});
}

// The outer optional is empty without a current page; the inner ones are empty for bounds that are
// missing or not numbers.
std::optional<std::pair<std::optional<double>, std::optional<double>>> PagesManager::getCurrentBounds() const {
  if (!pCurrentPage) return std::nullopt;
  return std::make_pair(pCurrentPage->leftbound, pCurrentPage->rightbound);
}

std::optional<std::size_t> PagesManager::currentIndex() const {
  for (std::size_t i = 0; i < pPages.size(); ++i) {
    // Compares records, not ids, so pages that share an id are still told apart.
    if (pPages[i] == pCurrentPage) return i;
  }
  return std::nullopt;
}

// Needs a current page and a valid index, which the callers establish through currentIndex(). From
// left bound 1024 to 2048 it returns 1024, and back again -1024. The bounds are tested before
// pCurrentPage changes, so a failed move leaves the page as it was.
double PagesManager::moveTo(std::size_t index) {
  const PageRecordPtr& target = pPages.at(index);
  if (!pCurrentPage->leftbound || !target->leftbound) {
    engine::log::error(kTag, "no distance between the pages \"" + pCurrentPage->pId + "\" and \"" + target->pId +
                                 "\": a @bound1 is missing or not a number");
    return 0;
  }
  double distance = *target->leftbound - *pCurrentPage->leftbound;
  pCurrentPage = target;
  return distance;
}

double PagesManager::nextPage() {
  auto index = currentIndex();
  // With three pages and index 2, 2 + 1 >= 3 stops the step.
  if (!index || *index + 1 >= pPages.size()) return 0;
  return moveTo(*index + 1);
}

double PagesManager::previousPage() {
  auto index = currentIndex();
  if (!index || *index == 0) return 0;
  return moveTo(*index - 1);
}

double PagesManager::lastPage() {
  if (!currentIndex()) return 0;
  // A found index proves the list is not empty, so size() - 1 cannot wrap around.
  return moveTo(pPages.size() - 1);
}

// The first match wins; a page without an id is stored under "".
PageRecordPtr PagesManager::getPageById(const std::string& id) const {
  for (const PageRecordPtr& page : pPages) {
    if (page->pId == id) return page;
  }
  return nullptr;
}

void PagesManager::destroy() {
  for (auto it = pPages.rbegin(); it != pPages.rend(); ++it) (*it)->pDisplayGroup->removeSelf();
  pPages.clear();
  pCurrentPage.reset();
  pTriggersManager = nullptr;
  pBookScene = nullptr;
}

}  // namespace zendra
