#pragma once
#include <tuple>

#include "game/TunableField.h"

// What weapons.json sets on each weapon (WeaponController inherits it): its damage and
// critical chance, its cooldown and projectile speed, and the sizes of its shot patterns.
struct WeaponTunables {
  static constexpr int kMaxSalvo = 5;  // numberOfGrenades stays within [1, 5]

  int myDamage;
  int totalCritChance;
  float delayBetweenProjectileShooting;
  float bulletSpeed;
  int numberOfGrenades;
  float shotGunSpreadAngle;
  int shotgunProjectilesAmount;
  int InstantiateMultiplier;  // hit effects of each kind per pooled projectile

  static constexpr auto kFields = std::tuple{
      tunable::Required("myDamage", &WeaponTunables::myDamage, 0, 1000000000),
      tunable::Required("totalCritChance", &WeaponTunables::totalCritChance, 0, 100),
      tunable::Required("delayBetweenProjectileShooting",
                        &WeaponTunables::delayBetweenProjectileShooting, 0.01f,
                        tunable::kMaxSeconds),
      tunable::Required("bulletSpeed", &WeaponTunables::bulletSpeed, 0.01f, tunable::kMaxSpeed),
      tunable::Optional("numberOfGrenades", &WeaponTunables::numberOfGrenades, 1, kMaxSalvo, 3),
      tunable::Optional("shotGunSpreadAngle", &WeaponTunables::shotGunSpreadAngle, 0.0f, 180.0f,
                        10.0f),
      tunable::Optional("shotgunProjectilesAmount", &WeaponTunables::shotgunProjectilesAmount, 1,
                        50, 5),
      tunable::Optional("InstantiateMultiplier", &WeaponTunables::InstantiateMultiplier, 0, 16, 4),
  };
  WeaponTunables() { tunable::SetDefaults(*this); }
};
