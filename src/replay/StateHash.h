#pragma once
#include <cstdint>
#include <string>

namespace dh {
class Scene;
}

// A fingerprint of where a game stands: every object's active flag, position and rotation in
// the scene, the run's wave, kill and ball counts, the car's vitals, the progress record's
// balances and the shared random generator. Two runs that went the same way give the same
// value; the smallest difference gives another.
class StateHash {
 public:
  static std::uint64_t Of(const dh::Scene* scene);
  // 16 lowercase hex digits.
  static std::string Hex(std::uint64_t hash);
};
