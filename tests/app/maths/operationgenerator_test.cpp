/*
 * Exercises the generator that draws small additions and subtractions for the maths games. A test
 * seeds a random source, hands it to a generator together with a set of rules, and reads the drawn
 * operation from a variant whose alternative those rules fix. The generator records its draws and
 * checks later ones against that record, until clear() or the hook for a new round or game empties
 * it. Tests that draw many times therefore either clear between draws or rely on the record
 * filling up. Where a choice is random, many seeds are tried, and fallbacks are read from a
 * captured log.
 */
#include "app/core/booksystem/sceneitems/games/maths/operationgenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/log.h"

namespace zendra::maths {
namespace {

// The last field lets the content choose the result type, so with these rules a result can be a
// number or a rewrite such as "8-4".
const OperationRules kNumbersAndKind{RepeatTest::SameResult, ClearPoint::GameStart, ReturnForm::NumbersAndKind, true};

// The value of a rewrite such as "8-4", and its two numbers.
struct Parsed {
  int x = 0, y = 0;
  char sign = 0;
  // Any sign other than '+' counts as a subtraction.
  int value() const { return sign == '+' ? x + y : x - y; }
};
Parsed parse(const std::string& text) {
  Parsed p;
  std::size_t at = text.find_first_of("+-");
  EXPECT_NE(at, std::string::npos) << text;
  // EXPECT_NE does not stop the function. Without this return, npos + 1 would wrap to 0 and
  // text[at] would read outside the string.
  if (at == std::string::npos) return p;
  p.x = std::stoi(text.substr(0, at));
  p.y = std::stoi(text.substr(at + 1));
  p.sign = text[at];
  return p;
}

// Every result text a rewrite of (a, b, c) gives over many seeds.
std::set<std::string> rewritesOf(const std::string& kind, int c, int a, int b, int max) {
  std::set<std::string> seen;
  // Each seed gets a new generator, so no record carries over. The caller compares whole sets, so
  // the seeds together must hit each possible rewrite at least once; the largest set expected has
  // four.
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    engine::Random random(seed);
    OperationGenerator generator(kNumbersAndKind, random);
    seen.insert(resultText(generator.createEquationFromResult(kind, c, a, b, max)));
  }
  return seen;
}

TEST(OperationGenerator, RewritesGiveOtherOperationsOfTheSameValueOrTheNumber) {
  struct Case {
    std::string kind;
    int c, a, b, max;
    std::set<std::string> results;
  };
  // The kind is that of the rewrite, not of the operation. No rewrite here uses b: for 1+3 that
  // rules out 1+3 and 3+1 and leaves 2+2, and for 7-3 it takes just 7-3 out of the differences of
  // 4 with numbers up to 9. When nothing is left, the result is the plain number.
  const std::vector<Case> cases = {
      {"substraction", 4, 7, 3, 9, {"5-1", "6-2", "8-4", "9-5"}},  // never the operation itself
      {"substraction", 9, 4, 5, 9, {"9"}},                         // a sum at max has no difference
      {"addition", 4, 1, 3, 9, {"2+2"}},
      {"addition", 4, 2, 2, 9, {"1+3", "3+1"}},
      {"addition", 3, 5, 2, 9, {"3"}},  // every sum of 3 uses the subtrahend
      {"addition", 4, 9, 5, 9, {"1+3", "2+2", "3+1"}},
      {"substraction", 8, 9, 1, 9, {"8"}},  // the only difference is the operation itself
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rewritesOf(c.kind, c.c, c.a, c.b, c.max), c.results) << c.kind << " of " << c.a << "," << c.b;
  }
}

