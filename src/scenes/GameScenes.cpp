#include "scenes/GameScenes.h"

#include "scenes/BootScene.h"
#include "scenes/RunScene.h"
#include "platform/core/SceneManager.h"

void RegisterGameScenes(dh::SceneManager& scenes, int firstScene) {
  scenes.Register(kMenuSceneIndex, "Menu", BuildBootScene);
  const bool runFirst = firstScene == kRunSceneIndex;
  scenes.Register(kRunSceneIndex, "Run", [runFirst](dh::SceneBuild& b) {
    BuildRunScene(b, RunSceneOptions{.bootedDirectly = runFirst});
  });
}
