/*
 * Copies the static record of the run's end and the current progress balances into a report the
 * caller has begun; none of it needs a live GameController.
 */
#include "run/RunEndReport.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "progress/SaveDataManager.h"
#include "run/RunOutcome.h"

void AddRunEndReport(nlohmann::ordered_json& r, const dh::Scene* activeScene) {
  // A null C string cannot become a JSON string, so it is tested first and written as JSON null.
  r["result"] = RunOutcome::result ? nlohmann::ordered_json(RunOutcome::result) : nullptr;
  r["rewardCoins"] = RunOutcome::rewardCoins;
  r["rewardGas"] = RunOutcome::rewardGas;
  r["rewardSaved"] = RunOutcome::rewardSaved;
  r["waveAtEnd"] = RunOutcome::waveAtEnd;
  r["fightAtEnd"] = RunOutcome::fightAtEnd;
  r["playerLevelAfter"] = SaveDataManager::PlayerLevel;
  r["goldCoinsAfter"] = SaveDataManager::GoldCoins;
  r["gasTanksAfter"] = SaveDataManager::GasTanks;
  r["sceneAtEnd"] = activeScene ? nlohmann::ordered_json(activeScene->BuildIndex()) : nullptr;
  r["timeScaleAtEnd"] = dh::Time::timeScale;
}
