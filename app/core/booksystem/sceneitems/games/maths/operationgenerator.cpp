/*
 * Draws small sums and differences for the operation games and remembers them, so that a later
 * draw can be turned away as a repeat. createComplexOperation limits max, draws the kind, lets
 * drawFresh look for an entry that isRepeat accepts, records it, and passes it through resultFor
 * and inGameForm into the shape the rules ask for. The record, pOldOperations, is the only state
 * that changes between calls. A game reports both its start and its rounds, and the rules decide
 * which of the two empties the record. Unknown words and limits out of range are logged and
 * replaced by a default.
 */
#include "app/core/booksystem/sceneitems/games/maths/operationgenerator.h"

#include <map>
#include <utility>

#include "app/core/libs/tablehelper.h"
#include "engine/core/log.h"

namespace zendra::maths {
namespace {

constexpr const char* kTag = "OPERATION GENERATOR";

// When explode gives nothing, the whole list stands as a single word. drawWord needs at least one
// entry, because an empty list would ask for the range 0..-1.
std::vector<std::string> words(const std::string& list) {
  auto pieces = tablehelper::explode(list, ",");
  return pieces ? *pieces : std::vector<std::string>{list};
}

// One entry of a word list, every entry (duplicates included) equally likely.
std::string drawWord(const std::vector<std::string>& list, engine::Random& random) {
  return list[static_cast<std::size_t>(random.range(0, static_cast<long long>(list.size()) - 1))];
}

// A word repeated in the list raises its share: with "addition,addition,substraction" an addition
// comes up two times in three. Only this exact spelling gives a subtraction.
OperationKind drawKind(const std::string& operations, engine::Random& random) {
  const std::string word = drawWord(words(operations), random);
  if (word == "substraction") return OperationKind::Substraction;
  if (word != "addition") engine::log::error(kTag, "unknown operation \"" + word + "\", using addition");
  return OperationKind::Addition;
}

bool drawsOperationResult(const std::string& resultTypes, engine::Random& random) {
  const std::string word = drawWord(words(resultTypes), random);
  if (word == "operation") return true;
  if (word != "value") engine::log::error(kTag, "unknown result type \"" + word + "\", using value");
  return false;
}

std::string textOf(OperationKind kind, int a, int b) {
  return std::to_string(a) + (kind == OperationKind::Addition ? "+" : "-") + std::to_string(b);
}

int pick(engine::Random& random, std::size_t count) {
  return static_cast<int>(random.range(0, static_cast<long long>(count) - 1));
}

// Every operation of a kind whose numbers stay within 1..max.
std::vector<OperationEntry> everyOperation(OperationKind kind, int max) {
  std::vector<OperationEntry> all;
  // top is the largest number of the operation: the sum of an addition, the first number of a
  // subtraction. With max 3 this lists 1+1, 1+2 and 2+1, or 2-1, 3-1 and 3-2; with max 100 it is
  // 4950 entries.
  for (int top = 2; top <= max; ++top) {
    for (int first = 1; first < top; ++first) {
      if (kind == OperationKind::Addition) all.push_back({first, top - first, top});
      else all.push_back({top, first, top - first});
    }
  }
  return all;
}

}  // namespace

int checkedMax(int max) {
  // Below 2 there is no operation at all, since 1+1 and 2-1 already need a 2, and drawOnce would
  // ask for a range that ends before it starts.
  if (max < 2) {
    engine::log::error(kTag, "max must be at least 2, got " + std::to_string(max) + ", using 2");
    return 2;
  }
  if (max > kLargestMax) {
    engine::log::error(kTag, "max must be at most " + std::to_string(kLargestMax) + ", got " + std::to_string(max) +
                                 ", using " + std::to_string(kLargestMax));
    return kLargestMax;
  }
  return max;
}

OperationRules operationRulesFor(const std::string& game) {
  using R = OperationRules;
  static const std::map<std::string, OperationRules> table = {
      {"choosedoor", R{RepeatTest::SameResult, ClearPoint::GameStart, ReturnForm::NumbersAndSign, false}},
      {"chooseoperationjigsaw",
       R{RepeatTest::SameResultAndNumber, ClearPoint::EveryRound, ReturnForm::NumbersAndSign, false}},
      {"tapflyingoperation", R{RepeatTest::SameResult, ClearPoint::GameStart, ReturnForm::NumbersAndKind, true}},
      {"matchoperations", R{RepeatTest::SameResult, ClearPoint::EveryRound, ReturnForm::OperationTexts, true}},
      {"operationpuzzle", R{RepeatTest::SameResult, ClearPoint::EveryRound, ReturnForm::OperationTexts, false}},
      {"football", R{RepeatTest::SameResult, ClearPoint::GameStart, ReturnForm::NumbersAndKind, true}},
  };
  if (auto it = table.find(game); it != table.end()) return it->second;
  engine::log::error(kTag, "no operation rules for game \"" + game + "\"");
  return {};
}

std::string resultText(const OperationResult& result) {
  if (const int* number = std::get_if<int>(&result)) return std::to_string(*number);
  return std::get<std::string>(result);
}

std::optional<int> resultValue(const OperationResult& result) {
  if (const int* number = std::get_if<int>(&result)) return *number;
  const std::string& text = std::get<std::string>(result);
  // The search starts at the second character so that a leading sign is not taken for the
  // operator. "9-4" splits into 9 and 4 and gives 5; "-3+5" splits at the plus and whole then
  // refuses "-3"; a bare "12" has no operator and gives nothing.
  const std::size_t sign = text.find_first_of("+-", 1);
  if (sign == std::string::npos) return std::nullopt;
  auto whole = [](const std::string& digits) -> std::optional<int> {
    // At most nine digits keep stoi within an int, and the sum of two such numbers, 1999999998 at
    // the most, still fits in 32 bits.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    return std::stoi(digits);
  };
  std::optional<int> x = whole(text.substr(0, sign));
  std::optional<int> y = whole(text.substr(sign + 1));
  if (!x || !y) return std::nullopt;
  return text[sign] == '+' ? *x + *y : *x - *y;
}

OperationGenerator::OperationGenerator(OperationRules rules, engine::Random& random, int maxRedraws)
    : rules_(rules), random_(random), maxRedraws_(maxRedraws < 0 ? 0 : maxRedraws) {}

void OperationGenerator::onGameStart() {
  if (rules_.clearPoint == ClearPoint::GameStart) clear();
}

void OperationGenerator::onRoundStart() {
  if (rules_.clearPoint == ClearPoint::EveryRound) clear();
}

// Under SameResultAndNumber only the first number of the old entry is compared, but with both new
// ones. After 2+3 the draw 3+2 is a repeat, because the old 2 equals the new second number, while
// 1+4 passes.
bool OperationGenerator::isRepeat(const OperationEntry& draw) const {
  for (const OperationEntry& old : pOldOperations) {
    if (old.c != draw.c) continue;
    if (rules_.repeatTest == RepeatTest::SameResult) return true;
    if (old.a == draw.a || old.a == draw.b) return true;
  }
  return false;
}

// Needs a max of at least 2. An addition draws its result first and then splits it, so the sum
// cannot exceed max and each result, not each pair, is equally likely: c = 4 and a = 1 give 1+3. A
// subtraction draws its second number below the first, so its result is at least 1.
OperationEntry OperationGenerator::drawOnce(OperationKind kind, int max) {
  if (kind == OperationKind::Addition) {
    int c = static_cast<int>(random_.range(2, max));
    int a = static_cast<int>(random_.range(1, c - 1));
    return {a, c - a, c};
  }
  int a = static_cast<int>(random_.range(2, max));
  int b = static_cast<int>(random_.range(1, a - 1));
  return {a, b, a - b};
}

// Redraws are bounded: content that deals more operations than there are
// unused ones must not hang the game. Past the bound the few operations left
// are looked up directly, and only when none is left is a repeat accepted.
OperationEntry OperationGenerator::drawFresh(OperationKind kind, int max) {
  OperationEntry draw = drawOnce(kind, max);
  for (int redraw = 0; redraw < maxRedraws_ && isRepeat(draw); ++redraw) draw = drawOnce(kind, max);
  if (!isRepeat(draw)) return draw;
  std::vector<OperationEntry> unused;
  // With max 5 under SameResult, additions have only the results 2 to 5, so a fifth one before the
  // record is emptied finds nothing here and repeats.
  for (const OperationEntry& op : everyOperation(kind, max)) {
    if (!isRepeat(op)) unused.push_back(op);
  }
  if (!unused.empty()) return unused[static_cast<std::size_t>(pick(random_, unused.size()))];
  engine::log::warning(kTag, "every operation up to " + std::to_string(max) + " is used, repeating " +
                                 textOf(kind, draw.a, draw.b));
  return draw;
}

GameOperation OperationGenerator::createComplexOperation(const std::string& operations,
                                                         const std::string& resultTypes, int max) {
  max = checkedMax(max);
  OperationKind kind = drawKind(operations, random_);
  OperationEntry op = drawFresh(kind, max);
  // A repeat that drawFresh had to accept is entered too, so the record may hold equal entries.
  pOldOperations.push_back(op);
  OperationResult result = resultFor(kind, op, operations, rules_.resultTypesFromContent ? resultTypes : "value", max);
  return inGameForm(kind, op, result);
}

OperationResult OperationGenerator::resultFor(OperationKind kind, const OperationEntry& op,
                                              const std::string& operations, const std::string& resultTypes,
                                              int max) {
  bool asOperation = drawsOperationResult(resultTypes, random_);
  // The smallest results have no other operation to be written as.
  int smallest = kind == OperationKind::Addition ? 4 : 2;
  if (!asOperation || op.c < smallest) return op.c;
  // The kind of the rewrite is drawn anew from the list, so it can differ from that of the
  // operation itself: 5-1 may be shown as 2+2.
  return createEquationFromResult(operations, op.c, op.a, op.b, max);
}

OperationResult OperationGenerator::createEquationFromResult(const std::string& operations, int c, int a, int b,
                                                             int max) {
  max = checkedMax(max);
  OperationKind kind = drawKind(operations, random_);
  // The candidates are listed rather than drawn until one fits, so a kind
  // with no candidate falls back to the number instead of looping.
  std::vector<std::string> candidates;
  if (kind == OperationKind::Addition) {
    // Comparing both numbers with both a and b drops the drawn operation and its mirror image. For
    // 2+3 = 5 this leaves "1+4" and "4+1".
    for (int x = 1; x < c; ++x) {
      int y = c - x;
      if (x != a && x != b && y != a && y != b) candidates.push_back(textOf(kind, x, y));
    }
  } else {
    // The second number follows from x and c, so comparing x with a is enough to leave out the
    // drawn operation. For 5-2 = 3 and max 6 the candidates are "4-1" and "6-3"; when c equals max
    // there are none.
    for (int x = c + 1; x <= max; ++x) {
      if (x != a) candidates.push_back(textOf(kind, x, x - c));
    }
  }
  if (candidates.empty()) return c;
  return candidates[static_cast<std::size_t>(pick(random_, candidates.size()))];
}

GameOperation OperationGenerator::inGameForm(OperationKind kind, const OperationEntry& op,
                                             const OperationResult& result) const {
  bool addition = kind == OperationKind::Addition;
  switch (rules_.returnForm) {
    case ReturnForm::NumbersAndSign:
      return NumbersAndSign{op.a, op.b, op.c, addition ? "+" : "-"};
    case ReturnForm::NumbersAndKind:
      return NumbersAndKind{op.a, op.b, result, addition ? "addition" : "substraction"};
    case ReturnForm::OperationTexts:
      break;
  }
  return OperationTexts{textOf(kind, op.a, op.b), resultText(result)};
}

}  // namespace zendra::maths
