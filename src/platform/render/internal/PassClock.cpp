/*
 * Splits a frame's wall time among its passes: BeginFrame sets the first mark, and each Mark books
 * the time since the previous one.
 */
#include "platform/render/internal/PassClock.h"

#include "platform/render/internal/GLApi.h"

namespace dh {

void PassClock::BeginFrame() {
  ms_.fill(0.0);
  if (!enabled_) return;
  glFinish();
  last_ = Clock::now();
}

void PassClock::Mark(RenderPass pass) {
  if (!enabled_) return;
  glFinish();
  const Clock::time_point now = Clock::now();
  ms_[std::size_t(pass)] += std::chrono::duration<double, std::milli>(now - last_).count();
  last_ = now;
}

}  // namespace dh
