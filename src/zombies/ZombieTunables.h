#pragma once
#include <tuple>

#include "game/TunableField.h"

// What zombies.json sets on every zombie of a pool (ZombieController inherits it): its hit
// points, damage and level, how close it comes to attack and how fast it turns.
struct ZombieTunables {
  // The most hit points a zombie may have on level 1, where the car cannot be destroyed and
  // only clearing every wave ends a run: with zombies at this cap the bot's level-1 run takes
  // 800 to 1500 game seconds, against about 220 with the shipped 250 and the simulator's hour.
  static constexpr int kMaxLevelOneHp = 10000;

  int myMaxHp;
  int myDamage;
  int myStartLevel;
  float distanceOffset;
  float rotationSpeed;
  float HpIncreaseByLevel;
  bool AmIBoss;

  static constexpr auto kFields = std::tuple{
      tunable::Required("myMaxHp", &ZombieTunables::myMaxHp, 1, kMaxLevelOneHp),
      tunable::Required("myDamage", &ZombieTunables::myDamage, 0, 1000000),
      tunable::Required("myStartLevel", &ZombieTunables::myStartLevel, 1, 10000),
      tunable::Required("distanceOffset", &ZombieTunables::distanceOffset, 0.01f, 100.0f),
      tunable::Optional("rotationSpeed", &ZombieTunables::rotationSpeed, 0.0f, 1000.0f, 10.0f),
      tunable::Optional("HpIncreaseByLevel", &ZombieTunables::HpIncreaseByLevel, 0.0f, 10.0f,
                        0.04f),
      tunable::Optional("AmIBoss", &ZombieTunables::AmIBoss, false),
  };
  ZombieTunables() { tunable::SetDefaults(*this); }
};
