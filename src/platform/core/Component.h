#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Routine.h"

namespace dh {

class SceneObject;
class Scene;
class Transform;
class Collider;
class Collider2D;
struct Contact;

// Base of every game and engine component. The lifecycle, coded once in SceneObject/Scene:
//
//  OnCreate   once, when the scene holding the component goes live (after the scene builder
//             has created every object and wired every field), or at once for an object
//             instantiated into a live scene. Other components of the scene exist but may
//             not have run OnCreate yet (creation order decides).
//  OnEnable   right after OnCreate if the component is enabled and its object is active in
//             the hierarchy; later whenever that becomes true again.
//  OnDisable  whenever it stops being true (object switched off, component disabled, object
//             destroyed, scene discarded). OnEnable and OnDisable always come in pairs, also
//             when a hook switches things on or off again; in a scene being discarded nothing
//             comes back on.
//  OnStart    once, at the start of the first frame in which the component is enabled and
//             active; every OnCreate of the scene has run by then.
//  OnFrame / OnPhysicsStep / trigger and contact hooks: only while enabled, active and started.
//
// Switching an object off (or destroying it) stops every routine its components own.
// Disabling a single component does not.
class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnStart() {}
  // The defaults do nothing and take the component out of the frame's (or the step's) walk
  // for good, so thousands of pooled parts cost nothing; an override never calls them.
  virtual void OnFrame();
  virtual void OnPhysicsStep();
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnContact(const Contact& contact) {}
  virtual void OnTriggerEnter2D(Collider2D& other) {}
  virtual void OnTriggerExit2D(Collider2D& other) {}
  virtual void OnContact2D(Collider2D& other) {}
  // An animator event at a normalised time of a state calls the handler it names.
  virtual void OnAnimationEvent(std::string_view handler) {}

  // What the class overrides of the event hooks, one bit each (SceneObject::Add reads it from
  // the type): the physics world makes no trigger pair that no component of it would hear.
  static constexpr std::uint8_t kHearsTriggers = 1;
  template <class T>
  static constexpr std::uint8_t EventHooksOf();
  std::uint8_t EventHooks() const { return eventHooks_; }

  SceneObject& GetObject() const { return *object_; }
  Transform& GetTransform() const;
  Scene& GetScene() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, in a live scene (OnEnable delivered).
  bool IsActiveAndEnabled() const { return live_; }
  bool Started() const { return started_; }
  bool Destroyed() const { return destroyed_; }

  // Removes this component at the end of the frame (OnDisable first if it was live).
  void DestroySelf();

  template <class T>
  T* Get() const;

  // Routines: the body runs to its first suspension at once.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Timed calls: `fn` after `delaySec`, then every `repeatSec` (<= 0: once). Names cancel.
  void Invoke(std::string_view name, float delaySec, std::function<void()> fn);
  void InvokeRepeating(std::string_view name, float delaySec, float repeatSec,
                       std::function<void()> fn);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();  // all of this component's timed calls
  bool IsInvoking(std::string_view name) const;

 private:
  friend class SceneObject;
  friend class Scene;
  void RefreshLive();

  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyed_ = false;
  bool noFrameHook_ = false;
  bool noPhysicsHook_ = false;
  std::uint8_t eventHooks_ = 0;
  std::uint64_t order_ = 0;  // place in the scene's creation order
};

template <class T>
constexpr std::uint8_t Component::EventHooksOf() {
  // A class that overrides a hook names itself (or a base between) as its class.
  using TriggerHook = void (Component::*)(Collider&);
  const bool triggers = !std::is_same_v<decltype(&T::OnTriggerEnter), TriggerHook> ||
                        !std::is_same_v<decltype(&T::OnTriggerExit), TriggerHook>;
  return triggers ? kHearsTriggers : 0;
}

}  // namespace dh
