#pragma once

namespace dh {

// A per-scene service advanced by the engine at fixed points of the frame (3D and 2D physics
// in the fixed step, navigation and animators after the tweens). Created on first use
// through Scene::System<T>() and destroyed after every component of its scene.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  // Lower runs first within a phase.
  virtual int Order() const { return 100; }
  // Frame step 2, right after the pending starts: route this frame's input (the UI dispatcher).
  virtual void OnInput() {}
  // Frame step 3, once per fixed step, after every OnPhysicsStep.
  virtual void FixedStep(float dt) {}
  // Frame step 3, after every system's FixedStep: deliver the events collected in the step.
  virtual void DispatchEvents() {}
  // Frame step 7, once per frame with the scaled frame time.
  virtual void Advance(float dt) {}
};

}  // namespace dh
