#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/ComponentWalk.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneSystem.h"

namespace dh {

// Owns the objects of one scene, the flat creation-ordered list of their components that the
// frame walks, its routines and its systems.
class Scene {
 public:
  Scene(int buildIndex, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int BuildIndex() const { return buildIndex_; }
  const std::string& Name() const { return name_; }
  // Live: OnCreate has been delivered; objects created from now on are created at once.
  bool IsLive() const { return live_; }

  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  // While a batch lives, components added to a live scene wait; when it ends they get
  // OnCreate / OnEnable in creation order. Instantiating a template uses one, so a component
  // hears OnCreate only after the whole tree and its fields are in place.
  class BuildBatch {
   public:
    explicit BuildBatch(Scene& scene) : scene_(scene) { ++scene_.batchDepth_; }
    ~BuildBatch();
    BuildBatch(const BuildBatch&) = delete;
    BuildBatch& operator=(const BuildBatch&) = delete;

   private:
    Scene& scene_;
  };
  // Switches the object off now and frees it (with its subtree) at the end of the frame.
  void Destroy(SceneObject& object);
  // First object with this name anywhere in the scene (creation order), or nullptr.
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> Roots() const;
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects_; }
  std::size_t ComponentCount() const { return components_.size(); }

  template <class T>
  T* FindComponent() const {
    for (Component* c : components_)
      if (c)
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }

  template <class S>
  S& System() {
    auto it = systemIndex_.find(typeid(S));
    if (it != systemIndex_.end()) return static_cast<S&>(*systems_[it->second]);
    auto owned = std::make_unique<S>(*this);
    S& ref = *owned;
    AddSystem(typeid(S), std::move(owned));
    return ref;
  }
  template <class S>
  S* FindSystem() const {
    auto it = systemIndex_.find(typeid(S));
    return it == systemIndex_.end() ? nullptr : static_cast<S*>(systems_[it->second].get());
  }

  RoutineScheduler& Routines() { return routines_; }
  // Counts the times an object of the live scene gained an event hook (a component added to
  // it), for systems that filter by them.
  std::uint64_t EventHooksRevision() const { return eventHooksRevision_; }

  // --- engine side ---
  // Delivers OnCreate / OnEnable in creation order and makes the scene live.
  void GoLive();
  void RunPendingStarts();
  // Every system's OnInput, in system order.
  void DispatchInput();
  void RunFrame();
  void RunPhysicsStep(float dt);
  void AdvanceSystems(float dt);
  // Frees what Destroy() queued.
  void FlushDestroyed();
  // Sends OnDisable to every live component and stops every routine (before the scene is freed).
  void Shutdown();

 private:
  friend class SceneObject;
  friend class Component;
  void Register(Component& c);
  void QueueStart(Component& c);
  void AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system);
  const std::vector<SceneSystem*>& SnapshotSystems();
  void Create(Component& c);
  void LiveChanged(Component& c);
  void CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out);

  int buildIndex_;
  std::string name_;
  bool live_ = false;
  bool shuttingDown_ = false;
  // systems_ is declared before objects_ so that it is destroyed after them: components
  // unregister from their systems in their destructors.
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<std::type_index, std::size_t> systemIndex_;
  std::vector<SceneSystem*> systemWalk_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<Component*> components_;
  // The components whose OnFrame / OnPhysicsStep may do something, in creation order; a
  // class whose default hook ran once is dropped from its walk.
  ComponentWalk frameWalk_;
  ComponentWalk physicsWalk_;
  std::uint64_t nextOrder_ = 0;
  std::vector<std::type_index> hooklessFrame_, hooklessPhysics_;
  std::vector<Component*> pendingStarts_;
  std::vector<Component*> startBatch_;
  std::vector<SceneObject*> pendingDestroy_;
  std::vector<Component*> pendingComponentDestroy_;
  std::vector<Component*> batchCreated_;
  int batchDepth_ = 0;
  std::uint64_t eventHooksRevision_ = 0;
  RoutineScheduler routines_;
};

}  // namespace dh
