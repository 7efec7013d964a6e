/*
 * Keeps tweens in a pool of reusable slots and moves their values on each Advance. Acquire hands
 * out a slot, Commit makes it live, and a tween that ends is only marked dead until Collect
 * returns its slot to the free list. Callbacks may start or end tweens while a loop over the
 * active list runs, so depth_ counts such loops and Collect waits until none is left. Handles
 * carry a generation that changes when a tween ends, so old ones stop matching at once.
 */
#include "platform/tween/TweenManager.h"

#include <cmath>
#include <limits>

#include "platform/core/Assert.h"

namespace dh {

namespace {
constexpr std::size_t kInitialSlots = 512;
}

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  return manager;
}

TweenManager::TweenManager() { Reserve(kInitialSlots); }

TweenManager::~TweenManager() = default;

void TweenManager::Reserve(std::size_t tweens) {
  while (Capacity() < tweens) Grow();
}

// Adds a chunk instead of enlarging one array, so existing slots keep their addresses: Step still
// holds a Slot& when a callback starts a tween. Reserving both lists here lets later pushes run
// without allocating.
void TweenManager::Grow() {
  auto base = static_cast<std::uint32_t>(Capacity());
  chunks_.push_back(std::make_unique<Slot[]>(kChunkSize));
  active_.reserve(Capacity());
  free_.reserve(Capacity());
  // Pushed backwards so the lowest index is handed out first.
  for (std::uint32_t i = kChunkSize; i-- > 0;) free_.push_back(base + i);
}

TweenManager::Slot* TweenManager::Find(std::uint32_t index, std::uint32_t generation) {
  if (index >= Capacity()) return nullptr;
  Slot& s = At(index);
  return (s.state == State::Active && s.generation == generation) ? &s : nullptr;
}

TweenManager::Slot& TweenManager::Acquire(TweenValueKind kind, Mode mode, float durationSec) {
  if (free_.empty() && depth_ == 0 && deadCount_ > 0) Collect();
  if (free_.empty()) Grow();
  std::uint32_t index = free_.back();
  free_.pop_back();
  Slot& s = At(index);
  // The generation outlives the rebuild; starting again from the default could let a handle of an
  // earlier tween match.
  std::uint32_t generation = s.generation;
  s.~Slot();
  ::new (&s) Slot();
  s.index = index;
  s.generation = generation;
  s.kind = kind;
  s.mode = mode;
  // NaN and negative durations become instant tweens.
  s.durationSec = durationSec > 0.0f ? durationSec : 0.0f;
  active_.push_back(index);
  return s;
}

Tween TweenManager::Commit(Slot& s) {
  s.state = State::Active;
  ++liveCount_;
  return Tween(s.index, s.generation);
}

void TweenManager::Advance(float scaledDt, float realDt) {
  if (!DH_ASSERT(depth_ == 0, "tween", "Advance called from inside a tween callback; ignored"))
    return;
  ++depth_;
  // Tweens appended by callbacks during this pass wait for the next one.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Slot& s = At(active_[i]);
    if (s.state == State::Active) Step(s, s.realtime ? realDt : scaledDt);
  }
  --depth_;
  if (deadCount_ > 0) Collect();
}

void TweenManager::Step(Slot& s, float dt) {
  if (s.delayLeft > 0.0f) {
    // With 0.1 s left and a 0.25 s frame, delayLeft becomes -0.15 and the tween moves by 0.15 s.
    s.delayLeft -= dt;
    if (s.delayLeft > 0.0f) return;
    dt = -s.delayLeft;  // the rest of the frame already counts
    s.delayLeft = 0.0f;
  } else if (dt <= 0.0f && s.started) {
    return;  // paused: nothing moves, nothing fires
  }
  if (!s.started && !Begin(s)) return;

  s.elapsed += dt;
  if (s.durationSec > 0.0f && s.elapsed >= s.durationSec) {
    double wraps = std::floor(double(s.elapsed) / s.durationSec);
    // Leaves the last loop unwrapped, so elapsed can reach the duration and finish the tween.
    // Duration 2, elapsed 5 and 3 loops give 2 wraps, elapsed 1 and position 0.5.
    if (s.loops >= 0) wraps = std::min(wraps, double(s.loops - 1 - s.loopsDone));
    if (wraps > 0) {
      s.loopsDone += int(std::min(wraps, double(std::numeric_limits<int>::max() / 2)));
      s.elapsed -= float(wraps * s.durationSec);
      // Float rounding can leave a full duration here, which would count as finished and end an
      // endless tween.
      if (s.loops < 0 && s.elapsed >= s.durationSec) s.elapsed = 0.0f;
      if (s.loopsDone > (1 << 30)) s.loopsDone -= 1 << 30;  // endless: keep the parity
    }
  }
  const bool finished = s.durationSec <= 0.0f || s.elapsed >= s.durationSec;
  if (finished && s.loops > 0) s.loopsDone = s.loops - 1;  // instant tweens skip their loops
  float position = finished ? 1.0f : s.elapsed / s.durationSec;
  if (s.loopType == LoopType::Yoyo && (s.loopsDone & 1)) position = 1.0f - position;

  Apply(s, position);
  // The setter may have killed this tween; the slot itself stays valid because depth_ holds
  // Collect back.
  if (s.state != State::Active) return;
  if (s.hasUpdate) {
    s.onUpdate();
    if (s.state != State::Active) return;
  }
  if (finished) {
    // Dead before the callback, so the handle is already stale inside it and a Kill or Complete
    // from there cannot fire it twice.
    MarkDead(s);
    if (s.onComplete) s.onComplete();
  }
}

