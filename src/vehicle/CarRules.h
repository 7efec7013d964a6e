#pragma once

// The car's arithmetic, kept apart from the component so that every rounding rule can be
// checked on its own. Percentages are whole numbers; integer division truncates.
namespace CarRules {

// At or below this the car burns, and on the first level it never drops lower.
inline constexpr int kFirstLevelFloorHp = 70;
// The burning car's own blast reaches this many times a bomb's radius, with a bomb's force.
inline constexpr float kBlastRadiusOverBomb = 2.0f;

// Heal of a direct hit: percentage x damage / 100, but 1 whenever the product is 99 or less.
int LifeStealHeal(int percentage, int damageValue);
// Heal of a share of max HP.
int HealAmount(int percentage, int maxHp);

struct MaxHp {
  int hp;
  int maxHp;
};
// Max HP grows by the share; HP keeps its ratio (single-precision, halves to even).
MaxHp RaiseMaxHp(int hp, int maxHp, int percentage);

// Damage grows by the share, but at least 1 when the product is 99 or less.
int RaisedDamage(int damage, int percentage);

struct ArmoredHit {
  int damage;  // what the car takes
  int carry;   // hundredths of a point blocked but not yet taken off, kept for the next hit
};
// Armor blocks `armor` per cent (at most `maxArmor`) of every hit. A hit of d adds d x armor
// hundredths to the carry; each whole hundred blocks one point of this hit and the rest waits
// for the next, so small hits are reduced too, on average by exactly the share. A hit of 1 or
// more always takes at least 1; a hit of 0 or less passes unchanged.
ArmoredHit ArmorHit(int damage, int armor, int maxArmor, int carry);

// The low-fuel warning: below 30 per cent in whole hundredths of the tank (so a tank of 99
// never warns), with some fuel left and the car still moving fast.
bool ShouldWarnLowFuel(int fuel, int maxFuel, bool warningShown, float speed);

struct RideGroup {
  int zombies;  // ordinary zombies placed, extra included
  int bombs;
  int extra;  // the growth from a total of 12 on
};
// Draws one ride-zombie group's size from the shared generator: bombs in [1, 2] up to a
// total of 9, else [2, 5]; from a total of 12 on, 1 to 4 more zombies.
RideGroup DrawRideGroup(int zombieSpawnCount, int waveValue);
// The largest group those draws can give at `waveValue`.
RideGroup LargestRideGroup(int zombieSpawnCount, int waveValue);

}  // namespace CarRules
