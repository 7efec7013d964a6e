/*
 * Maps a tween's progress to eased progress with tweeny's functions, run from 0 to 1. The ends are
 * answered before the library is called, so its rounding cannot reach them.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

namespace dh {

float EaseValue(Ease ease, float t) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  using E = tweeny::easing;
  switch (ease) {
    case Ease::Linear:
      return E::linear.run(t, 0.0f, 1.0f);
    case Ease::OutQuad:
      return E::quadraticOut.run(t, 0.0f, 1.0f);
    case Ease::OutBack:
      return E::backOut.run(t, 0.0f, 1.0f);
    case Ease::InBack:
      return E::backIn.run(t, 0.0f, 1.0f);
    case Ease::InOutElastic:
      return E::elasticInOut.run(t, 0.0f, 1.0f);
  }
  // A value outside the enum eases linearly.
  return t;
}

}  // namespace dh
