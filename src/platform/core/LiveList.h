#pragma once
// The registries' lists of live components: a component is listed once, and leaving keeps the
// others' order, which decides draw order and the main camera.

#include <cstddef>
#include <vector>

namespace dh {

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
  for (T* t : list)
    if (t == item) return;
  list.push_back(item);
}

template <class T>
void RemoveKeepingOrder(std::vector<T*>& list, T* item) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == item) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

}  // namespace dh
