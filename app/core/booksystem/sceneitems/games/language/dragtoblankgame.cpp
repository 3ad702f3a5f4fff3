/*
 * Joins a game to its board through one flag, pGameFinished, which the board reads as its lock. A
 * check sets it before judging, so a second press is ignored; a wrong answer clears it after a
 * delay, while a win leaves it set. The remaining methods build texts and pictures and read points
 * and numbers from the item's XML.
 */
#include "app/core/booksystem/sceneitems/games/language/dragtoblankgame.h"

#include "app/core/booksystem/sceneitems/simpletext.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"

namespace zendra {

void DragToBlankGame::makeBoard(DragToBlankOptions options) {
  pBoard = std::make_unique<DragToBlank>(*pGameGroup, [this] { return pGameFinished; }, options);
}

void DragToBlankGame::checkResult() {
  if (pGameFinished || !pBoard) return;
  pGameFinished = true;
  if (pBoard->judge()) {
    onWin();
    goodAnswer();
  } else {
    badAnswer([this] { pGameFinished = false; }, kUnlockAfterWrongMs);
  }
}

void DragToBlankGame::destroy() {
  if (pBoard) pBoard->removePieces();
  afterDestroy();
}

engine::GroupPtr DragToBlankGame::newStyledText(const XmlNodePtr& style, const std::string& text,
                                                std::optional<engine::Color> colour) const {
  SimpleText item;
  // build comes first, as the text and colour are applied to what it made; only red, green and
  // blue are passed on, not the colour's alpha.
  engine::GroupPtr group = item.build("text", style, pResourcePath, pBasePath, nullptr);
  item.changeText(text);
  if (colour) item.setTextColor(colour->r, colour->g, colour->b);
  return group;
}

std::shared_ptr<engine::Image> DragToBlankGame::newWordPicture(const WordEntry& entry, engine::Point centre) {
  // A 0 by 0 image stands in for a missing picture, so callers get an object to place but must not
  // divide by its height.
  std::shared_ptr<engine::Image> picture =
      entry.image ? newImage(pGameGroup.get(), entry.image->path(), entry.image->width, entry.image->height)
                  : newImage(pGameGroup.get(), "", 0.0, 0.0);
  picture->x = centre.x;
  picture->y = centre.y;
  picture->name = "picture_" + entry.word;
  return picture;
}

void DragToBlankGame::noWordToDeal(const std::string& why) {
  engine::log::error("GAME", pGameModule + ": " + why + "; the game waits without a word");
  pGameFinished = true;
}

std::vector<engine::Point> DragToBlankGame::readPositions(const XmlNodePtr& element) {
  std::vector<engine::Point> points;
  if (!element) return points;
  for (const XmlNodePtr& position : element->childList("position")) points.push_back(pointOf(position, "x", "y"));
  return points;
}

// A missing element, a missing attribute and text that yields no number all end in the fallback.
double DragToBlankGame::numberOf(const XmlNodePtr& element, const char* name, double fallback) {
  return toNumber(element ? element->attr(name) : std::nullopt).value_or(fallback);
}

engine::Point DragToBlankGame::pointOf(const XmlNodePtr& element, const char* x, const char* y) {
  return {numberOf(element, x), numberOf(element, y)};
}

}  // namespace zendra
