/*
 * Builds card texts by filling {name} placeholders in templates. One scanner finds the
 * placeholders for Fill and for the two checks, so they agree on what counts as one. ForCard picks
 * the template by level and feeds Fill the weapon's own numbers.
 */
#include "cards/CardText.h"

#include <algorithm>
#include <cstdio>

#include "cards/Upgrade.h"
#include "weapons/WeaponController.h"

namespace CardText {

namespace {

// Calls `each(name, begin, end)` for every {name} in `tmpl`, end one past the closing brace.
template <typename F>
void ForEachPlaceholder(std::string_view tmpl, F each) {
  std::size_t at = 0;
  while ((at = tmpl.find('{', at)) != std::string_view::npos) {
    const std::size_t close = tmpl.find('}', at + 1);
    // An opening brace that is never closed ends the scan, and the rest counts as plain text.
    if (close == std::string_view::npos) return;
    each(tmpl.substr(at + 1, close - at - 1), at, close + 1);
    at = close + 1;
  }
}

}  // namespace

std::string Fill(std::string_view tmpl, std::initializer_list<Value> values) {
  std::string out;
  out.reserve(tmpl.size() + 16);
  std::size_t copied = 0;
  ForEachPlaceholder(tmpl, [&](std::string_view name, std::size_t begin, std::size_t end) {
    auto v = std::find_if(values.begin(), values.end(),
                          [&](const Value& value) { return value.name == name; });
    // Leaving `copied` where it is keeps an unknown placeholder as written, since the next append
    // starts from there. For "Deals {damage}!" with damage 12, begin is 6 and end 14: "Deals " and
    // "12" go out here, "!" after the scan.
    if (v == values.end()) return;
    out.append(tmpl.substr(copied, begin - copied));
    out.append(v->text);
    copied = end;
  });
  out.append(tmpl.substr(copied));
  return out;
}

std::string_view UnknownPlaceholder(std::string_view tmpl,
                                    std::span<const std::string_view> names) {
  std::string_view unknown;
  ForEachPlaceholder(tmpl, [&](std::string_view name, std::size_t, std::size_t) {
    // An empty view means that nothing unknown was found, so a nameless placeholder is reported as
    // "{}". Other results point into `tmpl` and live only as long as its text.
    if (unknown.empty() && std::find(names.begin(), names.end(), name) == names.end())
      unknown = name.empty() ? std::string_view("{}") : name;
  });
  return unknown;
}

bool HasPlaceholder(std::string_view tmpl, std::string_view name) {
  bool found = false;
  ForEachPlaceholder(
      tmpl, [&](std::string_view n, std::size_t, std::size_t) { found = found || n == name; });
  return found;
}

std::string Seconds(float seconds) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(seconds));
  std::string s = buf;
  // The point stops the stripping, so 10 goes from "10.00" through "10." to "10" and keeps its own
  // zero.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

std::string ForCard(const Upgrade& upgrade, int level, const WeaponController* weapon) {
  // A weapon card without a weapon falls back to its description with the placeholders unfilled.
  if (!upgrade.amIWeapon || !weapon) return upgrade.description;
  const std::string damage = std::to_string(weapon->myDamage);
  const std::string cooldown = Seconds(weapon->Cooldown());
  const std::string grenades = std::to_string(weapon->numberOfGrenades);
  if (level <= 0)
    return Fill(upgrade.description, {{"damage", damage},
                                      {"cooldown", cooldown},
                                      {"pellets", std::to_string(weapon->shotgunProjectilesAmount)},
                                      {"grenades", grenades}});
  // The preview gives a delay, not a cooldown, so CooldownAfter applies the present attack speed
  // to it and both cooldowns on the card compare like with like.
  const WeaponController::UpgradeStep next = weapon->UpgradePreview();
  return Fill(upgrade.upgradeDescription,
              {{"damage", damage},
               {"damageAfter", std::to_string(next.damage)},
               {"cooldown", cooldown},
               {"cooldownAfter", Seconds(WeaponController::CooldownAfter(
                                     next.delay, weapon->attackSpeedPercentage))},
               {"grenades", grenades},
               {"grenadesAfter", std::to_string(next.grenades)}});
}

}  // namespace CardText
