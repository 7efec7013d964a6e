/*
 * Takes components from registration through creation, start and per-frame calls to deferred
 * freeing. Register lists a component, and Create delivers OnCreate at once, when a batch ends or
 * from GoLive. Starts are queued and delivered by RunPendingStarts; the frame and physics walks
 * pass over components that have not started. Destroy only marks and queues, and FlushDestroyed
 * clears the raw pointers kept here before it releases the owning objects.
 */
#include "platform/core/Scene.h"

#include <algorithm>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/EngineServices.h"

namespace dh {

Scene::Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}

// The order matters: routines end while the components they may use still exist, and the raw
// pointer lists are emptied before the objects behind them go.
Scene::~Scene() {
  if (!shuttingDown_) Shutdown();
  routines_.Clear();
  components_.clear();
  frameWalk_.Clear();
  physicsWalk_.Clear();
  objects_.clear();
  systems_.clear();
}

// Batches nest: with two open, closing the inner one leaves the depth at 1 and delivers nothing.
// The list is swapped out first because an OnCreate may open a batch of its own and fill
// batchCreated_ again.
Scene::BuildBatch::~BuildBatch() {
  if (--scene_.batchDepth_ > 0) return;
  std::vector<Component*> created;
  created.swap(scene_.batchCreated_);
  for (Component* c : created) scene_.Create(*c);
}

// Objects are held by pointer, so the returned reference stays valid when objects_ grows.
SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
  objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
  SceneObject& o = *objects_.back();
  if (parent) o.SetParent(parent, false);
  return o;
}

// A class already known to have an empty hook is kept out of that walk from the start. Before the
// scene is live nothing more happens here, as GoLive creates what is in components_.
void Scene::Register(Component& c) {
  components_.push_back(&c);
  c.order_ = nextOrder_++;
  const std::type_index type = typeid(c);
  if (std::find(hooklessFrame_.begin(), hooklessFrame_.end(), type) == hooklessFrame_.end())
    frameWalk_.Add(c, c.order_);
  if (std::find(hooklessPhysics_.begin(), hooklessPhysics_.end(), type) == hooklessPhysics_.end())
    physicsWalk_.Add(c, c.order_);
  if (!live_) return;
  if (batchDepth_ > 0)
    batchCreated_.push_back(&c);
  else
    Create(c);
}

void Scene::Create(Component& c) {
  if (c.created_ || c.destroyed_) return;
  // Set before the call, so a component reached twice, by Register during GoLive and then by
  // GoLive's own loop, gets OnCreate once.
  c.created_ = true;
  c.OnCreate();
  c.RefreshLive();
}

void Scene::LiveChanged(Component& c) {
  frameWalk_.LiveChanged(c, c.order_, c.live_);
  physicsWalk_.LiveChanged(c, c.order_, c.live_);
}

void Scene::QueueStart(Component& c) {
  if (c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.push_back(&c);
}

void Scene::GoLive() {
  if (live_) return;
  // Set before the loop, so that a component added by an OnCreate takes the live path in Register.
  live_ = true;
  // OnCreate may create objects; they are appended and reached by the same walk.
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i]) Create(*components_[i]);
  // The two start lists trade places every frame: both get room for a go-live's worth, so
  // pooled objects coming on in numbers later do not grow either mid-frame.
  startBatch_.reserve(pendingStarts_.size());
}

void Scene::RunPendingStarts() {
  // After the swap, a component queued by an OnStart lands in the other list and waits for the
  // next call. One that is off by now is skipped with its queue mark cleared, so it can be queued
  // again.
  startBatch_.swap(pendingStarts_);
  for (Component* c : startBatch_) {
    c->startQueued_ = false;
    if (c->started_ || !c->live_) continue;
    c->started_ = true;
    c->OnStart();
  }
  startBatch_.clear();
}

// Every component of a class whose hook turned out to be the empty default leaves the walk,
// started or not: one class, one overrider.
template <class Hookless>
static void Drop(ComponentWalk& walk, std::vector<std::type_index>& types, Hookless hookless) {
  // Thousands of listed components, a few dozen classes: each class is looked up once.
  std::unordered_map<const std::type_info*, bool> known;
  auto isKnown = [&](const Component& c) {
    const std::type_info& type = typeid(c);
    auto [it, fresh] = known.try_emplace(&type, false);
    if (fresh)
      it->second = std::find(types.begin(), types.end(), std::type_index(type)) != types.end();
    return it->second;
  };
  walk.ForEachListed([&](Component& c) {
    if (hookless(c) && !isKnown(c)) {
      types.push_back(typeid(c));
      // The cache has just stored false for this class, which is no longer true.
      known.clear();
    }
  });
  known.clear();
  walk.Unlist(isKnown);
}

// The hook flag is read after OnFrame because the call itself reveals an empty default. A
// component not yet started returns false and so says nothing about its class.
void Scene::RunFrame() {
  const bool dropped = frameWalk_.Run([](Component& c) {
    if (!c.started_) return false;
    c.OnFrame();
    return c.noFrameHook_;
  });
  if (dropped) Drop(frameWalk_, hooklessFrame_, [](Component& c) { return c.noFrameHook_; });
}

