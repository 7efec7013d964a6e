/*
 * Turns the sampled pointer state into hover, press, click and drag calls on UI objects. OnInput
 * rebuilds the draw list, raycasts it once, then handles hover, press or drag, and release in that
 * order, so a press and release sampled in the same frame can still click. The targets are raw
 * pointers kept between frames, so DropFreedTargets has to run before events go to them.
 */
#include "platform/ui/UIInputDispatcher.h"

#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollView.h"

namespace dh {

// Scales with screen width: 20 pixels at 1080 wide, 10 at 540.
float UIInputDispatcher::DragThreshold() { return 20.0f * float(Screen::width) / 1080.0f; }

void UIInputDispatcher::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!on) CancelPress();
}

// The fields are cleared before the event goes out, so a handler that asks Pressed() already gets
// nullptr.
void UIInputDispatcher::CancelPress() {
  DropFreedTargets();
  if (dragging_ && dragView_) dragView_->EndDrag();
  dragging_ = false;
  dragView_ = nullptr;
  SceneObject* p = pressed_;
  pressed_ = nullptr;
  hover_ = nullptr;
  Send(p, &IPointerHandler::OnPointerUp);
}

// Compares addresses without dereferencing `object`, which may already be freed. An object pending
// destruction counts as gone.
bool UIInputDispatcher::IsAlive(const SceneObject* object) const {
  for (const auto& o : scene_.Objects())
    if (o.get() == object) return !o->PendingDestroy();
  return false;
}

void UIInputDispatcher::DropFreedTargets() {
  if (hover_ && !IsAlive(hover_)) hover_ = nullptr;
  if (pressed_ && !IsAlive(pressed_)) pressed_ = nullptr;
  if (dragView_ && (!IsAlive(&dragView_->GetObject()) ||
                    dragView_->GetObject().Get<ScrollView>() != dragView_)) {
    dragView_ = nullptr;
    dragging_ = false;
  }
}

SceneObject* UIInputDispatcher::HandlerAt(const UIDrawItem* hit) const {
  if (!hit) return nullptr;
  for (SceneObject* o = hit->object; o; o = o->Parent()) {
    for (const auto& c : o->Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<const IPointerHandler*>(c.get())) return o;
    if (o->Get<Canvas>()) break;  // events do not leave their canvas
  }
  return nullptr;
}

ScrollView* UIInputDispatcher::ScrollViewAt(const UIDrawItem* hit) {
  if (!hit) return nullptr;
  for (SceneObject* o = hit->object; o; o = o->Parent()) {
    if (ScrollView* sv = o->Get<ScrollView>(); sv && sv->IsActiveAndEnabled()) return sv;
    if (o->Get<Canvas>()) break;
  }
  return nullptr;
}

void UIInputDispatcher::Send(SceneObject* target, Event event) {
  if (!target) return;
  target->ForEachLive([event](Component& c) {
    if (auto* h = dynamic_cast<IPointerHandler*>(&c)) (h->*event)();
  });
}

void UIInputDispatcher::Wheel(glm::vec2 pos, float notches) {
  list_.Build(scene_);
  ScrollView* view = ScrollViewAt(list_.Raycast(pos));
  // A view being dragged ignores the wheel, so only the pointer moves its content.
  if (!view || view == dragView_) return;
  // A notch moves the content by a twentieth of the screen; up the list shows what is above.
  view->ScrollBy({0.0f, -notches * 0.05f * float(Screen::height)});
}

void UIInputDispatcher::OnInput() {
  if (!enabled_) return;
  const bool down = Input::GetMouseButtonDown(0);
  const bool up = Input::GetMouseButtonUp(0);
  const bool held = Input::GetMouseButton(0);
  const glm::vec2 pos = Input::MousePosition();
  // The first call counts as a move, because lastPos_ holds no sampled position yet.
  const bool moved = !havePos_ || pos != lastPos_;
  if (Input::ScrollWheel() != 0.0f) Wheel(pos, Input::ScrollWheel());
  if (!down && !up && !moved) return;

  DropFreedTargets();
  list_.Build(scene_);
  const UIDrawItem* hit = list_.Raycast(pos);
  SceneObject* handler = HandlerAt(hit);

  if (handler != hover_) {
    SceneObject* left = hover_;
    hover_ = handler;
    Send(left, &IPointerHandler::OnPointerExit);
    Send(handler, &IPointerHandler::OnPointerEnter);
  }

  if (down) {
    pressed_ = handler;
    pressPos_ = pos;
    dragging_ = false;
    dragView_ = ScrollViewAt(hit);
    Send(pressed_, &IPointerHandler::OnPointerDown);
  } else if (held && moved && dragView_) {
    if (!dragging_ && glm::distance(pos, pressPos_) > DragThreshold()) {
      // The press turns into a drag: whatever it started on is released without a click.
      dragging_ = true;
      SceneObject* p = pressed_;
      // With pressed_ cleared here, the later release finds no pressed object and sends neither a
      // second up nor a click.
      pressed_ = nullptr;
      Send(p, &IPointerHandler::OnPointerUp);
      dragView_->BeginDrag();
      // The first step covers the whole way from the press point: at a threshold of 20, a pointer
      // 25 pixels away drags by 25, not 5. Later steps add only the movement since lastPos_.
      dragView_->DragBy(pos - pressPos_);
    } else if (dragging_) {
      dragView_->DragBy(pos - lastPos_);
    }
  }

  if (up) {
    if (dragging_ && dragView_) {
      if (moved) dragView_->DragBy(pos - lastPos_);
      dragView_->EndDrag();
    }
    dragging_ = false;
    dragView_ = nullptr;
    SceneObject* p = pressed_;
    pressed_ = nullptr;
    Send(p, &IPointerHandler::OnPointerUp);
    // `handler` was found before the up event was sent, so the click depends on where the pointer
    // was at release.
    if (p && p == handler) Send(p, &IPointerHandler::OnPointerClick);
  }

  lastPos_ = pos;
  havePos_ = true;
}

}  // namespace dh
