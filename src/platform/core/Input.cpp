/*
 * Backend calls append pointer events to a queue, and BeginFrame() drains it into the static state
 * that the getters read. Wheel notches bypass the queue: they add up in wheelQueued_ and become
 * wheel_ at the next BeginFrame(). An event that has to wait stays at the front, so order is kept
 * across frames.
 */
#include "platform/core/Input.h"

namespace dh {

void Input::Queue(EventKind kind, glm::vec2 pos) {
  if (tap_) tap_(tapUser_, static_cast<int>(kind), pos, 0.0f);
  queue_.push_back({kind, pos});
}

void Input::PointerDown(glm::vec2 p) { Queue(EventKind::Down, p); }
void Input::PointerMove(glm::vec2 p) { Queue(EventKind::Move, p); }
void Input::PointerUp(glm::vec2 p) { Queue(EventKind::Up, p); }

void Input::Wheel(float notches) {
  // pointer_ is the position as of the last drained event; moves still queued are not in it.
  if (tap_) tap_(tapUser_, 3, pointer_, notches);
  wheelQueued_ += notches;
}

void Input::BeginFrame() {
  pressedThisFrame_ = releasedThisFrame_ = false;
  wheel_ = wheelQueued_;
  wheelQueued_ = 0.0f;
  // A touch that ended last frame is gone; a held one is stationary until it moves.
  if (!touches_.empty()) {
    if (touches_[0].phase == TouchPhase::Ended || touches_[0].phase == TouchPhase::Canceled)
      touches_.clear();
    else {
      touches_[0].phase = TouchPhase::Stationary;
      touches_[0].deltaPosition = glm::vec2(0.0f);
    }
  }
  // One transition per frame keeps each phase visible to the game for a whole frame; a
  // press and release queued together are seen on consecutive frames.
  while (!queue_.empty()) {
    Event e = queue_.front();
    if (e.kind == EventKind::Down) {
      // Down, Up, Down queued together take three frames: press, release, press.
      if (pressedThisFrame_ || releasedThisFrame_) break;
      queue_.erase(queue_.begin());
      down_ = true;
      pressedThisFrame_ = true;
      pointer_ = e.pos;
      touches_.clear();
      touches_.push_back(Touch{0, e.pos, glm::vec2(0.0f), TouchPhase::Began});
    } else if (e.kind == EventKind::Move) {
      queue_.erase(queue_.begin());
      // Deltas add up over a frame: moves from x = 10 to 13 to 18 give 3 + 5 = 8.
      glm::vec2 delta = e.pos - pointer_;
      pointer_ = e.pos;
      if (!touches_.empty() && touches_[0].phase != TouchPhase::Ended) {
        touches_[0].deltaPosition += delta;
        touches_[0].position = e.pos;
        // A Began touch keeps its phase when it moves, which the release check below relies on to
        // hold back an Up.
        if (touches_[0].phase == TouchPhase::Stationary) touches_[0].phase = TouchPhase::Moved;
      }
    } else {
      if (pressedThisFrame_ && !touches_.empty() && touches_[0].phase == TouchPhase::Began) break;
      queue_.erase(queue_.begin());
      // A release without a press is dropped and draining goes on.
      if (!down_) continue;
      down_ = false;
      releasedThisFrame_ = true;
      pointer_ = e.pos;
      if (!touches_.empty()) {
        touches_[0].position = e.pos;
        touches_[0].phase = TouchPhase::Ended;
      }
      break;
    }
  }
}

void Input::Reset() {
  queue_.clear();
  touches_.clear();
  pointer_ = glm::vec2(0.0f);
  down_ = pressedThisFrame_ = releasedThisFrame_ = false;
  wheel_ = wheelQueued_ = 0.0f;
  tap_ = nullptr;
  tapUser_ = nullptr;
}

}  // namespace dh