TEST(OperationGenerator, DrawsStayInRangeAndRewritesKeepTheValue) {
  engine::Random random(3);
  OperationGenerator generator(kNumbersAndKind, random);
  const int max = 9;
  for (int i = 0; i < 400; ++i) {
    // Results may not repeat while they are on record, and 400 draws would soon use them all up,
    // so each draw starts with an empty record.
    generator.clear();
    auto op = std::get<NumbersAndKind>(generator.createComplexOperation("addition,substraction", "operation", max));
    bool addition = op.kind == "addition";
    int c = addition ? op.a + op.b : op.a - op.b;
    EXPECT_GE(op.b, 1);
    EXPECT_LE(op.a, max);
    // Both numbers are at least 1, so the smallest sum is 1+1 = 2 and the largest difference is
    // 9-1 = 8.
    EXPECT_GE(c, addition ? 2 : 1);
    EXPECT_LE(c, addition ? max : max - 1);
    // The record holds the numeric value even when the result is handed out as a rewrite.
    EXPECT_EQ(generator.oldOperations().back(), (OperationEntry{op.a, op.b, c}));
    // A rewrite was asked for, but an operation without one falls back to its number. Past this
    // branch the variant holds a string.
    if (const int* number = std::get_if<int>(&op.result)) {
      EXPECT_EQ(*number, c);
      continue;
    }
    ASSERT_FALSE(addition && c < 4) << "small sums are always given as their number";
    Parsed rewrite = parse(std::get<std::string>(op.result));
    EXPECT_EQ(rewrite.value(), c) << std::get<std::string>(op.result);
    // Only a rewrite of the same kind can equal the operation: 5-1 stands for the same value as
    // 1+3 but is a different operation.
    if (rewrite.sign == (addition ? '+' : '-')) {
      EXPECT_FALSE(rewrite.x == op.a && rewrite.y == op.b) << "a rewrite is never the operation itself";
    }
  }
}

TEST(OperationGenerator, SameResultNeverRepeatsWithinAScopeAcrossKinds) {
  engine::Random random(11);
  OperationGenerator generator(operationRulesFor("choosedoor"), random);
  // Results 1..8 are free for both kinds: eight draws give eight results.
  std::set<int> results;
  // Sums cover 2 to 9 and differences 1 to 8, so eight draws can always find an unused result,
  // whichever kinds come up.
  for (int i = 0; i < 8; ++i) {
    auto op = std::get<NumbersAndSign>(generator.createComplexOperation("addition,substraction", "value", 9));
    EXPECT_EQ(op.result, op.sign == "+" ? op.a + op.b : op.a - op.b);
    results.insert(op.result);
  }
  EXPECT_EQ(results.size(), 8u);
}

TEST(OperationGenerator, JigsawTestRejectsOnlyTheSwappedPair) {
  // 1+4 and 2+3 may share a round; 2+3 and 3+2 may not.
  bool sawBothSumsOfFive = false;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    engine::Random random(seed);
    OperationGenerator generator(operationRulesFor("chooseoperationjigsaw"), random);
    generator.onRoundStart();
    // Six unordered pairs have a sum of at most 5: a round of six deals each once.
    std::set<std::pair<int, int>> pairs;
    std::set<std::pair<int, int>> sumsOfFive;
    // The pairs are 1+1, 1+2, 1+3, 1+4, 2+2 and 2+3. Each draw uses one up in both orders, so the
    // sixth draw has a single pair left.
    for (int i = 0; i < 6; ++i) {
      auto op = std::get<NumbersAndSign>(generator.createComplexOperation("addition", "value", 5));
      // Putting the smaller number first makes 2+3 and 3+2 the same entry, so a swapped repeat
      // would leave fewer than six pairs.
      pairs.insert({std::min(op.a, op.b), std::max(op.a, op.b)});
      if (op.result == 5) sumsOfFive.insert({op.a, op.b});
    }
    EXPECT_EQ(pairs.size(), 6u) << "seed " << seed;
    EXPECT_FALSE(sumsOfFive.count({2, 3}) && sumsOfFive.count({3, 2}));
    EXPECT_FALSE(sumsOfFive.count({1, 4}) && sumsOfFive.count({4, 1}));
    // With swapped pairs ruled out above, two entries mean that 1+4 and 2+3, in some order, were
    // both dealt although their results are equal.
    sawBothSumsOfFive = sawBothSumsOfFive || sumsOfFive.size() == 2;
  }
  EXPECT_TRUE(sawBothSumsOfFive);
}

