#pragma once

// The wave fights' tallies of the latest run for the headless report. Class-wide, so that
// they outlive the run scene when the run ends and the menu comes back; a new run scene starts
// them again from zero.
struct WaveFightTotals {
  static inline int wave = 0;
  static inline int wavesCleared = 0;
  static inline int zombiesToKill = 0;
  static inline int kills = 0;
  static inline int zombiesLost = 0;
  static inline int shots = 0;
  static inline int crits = 0;
  static inline int lifeStealHealed = 0;
  static inline int barrelsExploded = 0;
  static inline int projectilePoolMisses = 0;

  static void Reset() {
    wave = wavesCleared = zombiesToKill = kills = zombiesLost = 0;
    shots = crits = lifeStealHealed = barrelsExploded = projectilePoolMisses = 0;
  }
};
