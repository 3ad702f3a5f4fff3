/*
 * Encodes and decodes base64, then checks how the decoder treats foreign characters, padding and
 * the full range of byte values.
 */
#include "engine/net/base64.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Base64, KnownVectorsRoundTrip) {
  // RFC 4648, section 10.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\x10", 3), "AP8Q"}};
  for (const auto& [plain, coded] : cases) {
    EXPECT_EQ(base64::encode(plain), coded);
    EXPECT_EQ(base64::decode(coded), plain);
  }
}

TEST(Base64, DecodingSkipsForeignCharactersAndStopsAtPadding) {
  EXPECT_EQ(base64::decode("Zm9v\r\nYmFy"), "foobar");
  EXPECT_EQ(base64::decode("Zm 9v*"), "foo");
  // Padding ends the decoding: Zg== gives f, and the Zm9v behind it is dropped.
  EXPECT_EQ(base64::decode("Zg==Zm9v"), "f");
}

TEST(Base64, AllByteValuesSurvive) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  // 256 bytes are 85 groups of three and one left over, so padding is covered too.
  EXPECT_EQ(base64::decode(base64::encode(all)), all);
}

}  // namespace
}  // namespace engine
