#include "progress/SaveDataManager.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

namespace {

// Writes `quotient` with the pattern "0.0" and returns the end of the text. The float is
// first taken to 7 significant digits (what a 32-bit float holds), then rounded to one
// decimal with halves away from zero, so 1.25 shows 1.3 and 999.999 shows 1000.0.
char* FormatOneDecimal(float quotient, char* first, char* last) {
  char sci[32];
  auto [end, ec] = std::to_chars(sci, sci + sizeof sci, quotient, std::chars_format::scientific, 6);
  if (ec != std::errc{}) return first;
  // sci is "d.dddddde+XX": a 7-digit mantissa and a decimal exponent.
  std::int64_t mantissa = 0;
  for (const char* p = sci; p < end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') mantissa = mantissa * 10 + (*p - '0');
  const char* e = sci;
  while (e < end && *e != 'e') ++e;
  int exponent = 0;
  if (e < end) std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);

  // value = mantissa * 10^(exponent - 6); tenths = value * 10 = mantissa * 10^(exponent - 5).
  std::int64_t tenths = mantissa;
  int shift = exponent - 5;
  for (; shift > 0; --shift) tenths *= 10;
  if (shift < 0) {
    std::int64_t divisor = 1;
    for (; shift < 0 && divisor <= mantissa; ++shift) divisor *= 10;
    tenths = shift < 0 ? 0 : (mantissa + divisor / 2) / divisor;
  }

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
