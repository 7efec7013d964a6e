#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "platform/core/Time.h"

namespace dh {

RoutineScheduler::~RoutineScheduler() { Clear(); }

void RoutineScheduler::Reserve(std::size_t routines) {
  slots_.reserve(routines);
  freeSlots_.reserve(routines);
  active_.reserve(routines);
  snapshot_.reserve(routines);
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.handle = h;
  s.owner = owner;
  s.used = true;
  s.running = false;
  s.stopRequested = false;
  RoutineHandle handle{index, s.generation};
  active_.push_back(index);
  Resume(index);
  return handle;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  if (!handle || handle.index >= slots_.size()) return false;
  const Slot& s = slots_[handle.index];
  return s.used && s.generation == handle.generation && !s.stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (!IsRunning(handle)) return;
  Slot& s = slots_[handle.index];
  // A routine stopped from inside its own body is destroyed once resume() returns.
  if (s.running) {
    s.stopRequested = true;
    return;
  }
  Free(handle.index);
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (std::size_t i = 0; i < active_.size();) {
    std::uint32_t index = active_[i];
    Slot& s = slots_[index];
    if (s.owner != owner || s.stopRequested) {
      ++i;
      continue;
    }
    if (s.running) {
      s.stopRequested = true;
      ++i;
    } else {
      Free(index);  // removes active_[i]
    }
  }
}

void RoutineScheduler::Free(std::uint32_t index) {
  Slot& s = slots_[index];
  Routine::Handle h = s.handle;
  s.handle = {};
  s.owner = nullptr;
  s.used = false;
  s.stopRequested = false;
  if (++s.generation == 0) s.generation = 1;
  auto it = std::find(active_.begin(), active_.end(), index);
  if (it != active_.end()) active_.erase(it);
  freeSlots_.push_back(index);
  // Destroyed last: the frame's locals may call back in (stop routines, start one), and by now
  // the slot is already gone from every list they could reach.
  if (h) h.destroy();
}

bool RoutineScheduler::Ready(const Routine::promise_type& p) const {
  // Nothing resumes in the frame in which it suspended.
  if (p.frame >= Time::frameCount) return false;
  switch (p.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Scaled:
      return Time::time >= p.wakeAt;
    case WaitKind::Realtime:
      return Time::unscaledTime >= p.wakeAt;
    case WaitKind::Until:
      return !p.until || p.until();
  }
  return true;
}

bool RoutineScheduler::ConditionMet(std::uint32_t index) {
  // Marked running while its condition is asked: a condition that ends its own routine must
  // not destroy the frame (and the condition with it) mid-call.
  slots_[index].running = true;
  bool ready = false;
  try {
    ready = Ready(slots_[index].handle.promise());
  } catch (...) {
    // A condition that throws ends its routine, as a throwing body does.
    slots_[index].running = false;
    Free(index);
    throw;
  }
  Slot& after = slots_[index];  // the condition may have started routines
  after.running = false;
  if (!after.stopRequested) return ready;
  Free(index);
  return false;
}

void RoutineScheduler::Resume(std::uint32_t index) {
  Slot& s = slots_[index];
  s.running = true;
  Routine::Handle h = s.handle;
  h.promise().kind = WaitKind::None;
  h.promise().until = nullptr;
  h.resume();
  // slots_ may have grown inside the body: look the slot up again.
  Slot& after = slots_[index];
  after.running = false;
  // Taken out before the frame is freed; a body that threw has ended (it is done()).
  std::exception_ptr error = std::exchange(h.promise().error, nullptr);
  if (after.stopRequested || h.done()) Free(index);
  if (error) std::rethrow_exception(error);
}

void RoutineScheduler::Tick() {
  if (ticking_) return;
  ticking_ = true;
  // Cleared however the tick ends: an exception of a routine or a timed call passes through.
  struct Unmark {
    bool& flag;
    ~Unmark() { flag = false; }
  } unmark{ticking_};
  snapshot_.assign(active_.begin(), active_.end());
  for (std::uint32_t index : snapshot_) {
    Slot& s = slots_[index];
    if (!s.used || s.stopRequested || s.running) continue;
    const Routine::promise_type& p = s.handle.promise();
    if (p.kind == WaitKind::Until ? !ConditionMet(index) : !Ready(p)) continue;
    Resume(index);
  }
  // Timed calls; a call may add or cancel others, so walk by index over a fixed count.
  std::size_t count = timed_.size();
  for (std::size_t i = 0; i < count && i < timed_.size(); ++i) {
    Timed& t = timed_[i];
    if (t.cancelled || Time::time < t.dueAt) continue;
    const bool repeats = t.repeatSec > 0.0f;
    if (repeats)
      t.dueAt += t.repeatSec;
    else
      t.cancelled = true;
    // Moved out for the call (the vector may grow inside it) and back after: a copy could
    // allocate on every repeat.
    const std::uint64_t id = t.id;
    std::function<void()> fn = std::move(t.fn);
    fn();
    if (repeats && i < timed_.size() && timed_[i].id == id && !timed_[i].cancelled)
      timed_[i].fn = std::move(fn);
  }
  std::erase_if(timed_, [](const Timed& t) { return t.cancelled; });
}

void RoutineScheduler::Invoke(Component* owner, std::string_view name, float delaySec,
                              float repeatSec, std::function<void()> fn) {
  timed_.push_back(Timed{owner, std::string(name), Time::time + delaySec, repeatSec, std::move(fn),
                         ++nextTimedId_});
}

void RoutineScheduler::CancelInvoke(const Component* owner, std::string_view name) {
  for (auto& t : timed_)
    if (t.owner == owner && t.name == name) t.cancelled = true;
}

void RoutineScheduler::CancelAllInvokes(const Component* owner) {
  for (auto& t : timed_)
    if (t.owner == owner) t.cancelled = true;
}

bool RoutineScheduler::IsInvoking(const Component* owner, std::string_view name) const {
  for (const auto& t : timed_)
    if (t.owner == owner && t.name == name && !t.cancelled) return true;
  return false;
}

void RoutineScheduler::Clear() {
  while (!active_.empty()) {
    std::uint32_t index = active_.back();
    if (slots_[index].running) {
      // Cleared from inside a routine body (scene teardown mid-resume): let Resume free it.
      slots_[index].stopRequested = true;
      active_.pop_back();
      continue;
    }
    Free(index);
  }
  timed_.clear();
}

}  // namespace dh
