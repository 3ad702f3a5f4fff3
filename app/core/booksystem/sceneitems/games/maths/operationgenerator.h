#pragma once
// "core.booksystem.sceneitems.games.maths.operationgenerator": the one place
// the operation games draw their sums and differences from. Each game keeps
// its own generator; what differs between the games (which earlier operations
// count as a repeat, when the record of used operations is emptied, and the
// shape the operation is handed back in) is given as rules, not as copies.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/random.h"

namespace zendra::maths {

// One operation drawn: a + b = c for an addition, a - b = c for a subtraction.
struct OperationEntry {
  int a = 0;
  int b = 0;
  int c = 0;
  bool operator==(const OperationEntry&) const = default;
};

enum class OperationKind { Addition, Substraction };

// Which entries of the record turn a new draw away.
enum class RepeatTest {
  SameResult,           // an entry with the same result
  SameResultAndNumber,  // the same result and an entry's first number equal to either new number
};

// When the game empties the record.
enum class ClearPoint { GameStart, EveryRound };

// The shape a drawn operation is handed to the game in.
enum class ReturnForm {
  NumbersAndSign,   // a, b, the result as a number, "+" or "-"
  NumbersAndKind,   // a, b, the result (number or rewrite), "addition" or "substraction"
  OperationTexts,   // "a+b" / "a-b" and the result as text
};

struct OperationRules {
  RepeatTest repeatTest = RepeatTest::SameResult;
  ClearPoint clearPoint = ClearPoint::GameStart;
  ReturnForm returnForm = ReturnForm::NumbersAndSign;
  // Games that always show the result as its number ignore their content's
  // result types.
  bool resultTypesFromContent = false;
};

// The largest @max taken: the numbers stay few enough for a board to show
// them (a row of pieces, a shuffled list of door numbers) and for the
// rewrites to be listed.
inline constexpr int kLargestMax = 100;
// max itself within 2..kLargestMax, else the nearer limit (logged).
int checkedMax(int max);

// The rules of each operation game by its name ("choosedoor", "football"...);
// an unknown name logs an error and gives the defaults.
OperationRules operationRulesFor(const std::string& game);

struct NumbersAndSign {
  int a = 0;
  int b = 0;
  int result = 0;
  std::string sign;
  bool operator==(const NumbersAndSign&) const = default;
};

// The result is a number or the text of another operation of the same value.
using OperationResult = std::variant<int, std::string>;

struct NumbersAndKind {
  int a = 0;
  int b = 0;
  OperationResult result;
  std::string kind;
  bool operator==(const NumbersAndKind&) const = default;
};

struct OperationTexts {
  std::string operation;
  std::string result;
  bool operator==(const OperationTexts&) const = default;
};

using GameOperation = std::variant<NumbersAndSign, NumbersAndKind, OperationTexts>;

class OperationGenerator {
 public:
  // Content that leaves nothing unused for a kind is redrawn this many times
  // before the generator looks through every operation and, failing that,
  // accepts a repeat.
  static constexpr int kMaxRedraws = 200;

  // The generator borrows the random source; the runtime's outlives every game.
  OperationGenerator(OperationRules rules, engine::Random& random, int maxRedraws = kMaxRedraws);

  // Draws one operation that passes the repeat test, enters it in the record
  // and hands it back in the game's form. `operations` and `resultTypes` are
  // comma-separated word lists ("addition,substraction", "value,operation").
  GameOperation createComplexOperation(const std::string& operations, const std::string& resultTypes, int max);

  // Another operation whose value is c and which is not the drawn one (a, b),
  // as text such as "2+3"; the number c itself when the drawn kind of rewrite
  // has no candidate.
  OperationResult createEquationFromResult(const std::string& operations, int c, int a, int b, int max);

  // The game calls these at its start and at every round; each empties the
  // record only at the moment the rules name.
  void onGameStart();
  void onRoundStart();
  void clear() { pOldOperations.clear(); }

  const std::vector<OperationEntry>& oldOperations() const { return pOldOperations; }
  const OperationRules& rules() const { return rules_; }

 private:
  bool isRepeat(const OperationEntry& draw) const;
  OperationEntry drawFresh(OperationKind kind, int max);
  OperationEntry drawOnce(OperationKind kind, int max);
  OperationResult resultFor(OperationKind kind, const OperationEntry& op, const std::string& operations,
                            const std::string& resultTypes, int max);
  GameOperation inGameForm(OperationKind kind, const OperationEntry& op, const OperationResult& result) const;

  OperationRules rules_;
  engine::Random& random_;
  int maxRedraws_;
  std::vector<OperationEntry> pOldOperations;
};

// "2" for a number, the rewrite as it is for a text.
std::string resultText(const OperationResult& result);
// The value of a result: the number itself, or what a rewrite such as "9-4"
// comes to; nothing for a text that is no rewrite.
std::optional<int> resultValue(const OperationResult& result);

}  // namespace zendra::maths
