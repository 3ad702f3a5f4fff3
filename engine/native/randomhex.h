#pragma once
// Lower-case hexadecimal digits from the system's entropy, for identifiers
// (a device, a mail's message id), never for game draws, which use the
// runtime's seedable generator.
#include <random>
#include <string>

namespace engine {

inline std::string randomHex(int digits) {
  std::random_device entropy;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (int i = 0; i < digits; ++i) out += kHex[entropy() & 15u];
  return out;
}

}  // namespace engine
