#pragma once
#include <nlohmann/json.hpp>

// The wave fights' part of the headless report: the wave, waves cleared, the kill count still
// to go, kills, zombies lost to the count, projectiles launched and missed for an empty pool,
// critical hits, the hit points the car stole back, barrels exploded. From the running run
// scene, or from the latest run once it has ended.
void AddWaveFightReport(nlohmann::ordered_json& report);
