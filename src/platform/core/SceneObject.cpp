#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace dh {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  if ((c.eventHooks_ & ~eventHooks_) && scene_->IsLive()) ++scene_->eventHooksRevision_;
  eventHooks_ |= c.eventHooks_;
  components_.push_back(std::move(component));
  scene_->Register(c);
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  if (active && pendingDestroy_) return;
  activeSelf_ = active;
  RefreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::RefreshHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_ && !pendingDestroy_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Parent first: its components hear first, then each child subtree. A handler may change
  // the hierarchy again (switch this object back on, move a child away); each step re-reads
  // the current state instead of trusting `now`. Routines stop even before the scene is live.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!activeInHierarchy_) scene_->Routines().StopAll(c);
    c->RefreshLive();
  }
  for (std::size_t i = 0; i < children_.size();) {
    SceneObject* child = children_[i];
    child->RefreshHierarchy(activeInHierarchy_);
    // A handler may have moved this child or an earlier one away: step past it only if it is
    // still in place (refreshing a child twice is harmless).
    if (i < children_.size() && children_[i] == child) ++i;
  }
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("scene", "SetParent: '" + name_ + "' cannot become a child of its own descendant '" +
                            parent->name_ + "'");
    return;
  }
  glm::vec3 worldPos = transform_.Position();
  glm::quat worldRot = transform_.Rotation();
  glm::vec3 worldScale = transform_.LossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    glm::vec3 parentScale = parent_ ? parent_->transform_.LossyScale() : glm::vec3(1.0f);
    // Only a zero scale is guarded; a mirrored (negative) parent keeps its sign.
    for (int i = 0; i < 3; ++i)
      if (std::fabs(parentScale[i]) < 1e-6f)
        parentScale[i] = parentScale[i] < 0.0f ? -1e-6f : 1e-6f;
    transform_.localScale_ = worldScale / parentScale;
    transform_.SetPositionAndRotation(worldPos, worldRot);
  }
  transform_.dirty_ = false;  // force the subtree walk below
  transform_.MarkDirty();
  RefreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

bool SceneObject::IsChildOf(const SceneObject& ancestor) const {
  for (const SceneObject* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (SceneObject* c : children_)
    if (c->name_ == name) return c;
  for (SceneObject* c : children_)
    if (SceneObject* f = c->FindChild(name)) return f;
  return nullptr;
}

}  // namespace dh
