#pragma once
#include <cstdint>
#include <random>

namespace dh {

// The one shared uniform generator. Int draws exclude the upper bound; float draws include
// both bounds.
class Random {
 public:
  static void InitState(std::uint64_t seed);
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1]
  static std::mt19937& Engine();
};

}  // namespace dh
