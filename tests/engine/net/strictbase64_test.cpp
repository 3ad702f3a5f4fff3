#include "engine/net/strictbase64.h"

#include <gtest/gtest.h>

#include "engine/net/base64.h"

namespace engine::base64 {
namespace {

TEST(StrictBase64, DecodesOnlyWellFormedText) {
  struct Case {
    std::string text;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"", std::string()},
      {"QQ==", std::string("A")},
      {"QUI=", std::string("AB")},
      {"QUJD", std::string("ABC")},
      {"QUJD\n", std::nullopt},      // a line break is not part of the alphabet
      {"QU JD", std::nullopt},       // nor a space
      {"QUJ", std::nullopt},         // not a multiple of four
      {"Q===", std::nullopt},        // three padding characters
      {"QQ=A", std::nullopt},        // padding in the middle
      {"QQ==QUJD", std::nullopt},    // data after padding
      {"QUJ*", std::nullopt},
      {std::string("QU\0D", 4), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(decodeStrict(c.text), c.bytes) << c.text;
}

TEST(StrictBase64, TakesBackWhatEncodeGives) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  for (std::size_t n : {0u, 1u, 2u, 3u, 255u, 256u}) {
    std::string bytes = all.substr(0, n);
    EXPECT_EQ(decodeStrict(encode(bytes)), bytes) << n;
  }
}

}  // namespace
}  // namespace engine::base64
