#pragma once
#include <string>

#include "game/GameSceneIndex.h"

namespace dh {
class SceneManager;
}

struct GameSceneOptions {
  // The menu tab opened at the process' first menu (--menu-tab): home, garage, tree, settings.
  std::string menuTab = "home";
  // A locked menuTab is left shut, as for a player, who could never be there: the bot, which
  // must reach Play from it, sets this.
  bool menuTabOnlyIfOpen = false;
  // Fallen zombies tumble under physics; false leaves their bones still (headless runs, where
  // nothing shows them and no rule reads them).
  bool ragdolls = true;
};

// Registers every scene of the game with its index. `firstScene` is the scene the process
// boots into: that one carries the save store component, so the progress record is loaded
// before anything reads it.
void RegisterGameScenes(dh::SceneManager& scenes, int firstScene,
                        const GameSceneOptions& options = {});