// Reads the start value on the first step, not at creation. A rotation punch uses `end` for the
// start's Euler angles, to which Apply adds the offset. Returns false when the getter itself ended
// the tween.
bool TweenManager::Begin(Slot& s) {
  s.start = s.get();
  s.started = true;
  if (s.mode == Mode::Punch) {
    s.end = s.kind == TweenValueKind::Quat
                ? glm::vec4(EulerAngles(TweenValue<glm::quat>::Unpack(s.start)), 0.0f)
                : s.start;
  }
  return s.state == State::Active;
}

float TweenManager::EaseAt(const Slot& s, float u) const {
  return s.curve ? AnimationCurve::Sample(*s.curve, u) : EaseValue(s.ease, u);
}

void TweenManager::Apply(Slot& s, float position) {
  glm::vec4 v;
  if (s.mode == Mode::Punch) {
    // With 4 swings and elasticity 0.5, position 0.5 gives f = -1/3: a start of 10 and a punch of
    // 3 yield 9.
    float f = PunchShape(position, s.swings, s.elasticity, [&](float u) { return EaseAt(s, u); });
    if (f == 0.0f) {
      v = s.start;
    } else if (s.kind == TweenValueKind::Quat) {
      v = TweenValue<glm::quat>::Pack(Euler(glm::vec3(s.end) + glm::vec3(s.punch) * f));
    } else {
      v = s.start + s.punch * f;
    }
  } else {
    float e = EaseAt(s, position);
    if (e == 1.0f) {
      v = s.end;
    } else if (e == 0.0f) {
      v = s.start;
    } else if (s.kind == TweenValueKind::Quat) {
      using Q = TweenValue<glm::quat>;
      v = Q::Pack(glm::normalize(glm::slerp(Q::Unpack(s.start), Q::Unpack(s.end), e)));
    } else {
      v = s.start + (s.end - s.start) * e;
    }
  }
  s.set(v);
}

void TweenManager::MarkDead(Slot& s) {
  if (s.state != State::Active) return;
  s.state = State::Dead;
  if (++s.generation == 0) s.generation = 1;  // stale handles never match again
  --liveCount_;
  ++deadCount_;
  if (s.link) --linkedCount_;
}

void TweenManager::CompleteSlot(Slot& s) {
  if (s.state != State::Active) return;
  ++depth_;
  if (s.started || Begin(s)) {
    // Marked dead first, so a callback that completes the same target does not come back into this
    // tween.
    MarkDead(s);
    if (s.loops > 0) s.loopsDone = s.loops - 1;
    // An endless yoyo completes on its forward end.
    bool backwards = s.loopType == LoopType::Yoyo && s.loops > 0 && (s.loopsDone & 1);
    Apply(s, backwards ? 0.0f : 1.0f);
    if (s.onUpdate) s.onUpdate();
    if (s.onComplete) s.onComplete();
  }
  --depth_;
}

void TweenManager::SetLink(Slot& s, SceneObject* link) {
  if (s.link) --linkedCount_;
  s.link = link;
  if (s.link) ++linkedCount_;
}

int TweenManager::Kill(const void* target, bool complete) {
  if (!target) return 0;
  int count = 0;
  ++depth_;
  // The count is fixed up front, so tweens that callbacks start are not touched. Indexing still
  // works if active_ grows meanwhile.
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Slot& s = At(active_[i]);
    if (!Matches(s, target)) continue;
    ++count;
    if (complete) {
      CompleteSlot(s);
    } else {
      MarkDead(s);
    }
  }
  --depth_;
  if (depth_ == 0 && deadCount_ > 0) Collect();
  return count;
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  for (std::uint32_t index : active_)
    if (Matches(At(index), target)) return true;
  return false;
}

void TweenManager::KillAll(bool complete) {
  ++depth_;
  const std::size_t n = active_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Slot& s = At(active_[i]);
    if (complete) {
      CompleteSlot(s);
    } else {
      MarkDead(s);
    }
  }
  --depth_;
  if (depth_ == 0 && deadCount_ > 0) Collect();
}

// Ends the object's tweens without setting a value or calling back. linkedCount_ spares the scan
// when no live tween is linked.
void TweenManager::OnObjectFreed(SceneObject& object) {
  if (linkedCount_ == 0) return;
  for (std::uint32_t index : active_) {
    Slot& s = At(index);
    if (s.state == State::Active && s.link == &object) MarkDead(s);
  }
  if (depth_ == 0 && deadCount_ > 0) Collect();
}

// Compacts in place and keeps the order: [4, 7, 9] with 7 dead becomes [4, 9], and 7 joins the
// free list once its callables are destroyed.
void TweenManager::Collect() {
  ++depth_;  // a callable's destructor must not recycle slots under this loop
  std::size_t kept = 0;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    std::uint32_t index = active_[i];
    Slot& s = At(index);
    if (s.state == State::Active) {
      active_[kept++] = index;
      continue;
    }
    s.get.Reset();
    s.set.Reset();
    s.onUpdate.Reset();
    s.onComplete.Reset();
    s.curve.reset();
    s.state = State::Free;
    free_.push_back(index);
  }
  active_.resize(kept);
  deadCount_ = 0;
  --depth_;
}

}  // namespace dh
