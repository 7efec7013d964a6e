/*
 * Maps upgrade kinds to their text names and back through one table; an out-of-range kind gives an
 * empty view, an unknown name nullopt.
 */
#include "cards/Upgrade.h"

#include <array>

namespace {

// In enum order, because the enum's value is the index: SMG is value 6 and entry 6.
constexpr std::array<std::string_view, Upgrade::kTypeCount> kTypeNames = {
    "Rifle01", "Rifle02",        "Sniper",       "GrenadeLauncher", "FlareGun", "Revolver",
    "SMG",     "Shotgun",        "AttackDamage", "AttackSpeed",     "MaxHP",    "ArmorIncrease",
    "EyeDrop", "FuelEfficiency", "LifeSteal",    "CritChance",      "HealHp",
};

}  // namespace

std::string_view Upgrade::TypeName(UpgradeType type) {
  const auto i = static_cast<std::size_t>(type);
  return i < kTypeNames.size() ? kTypeNames[i] : std::string_view{};
}

std::optional<Upgrade::UpgradeType> Upgrade::TypeFromName(std::string_view name) {
  for (std::size_t i = 0; i < kTypeNames.size(); ++i)
    if (kTypeNames[i] == name) return static_cast<UpgradeType>(i);
  return std::nullopt;
}
