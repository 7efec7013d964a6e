/*
 * Allocates coroutine frames from free lists by size and turns each co_await of a wait type into
 * fields of the promise. The scheduler reads kind, wakeAt, until and frame from there to decide
 * when to resume. The frame number is stored with every wait because a routine must not resume in
 * the frame it suspended in.
 */
#include "platform/core/Routine.h"

#include <cstdlib>
#include <exception>
#include <new>

#include "platform/core/Time.h"

namespace dh {
namespace {

// Size classes of 64 bytes up to 4 KiB; bigger frames go to malloc.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClasses = 64;

// Overlays a freed block, so the list link needs no memory of its own.
struct FreeNode {
  FreeNode* next;
};
// No lock guards these lists, so frames must be created and destroyed on one thread.
FreeNode* g_free[kClasses] = {};

// Rounds up to a zero-based class: 64 bytes gives 0, 65 gives 1, 4096 gives 63, and 4097 gives 64,
// which is past the pool.
std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  std::size_t c = ClassOf(size);
  if (c >= kClasses) {
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
  }
  if (FreeNode* n = g_free[c]) {
    g_free[c] = n->next;
    return n;
  }
  if (void* p = std::malloc((c + 1) * kClassBytes)) return p;
  throw std::bad_alloc();
}

// The size must map to the class used in operator new, or a block would join a list of the wrong
// size. Pooled blocks stay in their list for reuse.
void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  if (!p) return;
  std::size_t c = ClassOf(size);
  if (c >= kClasses) return std::free(p);
  auto* n = static_cast<FreeNode*>(p);
  n->next = g_free[c];
  g_free[c] = n;
}

void Routine::promise_type::unhandled_exception() noexcept { error = std::current_exception(); }

std::suspend_always Routine::promise_type::await_transform(Wait w) noexcept {
  kind = WaitKind::Scaled;
  wakeAt = Time::time + w.seconds;
  frame = Time::frameCount;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealtime w) noexcept {
  kind = WaitKind::Realtime;
  wakeAt = Time::unscaledTime + w.seconds;
  frame = Time::frameCount;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) noexcept {
  kind = WaitKind::NextFrame;
  frame = Time::frameCount;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) noexcept {
  kind = WaitKind::Until;
  until = std::move(w.condition);
  frame = Time::frameCount;
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

}  // namespace dh
