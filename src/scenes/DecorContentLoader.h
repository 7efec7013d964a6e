#pragma once
#include <nlohmann/json.hpp>

#include "scenes/DecorContent.h"
#include "scenes/RunContent.h"

// Reads and checks content/decor.json against the maps already read; throws ContentError
// naming the file and the field.
class DecorContentLoader {
 public:
  static DecorContent Read(const nlohmann::ordered_json& json, const RunContent& content);
};
