#pragma once
#include <memory>
#include <string>

#include "scenes/RunContent.h"

namespace dh {
class SceneBuild;
}

struct RunSceneOptions {
  // The scene is the first of the process (--scene run): the save store component goes
  // first, so the progress record is loaded before anything reads it. From the menu the
  // record is already loaded.
  bool bootedDirectly = false;
  // Content already loaded (tests adjust it); otherwise read from `contentDir`.
  std::shared_ptr<const RunContent> content = nullptr;
  // Empty: RunContentLoader::DefaultDirectory().
  std::string contentDir = {};
  // False: a fallen zombie's bones stay still (see ZombieController::simulateRagdoll).
  bool ragdolls = true;
};

// Builds scene 1, the run, from content/*.json, in slices (so a background load shows real
// progress). The content is loaded and checked at once: broken content throws ContentError
// before any slice runs.
void BuildRunScene(dh::SceneBuild& build, const RunSceneOptions& options);
// The scene as the menu's Play loads it.
void BuildRunScene(dh::SceneBuild& build);
