#pragma once
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

namespace dh {

class RoutineScheduler;

// Awaitables of a routine body.
struct Wait {  // game time: frozen while the time scale is 0
  float seconds;
};
struct WaitRealtime {  // real time: runs on while paused
  float seconds;
};
struct NextFrame {};
struct WaitUntil {  // checked once a frame
  std::function<bool()> condition;
};

enum class WaitKind : std::uint8_t { None, NextFrame, Scaled, Realtime, Until };

// The return type of a routine: `Routine Fire() { ...; co_await Wait{0.5f}; ... }`.
// Frames come from a size-class pool, so starting a routine in steady state allocates nothing.
// An exception that leaves a body ends its routine and is thrown on from where the routine
// was resumed (StartRoutine, or the frame's routine step), so it reaches the engine's caller
// like any other exception of a frame.
class Routine {
 public:
  struct promise_type {
    WaitKind kind = WaitKind::None;
    double wakeAt = 0.0;
    long long frame = 0;
    std::function<bool()> until;
    std::exception_ptr error;  // what left the body, until the scheduler throws it on

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    std::suspend_always await_transform(Wait w) noexcept;
    std::suspend_always await_transform(WaitRealtime w) noexcept;
    std::suspend_always await_transform(NextFrame) noexcept;
    std::suspend_always await_transform(WaitUntil w) noexcept;

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to a scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

 private:
  Handle handle_;
};

// Identifies a started routine; stale handles (the routine ended) are ignored safely.
struct RoutineHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0: never started
  explicit operator bool() const { return generation != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

}  // namespace dh
