#include "scenes/BootScene.h"

#include "progress/SaveManager.h"
#include "platform/core/SceneManager.h"

void BuildBootScene(dh::SceneBuild& build) {
  build.AddSlice([](dh::Scene& scene) { scene.CreateObject("SaveManager").Add<SaveManager>(); });
}
