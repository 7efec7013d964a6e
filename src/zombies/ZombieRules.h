#pragma once

// Zombie arithmetic: hit points by level and wave, and the attack band.
namespace ZombieRules {

// Wave growth of the base: zombieHp + truncate(zombieHp / 100 x 2 + level x wave), in
// single precision.
int CalculateBaseFactor(int zombieHp, int zombieLevel, int wave);
// Hit points at `level`: base + round-half-even(HpIncreaseByLevel x base x (level - 1)).
int LevelHp(int base, int level, float HpIncreaseByLevel);

enum class AttackMove { Start, Stop, Keep };
// One standing-car chase step: start below `distanceOffset` (and above 0.1), stop beyond
// `distanceOffset` + 0.2, and keep whatever is going on inside the band.
AttackMove AttackBand(float remainingDistance, float distanceOffset, bool isAttacking);

}  // namespace ZombieRules
