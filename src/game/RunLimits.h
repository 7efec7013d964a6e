#pragma once

// Limits that the command line, the replay reader and the simulator share. The simulator
// hands --seconds and its saves' levels to the games it starts, and a recording's frame step
// and frames are replayed as --dt and --frames: what one accepts, the others must too.
struct RunLimits {
  // Headless frame duration: --dt, and a recording's.
  static constexpr float kDefaultFrameSec = 1.0f / 60.0f;
  static constexpr double kMinFrameSec = 0.001;
  static constexpr double kMaxFrameSec = 0.1;
  // The longest run the options may ask for, the most frames a recording may hold: about 46
  // hours at 60 frames a second.
  static constexpr long long kMaxFrames = 10000000;
  // A day: the most any option in seconds takes (game time, or the simulator's wall time
  // for one game).
  static constexpr double kMaxSeconds = 86400.0;
  // Runs of the menu bot in one process, and games per level of the simulator.
  static constexpr int kMaxRuns = 100000;
  // The highest level the simulator starts games at.
  static constexpr int kMaxSimLevel = 1000;
  // The window (--window WxH).
  static constexpr int kMinWindowWidth = 90;
  static constexpr int kMinWindowHeight = 160;
  static constexpr int kMaxWindowSide = 8192;
};
