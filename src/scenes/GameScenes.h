#pragma once

namespace dh {
class SceneManager;
}

// Scene indices of the game.
inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kRunSceneIndex = 1;

// Registers every scene of the game with its index.
void RegisterGameScenes(dh::SceneManager& scenes);