TEST(OperationGenerator, AUsedUpRecordAcceptsARepeatAndSaysSo) {
  engine::LogCapture log;
  engine::Random random(5);
  OperationGenerator generator(operationRulesFor("football"), random);
  // Max 2 leaves one addition, 1+1; the second draw can only repeat it.
  for (int i = 0; i < 2; ++i) {
    auto op = std::get<NumbersAndKind>(generator.createComplexOperation("addition", "value", 2));
    EXPECT_EQ(op.a, 1);
    EXPECT_EQ(op.b, 1);
  }
  // The accepted repeat is recorded too, so the record can hold equal entries.
  EXPECT_EQ(generator.oldOperations().size(), 2u);
  EXPECT_TRUE(log.contains("[OPERATION GENERATOR]")) << log.text();
  EXPECT_TRUE(log.contains("repeating 1+1")) << log.text();
}

TEST(OperationGenerator, TheFreeResultsAreFoundBeyondTheRedraws) {
  // Without redraws every draw after the first may hit a used result; the
  // free ones must still be found, and no repeat accepted while one is free.
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    engine::LogCapture log;
    engine::Random random(seed);
    // The last argument sets the number of redraws to 0. Sums up to 9 have the eight results 2 to
    // 9, so the eight draws below must find each one, the last with only one still free.
    OperationGenerator generator(operationRulesFor("matchoperations"), random, 0);
    std::set<std::string> results;
    for (int i = 0; i < 8; ++i) {
      results.insert(std::get<OperationTexts>(generator.createComplexOperation("addition", "value", 9)).result);
    }
    EXPECT_EQ(results.size(), 8u) << "seed " << seed;
    EXPECT_FALSE(log.contains("repeating")) << log.text();
  }
}

TEST(OperationGenerator, TheSameSeedDealsTheSameOperations) {
  // Each call builds its own random source and generator, so the two deals share nothing but the
  // seed.
  auto deal = [](std::uint64_t seed) {
    engine::Random random(seed);
    OperationGenerator generator(kNumbersAndKind, random);
    std::vector<std::string> out;
    for (int i = 0; i < 8; ++i) {
      auto op = std::get<NumbersAndKind>(generator.createComplexOperation("addition,substraction", "value,operation", 9));
      out.push_back(std::to_string(op.a) + op.kind + std::to_string(op.b) + "=" + resultText(op.result));
    }
    return out;
  };
  EXPECT_EQ(deal(21), deal(21));
  // Guards against a generator that ignores its seed, which would pass the check above.
  EXPECT_NE(deal(21), deal(22));
}

TEST(OperationGenerator, EachGameClearsItsRecordAtItsOwnPoint) {
  struct Case {
    std::string game;
    ClearPoint clearPoint;
    ReturnForm form;
    bool resultTypesFromContent;
  };
  const std::vector<Case> cases = {
      {"choosedoor", ClearPoint::GameStart, ReturnForm::NumbersAndSign, false},
      {"chooseoperationjigsaw", ClearPoint::EveryRound, ReturnForm::NumbersAndSign, false},
      {"tapflyingoperation", ClearPoint::GameStart, ReturnForm::NumbersAndKind, true},
      {"matchoperations", ClearPoint::EveryRound, ReturnForm::OperationTexts, true},
      {"operationpuzzle", ClearPoint::EveryRound, ReturnForm::OperationTexts, false},
      {"football", ClearPoint::GameStart, ReturnForm::NumbersAndKind, true},
  };
  engine::Random random(1);
  for (const Case& c : cases) {
    OperationGenerator generator(operationRulesFor(c.game), random);
    EXPECT_EQ(generator.rules().returnForm, c.form) << c.game;
    EXPECT_EQ(generator.rules().resultTypesFromContent, c.resultTypesFromContent) << c.game;
    generator.createComplexOperation("addition", "value", 9);
    generator.onRoundStart();
    EXPECT_EQ(generator.oldOperations().empty(), c.clearPoint == ClearPoint::EveryRound) << c.game;
    // A fresh entry is needed here, since the round hook may have just emptied the record and the
    // next check would then prove nothing about the game hook.
    generator.createComplexOperation("addition", "value", 9);
    generator.onGameStart();
    EXPECT_EQ(generator.oldOperations().empty(), c.clearPoint == ClearPoint::GameStart) << c.game;
  }
}

