#pragma once
#include <filesystem>

// Writes the save a simulated player would have on reaching `level` with the bot: level
// `level`, 10 gas tanks, no coins, the first car and weapon, and one upgrade-tree node bought
// per level won before (UpgradeIndex = level - 2, so none at level 1).
class LevelSave {
 public:
  static bool Write(const std::filesystem::path& dataDir, int level);
};
