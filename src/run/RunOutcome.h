#pragma once

// How the last run ended, kept class-wide so that it outlives the run scene (the headless
// report reads it after the menu has taken over).
struct RunOutcome {
  static inline const char* result = nullptr;  // "win", "loss", "giveUp"; null while none
  static inline int rewardCoins = 0;
  static inline int rewardGas = 0;
  static inline bool rewardSaved = false;  // every save group of the reward committed
  // Where the run stood when it ended: the wave number, and whether that wave's fight was on
  // (a win ends as its last wave is cleared, so not in a fight).
  static inline int waveAtEnd = 0;
  static inline bool fightAtEnd = false;

  static void Reset() {
    result = nullptr;
    rewardCoins = rewardGas = 0;
    rewardSaved = false;
    waveAtEnd = 0;
    fightAtEnd = false;
  }
};
