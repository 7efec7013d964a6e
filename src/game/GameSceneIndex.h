#pragma once

// The game's scenes by the index they are registered and loaded under.
inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kRunSceneIndex = 1;
