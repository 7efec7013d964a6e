#pragma once

namespace dh {

// The screen the game draws to. Headless runs use the 1080x1920 reference; the window sets
// its drawable size. `nativeWidth/Height` is the device size before any resolution scaling.
class Screen {
 public:
  static inline int width = 1080;
  static inline int height = 1920;
  static inline int nativeWidth = 1080;
  static inline int nativeHeight = 1920;
  static inline int targetFrameRate = 60;

  // Rendering resolution (the settings' quality scale); the window keeps its size.
  static void SetResolution(int w, int h) {
    width = w;
    height = h;
  }
  static void Reset() {
    width = nativeWidth = 1080;
    height = nativeHeight = 1920;
    targetFrameRate = 60;
  }
};

}  // namespace dh
