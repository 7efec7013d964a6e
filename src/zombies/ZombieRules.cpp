#include "zombies/ZombieRules.h"

#include "platform/core/MathUtil.h"

namespace ZombieRules {

int CalculateBaseFactor(int zombieHp, int zombieLevel, int wave) {
  float growth =
      static_cast<float>(zombieHp) / 100.0f * 2.0f + static_cast<float>(zombieLevel * wave);
  return zombieHp + static_cast<int>(growth);
}

int LevelHp(int base, int level, float HpIncreaseByLevel) {
  float bonus = (HpIncreaseByLevel * static_cast<float>(base)) * static_cast<float>(level - 1);
  return base + dh::RoundToInt(bonus);
}

AttackMove AttackBand(float remainingDistance, float distanceOffset, bool isAttacking) {
  if (remainingDistance < distanceOffset && !isAttacking && remainingDistance > 0.1f)
    return AttackMove::Start;
  if (remainingDistance > distanceOffset + 0.2f) return AttackMove::Stop;
  return AttackMove::Keep;
}

}  // namespace ZombieRules
