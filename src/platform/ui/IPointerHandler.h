#pragma once

namespace dh {

// Implemented by a component (next to Component) that wants the primary pointer's events.
// The UI dispatcher finds the topmost raycast target under the pointer and delivers to the
// nearest object at or above it that has such a component: every live handler on it hears.
//  enter / exit  the pointer comes over that object / leaves it (pressed or hovering);
//  down          a press starts over it;
//  up            the press that started over it ends (wherever the pointer is then);
//  click         that press ends over the same object.
class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
};

}  // namespace dh
