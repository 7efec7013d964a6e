#include "progress/SaveDataManager.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "progress/SaveSchema.h"

// Each field starts at its default from the table, before any code runs; the macros name the
// field once, for its member and its key.
using SDM = SaveDataManager;
#define DH_SAVE_INT(field) constinit int SDM::field = SaveSchema::IntDefault(#field)
#define DH_SAVE_BOOL(field) constinit bool SDM::field = SaveSchema::BoolDefault(#field)
std::vector<int> SDM::OwnedCarsIDs{};
std::vector<int> SDM::OwnedWeaponsIDs{};
DH_SAVE_INT(UpgradeAttack);
DH_SAVE_INT(UpgradeHealth);
DH_SAVE_INT(UpgradeArmor);
DH_SAVE_INT(UpgradeIndex);
DH_SAVE_INT(PlayerLevel);
DH_SAVE_INT(SelectedCarID);
DH_SAVE_INT(SelectedWeaponID);
DH_SAVE_INT(GoldCoins);
DH_SAVE_INT(GasTanks);
DH_SAVE_INT(ScreenWidth);
DH_SAVE_INT(ScreenHeight);
DH_SAVE_BOOL(ShowRewardAnimationAtStart);
DH_SAVE_BOOL(TutorialCompleted);
DH_SAVE_INT(Quality_ID);
DH_SAVE_INT(FPS_ID);
DH_SAVE_BOOL(isMusicOn);
DH_SAVE_BOOL(isSoundOn);
DH_SAVE_BOOL(isVibrationOn);
#undef DH_SAVE_INT
#undef DH_SAVE_BOOL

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

// FormatNumber's text into buf (32 chars); returns its end.
char* FormatCount(int value, char* buf) {
  char* last = buf + 32;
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
  return p;
}

}  // namespace

void SaveDataManager::FormatNumber(int value, std::string& out) {
  char buf[32];
  out.assign(buf, FormatCount(value, buf));
}

void SaveDataManager::FormatNumberOf(int value, int max, std::string& out) {
  char buf[32];
  out.assign(buf, FormatCount(value, buf));
  out += '/';
  out.append(buf, FormatCount(max, buf));
}

std::string SaveDataManager::FormatNumber(int value) {
  std::string out;
  FormatNumber(value, out);
  return out;
}

void SaveDataManager::ResetToDefaults() {
  for (const SaveField& f : SaveSchema::kFields) {
    switch (f.member.Type()) {
      case SaveType::Int:
        f.member.Int() = f.fallback;
        break;
      case SaveType::Bool:
        f.member.Bool() = f.fallback != 0;
        break;
      case SaveType::IntList:
        f.member.IntList() = std::vector<int>{};
        break;
    }
  }
}
