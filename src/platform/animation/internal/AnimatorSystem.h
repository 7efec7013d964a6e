#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/SceneSystem.h"

namespace dh {

class Animator;
class Scene;

// Advances the scene's live animators once a frame (frame step 7, after navigation), in the
// order they were created. Animators join in OnCreate and leave in their destructor.
class AnimatorSystem : public SceneSystem {
 public:
  explicit AnimatorSystem(Scene& scene) {}
  int Order() const override { return 50; }
  void Advance(float dt) override;

  void Add(Animator& animator);
  void Remove(Animator& animator);
  std::size_t Count() const { return animators_.size() - holes_; }

 private:
  std::vector<Animator*> animators_;
  std::size_t holes_ = 0;  // removed slots, closed after a walk so removal mid-walk is safe
  bool walking_ = false;
};

}  // namespace dh
