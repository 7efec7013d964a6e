#pragma once
#include "platform/core/MathUtil.h"
#include "platform/core/SceneSystem.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/UIDrawList.h"

namespace dh {

class Scene;
class SceneObject;
class ScrollView;

// Routes the primary pointer to the scene's UI once a frame, right after the pending starts
// (frame step 2), from the input sampled in step 1. The target is the topmost raycast target
// under the pointer (canvas sort order, then sibling order); its event goes to the nearest
// object at or above it with an IPointerHandler (a Button is one), so an image or input
// block lying over a button takes the touch from it. A press that started over something
// and ends over the same object clicks it. A press inside a scroll view that travels past
// the drag threshold becomes a drag of that view instead, and clicks nothing. The mouse
// wheel scrolls the scroll view under the pointer.
class UIInputDispatcher : public SceneSystem {
 public:
  explicit UIInputDispatcher(Scene& scene) : scene_(scene) {}
  int Order() const override { return 0; }
  void OnInput() override;

  bool Enabled() const { return enabled_; }
  // Switched off, the UI hears nothing; a press in progress is released without a click.
  void SetEnabled(bool on);

  // The object the pointer is over / the press started on (nullptr: none).
  SceneObject* Hovered() const { return hover_; }
  SceneObject* Pressed() const { return pressed_; }
  // Screen pixels a press must travel before it becomes a scroll drag.
  static float DragThreshold();

 private:
  using Event = void (IPointerHandler::*)();
  SceneObject* HandlerAt(const UIDrawItem* hit) const;
  static ScrollView* ScrollViewAt(const UIDrawItem* hit);
  void Send(SceneObject* target, Event event);
  // Forgets targets freed since the last frame (freeing happens at the end of a frame).
  void DropFreedTargets();
  bool IsAlive(const SceneObject* object) const;
  void CancelPress();
  // Scrolls the scroll view under the pointer by mouse-wheel notches.
  void Wheel(glm::vec2 pos, float notches);

  Scene& scene_;
  UIDrawList list_;
  bool enabled_ = true;
  SceneObject* hover_ = nullptr;
  SceneObject* pressed_ = nullptr;
  ScrollView* dragView_ = nullptr;
  bool dragging_ = false;
  glm::vec2 pressPos_{0.0f};
  glm::vec2 lastPos_{0.0f};
  bool havePos_ = false;
};

}  // namespace dh
