#pragma once
// Standard Base64 (RFC 4648, with padding), for file transfers over line
// protocols and mail attachments.
#include <string>
#include <string_view>

namespace engine::base64 {

std::string encode(std::string_view bytes);
// Characters outside the alphabet (line breaks, spaces) are skipped;
// decoding stops at the first '='.
std::string decode(std::string_view text);

}  // namespace engine::base64
