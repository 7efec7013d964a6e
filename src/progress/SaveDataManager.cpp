#include "progress/SaveDataManager.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "progress/SaveSchema.h"

// Each field starts at its default from the table, before any code runs.
using SDM = SaveDataManager;
std::vector<int> SDM::OwnedCarsIDs{};
std::vector<int> SDM::OwnedWeaponsIDs{};
constinit int SDM::UpgradeAttack = SaveSchema::Default(&SDM::UpgradeAttack);
constinit int SDM::UpgradeHealth = SaveSchema::Default(&SDM::UpgradeHealth);
constinit int SDM::UpgradeArmor = SaveSchema::Default(&SDM::UpgradeArmor);
constinit int SDM::UpgradeIndex = SaveSchema::Default(&SDM::UpgradeIndex);
constinit int SDM::PlayerLevel = SaveSchema::Default(&SDM::PlayerLevel);
constinit int SDM::SelectedCarID = SaveSchema::Default(&SDM::SelectedCarID);
constinit int SDM::SelectedWeaponID = SaveSchema::Default(&SDM::SelectedWeaponID);
constinit int SDM::GoldCoins = SaveSchema::Default(&SDM::GoldCoins);
constinit int SDM::GasTanks = SaveSchema::Default(&SDM::GasTanks);
constinit int SDM::ScreenWidth = SaveSchema::Default(&SDM::ScreenWidth);
constinit int SDM::ScreenHeight = SaveSchema::Default(&SDM::ScreenHeight);
constinit bool SDM::ShowRewardAnimationAtStart = SaveSchema::Default(&SDM::ShowRewardAnimationAtStart);
constinit bool SDM::TutorialCompleted = SaveSchema::Default(&SDM::TutorialCompleted);
constinit int SDM::Quality_ID = SaveSchema::Default(&SDM::Quality_ID);
constinit int SDM::FPS_ID = SaveSchema::Default(&SDM::FPS_ID);
constinit bool SDM::isMusicOn = SaveSchema::Default(&SDM::isMusicOn);
constinit bool SDM::isSoundOn = SaveSchema::Default(&SDM::isSoundOn);
constinit bool SDM::isVibrationOn = SaveSchema::Default(&SDM::isVibrationOn);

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
  for (const SaveField& f : SaveSchema::kFields) {
    switch (f.member.Type()) {
      case SaveType::Int: f.member.Int() = f.fallback; break;
      case SaveType::Bool: f.member.Bool() = f.fallback != 0; break;
      case SaveType::IntList: f.member.IntList() = std::vector<int>{}; break;
    }
  }
}
