#pragma once
#include <deque>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/IPointerHandler.h"

namespace dh {

class Image;

struct ButtonDef {
  bool interactable = true;
  // The image that shows the button's state; none: the Image on the button's own object.
  Image* targetImage = nullptr;
  glm::vec4 normalTint{1.0f};
  glm::vec4 pressedTint{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
};

// A tappable rectangle (its object's RectTransform). A tap - press and release over the
// same button, nothing above it taking the touch - runs the click handlers in the order
// they were added, if the button is interactable: its own flag and every UI group above.
class Button final : public Component, public IPointerHandler {
 public:
  explicit Button(ButtonDef def = {}) : def_(def) {}
  ~Button() override;

  // Handlers added (or removed) while the handlers run take effect from the next click.
  void AddListener(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
  void RemoveAllListeners();
  std::size_t ListenerCount() const { return handlers_.size(); }
  // Runs every click handler now, as a tap does (whether or not the button is interactable).
  void InvokeClick();
  // Handlers a tap runs instead while the button's own flag is off (a locked control saying
  // why); not while it is hidden or a UI group above forbids taps.
  void AddRefusedListener(std::function<void()> handler) { refused_.push_back(std::move(handler)); }

  bool Interactable() const { return def_.interactable; }
  void SetInteractable(bool on) { def_.interactable = on; }
  // Interactable, active and enabled, and no UI group above forbids it.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }

  Image* TargetImage() const { return target_; }
  void SetTargetImage(Image* image);
  // The tint the target image is drawn with in the button's current state.
  glm::vec4 CurrentTint() const;
  // The same, with the UI groups' verdict already known (the draw list walks them anyway).
  glm::vec4 TintGiven(bool groupsInteractable) const;

  void OnCreate() override;
  void OnDisable() override { pressed_ = false; }
  void OnPointerDown() override;
  void OnPointerUp() override { pressed_ = false; }
  void OnPointerClick() override;

 private:
  friend class Image;
  ButtonDef def_;
  Image* target_ = nullptr;
  // A deque, so handlers added during a click do not move the one running.
  std::deque<std::function<void()>> handlers_;
  std::deque<std::function<void()>> refused_;
  bool invoking_ = false;
  bool clearAfterInvoke_ = false;
  bool pressed_ = false;
};

}  // namespace dh
