#include "app/core/remote/remoterargs.h"

#include <gtest/gtest.h>

#include <random>

namespace remoter {
namespace {

Args text(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  Args a;
  for (auto [k, v] : pairs) a[k] = std::string(v);
  return a;
}

TEST(ParseArgs, QuotedAndBarePairs) {
  struct Case {
    const char* line;
    Args want;
  };
  const Case cases[] = {
      {"cmd=touch id=t1 x=10.5 y=-3", text({{"cmd", "touch"}, {"id", "t1"}, {"x", "10.5"}, {"y", "-3"}})},
      {"cmd = userInput text = \"hello world\"", text({{"cmd", "userInput"}, {"text", "hello world"}})},
      {"a='single \"inner\"' b=\"it's\"", text({{"a", "single \"inner\""}, {"b", "it's"}})},
      // A pair written inside a quoted value is part of the value only.
      {"cmd=userInput text=\"cmd=screenCap phase=ended\" phase=editing",
       text({{"cmd", "userInput"}, {"text", "cmd=screenCap phase=ended"}, {"phase", "editing"}})},
      {"text='x=1' x=2", text({{"text", "x=1"}, {"x", "2"}})},
      // A quoted pair wins over a bare one, wherever it stands.
      {"k=bare k=\"quoted\"", text({{"k", "quoted"}})},
      {"k=\"one\" k='two'", text({{"k", "two"}})},
      {"k=first k=second", text({{"k", "first"}})},
      // ">" ends a bare value; an open quote is no quoted value.
      {"<msg cmd=tuner>", text({{"cmd", "tuner"}})},
      {"a=\"open b=2", text({{"a", "\"open"}, {"b", "2"}})},
      {"noequals = ", {}},
      {"", {}},
      {"empty=\"\" x=1", text({{"empty", ""}, {"x", "1"}})},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseArgs(c.line), c.want) << c.line;
}

TEST(ParseArgs, KeepsTheTypesOfAGivenTable) {
  Args t{{"x", 0.0}, {"isShake", false}, {"name", std::string("old")}, {"flag", true}};
  ParseArgs("x=\"12.5\" isShake=true name='new one' flag=false extra=7 y=3", t);
  EXPECT_EQ(t.at("x"), ArgValue(12.5));
  EXPECT_EQ(t.at("isShake"), ArgValue(true));  // false counts as unset for bare pairs
  EXPECT_EQ(t.at("name"), ArgValue(std::string("new one")));
  EXPECT_EQ(t.at("flag"), ArgValue(true));  // a bare pair does not overwrite a set value
  EXPECT_EQ(t.at("extra"), ArgValue(std::string("7")));
  Args set{{"y", 0.0}};
  ParseArgs("y=3", set);
  EXPECT_EQ(set.at("y"), ArgValue(0.0));  // a bare pair leaves a number that is already set
  Args n{{"x", 1.0}};
  ParseArgs("x='abc'", n);
  EXPECT_EQ(n.at("x"), ArgValue(1.0));  // no number: the old value stays
}

TEST(ParseArgs, SmallConversions) {
  for (auto [t, b] : {std::pair{"true", true}, {"1", true}, {"TRUE", false}, {"0", false}, {"", false}}) {
    EXPECT_EQ(toboolean(t), b) << t;
  }
  EXPECT_EQ(fromstrbytype("2.5", "number"), ArgValue(2.5));
  EXPECT_FALSE(fromstrbytype("2.5x", "number"));
  EXPECT_FALSE(fromstrbytype("inf", "number"));
  EXPECT_EQ(fromstrbytype("1", "boolean"), ArgValue(true));
  EXPECT_EQ(fromstrbytype("1", "string"), ArgValue(std::string("1")));
  EXPECT_EQ(getTableFromStr("  255 0\t10  255 "), (std::vector<std::string>{"255", "0", "10", "255"}));
  EXPECT_TRUE(getTableFromStr(" ").empty());
  EXPECT_EQ(argText(1332.0), "1332");
  EXPECT_EQ(argText(-2.0), "-2");
  EXPECT_EQ(argText(0.5), "0.5");
  EXPECT_EQ(argText(true), "true");
}

// A seeded random driver over lines of pair-like noise: parsing never
// fails, and every key it reports is letters and digits.
TEST(ParseArgs, RandomLinesNeverBreakIt) {
  const char alphabet[] = "ab1 =\"'>\t x";
  for (unsigned seed : {1u, 7u, 1974u}) {
    std::mt19937 rng(seed);
    for (int i = 0; i < 2000; ++i) {
      std::string line;
      for (int n = std::uniform_int_distribution<int>(0, 40)(rng); n > 0; --n) {
        line += alphabet[std::uniform_int_distribution<int>(0, sizeof alphabet - 2)(rng)];
      }
      for (const auto& [key, value] : ParseArgs(line)) {
        ASSERT_FALSE(key.empty()) << line;
        for (char c : key) ASSERT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << line;
        ASSERT_NE(line.find(key), std::string::npos);
      }
    }
  }
}

}  // namespace
}  // namespace remoter