TEST(OperationGenerator, GamesShowingNumbersIgnoreTheContentsResultTypes) {
  engine::Random random(2);
  OperationGenerator door(operationRulesFor("choosedoor"), random);
  OperationGenerator puzzle(operationRulesFor("operationpuzzle"), random);
  for (int i = 0; i < 20; ++i) {
    door.clear();
    puzzle.clear();
    // These two games take no result types from the content, so "operation" is passed over and the
    // result stays a number.
    auto shown = std::get<NumbersAndSign>(door.createComplexOperation("addition", "operation", 9));
    EXPECT_EQ(shown.result, shown.a + shown.b);
    auto texts = std::get<OperationTexts>(puzzle.createComplexOperation("addition", "operation", 9));
    Parsed op = parse(texts.operation);
    EXPECT_EQ(texts.result, std::to_string(op.value()));
  }
}

TEST(OperationGenerator, BadContentIsLoggedAndFallsBack) {
  engine::LogCapture log;
  engine::Random random(4);
  OperationGenerator generator(operationRulesFor("tapflyingoperation"), random);
  auto op = std::get<NumbersAndKind>(generator.createComplexOperation("multiplication", "picture", 1));
  // All three arguments are bad. The kind falls back to addition, the result type to the number
  // and the max to 2, which leaves only 1+1 = 2.
  EXPECT_EQ(op, (NumbersAndKind{1, 1, 2, "addition"}));
  EXPECT_TRUE(log.contains("unknown operation \"multiplication\"")) << log.text();
  EXPECT_TRUE(log.contains("unknown result type \"picture\"")) << log.text();
  EXPECT_TRUE(log.contains("max must be at least 2")) << log.text();
  EXPECT_EQ(operationRulesFor("nosuchgame").repeatTest, RepeatTest::SameResult);
  EXPECT_TRUE(log.contains("no operation rules for game \"nosuchgame\"")) << log.text();
}

TEST(OperationGenerator, AWildMaxIsBroughtDownToTheLargestAndSaysSo) {
  engine::LogCapture log;
  engine::Random random(6);
  OperationGenerator generator(operationRulesFor("choosedoor"), random);
  for (int i = 0; i < 20; ++i) {
    auto op = std::get<NumbersAndSign>(generator.createComplexOperation("addition,substraction", "value", 1000000000));
    EXPECT_LE(std::max({op.a, op.b, op.result}), kLargestMax) << op.a << op.sign << op.b;
  }
  EXPECT_TRUE(log.contains("max must be at most " + std::to_string(kLargestMax))) << log.text();
  EXPECT_EQ(checkedMax(9), 9);
}

TEST(OperationGenerator, AResultsValueIsItsNumberOrWhatItsRewriteComesTo) {
  // A text needs a number on both sides of its sign. "5" has no sign, "-3" no first number and
  // "2+" no second, so none has a value, while a plain int is its own value.
  const std::vector<std::pair<OperationResult, std::optional<int>>> cases = {
      {7, 7}, {std::string("2+3"), 5}, {std::string("9-4"), 5}, {std::string("12-3"), 9},
      {std::string("5"), std::nullopt}, {std::string("-3"), std::nullopt}, {std::string("2+"), std::nullopt},
      {std::string("a+1"), std::nullopt}, {std::string(""), std::nullopt},
  };
  for (const auto& [result, value] : cases) EXPECT_EQ(resultValue(result), value) << resultText(result);
}

}  // namespace
}  // namespace zendra::maths
