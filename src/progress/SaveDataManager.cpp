#include "progress/SaveDataManager.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// Writes `quotient` with the pattern "0.0" and returns the end of the text. The tenths are
// taken from the float's exact value (1.05f is 1.04999995, so 1050 shows 1.0K); an exact
// half, such as 1.25, goes away from zero. The quotient lies in [1, 1000], so ten
// times the float plus one half is exact in a double and floor rounds it correctly.
char* FormatOneDecimal(float quotient, char* first, char* last) {
  const auto tenths =
      static_cast<std::int64_t>(std::floor(static_cast<double>(quotient) * 10.0 + 0.5));
  char* p = std::to_chars(first, last, tenths / 10).ptr;
  if (p + 2 > last) return p;
  *p++ = '.';
  *p++ = char('0' + tenths % 10);
  return p;
}

}  // namespace

void SaveDataManager::FormatNumber(int value, std::string& out) {
  char buf[32];
  char* last = buf + sizeof buf;
  char* p;
  if (value >= 1000000000) {
    p = FormatOneDecimal(static_cast<float>(value) / 1000000000.0f, buf, last - 1);
    *p++ = 'B';
  } else if (value >= 1000000) {
    p = FormatOneDecimal(static_cast<float>(value) / 1000000.0f, buf, last - 1);
    *p++ = 'M';
  } else if (value >= 1000) {
    p = FormatOneDecimal(static_cast<float>(value) / 1000.0f, buf, last - 1);
    *p++ = 'K';
  } else {
    p = std::to_chars(buf, last, value).ptr;
  }
  out.assign(buf, p);
}

std::string SaveDataManager::FormatNumber(int value) {
  std::string out;
  FormatNumber(value, out);
  return out;
}

void SaveDataManager::ResetToDefaults() {
  OwnedCarsIDs = {};
  OwnedWeaponsIDs = {};
  UpgradeAttack = 0;
  UpgradeHealth = 0;
  UpgradeArmor = 0;
  UpgradeIndex = -1;
  PlayerLevel = 1;
  SelectedCarID = 0;
  SelectedWeaponID = 0;
  GoldCoins = 0;
  GasTanks = 2;
  ScreenWidth = 0;
  ScreenHeight = 0;
  ShowRewardAnimationAtStart = false;
  TutorialCompleted = false;
  Quality_ID = 1;
  FPS_ID = 1;
  isMusicOn = true;
  isSoundOn = true;
  isVibrationOn = true;
}
