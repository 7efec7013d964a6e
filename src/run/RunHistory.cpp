#include "run/RunHistory.h"

#include "game/GameSceneIndex.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "progress/SaveDataManager.h"
#include "run/RunEndReport.h"
#include "run/RunOutcome.h"
#include "run/RunReport.h"

nlohmann::ordered_json RunHistory::Take(const dh::Scene& scene, long long frames) const {
  nlohmann::ordered_json r = RunReport(scene, frames);
  AddRunEndReport(r, &scene);
  r["level"] = levelAtStart_;
  r["runSeconds"] = dh::Time::time - startedAt_;
  return r;
}

void RunHistory::AfterFrame(const dh::Scene* scene, long long frames) {
  const bool inRun = scene && scene->BuildIndex() == kRunSceneIndex;
  if (run_ && (!inRun || scene != run_)) {
    done_.push_back(latest_);
    run_ = nullptr;
  }
  if (!inRun) return;
  if (!run_) {
    run_ = scene;
    levelAtStart_ = SaveDataManager::PlayerLevel;
    startedAt_ = dh::Time::time;
    latest_ = nlohmann::ordered_json();
  }
  // Once the run has ended its report only changes by the rewards: keep the newest until the
  // scene goes. (Before the end, a report is taken only if the process stops in the run.)
  if (RunOutcome::result || latest_.is_null()) latest_ = Take(*scene, frames);
}

nlohmann::ordered_json RunHistory::Reports(const dh::Scene* scene, long long frames) const {
  nlohmann::ordered_json all = done_;
  if (run_ && scene == run_) all.push_back(Take(*scene, frames));
  return all;
}
