#pragma once
#include <nlohmann/json.hpp>

namespace dh {
class Scene;
}

// Keeps the headless report of every run a process plays, taken as the run scene leaves, so a
// report written from the menu still tells what each run did (the simulator reads them).
class RunHistory {
 public:
  // Call after every frame with the active scene.
  void AfterFrame(const dh::Scene* scene, long long frames);
  // One report per run, in order; a run still going when the process stops is included.
  nlohmann::ordered_json Reports(const dh::Scene* scene, long long frames) const;

 private:
  nlohmann::ordered_json Take(const dh::Scene& scene, long long frames) const;

  nlohmann::ordered_json done_ = nlohmann::ordered_json::array();
  nlohmann::ordered_json latest_;
  const dh::Scene* run_ = nullptr;
  int levelAtStart_ = 0;
  double startedAt_ = 0.0;
};
