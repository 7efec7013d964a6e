#pragma once

namespace dh {
class Scene;
}
struct GuideContent;

// The menu's reward fly-in, gas shop, first-run guide, tab locks and pulsing Play, a last
// slice over what the menu's other slices made (found by their names).
void BuildMenuRewardsAndGuide(dh::Scene& s, const GuideContent& guide);
