#pragma once
#include <nlohmann/json.hpp>

namespace dh {
class Scene;
}

// Adds how the last run ended to a headless report: `result` ("win", "loss", "giveUp" or
// null), `rewardCoins`, `rewardGas`, `rewardSaved`, the balances after it (`playerLevelAfter`,
// `goldCoinsAfter`, `gasTanksAfter`, from the progress record), `sceneAtEnd` (the active
// scene's index, null without one) and `timeScaleAtEnd`.
void AddRunEndReport(nlohmann::ordered_json& report, const dh::Scene* activeScene);
