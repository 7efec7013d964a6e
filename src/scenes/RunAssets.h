#pragma once
#include <memory>
#include <vector>

#include "cards/Upgrade.h"

#include "platform/animation/AnimatorController.h"
#include "platform/core/SceneSystem.h"
#include "scenes/RunContent.h"

namespace dh {
class Scene;
}

// What the run scene's components point into for the scene's whole life: the content it was
// built from, the zombies' compiled state machine and the upgrade catalogue. A scene system, so it
// outlives every component of the scene.
class RunAssets : public dh::SceneSystem {
 public:
  explicit RunAssets(dh::Scene&) {}
  std::shared_ptr<const RunContent> content;
  dh::AnimatorController zombieAnimator;
  std::vector<Upgrade> upgrades;  // the catalogue, with its icons registered
};
