/*
 * Keeps one live bit per listed component, in creation order. LiveChanged finds its entry by
 * binary search, so Add must be called with growing orders.
 */
#include "platform/core/ComponentWalk.h"

#include <algorithm>

namespace dh {

void ComponentWalk::Add(Component& c, std::uint64_t order) {
  listed_.push_back({order, &c});
  // Another word is added only when the bits run out: the 65th entry finds 64 < 65.
  if (live_.size() * 64 < listed_.size()) live_.push_back(0);
}

void ComponentWalk::LiveChanged(Component& c, std::uint64_t order, bool live) {
  auto it = std::lower_bound(listed_.begin(), listed_.end(), order,
                             [](const Entry& e, std::uint64_t o) { return e.order < o; });
  if (it == listed_.end() || it->c != &c) return;  // not in this walk (or no longer)
  SetLive(static_cast<std::size_t>(it - listed_.begin()), live);
}

std::size_t ComponentWalk::LiveCount() const {
  std::size_t n = 0;
  for (std::uint64_t w : live_) n += static_cast<std::size_t>(std::popcount(w));
  return n;
}

void ComponentWalk::Clear() {
  listed_.clear();
  live_.clear();
}

}  // namespace dh
