#pragma once
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

class Upgrade;
class WeaponController;

// The texts the cards show. A text is a template whose {name} placeholders are filled from the
// numbers the purchase itself uses, so a card cannot promise what buying it does not do.
namespace CardText {

struct Value {
  std::string_view name;
  std::string text;
};

// `tmpl` with every {name} among `values` replaced; any other braces stay as written.
std::string Fill(std::string_view tmpl, std::initializer_list<Value> values);
// The first placeholder of `tmpl` whose name is not in `names`, or an empty view.
std::string_view UnknownPlaceholder(std::string_view tmpl, std::span<const std::string_view> names);
bool HasPlaceholder(std::string_view tmpl, std::string_view name);
// Seconds as a card shows them: at most two decimals, no trailing zeros ("0.35", "0.7", "1").
std::string Seconds(float seconds);

// Placeholders of a weapon's first-purchase text and of its level-up text.
inline constexpr std::string_view kWeaponNames[] = {"damage", "cooldown", "pellets", "grenades"};
inline constexpr std::string_view kWeaponUpgradeNames[] = {
    "damage", "damageAfter", "cooldown", "cooldownAfter", "grenades", "grenadesAfter"};

// The text of a dealt card at `level`: a weapon's level-up text (level above 0) or its first
// text, filled from `weapon` as it is now and as UpgradeWeapon would leave it; any other
// card's description, which the content loader has already filled.
std::string ForCard(const Upgrade& upgrade, int level, const WeaponController* weapon);

}  // namespace CardText
