#pragma once
#include <nlohmann/json.hpp>

#include "scenes/HudContent.h"

// Reads hud.json; a bad value stops the load with the file and field named.
class HudContentLoader {
 public:
  static HudContent Read(const nlohmann::ordered_json& json);
};
