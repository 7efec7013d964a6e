/*
 * Fits a rectangle of fixed shape into the window's drawable area and converts points between that
 * area and the game's screen.
 */
#include "platform/render/Viewport.h"

#include <algorithm>

namespace dh {

Viewport Viewport::Letterbox(int drawableW, int drawableH, int aspectW, int aspectH) {
  Viewport v;
  v.drawableWidth = std::max(drawableW, 1);
  v.drawableHeight = std::max(drawableH, 1);
  // Integer arithmetic: the game area of an exact 9:16 window is the whole window.
  const long long byHeight = (long long)v.drawableHeight * aspectW / aspectH;
  // byHeight is the width that goes with the full height. A 1000 x 1600 drawable gives 900, which
  // fits with 50 pixels either side; 800 x 1600 is too narrow, so the height becomes 1422 and y
  // 89.
  if (byHeight <= v.drawableWidth) {
    v.width = int(std::max(byHeight, 1LL));
    v.height = v.drawableHeight;
  } else {
    v.width = v.drawableWidth;
    v.height = int(std::max((long long)v.drawableWidth * aspectH / aspectW, 1LL));
  }
  v.x = (v.drawableWidth - v.width) / 2;
  v.y = (v.drawableHeight - v.height) / 2;
  return v;
}

glm::vec2 Viewport::DrawableToScreen(glm::vec2 p, int screenW, int screenH) const {
  // An empty area gets a scale of 1 instead of a division by zero.
  glm::vec2 scale(width > 0 ? float(screenW) / float(width) : 1.0f,
                  height > 0 ? float(screenH) / float(height) : 1.0f);
  return (p - glm::vec2(float(x), float(y))) * scale;
}

glm::vec2 Viewport::ScreenToDrawable(glm::vec2 s, int screenW, int screenH) const {
  glm::vec2 scale(screenW > 0 ? float(width) / float(screenW) : 1.0f,
                  screenH > 0 ? float(height) / float(screenH) : 1.0f);
  return s * scale + glm::vec2(float(x), float(y));
}

}  // namespace dh
