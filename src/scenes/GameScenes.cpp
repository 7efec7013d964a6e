#include "scenes/GameScenes.h"

#include "scenes/BootScene.h"
#include "platform/SceneManager.h"

void RegisterGameScenes(dh::SceneManager& scenes) {
  scenes.Register(kMenuSceneIndex, "Menu", BuildBootScene);
}
