#pragma once
#include <nlohmann/json.hpp>

#include "scenes/ZombieRigContent.h"

// Reads zombie_rig.json; a bad value stops the load with the file and field named.
class ZombieRigContentLoader {
 public:
  static ZombieRigContent Read(const nlohmann::ordered_json& json);
};
