/*
 * Pure arithmetic for zombie hit points and the start and stop of attacks, with no state between
 * calls.
 */
#include "zombies/ZombieRules.h"

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Saturate.h"

namespace ZombieRules {

// Hit points compound over levels and waves: the sums saturate at the int limit.
int CalculateBaseFactor(int zombieHp, int zombieLevel, int wave) {
  // For 250 points at level 2 in wave 3 this is 5 + 6 = 11, giving 261.
  float growth = static_cast<float>(zombieHp) / 100.0f * 2.0f +
                 static_cast<float>(dh::SaturatingMul(zombieLevel, wave));
  return dh::SaturatingAdd(zombieHp, dh::SaturateToInt(std::trunc(growth)));
}

int LevelHp(int base, int level, float HpIncreaseByLevel) {
  // Level 1 adds nothing; base 250 at level 4 with 0.04 gains 30.
  float bonus = (HpIncreaseByLevel * static_cast<float>(base)) * static_cast<float>(level - 1);
  return dh::SaturatingAdd(base, dh::SaturateToInt(std::nearbyint(bonus)));
}

AttackMove AttackBand(float remainingDistance, float distanceOffset, bool isAttacking) {
  // With an offset of 3, 2.9 starts an attack, 3.1 changes nothing and 3.3 stops it.
  if (remainingDistance < distanceOffset && !isAttacking && remainingDistance > 0.1f)
    return AttackMove::Start;
  if (remainingDistance > distanceOffset + 0.2f) return AttackMove::Stop;
  return AttackMove::Keep;
}

}  // namespace ZombieRules
