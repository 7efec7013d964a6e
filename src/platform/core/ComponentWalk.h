#pragma once
#include <bit>
#include <cstdint>
#include <vector>

namespace dh {

class Component;

// The components one per-step hook is delivered to: every one whose class may override it,
// in creation order, with a bit per component telling whether it is on. A walk visits the
// components whose bit is set, so the pools' members that are off cost a bit each, and a
// component coming on or going off only flips its bit.
class ComponentWalk {
 public:
  // Listed at registration; `order` grows with every registration in the scene.
  void Add(Component& c, std::uint64_t order);
  // The component (created with `order`) came on or went off.
  void LiveChanged(Component& c, std::uint64_t order, bool live);
  // Visits, in creation order, the live components listed before the walk began, each when
  // the cursor reaches it: one switched off before its turn is skipped, one switched on
  // ahead of the cursor is visited. `visit` returns whether the class's hook was the default;
  // Run returns whether any was.
  template <class Visit>
  bool Run(Visit&& visit) {
    const std::size_t n = listed_.size();
    bool hookless = false;
    for (std::size_t i = NextLive(0, n); i < n; i = NextLive(i + 1, n))
      hookless |= visit(*listed_[i].c);
    return hookless;
  }
  // Unlists the components `drop` picks (a class whose hook is the default, or the doomed).
  template <class Pred>
  void Unlist(Pred&& drop) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < listed_.size(); ++i) {
      if (drop(*listed_[i].c)) continue;
      const bool on = IsLive(i);
      listed_[kept] = listed_[i];
      SetLive(kept, on);
      ++kept;
    }
    listed_.resize(kept);
    for (std::size_t i = kept; i < live_.size() * 64; ++i) SetLive(i, false);
    live_.resize((kept + 63) / 64);
  }
  template <class Fn>
  void ForEachListed(Fn&& fn) const {
    for (const Entry& e : listed_) fn(*e.c);
  }
  void Clear();
  std::size_t ListedCount() const { return listed_.size(); }
  std::size_t LiveCount() const;

 private:
  struct Entry {
    std::uint64_t order;
    Component* c;
  };
  bool IsLive(std::size_t i) const { return (live_[i / 64] >> (i % 64)) & 1u; }
  void SetLive(std::size_t i, bool on) {
    const std::uint64_t bit = std::uint64_t(1) << (i % 64);
    live_[i / 64] = on ? live_[i / 64] | bit : live_[i / 64] & ~bit;
  }
  // The first live index at or after `from`, or `n`.
  std::size_t NextLive(std::size_t from, std::size_t n) const {
    std::size_t word = from / 64;
    if (word >= live_.size()) return n;
    std::uint64_t bits = live_[word] & (~std::uint64_t(0) << (from % 64));
    while (bits == 0) {
      if (++word >= live_.size()) return n;
      bits = live_[word];
    }
    const std::size_t i = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    return i < n ? i : n;
  }
  std::vector<Entry> listed_;        // ascending order
  std::vector<std::uint64_t> live_;  // a bit per entry of listed_
};

}  // namespace dh
