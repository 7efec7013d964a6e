#pragma once

namespace dh {
class Scene;
}
struct GuideContent;
struct MenuContent;

// The menu's reward fly-in, gas shop, first-run guide, tab locks and pulsing Play, a last
// slice over what the menu's other slices made (found by their names).
// `menu` gives the looks of the car the guide mounts weapons on.
void BuildMenuRewardsAndGuide(dh::Scene& s, const GuideContent& guide, const MenuContent& menu);
