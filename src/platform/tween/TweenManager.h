#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenValue.h"

namespace dh {

class SceneObject;

// The engine's tweens. One manager for the process; Engine::Frame advances it once a frame
// (step 6). Tweens live in a pool of slots that is filled up front and recycled through a
// free list, so starting, running and finishing tweens allocates nothing in steady state as
// long as getters, setters and callbacks fit SmallFunction's inline buffer.
//
// A tween reads its start value through its getter on its first update after the delay,
// then writes through its setter every update. Callbacks may start, complete or kill any
// tween (their own included) at any time: a finished slot is only recycled once no callback
// is running. Tweens started during an update first move on the next one.
class TweenManager {
 public:
  static TweenManager& Get();

  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Tweens the value behind `getter`/`setter` to `end`. T: float, int, glm::vec2, vec3,
  // vec4 (colours) or glm::quat (slerp, shortest arc).
  template <class T, class Getter, class Setter>
  Tween To(Getter&& getter, Setter&& setter, const T& end, float durationSec);
  // Punch: the value swings around its start by `punch` and comes back to exactly the start.
  // `vibrato` is swings per second (at least out and back), `elasticity` in [0, 1] how far a
  // back swing passes the start relative to the forward one. T: vec3 (offset added), or
  // glm::quat with `punch` in Euler degrees added to the start rotation's Euler angles.
  template <class T, class Getter, class Setter>
  Tween Punch(Getter&& getter, Setter&& setter, const glm::vec3& punch, float durationSec,
              int vibrato = 10, float elasticity = 1.0f);

  // Frame step 6: scaled tweens advance by `scaledDt`, real-time ones by `realDt`.
  void Advance(float scaledDt, float realDt);

  // Kills (or completes) every tween whose target or linked object is `target`; returns how
  // many. Tweens started by callbacks during the call are left alone.
  int Kill(const void* target, bool complete = false);
  int Complete(const void* target) { return Kill(target, true); }
  bool IsTweening(const void* target) const;
  void KillAll(bool complete = false);
  // Drops, without completing, every tween linked to `object` (called for each freed object).
  void OnObjectFreed(SceneObject& object);

  std::size_t ActiveCount() const { return liveCount_; }
  std::size_t Capacity() const { return chunks_.size() * kChunkSize; }
  // Grows the pool to hold at least `tweens` at once (call at load).
  void Reserve(std::size_t tweens);

 private:
  friend class Tween;

  enum class State : unsigned char { Free, Active, Dead };
  enum class Mode : unsigned char { To, Punch };

  struct Slot {
    // Read every update.
    float delayLeft = 0.0f;
    float elapsed = 0.0f;  // within the current loop
    float durationSec = 0.0f;
    int loops = 1;  // -1 endless
    int loopsDone = 0;
    std::uint32_t generation = 1;
    std::uint32_t index = 0;
    State state = State::Free;
    Mode mode = Mode::To;
    TweenValueKind kind = TweenValueKind::Float;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool realtime = false;
    bool started = false;    // start value read
    bool hasUpdate = false;  // spares a cache line when there is no on-update
    int swings = 2;
    float elasticity = 1.0f;
    glm::vec4 start{0.0f};
    glm::vec4 end{0.0f};  // punches: the start, or the start's Euler angles for rotations
    glm::vec4 punch{0.0f};
    SmallFunction<void(const glm::vec4&)> set;
    TweenCallback onUpdate;
    // Read at start, on completion or on a target search.
    const void* target = nullptr;
    SceneObject* link = nullptr;
    std::shared_ptr<const AnimationCurve::Samples> curve;
    SmallFunction<glm::vec4()> get;
    TweenCallback onComplete;
  };

  static constexpr std::uint32_t kChunkBits = 8;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkBits;

  Slot& At(std::uint32_t index) { return chunks_[index >> kChunkBits][index & (kChunkSize - 1)]; }
  const Slot& At(std::uint32_t index) const {
    return chunks_[index >> kChunkBits][index & (kChunkSize - 1)];
  }
  // The live slot a handle names, or nullptr when the handle is stale.
  Slot* Find(std::uint32_t index, std::uint32_t generation);
  Slot& Acquire(TweenValueKind kind, Mode mode, float durationSec);
  Tween Commit(Slot& slot);
  void Grow();
  void Step(Slot& s, float dt);
  // Reads the start value; false if the getter killed the tween.
  bool Begin(Slot& s);
  void Apply(Slot& s, float position);
  float EaseAt(const Slot& s, float u) const;
  void MarkDead(Slot& s);
  void CompleteSlot(Slot& s);
  void SetLink(Slot& s, SceneObject* link);
  // Recycles dead slots; only when no callback is running.
  void Collect();
  static bool Matches(const Slot& s, const void* target) {
    return s.state == State::Active && (s.target == target || s.link == target);
  }

  std::vector<std::unique_ptr<Slot[]>> chunks_;
  std::vector<std::uint32_t> active_;  // slot indices in start order (dead ones until Collect)
  std::vector<std::uint32_t> free_;
  std::size_t liveCount_ = 0;
  std::size_t deadCount_ = 0;
  std::size_t linkedCount_ = 0;
  int depth_ = 0;  // > 0 while tween code (and so maybe a callback) is running
};

template <class T, class Getter, class Setter>
Tween TweenManager::To(Getter&& getter, Setter&& setter, const T& end, float durationSec) {
  using V = TweenValue<std::remove_cvref_t<T>>;
  Slot& s = Acquire(V::kKind, Mode::To, durationSec);
  s.end = V::Pack(end);
  s.get = [g = std::forward<Getter>(getter)]() mutable { return V::Pack(g()); };
  s.set = [f = std::forward<Setter>(setter)](const glm::vec4& v) mutable { f(V::Unpack(v)); };
  return Commit(s);
}

template <class T, class Getter, class Setter>
Tween TweenManager::Punch(Getter&& getter, Setter&& setter, const glm::vec3& punch,
                          float durationSec, int vibrato, float elasticity) {
  static_assert(std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::quat>,
                "punches tween a vec3 or a rotation");
  using V = TweenValue<T>;
  Slot& s = Acquire(V::kKind, Mode::Punch, durationSec);
  s.punch = glm::vec4(punch, 0.0f);
  s.swings = std::max(2, int(float(vibrato) * s.durationSec));
  s.elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  s.get = [g = std::forward<Getter>(getter)]() mutable { return V::Pack(g()); };
  s.set = [f = std::forward<Setter>(setter)](const glm::vec4& v) mutable { f(V::Unpack(v)); };
  return Commit(s);
}

}  // namespace dh
