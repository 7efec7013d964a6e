#pragma once
#include <nlohmann/json.hpp>

namespace dh {
class Scene;
}

// The wave fight's part of the headless report: waves cleared, the kill count still to go,
// kills, projectiles launched and missed for an empty pool, critical hits, the hit points
// the car stole back, barrels exploded.
void AddWaveFightReport(const dh::Scene& scene, nlohmann::ordered_json& report);
