#pragma once

// The IDs the settings screen saves (Quality_ID, FPS_ID): the save's ranges, the settings'
// costs and the screen's buttons all go by these.
struct GameSettingIds {
  // Graphics quality levels; 3 and 4 are not used.
  static constexpr int kQualityLow = 0;
  static constexpr int kQualityMedium = 1;
  static constexpr int kQualityHigh = 2;
  static constexpr int kQualityVeryHigh = 5;
  static constexpr int kQualityIds[] = {kQualityLow, kQualityMedium, kQualityHigh,
                                        kQualityVeryHigh};

  // Frame-rate caps per second, by option ID.
  static constexpr int kFrameRates[] = {30, 60, 90, 120};
  static constexpr int kFpsIdCount = sizeof kFrameRates / sizeof kFrameRates[0];
  static constexpr int kFps60 = 1;
};
