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
  static inline bool fullScreen = true;

  // Rendering resolution (the settings' quality scale); the window keeps its size.
  static void SetResolution(int w, int h) {
    width = w;
    height = h;
  }
  static void SetResolution(int w, int h, bool full) {
    SetResolution(w, h);
    fullScreen = full;
  }
  // Width over height of the rendering resolution (portrait reference: 0.5625).
  static float Aspect() { return height > 0 ? float(width) / float(height) : 1.0f; }
  // Rendering pixels per device pixel on each axis (1 until a quality level lowers it).
  static float ResolutionScaleX() {
    return nativeWidth > 0 ? float(width) / float(nativeWidth) : 1.0f;
  }
  static float ResolutionScaleY() {
    return nativeHeight > 0 ? float(height) / float(nativeHeight) : 1.0f;
  }
  static void Reset() {
    width = nativeWidth = 1080;
    height = nativeHeight = 1920;
    targetFrameRate = 60;
    fullScreen = true;
  }
};

}  // namespace dh
