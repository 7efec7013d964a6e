#pragma once

// The wave loop's numbers that are not scene values.
namespace WaveRules {

// The first level is this many waves long, whatever the scene's WinWave says.
inline constexpr int kFirstLevelWaves = 5;

}  // namespace WaveRules
