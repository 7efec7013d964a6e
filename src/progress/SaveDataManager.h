#pragma once
#include <climits>
#include <string>
#include <vector>

// The progress record: everything the game remembers about the player, class-wide, one per
// process, surviving scene loads. SaveManager loads it from and writes it to the save root
// "GameData"; the fields marked "not saved" live only as long as the process.
class SaveDataManager {
 public:
  // Defaults, keys, ranges and save groups of these fields are in SaveSchema's table.
  static std::vector<int> OwnedCarsIDs;
  static std::vector<int> OwnedWeaponsIDs;
  static int UpgradeAttack;  // not saved: rebuilt by the upgrade tree
  static int UpgradeHealth;  // not saved
  static int UpgradeArmor;   // not saved
  static int UpgradeIndex;   // -1: no tree node bought
  static int PlayerLevel;
  static int SelectedCarID;
  static int SelectedWeaponID;
  static int GoldCoins;
  static int GasTanks;
  static int ScreenWidth;                  // not saved: captured once per process, 0 = not yet
  static int ScreenHeight;                 // not saved
  static bool ShowRewardAnimationAtStart;  // not saved
  static bool TutorialCompleted;
  static int Quality_ID;  // a GameSettingIds quality level
  static int FPS_ID;      // a GameSettingIds frame-rate option
  static bool isMusicOn;
  static bool isSoundOn;
  static bool isVibrationOn;

  // What a loaded save may hold (SaveSchema's ranges; a key outside its range loads its default).
  // A million levels is beyond any player and keeps level x wave arithmetic in 32 bits.
  static constexpr int kMaxPlayerLevel = 1000000;
  static constexpr int kMaxItemId = 999;         // car and main-weapon IDs: list positions
  static constexpr int kMaxUpgradeIndex = 9999;  // the tree's last node, -1 for none

  // Balance arithmetic that never wraps: the balance stays within [0, INT_MAX] whatever the
  // amount (negative amounts subtract, stopping at 0). Use these for every reward and
  // refund; spending paths check the balance before they subtract.
  static void AddGoldCoins(int amount) { GoldCoins = SaturatingAdd(GoldCoins, amount); }
  static void AddGasTanks(int amount) { GasTanks = SaturatingAdd(GasTanks, amount); }
  static int SaturatingAdd(int balance, int amount) {
    long long sum = static_cast<long long>(balance) + amount;
    return sum < 0 ? 0 : (sum > INT_MAX ? INT_MAX : static_cast<int>(sum));
  }
  // A won run: the next level, never past kMaxPlayerLevel.
  static void RaisePlayerLevel() {
    if (PlayerLevel < kMaxPlayerLevel) ++PlayerLevel;
  }

  // A count for display: below 1000 the plain integer, else one decimal and K, M or B
  // ("1.5K"; 999999 shows "1000.0K" because the thresholds test the integer).
  static std::string FormatNumber(int value);
  // The same into a reused buffer; allocates nothing once `out` has room (HUD texts).
  static void FormatNumber(int value, std::string& out);
  // "value/max", each as FormatNumber writes it ("1.2K/1.5K"), into a reused buffer.
  static void FormatNumberOf(int value, int max, std::string& out);

  // Puts every field back to its value at first use (tests; a fresh process has them already).
  static void ResetToDefaults();
};
