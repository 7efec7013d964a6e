#pragma once
#include <climits>
#include <string>
#include <vector>

// The progress record: everything the game remembers about the player, class-wide, one per
// process, surviving scene loads. SaveManager loads it from and writes it to the save root
// "GameData"; the fields marked "not saved" live only as long as the process.
class SaveDataManager {
 public:
  static inline std::vector<int> OwnedCarsIDs{};
  static inline std::vector<int> OwnedWeaponsIDs{};
  static inline int UpgradeAttack = 0;  // not saved: rebuilt by the upgrade tree
  static inline int UpgradeHealth = 0;  // not saved
  static inline int UpgradeArmor = 0;   // not saved
  static inline int UpgradeIndex = -1;  // -1: no tree node bought
  static inline int PlayerLevel = 1;
  static inline int SelectedCarID = 0;
  static inline int SelectedWeaponID = 0;
  static inline int GoldCoins = 0;
  static inline int GasTanks = 2;
  static inline int ScreenWidth = 0;   // not saved: captured once per process, 0 = not yet
  static inline int ScreenHeight = 0;  // not saved
  static inline bool ShowRewardAnimationAtStart = false;  // not saved
  static inline bool TutorialCompleted = false;
  static inline int Quality_ID = 1;  // 0 low, 1 medium, 2 high, 5 very high
  static inline int FPS_ID = 1;      // 0 = 30, 1 = 60, 2 = 90, 3 = 120 per second
  static inline bool isMusicOn = true;
  static inline bool isSoundOn = true;
  static inline bool isVibrationOn = true;

  // What a loaded save may hold (SaveManager resets a key outside its range to its default).
  // A million levels is beyond any player and keeps level x wave arithmetic in 32 bits.
  static constexpr int kMaxPlayerLevel = 1000000;
  static constexpr int kMaxItemId = 999;        // car and main-weapon IDs: list positions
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

  // Puts every field back to its value at first use (tests; a fresh process has them already).
  static void ResetToDefaults();
};
