#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/PictureLibrary.h"

// One entry of the run's upgrade catalogue: what a card stands for. Read-only during a run;
// how often it was bought lives in its CardData.
class Upgrade {
 public:
  enum class UpgradeType {
    Rifle01,
    Rifle02,
    Sniper,
    GrenadeLauncher,
    FlareGun,
    Revolver,
    SMG,
    Shotgun,
    AttackDamage,
    AttackSpeed,
    MaxHP,
    ArmorIncrease,
    EyeDrop,
    FuelEfficiency,
    LifeSteal,
    CritChance,
    HealHp,
  };
  static constexpr int kTypeCount = 17;

  // The card's text, and a weapon's before its first purchase. A weapon's texts are templates
  // that CardText fills from the weapon when the card is dealt.
  std::string description;
  std::string upgradeDescription;  // a weapon's level-up text
  dh::PictureId icon = dh::kNoPicture;
  int price = 0;
  bool amIWeapon = false;
  UpgradeType upgradeType = UpgradeType::Rifle01;
  // What one purchase of a non-weapon card adds, in the kind's unit: per cent (damage, max HP,
  // heal, life steal, critical chance, attack speed, armor), seconds (fuel) or balls (eye drop).
  int amount = 0;

  static std::string_view TypeName(UpgradeType type);
  static std::optional<UpgradeType> TypeFromName(std::string_view name);
  // The kinds that mount a weapon; the others change the car or the run.
  static bool IsWeaponType(UpgradeType type) { return type <= UpgradeType::Shotgun; }
};
