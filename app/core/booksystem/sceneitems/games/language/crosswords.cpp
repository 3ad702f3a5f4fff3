/*
 * Runs a word-search round from dealing to the last word found. An iteration clears the old round,
 * draws words short enough for the grid, has them placed, lists them and builds one touchable
 * square per cell. A swipe travels through two listeners: squares collect letters into the open
 * selection and let the event pass, then the catcher beneath judges that selection on release. The
 * selection and the touch handlers hold raw pointers into the vector of squares, so that vector
 * must not grow or be emptied while they are in use.
 */
#include "app/core/booksystem/sceneitems/games/language/crosswords.h"

#include <algorithm>

#include "app/core/booksystem/libs/globalfunctions.h"
#include "app/core/booksystem/sceneitems/games/language/wordgameparts.h"
#include "app/core/booksystem/sceneitems/games/language/wordtext.h"
#include "app/core/globals.h"
#include "app/core/libs/displayextensions.h"
#include "engine/core/log.h"
#include "engine/display/shapes.h"
#include "engine/system/engine.h"

namespace zendra {
namespace {

constexpr double kPopFromScale = 0.2;
constexpr double kPopScale = 1.1;
constexpr double kPopMs = 500;
constexpr double kVanishScale = 0.0001;
constexpr double kVanishMs = 300;

// A cancelled touch counts as a release, so an interrupted swipe is judged too instead of staying
// open.
bool lifted(const engine::TouchEvent& event) {
  return event.phase == engine::TouchPhase::Ended || event.phase == engine::TouchPhase::Cancelled;
}

std::string joined(const std::vector<std::string>& letters) {
  std::string text;
  for (const std::string& l : letters) text += l;
  return text;
}

}  // namespace

engine::GroupPtr CrossWords::build(const std::string& id, const XmlNodePtr& itemXML, const std::string& resourcePath,
                                   engine::BaseFolder basePath, SceneItem* parentItem) {
  beforeBuild(id, itemXML, resourcePath, basePath, parentItem);
  pDiccionary = WordWalk::draw({}, pGameModule);
  pPositions = readPositions(itemXML ? itemXML->child("wordstofindpositions") : nullptr);
  // Under everything dealt later, so that every release over the game area
  // reaches it.
  pCatcher = std::make_shared<engine::Rect>(pWidth / 2, pHeight / 2, pWidth, pHeight);
  // Invisible yet hit-testable: it draws nothing but still receives touches across the whole game
  // area.
  pCatcher->isVisible = false;
  pCatcher->isHitTestable = true;
  pCatcher->name = "crosswords_catcher";
  pGameGroup->insert(pCatcher);
  pCatcher->touch().add([this](const engine::TouchEvent& event) { return onGameGroupTouch(event); },
                        pCatcher->watch());
  return pDisplayGroup;
}

std::vector<std::string> CrossWords::fillingLetters() const {
  XmlNodePtr board = pItemXML ? pItemXML->child("board") : nullptr;
  std::vector<std::string> letters = wordgames::languageList(board, "letters");
  if (letters.empty()) {
    for (char c = 'A'; c <= 'Z'; ++c) letters.emplace_back(1, c);
  }
  return letters;
}

// The selection goes before the squares it points into. Running this ahead of the checks in
// nextIteration means a round that cannot be dealt leaves no old grid or list on show.
void CrossWords::resetBoard() {
  pTouchedWord.reset();
  pSelection.clear();
  pSquares.clear();
  pPlaced.clear();
  for (const ListedWord& word : pWordsToFind) {
    if (word.text) word.text->removeSelf();
  }
  pWordsToFind.clear();
  if (pBoard) pBoard->removeSelf();
  pBoard.reset();
}

// Draws at most one word per list position and stops early when the walk has no word that fits, so
// the result may be shorter than the positions or empty. Length is counted in letters, not bytes.
std::vector<std::string> CrossWords::dealWords(std::size_t maxLength, std::size_t fitsIn) {
  std::vector<std::string> words;
  for (std::size_t i = 0; i < pPositions.size(); ++i) {
    const WordEntry* entry = pDiccionary.nextWhere([&](const WordEntry& e) {
      const std::size_t n = wordtext::letterCount(e.word);
      return n >= 1 && n <= maxLength && n <= fitsIn;
    });
    if (!entry) break;
    words.push_back(entry->word);
  }
  return words;
}

void CrossWords::nextIteration() {
  beforeNextIteration();
  resetBoard();
  if (!gEngine || !pCurrentPuzzle || pPositions.empty()) {
    noWordToDeal("the game has no puzzle or no word positions");
    return;
  }
  const XmlNode& puzzle = *pCurrentPuzzle;
  pRows = static_cast<int>(toNumber(puzzle.attr("rows")).value_or(0));
  pColumns = static_cast<int>(toNumber(puzzle.attr("columns")).value_or(0));
  if (pRows < 1 || pColumns < 1) {
    noWordToDeal("the puzzle's rows and columns make no grid");
    return;
  }
  // The longest straight run is the larger side; a diagonal is bounded by the smaller one. A 6 by
  // 4 grid therefore takes words of up to 6 letters, even if the puzzle asks for 8.
  const auto longest = static_cast<std::size_t>(std::max(pRows, pColumns));
  std::size_t maxLength = longest;
  if (auto limit = toNumber(puzzle.attr("wordmaxlength"))) {
    // A negative limit becomes 0, which no word passes, so the round ends below with no word to
    // deal.
    maxLength = static_cast<std::size_t>(std::max(0.0, *limit));
  } else {
    engine::log::error("GAME", pGameModule + ": the puzzle has no wordmaxlength; the grid's size limits the words");
  }
  if (maxLength > longest) {
    engine::log::error("GAME", pGameModule + ": wordmaxlength exceeds the grid; longer words are passed over");
  }
  std::vector<std::string> words = dealWords(maxLength, longest);
  std::vector<std::vector<std::string>> letters;
  // Only the grid's copy is put in capitals; the list goes on showing the word as the dictionary
  // spells it.
  for (const std::string& w : words) letters.push_back(wordtext::letters(wordtext::toUpper(w)));
  const bool diagonal = puzzle.attr("diagonalallowed") == "1";
  const bool reverse = puzzle.attr("reverseallowed") == "1";
  std::optional<crosswordsgrid::Placement> placement;
  // Each failure drops the last word from both lists, keeping index i the same word in each. Four
  // words can thus cost up to 800 attempts before the loop gives up with nothing placed.
  while (!letters.empty()) {
    placement = crosswordsgrid::place(letters, pRows, pColumns, diagonal, reverse, gEngine->runtime().random(),
                                      kPlacementAttempts);
    if (placement) break;
    engine::log::error("GAME", pGameModule + ": the words do not fit the grid; \"" + words.back() +
                                   "\" is left out of this round");
    letters.pop_back();
    words.pop_back();
  }
  if (!placement) {
    noWordToDeal("no word of at most the length asked fits the grid");
    return;
  }
  XmlNodePtr style = pItemXML->child("textstyle");
  for (std::size_t i = 0; i < words.size(); ++i) {
    ListedWord word;
    word.pText = words[i];
    word.place = pPositions[i];
    word.text = newStyledText(style, words[i]);
    word.text->x = word.place.x;
    word.text->y = word.place.y;
    word.text->name = "word_" + std::to_string(i + 1) + "_" + words[i];
    pGameGroup->insert(word.text);
    pWordsToFind.push_back(std::move(word));
  }
  pPlaced = placement->words;
  buildBoard(*placement);
  pGameFinished = false;
}

void CrossWords::buildBoard(const crosswordsgrid::Placement& placement) {
  XmlNodePtr boardXML = pItemXML->child("board");
  XmlNodePtr squareBg = boardXML ? boardXML->child("squarebg") : nullptr;
  XmlNodePtr letterStyle = boardXML ? boardXML->child("textstyle") : nullptr;
  const std::vector<std::string> colours = wordgames::commaList(letterStyle ? letterStyle->attr("colors", "") : "");
  const std::vector<std::string> filling = fillingLetters();
  const double across = numberOf(boardXML, "squarewidth"), down = numberOf(boardXML, "squareheight");
  pBoard = std::make_shared<engine::Group>();
  pBoard->name = "crosswords_board";
  // The grid as a whole is centred on the board's point.
  pBoard->x = numberOf(boardXML, "left") - (pColumns - 1) * across / 2;
  // Squares are positioned by their centres, so the span is one step less than the count: 6 rows
  // of 90 about top 400 run from 175 to 625.
  pBoard->y = numberOf(boardXML, "top") - (pRows - 1) * down / 2;
  pGameGroup->insert(pBoard);
  pSquares.reserve(static_cast<std::size_t>(pRows * pColumns));
  for (int r = 1; r <= pRows; ++r) {
    for (int c = 1; c <= pColumns; ++c) {
      WordSquare square;
      square.row = r;
      square.column = c;
      square.letter = placement.letters[r - 1][c - 1];
      std::string name = "square_" + std::to_string(r) + "_" + std::to_string(c);
      // Squares of a placed word are named by word and letter, so the third letter of the second
      // word is "square_w2_3"; the others keep their row and column.
      for (std::size_t w = 0; w < placement.words.size(); ++w) {
        auto at = std::ranges::find(placement.words[w], crosswordsgrid::Cell{r, c});
        if (at != placement.words[w].end()) {
          name = "square_w" + std::to_string(w + 1) + "_" + std::to_string(at - placement.words[w].begin() + 1);
        }
      }
      // Empty here means no word covers the square. The filling list has at least A to Z to fall
      // back on, so the draw from 1 to its size is valid. Filling can spell a listed word by
      // chance, and swiping it counts.
      if (square.letter.empty()) square.letter = filling[static_cast<std::size_t>(wordgames::drawBetween(1, static_cast<int>(filling.size())) - 1)];
      square.group = std::make_shared<engine::Group>();
      square.group->name = name;
      square.group->x = (c - 1) * across;
      square.group->y = (r - 1) * down;
      if (squareBg) {
        square.background = newImageFromXML(*squareBg, pResourcePath, square.group.get());
      } else {
        // Without a background image this box gives the square its touch area; being invisible, it
        // shows no tint when selected.
        auto box = std::make_shared<engine::Rect>(0, 0, across, down);
        box->isVisible = false;
        box->isHitTestable = true;
        square.group->insert(box);
        square.background = box;
      }
      square.text = newStyledText(letterStyle, square.letter, wordgames::randomColour(colours));
      square.group->insert(square.text);
      pBoard->insert(square.group);
      pSquares.push_back(std::move(square));
    }
  }
  // Handlers are attached only once the vector is full, because each keeps the address of its
  // square.
  for (WordSquare& square : pSquares) {
    WordSquare* held = &square;
    square.group->touch().add([this, held](const engine::TouchEvent& event) { return onTouchSquare(*held, event); },
                              square.group->watch());
  }
}

WordSquare* CrossWords::squareAt(int row, int column) {
  if (row < 1 || row > pRows || column < 1 || column > pColumns) return nullptr;
  // Squares are stored row by row: row 2, column 3 of a 6-column grid is index 8. The size check
  // still matters, as the row and column counts are set before a round can fail and leave no
  // squares.
  const auto index = static_cast<std::size_t>((row - 1) * pColumns + (column - 1));
  return index < pSquares.size() ? &pSquares[index] : nullptr;
}

// Needs an open selection, since the letter is pushed into it without a check. Letters and squares
// are added in step.
void CrossWords::select(WordSquare& square) {
  square.pTouched = true;
  if (square.background) square.background->fill = {kTouchedRed, kTouchedGreen, kTouchedBlue, 1};
  pTouchedWord->push_back(square.letter);
  pSelection.push_back(&square);
}

void CrossWords::unmark(const std::vector<WordSquare*>& squares) {
  for (WordSquare* s : squares) {
    // Locked squares also keep pTouched, so a later swipe passing over one does not add its
    // letter.
    if (s->pLocked) continue;
    s->pTouched = false;
    if (s->background) s->background->fill = {1, 1, 1, 1};
  }
}

void CrossWords::dropSelection() {
  unmark(pSelection);
  pSelection.clear();
  pTouchedWord.reset();
}

bool CrossWords::onTouchSquare(WordSquare& square, const engine::TouchEvent& event) {
  if (pGameFinished) return false;
  if (event.phase == engine::TouchPhase::Began) {
    dropSelection();
    pTouchedWord.emplace();
    // A locked square starts a selection all the same.
    select(square);
    // Moves repeat while the finger stays on a square; pTouched lets it join once. A swipe that
    // began off the grid has no open selection, so its moves select nothing.
    pOpenedBy = event.id;
  } else if (event.phase == engine::TouchPhase::Moved && pTouchedWord && !square.pTouched) {
    select(square);
  }
  // Never kept: the release goes on to the catcher.
  return false;
}

bool CrossWords::onGameGroupTouch(const engine::TouchEvent& event) {
  if (pGameFinished) return true;
  if (event.phase == engine::TouchPhase::Began) {
    // A touch that begins off the grid closes any selection left open.
    if (pOpenedBy != event.id) dropSelection();
    pOpenedBy.reset();
    return true;
  }
  if (lifted(event)) judgeSelection();
  return true;
}

void CrossWords::judgeSelection() {
  if (!pTouchedWord) return;
  const std::string spelled = wordtext::toUpper(joined(*pTouchedWord));
  // The selection is closed before judging, so a second release finds nothing open and returns.
  // The clear is needed because a moved-from vector has no guaranteed content.
  std::vector<WordSquare*> selection = std::move(pSelection);
  pSelection.clear();
  pTouchedWord.reset();
  auto found = std::ranges::find_if(pWordsToFind, [&](const ListedWord& w) {
    return !w.pFound && wordtext::toUpper(w.pText) == spelled;
  });
  if (found == pWordsToFind.end()) {
    unmark(selection);
    return;
  }
  // Locking keeps the tint when later selections are unmarked.
  for (WordSquare* s : selection) s->pLocked = true;
  popWord(*found);
  playSound("gameok");
  if (std::ranges::all_of(pWordsToFind, [](const ListedWord& w) { return w.pFound; })) {
    // Set before the win is announced, so touches from here on select nothing.
    pGameFinished = true;
    goodAnswer();
  }
}

void CrossWords::popWord(ListedWord& word) {
  word.pFound = true;
  word.text->xScale = word.text->yScale = kPopFromScale;
  engine::TransitionParams grow;
  grow.set("xScale", kPopScale).set("yScale", kPopScale);
  grow.time = kPopMs;
  grow.easing = engine::easing::outElastic;
  gEngine->transitions().to(word.text, std::move(grow));
  engine::TransitionParams vanish;
  vanish.set("xScale", kVanishScale).set("yScale", kVanishScale).set("alpha", 0);
  vanish.time = kVanishMs;
  vanish.delay = kPopMs;
  // The delay equals the growing time, so the two transitions follow each other on the same scale:
  // 0.2 up to 1.1, then down to almost nothing while fading. The text object itself stays in the
  // list until the board is reset.
  gEngine->transitions().to(word.text, std::move(vanish));
  wordgames::starBurst(*pGameGroup, word.place);
}

}  // namespace zendra
