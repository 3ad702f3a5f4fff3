#pragma once
// The seedable random generator of the runtime. Whole numbers from a to b
// include both ends.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : gen_(seed) {}
  void seed(std::uint64_t s) { gen_.seed(s); }

  // A whole number from lo to hi, both included; hi < lo gives lo.
  long long range(long long lo, long long hi);
  // A whole number from 1 to n (n < 1 gives 1).
  long long upTo(long long n) { return range(1, n); }
  // A real number in [0, 1).
  double unit();
  double real(double lo, double hi) { return lo + (hi - lo) * unit(); }

 private:
  std::mt19937_64 gen_;
};

}  // namespace engine
