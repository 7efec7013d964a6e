/*
 * Forwards a tween handle's calls to the pooled slot it names. Each call looks the slot up again
 * by index and generation, so a stale handle finds nothing: setters change nothing and getters
 * return 0. Copies of a handle steer the same tween.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/tween/AnimationCurve.h"
#include "platform/tween/TweenManager.h"

namespace dh {

namespace {
TweenManager& Manager() { return TweenManager::Get(); }
}  // namespace

bool Tween::IsActive() const { return Manager().Find(index_, generation_) != nullptr; }

Tween& Tween::SetEase(Ease ease) {
  if (auto* s = Manager().Find(index_, generation_)) {
    s->ease = ease;
    // The manager prefers a curve when one is set, so it must go for `ease` to count.
    s->curve.reset();
  }
  return *this;
}

Tween& Tween::SetEase(const AnimationCurve& curve) {
  // Shares ownership of the table, so the curve itself may be destroyed while the tween runs.
  if (auto* s = Manager().Find(index_, generation_)) s->curve = curve.SampleTable();
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Once the start value has been read, a new delay is ignored.
  if (auto* s = Manager().Find(index_, generation_); s && !s->started)
    s->delayLeft = seconds > 0.0f ? seconds : 0.0f;
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (auto* s = Manager().Find(index_, generation_)) {
    s->loops = count < 0 ? -1 : std::max(count, 1);
    s->loopType = type;
  }
  return *this;
}

Tween& Tween::SetRealtime(bool realtime) {
  if (auto* s = Manager().Find(index_, generation_)) s->realtime = realtime;
  return *this;
}

Tween& Tween::SetTarget(const void* target) {
  if (auto* s = Manager().Find(index_, generation_)) s->target = target;
  return *this;
}

Tween& Tween::SetLink(SceneObject* object) {
  // Goes through the manager, which keeps a count of linked tweens.
  if (auto* s = Manager().Find(index_, generation_)) Manager().SetLink(*s, object);
  return *this;
}

Tween& Tween::OnUpdate(TweenCallback fn) {
  if (auto* s = Manager().Find(index_, generation_)) {
    s->onUpdate = std::move(fn);
    // The manager's step tests this flag, so it must change together with the callback.
    s->hasUpdate = static_cast<bool>(s->onUpdate);
  }
  return *this;
}

Tween& Tween::OnComplete(TweenCallback fn) {
  if (auto* s = Manager().Find(index_, generation_)) s->onComplete = std::move(fn);
  return *this;
}

void Tween::Complete() {
  if (auto* s = Manager().Find(index_, generation_)) Manager().CompleteSlot(*s);
}

void Tween::Kill() {
  // The slot is only marked here; the manager releases its callbacks later.
  if (auto* s = Manager().Find(index_, generation_)) Manager().MarkDead(*s);
}

float Tween::DurationSec() const {
  auto* s = Manager().Find(index_, generation_);
  return s ? s->durationSec : 0.0f;
}

int Tween::CompletedLoops() const {
  auto* s = Manager().Find(index_, generation_);
  return s ? s->loopsDone : 0;
}

}  // namespace dh
