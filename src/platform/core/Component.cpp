/*
 * Turns the switches on a component into paired OnEnable and OnDisable calls, and passes routines
 * and timed calls to the scene with the component as their owner. Enabling and destroying both set
 * a flag and then go through RefreshLive, which compares the wanted state with live_ and acts only
 * on a change.
 */
#include "platform/core/Component.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace dh {

Component::~Component() = default;

void Component::OnFrame() { noFrameHook_ = true; }
void Component::OnPhysicsStep() { noPhysicsHook_ = true; }

Transform& Component::GetTransform() const { return object_->GetTransform(); }
Scene& Component::GetScene() const { return object_->GetScene(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshLive();
}

void Component::RefreshLive() {
  // Nothing comes on in a scene being discarded, so its OnDisables stay the last word.
  bool want = created_ && enabled_ && !destroyed_ && object_->ActiveInHierarchy() &&
              !GetScene().shuttingDown_;
  if (want == live_) return;
  // Set before the hooks run, so a hook that switches the component again re-enters with the
  // current state and gets its own matching call.
  live_ = want;
  GetScene().LiveChanged(*this);
  if (live_) {
    // Queued on each switch-on until OnStart has run.
    if (!started_) GetScene().QueueStart(*this);
    OnEnable();
  } else {
    OnDisable();
  }
}

void Component::DestroySelf() {
  if (destroyed_) return;
  // Set first: it makes RefreshLive switch the component off, and a repeated call, even from
  // OnDisable, returns at once.
  destroyed_ = true;
  RefreshLive();
  Scene& scene = GetScene();
  // After OnDisable, so timed calls made in that hook are cancelled too.
  scene.Routines().StopAll(this);
  scene.Routines().CancelAllInvokes(this);
  scene.pendingComponentDestroy_.push_back(this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  // Like the engine it stands in for, a routine cannot start on a switched-off object.
  if (!object_->ActiveInHierarchy() || destroyed_) return {};
  return GetScene().Routines().Start(this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) { GetScene().Routines().Stop(handle); }
void Component::StopAllRoutines() { GetScene().Routines().StopAll(this); }

void Component::Invoke(std::string_view name, float delaySec, std::function<void()> fn) {
  GetScene().Routines().Invoke(this, name, delaySec, 0.0f, std::move(fn));
}
void Component::InvokeRepeating(std::string_view name, float delaySec, float repeatSec,
                                std::function<void()> fn) {
  GetScene().Routines().Invoke(this, name, delaySec, repeatSec, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) {
  GetScene().Routines().CancelInvoke(this, name);
}
void Component::CancelInvoke() { GetScene().Routines().CancelAllInvokes(this); }
bool Component::IsInvoking(std::string_view name) const {
  return GetScene().Routines().IsInvoking(this, name);
}

}  // namespace dh
