#pragma once
#include <glm/vec2.hpp>

namespace dh {
class Scene;
}  // namespace dh

struct RunBuild;

// The card offer panel (card slots with icon, text, price and stars; reroll and skip
// controls) inside CG_Upgrades_Panels, and the picked-items bar's slots inside HUD_ITEMS.
// Runs after the HUD slice.
void BuildCards(dh::Scene& s, RunBuild& b);

// The smallest offer panel that leaves every card of `cardSlots` and both controls a size a
// finger can tap (content checks it: a panel without room for its cards ends no run).
glm::vec2 MinOfferPanelSize(int cardSlots);
