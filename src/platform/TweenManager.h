#pragma once

namespace dh {

class SceneObject;

// Placeholder contract; the tween engine fills this in.
class TweenManager {
 public:
  static TweenManager& Get();
  // Frame step 6.
  void Advance(float scaledDt, float realDt);
  void KillAll(bool complete = false);
  // A tween whose target object is freed is dropped.
  void OnObjectFreed(SceneObject& object);
};

}  // namespace dh
