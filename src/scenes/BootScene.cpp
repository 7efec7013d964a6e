#include "scenes/BootScene.h"

#include "platform/core/SceneManager.h"
#include "progress/SaveManager.h"
#include "scenes/TransitionBuild.h"

void BuildBootScene(dh::SceneBuild& build) {
  build.AddSlice([](dh::Scene& scene) { scene.CreateObject("SaveManager").Add<SaveManager>(); });
  // The run comes back here behind the transition, which opens on this scene.
  build.AddSlice([](dh::Scene& scene) { BuildTransition(scene); });
}
