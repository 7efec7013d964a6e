#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace dh {

class Scene;

// A node of the scene: name, tag, layer, own active flag, parent and children, transform,
// and the components it owns. Created only through Scene::CreateObject.
class SceneObject {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  Scene& GetScene() const { return *scene_; }
  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Switching off sends OnDisable to every live component below, parent first, and stops
  // their routines; switching on sends OnEnable the same way.
  void SetActive(bool active);

  SceneObject* Parent() const { return parent_; }
  const std::vector<SceneObject*>& Children() const { return children_; }
  SceneObject* Child(std::size_t i) const { return i < children_.size() ? children_[i] : nullptr; }
  std::size_t ChildCount() const { return children_.size(); }
  // Re-parents; with `keepWorld` the world placement stays where it was.
  void SetParent(SceneObject* parent, bool keepWorld = true);
  bool IsChildOf(const SceneObject& ancestor) const;
  // Finds a descendant by name (direct children first, then deeper), or nullptr.
  SceneObject* FindChild(std::string_view name) const;

  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    ref.eventHooks_ = Component::EventHooksOf<T>();
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* Get() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->Destroyed()) return t;
    return nullptr;
  }
  template <class T>
  T* GetInChildren(bool includeInactive = false) const {
    if (T* t = Get<T>()) return t;
    for (SceneObject* c : children_) {
      if (!includeInactive && !c->ActiveSelf()) continue;
      if (T* t = c->GetInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->Destroyed()) out.push_back(t);
    for (SceneObject* c : children_)
      if (includeInactive || c->ActiveSelf()) c->GetAllInChildren(out, includeInactive);
  }
  template <class T>
  T* GetInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (T* t = o->Get<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // The event hooks any component ever added here overrides (Component::EventHooks).
  std::uint8_t EventHooks() const { return eventHooks_; }

  // Calls `fn(component)` for each live component (used for event delivery). A handler may
  // switch this object off; the walk then stops.
  template <class Fn>
  void ForEachLive(Fn&& fn) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->IsActiveAndEnabled() && c->Started()) fn(*c);
      if (!activeInHierarchy_) return;
    }
  }

  bool PendingDestroy() const { return pendingDestroy_; }

 private:
  friend class Scene;
  friend class Component;
  void Attach(std::unique_ptr<Component> component);
  void RefreshHierarchy(bool parentActive);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool pendingDestroy_ = false;
  std::uint8_t eventHooks_ = 0;
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
};

template <class T>
T* Component::Get() const {
  return object_->Get<T>();
}

}  // namespace dh
