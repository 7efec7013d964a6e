#pragma once

namespace dh {

// Class-wide `Instance` registration: the first component of a kind becomes the instance;
// a later duplicate removes itself and reports false. Call ClearInstance from the destructor.
template <class T>
bool RegisterInstance(T*& slot, T* self) {
  if (slot && slot != self) {
    self->DestroySelf();
    return false;
  }
  slot = self;
  return true;
}

template <class T>
void ClearInstance(T*& slot, const T* self) {
  if (slot == self) slot = nullptr;
}

}  // namespace dh
