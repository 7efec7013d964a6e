#pragma once
#include <tuple>

#include "game/TunableField.h"

// What cars.json sets on each car (CarMovement inherits it): its vitals, its fuel cycle, its
// speed and its ride-zombie groups. The table is the one place these values and their ranges
// are declared.
struct CarTunables {
  static constexpr float kMaxCarSpeed = 100.0f;  // metres per second

  int CarHP;
  int CarArmor;  // whole per cent of every hit blocked
  int CarMaxFuel;
  int CarFuel;
  float speed;
  float TimeToLoseFuel;
  float TimeToCarSlowWhenOutOfFuel;
  float smoothSpeed;
  int zombieSpawnCount;
  float timeToSpawnWave;

  static constexpr auto kFields = std::tuple{
      tunable::Required("CarHP", &CarTunables::CarHP, 1, 1000000000),
      tunable::Required("armor", &CarTunables::CarArmor, 0, 100),
      // A divisor of the fuel bar; CarFuel is checked against it once both are read.
      tunable::Required("CarMaxFuel", &CarTunables::CarMaxFuel, 1, 1000000000),
      tunable::Required("CarFuel", &CarTunables::CarFuel, 0, 1000000000),
      // startSpeed divides the wheels' turn. Past about 300 m/s one physics step carries the car
      // over a road segment's trigger and the road is no longer laid ahead of it.
      tunable::Required("speed", &CarTunables::speed, 0.01f, kMaxCarSpeed),
      tunable::Optional("TimeToLoseFuel", &CarTunables::TimeToLoseFuel, 0.01f, tunable::kMaxSeconds,
                        10.0f),
      tunable::Optional("TimeToCarSlowWhenOutOfFuel", &CarTunables::TimeToCarSlowWhenOutOfFuel,
                        0.01f, tunable::kMaxSeconds, 2.0f),
      tunable::Optional("smoothSpeed", &CarTunables::smoothSpeed, 0.0f, 100.0f, 0.125f),
      tunable::Optional("zombieSpawnCount", &CarTunables::zombieSpawnCount, 0, 1000, 5),
      tunable::Optional("timeToSpawnWave", &CarTunables::timeToSpawnWave, 0.01f,
                        tunable::kMaxSeconds, 4.0f),
  };
  CarTunables() { tunable::SetDefaults(*this); }
};
