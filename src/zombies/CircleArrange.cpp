/*
 * Spreads the points over rings once at start, then a timed routine switches four groups on at
 * those points. Objects and points pair up by index, so the layout has to run before the first
 * group shows.
 */
#include "zombies/CircleArrange.h"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

void CircleArrange::OnStart() {
  ArrangePointsInCircle(points);
  (routineHost ? routineHost : this)->StartRoutine(SpawnWaves());
}

void CircleArrange::ArrangePointsInCircle(const std::vector<dh::SceneObject*>& list) {
  // A spacing of zero or less would never reach the outer ring.
  if (list.empty() || radius < 0.0f || !(spacing > 0.0f) || !list.front()) return;
  // Copied before the loop, because the first point is itself moved onto a ring.
  circleCenter = list.front()->GetTransform().Position();
  constexpr float kTwoPi = 6.2831855f;
  std::size_t next = 0;
  float r = 0.0f;
  for (;;) {
    // The ring of radius 0 gets no point. With a spacing of 1, the ring at 1 takes ceil(6.28) = 7
    // points about 51.4 degrees apart, and the ring at 2 takes 13.
    const float count = std::ceil(r * kTwoPi / spacing);
    if (count >= 1.0f) {
      const float step = 360.0f / count;
      for (float i = 0.0f; i < count && next < list.size(); i += 1.0f, ++next) {
        // A null entry still uses up its place on the ring.
        if (!list[next]) continue;
        const float a = glm::radians(i * step);
        list[next]->GetTransform().SetPosition(
            {circleCenter.x + r * std::cos(a), 0.0f, circleCenter.z + r * std::sin(a)});
      }
    }
    r += spacing;
    if (r > radius || next >= list.size()) return;
  }
}

void CircleArrange::ShowWave(const std::vector<dh::SceneObject*>& wave) {
  // An object without a point of its own has nowhere to stand and stays hidden.
  for (std::size_t i = 0; i < wave.size() && i < points.size(); ++i) {
    if (!wave[i] || !points[i]) continue;
    wave[i]->GetTransform().SetPosition(points[i]->GetTransform().Position());
    wave[i]->SetActive(true);
  }
}

dh::Routine CircleArrange::SpawnWaves() {
  co_await dh::Wait{kWaveDelaySec};
  ShowWave(Wave1);
  co_await dh::Wait{kWaveDelaySec};
  ShowWave(Wave2);
  co_await dh::Wait{kWaveDelaySec};
  ShowWave(Wave3);
  co_await dh::Wait{kWaveDelaySec};
  ShowWave(Wave4);
}
