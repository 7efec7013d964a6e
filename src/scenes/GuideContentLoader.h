#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/GuideContent.h"

// Reads and checks content/guide.json; throws ContentError naming the file and the field
// (slot lists of different lengths included).
class GuideContentLoader {
 public:
  static GuideContent Load(const std::string& directory);
  static GuideContent Read(const nlohmann::ordered_json& json);
};
