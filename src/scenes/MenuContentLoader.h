#pragma once
#include <string>

#include "scenes/MenuContent.h"

// Reads and checks content/menu.json against the run's cars.json, weapons.json and
// maps.json: the garage lists must name the run's cars and main weapons in their ID order
// and the previews its maps, and the tree needs at least two nodes. Throws ContentError
// naming the file and the field.
class MenuContentLoader {
 public:
  static constexpr int kMinTreeNodes = 2;
  static constexpr int kMaxTreeNodes = 300;
  static MenuContent Load(const std::string& directory);
};