void Scene::RunPhysicsStep(float dt) {
  const bool dropped = physicsWalk_.Run([](Component& c) {
    if (!c.started_) return false;
    c.OnPhysicsStep();
    return c.noPhysicsHook_;
  });
  if (dropped) Drop(physicsWalk_, hooklessPhysics_, [](Component& c) { return c.noPhysicsHook_; });
  // A system may be created from inside another's callback (and re-sorts the list), so each
  // phase walks a snapshot.
  for (SceneSystem* s : SnapshotSystems()) s->FixedStep(dt);
  // A fresh snapshot, so a system created during FixedStep already takes part in this phase.
  for (SceneSystem* s : SnapshotSystems()) s->DispatchEvents();
}

// Refills one shared buffer, so the result holds only until the next call.
const std::vector<SceneSystem*>& Scene::SnapshotSystems() {
  systemWalk_.clear();
  for (auto& s : systems_) systemWalk_.push_back(s.get());
  return systemWalk_;
}

void Scene::DispatchInput() {
  for (SceneSystem* s : SnapshotSystems()) s->OnInput();
}

void Scene::AdvanceSystems(float dt) {
  for (SceneSystem* s : SnapshotSystems()) s->Advance(dt);
}

void Scene::AddSystem(std::type_index type, std::unique_ptr<SceneSystem> system) {
  systems_.push_back(std::move(system));
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
  // Sorting shifts positions, so the index is rebuilt: adding order 20 to systems of order 10 and
  // 30 moves the last from 1 to 2. Systems of equal order keep their creation order.
  systemIndex_.clear();
  for (std::size_t i = 0; i < systems_.size(); ++i) systemIndex_[typeid(*systems_[i])] = i;
  (void)type;
}

void Scene::Destroy(SceneObject& object) {
  if (object.pendingDestroy_) return;
  // Set before the hierarchy refresh, so a repeated Destroy, even from a handler it triggers, does
  // not queue the object twice.
  object.pendingDestroy_ = true;
  object.RefreshHierarchy(false);
  pendingDestroy_.push_back(&object);
}

void Scene::CollectSubtree(SceneObject& o, std::vector<SceneObject*>& out) {
  out.push_back(&o);
  for (SceneObject* c : o.children_) CollectSubtree(*c, out);
}

void Scene::FlushDestroyed() {
  if (pendingDestroy_.empty() && pendingComponentDestroy_.empty()) return;

  // Holds addresses of both objects and components, so one set answers for every list below.
  std::unordered_set<const void*> doomed;
  std::vector<SceneObject*> subtree;
  for (SceneObject* root : pendingDestroy_) {
    // Already covered by a parent queued earlier. If the child was queued first, it has been
    // detached by the time its parent's subtree is collected, so neither order handles it twice.
    if (doomed.count(root)) continue;
    if (root->parent_) {
      auto& siblings = root->parent_->children_;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), root), siblings.end());
      root->parent_ = nullptr;
    }
    subtree.clear();
    CollectSubtree(*root, subtree);
    for (SceneObject* o : subtree) {
      doomed.insert(o);
      for (auto& c : o->components_) {
        doomed.insert(c.get());
        routines_.StopAll(c.get());
        routines_.CancelAllInvokes(c.get());
      }
      EngineServices::ObjectFreed(*o);
    }
  }
  pendingDestroy_.clear();

  for (Component* c : pendingComponentDestroy_) {
    doomed.insert(c);
    // Whatever it was handed after DestroySelf() must not outlive it.
    routines_.StopAll(c);
    routines_.CancelAllInvokes(c);
  }
  auto isDoomed = [&](Component* c) { return c && doomed.count(c); };
  // These lists hold plain pointers and must drop the doomed ones while the objects still exist; a
  // pointer left in pendingStarts_ would be followed at the next start.
  std::erase_if(components_, isDoomed);
  frameWalk_.Unlist([&](Component& c) { return doomed.count(&c) > 0; });
  physicsWalk_.Unlist([&](Component& c) { return doomed.count(&c) > 0; });
  std::erase_if(pendingStarts_, isDoomed);
  std::erase_if(batchCreated_, isDoomed);
  for (Component* c : pendingComponentDestroy_) {
    if (doomed.count(&c->GetObject())) continue;  // freed with its object below
    auto& list = c->object_->components_;
    // Erasing the owning pointer frees the component here, while its object lives on.
    list.erase(
        std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
        list.end());
  }
  pendingComponentDestroy_.clear();
  std::erase_if(objects_, [&](const auto& o) { return doomed.count(o.get()) > 0; });
}

// The flag goes up first, which also keeps the destructor from running this a second time. Each
// component is marked off and leaves the live walks before its OnDisable runs.
void Scene::Shutdown() {
  shuttingDown_ = true;
  routines_.Clear();
  // By index: a handler may add components (they stay off, see RefreshLive).
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->live_) {
      c->live_ = false;
      LiveChanged(*c);
      c->OnDisable();
    }
  }
  for (auto& o : objects_) EngineServices::ObjectFreed(*o);
  // Again, for routines and timed calls that the OnDisable handlers started.
  routines_.Clear();
}

// Finds objects that are switched off too, unlike FindWithTag, but not those waiting to be freed.
SceneObject* Scene::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->Name() == name && !o->pendingDestroy_) return o.get();
  return nullptr;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& o : objects_)
    if (o->Tag() == tag && o->ActiveInHierarchy()) return o.get();
  return nullptr;
}

// Builds a new list in creation order on each call.
std::vector<SceneObject*> Scene::Roots() const {
  std::vector<SceneObject*> roots;
  for (const auto& o : objects_)
    if (!o->Parent() && !o->pendingDestroy_) roots.push_back(o.get());
  return roots;
}

}  // namespace dh
