#pragma once
#include <memory>
#include <string>

#include "scenes/MenuContent.h"

namespace dh {
class SceneBuild;
}

struct MenuSceneOptions {
  // The scene is the first of the process: the save store component goes first, so the
  // progress record is loaded before anything reads it. Back from a run it is loaded already.
  bool bootedDirectly = false;
  // The tab opened after the home tab: "home" (default), "garage", "tree" or "settings".
  std::string startTab = "home";
  // A locked start tab is left shut (MainMenuManager::StartTabOnlyIfOpen).
  bool startTabOnlyIfOpen = false;
  // Content already loaded (tests adjust it); otherwise read from `contentDir`.
  std::shared_ptr<const MenuContent> content = nullptr;
  // Empty: RunContentLoader::DefaultDirectory().
  std::string contentDir = {};
};

// Builds scene 0, the main menu, from content/menu.json (checked against the run's cars,
// main weapons and maps), in slices. Broken content throws ContentError before any slice runs.
void BuildMenuScene(dh::SceneBuild& build, const MenuSceneOptions& options);
