#include "platform/core/ComponentWalk.h"

namespace dh {

namespace {
template <class Entries>
auto LowerBound(Entries& entries, std::uint64_t order) {
  return std::lower_bound(entries.begin(), entries.end(), order,
                          [](const auto& e, std::uint64_t o) { return e.order < o; });
}
}  // namespace

void ComponentWalk::Add(Component& c, std::uint64_t order) {
  listed_.push_back({order, &c});
  nextOrder_ = order + 1;
}

void ComponentWalk::LiveChanged(Component& c, std::uint64_t order, bool live) {
  auto l = LowerBound(listed_, order);
  if (l == listed_.end() || l->c != &c) return;  // not in this walk (or no longer)
  auto it = LowerBound(live_, order);
  const bool present = it != live_.end() && it->c == &c;
  if (live == present) return;
  if (live)
    live_.insert(it, {order, &c});
  else
    live_.erase(it);
  ++changes_;
}

std::size_t ComponentWalk::After(std::uint64_t order) const {
  return static_cast<std::size_t>(
      std::upper_bound(live_.begin(), live_.end(), order,
                       [](std::uint64_t o, const Entry& e) { return o < e.order; }) -
      live_.begin());
}

void ComponentWalk::Clear() {
  listed_.clear();
  live_.clear();
  ++changes_;
}

}  // namespace dh
