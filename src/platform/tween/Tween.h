#pragma once
#include <cstdint>

#include "platform/core/SmallFunction.h"
#include "platform/tween/Ease.h"

namespace dh {

class AnimationCurve;
class SceneObject;

enum class LoopType {
  Restart,  // every loop runs from the start value again
  Yoyo,     // every other loop runs backwards
};

using TweenCallback = SmallFunction<void()>;

// Handle to a pooled tween, also its builder: the setters return the handle so a tween is
// configured in one expression right after it is started. A handle whose tween completed,
// was killed or was dropped is stale: every call on it does nothing and IsActive() is false.
// Settings take effect from the tween's next update; the value first moves on the frame's
// tween step.
class Tween {
 public:
  Tween() = default;

  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }

  Tween& SetEase(Ease ease);
  // Eases by the curve's sampled table over its key span (shared, so no copy is made).
  Tween& SetEase(const AnimationCurve& curve);
  // Waits this long (in the tween's own time) before it reads its start value and moves.
  Tween& SetDelay(float seconds);
  // `count` loops in all, -1 for endless; 0 and 1 both mean a single run.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  // Advances on real frame time, so it keeps moving while the game is paused.
  Tween& SetRealtime(bool realtime = true);
  // Id used by the manager's Kill / Complete / IsTweening (any pointer).
  Tween& SetTarget(const void* target);
  // The tween is dropped (without completing) when this object is freed.
  Tween& SetLink(SceneObject* object);
  // Called after every value update, including the last. (A callback must not replace
  // itself on its own tween while it runs.)
  Tween& OnUpdate(TweenCallback fn);
  // Called once, when the last loop ends or the tween is completed.
  Tween& OnComplete(TweenCallback fn);

  // Jumps to the end value, then fires on-update and on-complete once.
  void Complete();
  // Stops where it is; no callback fires.
  void Kill();

  float DurationSec() const;
  // Loops finished so far.
  int CompletedLoops() const;

  friend bool operator==(const Tween& a, const Tween& b) {
    return a.index_ == b.index_ && a.generation_ == b.generation_;
  }

 private:
  friend class TweenManager;
  Tween(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

  std::uint32_t index_ = 0;
  std::uint32_t generation_ = 0;  // 0 never matches a slot
};

}  // namespace dh
