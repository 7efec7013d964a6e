#pragma once
#include <cstdint>

// Each simulated game's seed, derived from the simulation's seed and the game's position
// alone, so the same simulation gives the same games whatever the number of workers.
class SimSeeds {
 public:
  static std::uint64_t RunSeed(std::uint64_t simSeed, std::uint64_t index) {
    // SplitMix64: neighbouring indices give unrelated seeds.
    std::uint64_t z = simSeed + (index + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
};
