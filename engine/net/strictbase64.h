#pragma once
// Base64 for data that must arrive exactly: unlike base64::decode, any
// character outside the alphabet, a length that is not a multiple of four
// or padding anywhere but at the end makes the text invalid.
#include <optional>
#include <string>
#include <string_view>

namespace engine::base64 {

std::optional<std::string> decodeStrict(std::string_view text);

}  // namespace engine::base64
