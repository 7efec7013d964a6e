#include "platform/core/Random.h"

#include <algorithm>
#include <chrono>

namespace dh {
namespace {
std::mt19937& Generator() {
  static std::mt19937 gen(
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return gen;
}
}  // namespace

void Random::InitState(std::uint64_t seed) {
  Generator().seed(static_cast<std::uint32_t>(seed ^ (seed >> 32)));
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // 24 bits of a draw give every representable step of [0, 1] including both ends.
  float t = float(Generator()() >> 8) / float((1u << 24) - 1);
  // Rounding can carry min + (max - min) just past max; the bounds are a promise.
  return std::min(minInclusive + (maxInclusive - minInclusive) * t, maxInclusive);
}

float Random::Value() { return Range(0.0f, 1.0f); }

std::mt19937& Random::Engine() { return Generator(); }

}  // namespace dh
