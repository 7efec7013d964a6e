#pragma once

namespace dh {
class SceneBuild;
}

// Scene 0 until the main menu exists: it holds the SaveManager, so starting the game loads
// the progress record or writes the initial save.
void BuildBootScene(dh::SceneBuild& build);
