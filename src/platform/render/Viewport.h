#pragma once
#include "platform/core/MathUtil.h"

namespace dh {

// Where the game's picture sits in the window: the whole drawable area and, inside it, the
// largest centred rectangle of the game's portrait shape. The rest of the window is bars.
// Pixels are drawable pixels, origin bottom-left (as OpenGL counts them).
struct Viewport {
  int drawableWidth = 0;
  int drawableHeight = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  // The 9:16 (or `aspectW`:`aspectH`) area of a drawable, centred, never larger than it and
  // at least one pixel on each side.
  static Viewport Letterbox(int drawableW, int drawableH, int aspectW = 9, int aspectH = 16);

  bool Contains(glm::vec2 drawablePixel) const {
    return drawablePixel.x >= float(x) && drawablePixel.y >= float(y) &&
           drawablePixel.x < float(x + width) && drawablePixel.y < float(y + height);
  }
  // A drawable pixel to the game's screen of `screenW` x `screenH` pixels (the rendering
  // resolution, which may be smaller than the area it is shown in).
  glm::vec2 DrawableToScreen(glm::vec2 drawablePixel, int screenW, int screenH) const;
  // The inverse of DrawableToScreen.
  glm::vec2 ScreenToDrawable(glm::vec2 screen, int screenW, int screenH) const;
};

}  // namespace dh
