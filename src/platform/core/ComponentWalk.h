#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace dh {

class Component;

// The components one per-step hook is delivered to: every one whose class may override it,
// in creation order, and of those the live ones, which are all a walk visits. Pools keep most
// of their members off, so a walk costs what is on, not what exists.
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
    const std::uint64_t end = nextOrder_;
    bool hookless = false;
    std::size_t i = 0;
    while (i < live_.size() && live_[i].order < end) {
      const std::uint64_t at = live_[i].order;
      const std::uint64_t seen = changes_;
      hookless |= visit(*live_[i].c);
      i = changes_ == seen ? i + 1 : After(at);
    }
    return hookless;
  }
  // Unlists the components `drop` picks (a class whose hook is the default, or the doomed).
  template <class Pred>
  void Unlist(Pred&& drop) {
    auto picked = [&](const Entry& e) { return drop(*e.c); };
    std::erase_if(listed_, picked);
    std::erase_if(live_, picked);
    ++changes_;
  }
  template <class Fn>
  void ForEachListed(Fn&& fn) const {
    for (const Entry& e : listed_) fn(*e.c);
  }
  void Clear();
  std::size_t ListedCount() const { return listed_.size(); }
  std::size_t LiveCount() const { return live_.size(); }

 private:
  struct Entry {
    std::uint64_t order;
    Component* c;
  };
  // Index of the first entry of live_ created after `order`.
  std::size_t After(std::uint64_t order) const;
  std::vector<Entry> listed_;  // ascending order
  std::vector<Entry> live_;    // ascending order
  std::uint64_t changes_ = 0;
  std::uint64_t nextOrder_ = 0;  // one past the newest listed
};

}  // namespace dh
