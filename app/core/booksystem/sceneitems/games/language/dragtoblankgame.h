#pragma once
// "core.booksystem.sceneitems.games.language.dragtoblankgame": what the
// drag-to-blank games share. Each takes its words by the word walk, drags
// pieces into blanks with the one drag behaviour (DragToBlank) and judges
// only when the check button is pressed: every blank filled with a piece
// that stands for what it expects wins the iteration; otherwise the wrong
// pieces go home, the right ones stay, and the game takes input again
// 300 ms later.
#include <memory>
#include <optional>
#include <string>

#include "app/core/booksystem/sceneitems/games/gameabstract.h"
#include "app/core/booksystem/sceneitems/games/language/dragtoblank.h"
#include "app/core/booksystem/sceneitems/games/language/syllabicdiccionary.h"
#include "engine/display/color.h"

namespace zendra {

class DragToBlankGame : public GameAbstract {
 public:
  static constexpr double kUnlockAfterWrongMs = 300;

  void checkResult() override;
  // Removes the pieces (ending their sway and trail), then the rest.
  void destroy() override;

  WordWalk pDiccionary;
  std::unique_ptr<DragToBlank> pBoard;

 protected:
  // The board on the game area; call after beforeBuild.
  void makeBoard(DragToBlankOptions options = {});
  // Extra of a won iteration, before goodAnswer.
  virtual void onWin() {}
  // A text in a text style element (font, size, box width, alignment,
  // colour, shadow, stroke), coloured when a colour is given; its centre
  // stands at the group's position.
  engine::GroupPtr newStyledText(const XmlNodePtr& style, const std::string& text,
                                 std::optional<engine::Color> colour = std::nullopt) const;
  // The word's picture centred on the point, in the game area (an empty
  // image when the word has none).
  std::shared_ptr<engine::Image> newWordPicture(const WordEntry& entry, engine::Point centre);
  // Logs that the iteration has no word and keeps the game locked.
  void noWordToDeal(const std::string& why);
  // The points of the `position` children of an element (`@x`, `@y`).
  static std::vector<engine::Point> readPositions(const XmlNodePtr& element);
  // A number attribute of an element, the fallback when either is missing.
  static double numberOf(const XmlNodePtr& element, const char* name, double fallback = 0);
  // The point of two number attributes of an element, 0 for a missing one.
  static engine::Point pointOf(const XmlNodePtr& element, const char* x, const char* y);
};

}  // namespace zendra
