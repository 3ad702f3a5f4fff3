/*
 * Checks the list helpers on small inputs whose results can be worked out by hand: shuffling,
 * splitting, removing, merging, drawing unused numbers and writing values as text. The random
 * helpers draw from a generator passed in by the test, so a fixed seed makes a run repeatable.
 */
#include "app/core/libs/tablehelper.h"

#include <gtest/gtest.h>

#include <set>

namespace zendra::tablehelper {
namespace {

TEST(TableHelper, ShufflesNeverGiveTheGivenOrder) {
  engine::Random random(7);
  for (int i = 0; i < 50; ++i) {
    // Two items have just one other order, so the result is known whatever the generator draws.
    EXPECT_EQ(unsortTable(std::vector<std::string>{"a", "b"}, random), (std::vector<std::string>{"b", "a"}));
  }
  std::set<std::vector<int>> seen;
  // Three items have six orders, and without the given one five remain. Three hundred draws leave
  // ample room for each to appear.
  for (int i = 0; i < 300; ++i) {
    auto order = unsortTable(std::vector<int>{1, 2, 3}, random);
    EXPECT_NE(order, (std::vector<int>{1, 2, 3}));
    seen.insert(order);
  }
  EXPECT_EQ(seen.size(), 5u) << "every other order of three comes up";
  // With one item or none there is no other order, so the input order has to be accepted.
  EXPECT_EQ(unsortedTable(1, random), std::vector<int>{1});
  EXPECT_TRUE(unsortedTable(0, random).empty());
  EXPECT_TRUE(unsortTable(std::vector<int>{}, random).empty());
}

TEST(TableHelper, ExplodeKeepsEmptyPiecesAndMatchesWholeSeparators) {
  struct Case {
    std::string text, sep;
    std::vector<std::string> pieces;
  };
  const Case cases[] = {
      {"a;;b", ";", {"a", "", "b"}},
      {";a;", ";", {"", "a", ""}},
      {"abc", ";", {"abc"}},
      {"", ";", {""}},
      {"1<>2<3", "<>", {"1", "2<3"}},
      {"a.b", ".", {"a", "b"}},  // plain text, not a pattern
  };
  for (const auto& c : cases) {
    auto got = explode(c.text, c.sep);
    ASSERT_TRUE(got) << c.text;
    EXPECT_EQ(*got, c.pieces) << c.text;
  }
  // An empty separator gives no result at all, unlike an empty text, which gives one empty piece.
  EXPECT_FALSE(explode("abc", ""));
}

TEST(TableHelper, RemoveItemTakesOnlyTheFirstAndMergeAppends) {
  std::vector<int> list{4, 5, 4};
  EXPECT_EQ(removeItem(list, 4), 1u);
  EXPECT_EQ(list, (std::vector<int>{5, 4}));
  EXPECT_FALSE(removeItem(list, 9));
  std::vector<int> more{7};
  EXPECT_EQ(merge(list, more), (std::vector<int>{5, 4, 7}));
}

TEST(TableHelper, RandomNotRepeatedAvoidsUsedNumbersAndEndsWhenNoneIsFree) {
  engine::Random random(3);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(randomNotRepeated({1, 2, 4}, 4, random), 3);
  // Both numbers up to 2 are used, so the call must come back without a value instead of drawing
  // on.
  EXPECT_FALSE(randomNotRepeated({1, 2}, 2, random));
}

TEST(TableHelper, TostringWritesListsRecordsAndQuotes) {
  // The ordered JSON type keeps keys as written, so the output can be compared as one string. The
  // three entries cover an escaped line break, a key that needs brackets and a text that switches
  // to single quotes.
  nlohmann::ordered_json rec = {{"name", "a\nb"}, {"odd key", 1}, {"q", "say \"x\""}};
  EXPECT_EQ(tostring(rec), "{name=\"a\\nb\",[\"odd key\"]=1,q='say \"x\"'}");
  EXPECT_EQ(tostring(nlohmann::ordered_json::array({1, "x", true})), "{1,\"x\",true}");
  EXPECT_EQ(getLength(rec), 3u);
}

}  // namespace
}  // namespace zendra::tablehelper
