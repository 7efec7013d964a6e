/*
 * Stateless rules for heals, damage, armor and the fuel warning, plus the ride-group draw, the one
 * function here that uses the random generator; the caller keeps the armor carry between hits.
 */
#include "vehicle/CarRules.h"

#include <algorithm>

#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"

namespace CarRules {

int LifeStealHeal(int percentage, int damageValue) {
  int product = percentage * damageValue;
  return product <= 99 ? 1 : product / 100;
}

int HealAmount(int percentage, int maxHp) { return percentage * maxHp / 100; }

MaxHp RaiseMaxHp(int hp, int maxHp, int percentage) {
  int newMax = maxHp + percentage * maxHp / 100;
  float ratio = static_cast<float>(hp) / static_cast<float>(maxHp);
  return {dh::RoundToInt(ratio * static_cast<float>(newMax)), newMax};
}

int RaisedDamage(int damage, int percentage) {
  int product = percentage * damage;
  return damage + (product <= 99 ? 1 : product / 100);
}

ArmoredHit ArmorHit(int damage, int armor, int maxArmor, int carry) {
  if (damage <= 0) return {damage, carry};
  // The inner max keeps clamp's bounds in order if the cap is negative.
  const int share = std::clamp(armor, 0, std::max(0, maxArmor));
  // With armor 30, a first hit of 2 takes 2 and carries 60; a second reaches 120, blocks 1, takes
  // 1 and carries 20. The wide type prevents overflow.
  const long long hundredths = static_cast<long long>(damage) * share + carry;
  const long long blocked = hundredths / 100;
  const int taken = static_cast<int>(std::max<long long>(1, damage - blocked));
  return {taken, static_cast<int>(hundredths % 100)};
}

bool ShouldWarnLowFuel(int fuel, int maxFuel, bool warningShown, float speed) {
  // Dividing first truncates: a tank of 250 warns below 60, not 75.
  return fuel < (maxFuel / 100) * 30 && !warningShown && fuel > 10 && speed > 5.0f;
}

RideGroup DrawRideGroup(int zombieSpawnCount, int waveValue) {
  int total = zombieSpawnCount + waveValue;
  int bombs = total <= 9 ? dh::Random::Range(1, 3) : dh::Random::Range(2, 6);
  int extra = total >= 12 ? dh::Random::Range(1, 5) : 0;
  return {total + extra, bombs, extra};
}

RideGroup LargestRideGroup(int zombieSpawnCount, int waveValue) {
  int total = zombieSpawnCount + waveValue;
  int bombs = total <= 9 ? 2 : 5;
  int extra = total >= 12 ? 4 : 0;
  return {total + extra, bombs, extra};
}

}  // namespace CarRules
