#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Routine.h"

namespace dh {

class Component;

// Runs the routines and timed calls of one scene. Tick() is frame step 5.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the body to its first suspension now. A body that ends at once returns a handle
  // that is already stale; one that throws is freed and its exception thrown on from here.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t RunningCount() const { return active_.size(); }

  void Invoke(Component* owner, std::string_view name, float delaySec, float repeatSec,
              std::function<void()> fn);
  void CancelInvoke(const Component* owner, std::string_view name);
  void CancelAllInvokes(const Component* owner);
  bool IsInvoking(const Component* owner, std::string_view name) const;

  // Resumes every routine whose wait is over, then fires due timed calls. A routine (or a
  // wait condition) that throws is freed and the exception thrown on to Tick's caller.
  void Tick();
  // Destroys everything (scene teardown).
  void Clear();
  // Reserve slots up front so that starting routines never grows the tables.
  void Reserve(std::size_t routines);

 private:
  struct Slot {
    Routine::Handle handle;
    Component* owner = nullptr;
    std::uint32_t generation = 1;
    bool running = false;
    bool stopRequested = false;
    bool used = false;
  };
  struct Timed {
    Component* owner;
    std::string name;
    double dueAt;
    float repeatSec;
    std::function<void()> fn;
    std::uint64_t id = 0;
    bool cancelled = false;
  };

  bool Ready(const Routine::promise_type& p) const;
  // Ready() for a WaitUntil, whose condition may stop its own routine (false then).
  bool ConditionMet(std::uint32_t index);
  // Resumes one slot; destroys it if it ended or was stopped meanwhile.
  void Resume(std::uint32_t index);
  void Free(std::uint32_t index);

  std::vector<Slot> slots_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> active_;    // live slot indices in start order
  std::vector<std::uint32_t> snapshot_;  // reused by Tick
  std::vector<Timed> timed_;
  std::uint64_t nextTimedId_ = 0;
  bool ticking_ = false;
};

}  // namespace dh
