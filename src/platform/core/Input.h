#pragma once
#include <vector>

#include "platform/core/MathUtil.h"

namespace dh {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
  glm::vec2 deltaPosition{0.0f};
  TouchPhase phase = TouchPhase::Began;
};

// Touches and the primary pointer for the current frame. Backends (the window, a test, the
// autoplay bot) queue raw pointer events; BeginFrame() turns them into this frame's state.
class Input {
 public:
  static int TouchCount() { return static_cast<int>(touches_.size()); }
  static const Touch& GetTouch(int i) { return touches_[i]; }
  // Primary pointer (mouse button 0 = first touch).
  static bool GetMouseButton(int button) { return button == 0 && down_; }
  static bool GetMouseButtonDown(int button) { return button == 0 && pressedThisFrame_; }
  static bool GetMouseButtonUp(int button) { return button == 0 && releasedThisFrame_; }
  static glm::vec2 MousePosition() { return pointer_; }
  // Mouse-wheel notches turned this frame (positive: away from the user, up a list).
  static float ScrollWheel() { return wheel_; }

  // --- backend side ---
  static void PointerDown(glm::vec2 screenPos);
  static void PointerMove(glm::vec2 screenPos);
  static void PointerUp(glm::vec2 screenPos);
  static void Wheel(float notches);
  // Sees every pointer and wheel event as it is queued, before the frame that takes it (input
  // recording). `kind`: 0 down, 1 move, 2 up, 3 wheel (`notches`; 0 for the others). Null
  // stops it.
  using EventTap = void (*)(void* user, int kind, glm::vec2 screenPos, float notches);
  static void SetEventTap(EventTap tap, void* user) {
    tap_ = tap;
    tapUser_ = user;
  }
  // Frame step 1.
  static void BeginFrame();
  static void Reset();

 private:
  enum class EventKind { Down, Move, Up };
  struct Event {
    EventKind kind;
    glm::vec2 pos;
  };
  static void Queue(EventKind kind, glm::vec2 pos);

  static inline std::vector<Event> queue_;
  static inline EventTap tap_ = nullptr;
  static inline void* tapUser_ = nullptr;
  static inline std::vector<Touch> touches_;
  static inline glm::vec2 pointer_{0.0f};
  static inline bool down_ = false;
  static inline float wheel_ = 0.0f;
  static inline float wheelQueued_ = 0.0f;
  static inline bool pressedThisFrame_ = false;
  static inline bool releasedThisFrame_ = false;
};

}  // namespace dh
