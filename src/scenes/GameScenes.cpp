/*
 * Registers the builders of the menu and the run with the scene manager. They run later, when a
 * scene is built, so each captures copies of its settings and does not refer back to `options`.
 */
#include "scenes/GameScenes.h"

#include <memory>

#include "platform/core/SceneManager.h"
#include "scenes/MenuScene.h"
#include "scenes/RunScene.h"

void RegisterGameScenes(dh::SceneManager& scenes, int firstScene, const GameSceneOptions& options) {
  // Only the first menu of the process opens the asked tab; back from a run it opens home.
  auto firstMenu = std::make_shared<bool>(firstScene == kMenuSceneIndex);
  const std::string tab = options.menuTab;
  const bool onlyIfOpen = options.menuTabOnlyIfOpen;
  scenes.Register(kMenuSceneIndex, "Menu", [firstMenu, tab, onlyIfOpen](dh::SceneBuild& b) {
    // The flag is shared through a pointer, so copies of this callable see the same one. When the
    // run boots first it starts false, and the menu opens home.
    const bool first = *firstMenu;
    *firstMenu = false;
    BuildMenuScene(b, MenuSceneOptions{.bootedDirectly = first,
                                       .startTab = first ? tab : "home",
                                       .startTabOnlyIfOpen = onlyIfOpen});
  });
  const bool runFirst = firstScene == kRunSceneIndex;
  const bool ragdolls = options.ragdolls;
  scenes.Register(kRunSceneIndex, "Run", [runFirst, ragdolls](dh::SceneBuild& b) {
    BuildRunScene(b, RunSceneOptions{.bootedDirectly = runFirst, .ragdolls = ragdolls});
  });
}
