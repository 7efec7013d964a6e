#pragma once

namespace dh {
class Scene;
}  // namespace dh

struct RunBuild;

// The card offer panel (card slots with icon, text, price and stars; reroll and skip
// controls) inside CG_Upgrades_Panels, and the picked-items bar's slots inside HUD_ITEMS.
// Runs after the HUD slice.
void BuildCards(dh::Scene& s, RunBuild& b);
