#include "platform/navigation/NavigationWorld.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavSurface.h"

namespace dh {
namespace {

// Moves of an agent's object smaller than this are float noise of our own writes.
constexpr float kMovedEpsilon = 1e-3f;
// The crowd drops path corners closer than this, so nearer counts as arrived (with no
// stopping distance; with one, arriving means being inside it).
constexpr float kArriveEpsilon = 0.01f;
// Braking never slows an agent below this share of its speed before it arrives: the last
// stretch would otherwise take forever and the agent would stop just short.
constexpr float kCreepShare = 0.2f;
// Below this speed an agent keeps its heading (no turning on the spot while jostled).
constexpr float kTurnMinSpeed = 0.1f;
constexpr int kSeparationIterations = 4;
// Overlaps smaller than this are left for the next frame.
constexpr float kSeparationSlop = 1e-3f;
constexpr unsigned short kWalkableFlag = 1;
constexpr int kQueryNodes = 256;
constexpr int kMaxRemainingCorners = 16;

// The surface's placement: position and yaw. Local x, z are the rectangle's axes.
struct Frame {
  glm::vec3 origin{0.0f};
  float c = 1.0f;
  float s = 0.0f;

  glm::vec3 DirToWorld(glm::vec3 l) const { return {c * l.x + s * l.z, l.y, -s * l.x + c * l.z}; }
  glm::vec3 DirToLocal(glm::vec3 w) const { return {c * w.x - s * w.z, w.y, s * w.x + c * w.z}; }
  glm::vec3 ToWorld(glm::vec3 l) const { return origin + DirToWorld(l); }
  glm::vec3 ToLocal(glm::vec3 w) const { return DirToLocal(w - origin); }
  bool SameAs(const Frame& o) const {
    return glm::all(glm::lessThan(glm::abs(origin - o.origin), glm::vec3(1e-5f))) &&
           std::abs(c - o.c) < 1e-6f && std::abs(s - o.s) < 1e-6f;
  }
};

float YawDegrees(const glm::quat& q) {
  glm::vec3 f = q * kForward;
  return glm::degrees(std::atan2(f.x, f.z));
}

Frame FrameOf(const Transform& t) {
  Frame f;
  f.origin = t.Position();
  float yaw = glm::radians(YawDegrees(t.Rotation()));
  f.c = std::cos(yaw);
  f.s = std::sin(yaw);
  return f;
}

glm::vec3 Vec(const float* v) { return {v[0], v[1], v[2]}; }

float WrapDegrees(float d) {
  d = std::fmod(d + 180.0f, 360.0f);
  if (d < 0) d += 360.0f;
  return d - 180.0f;
}

// One-polygon navigation mesh of the walkable rectangle [-hx, hx] x [-hz, hz] at local y 0.
dtNavMesh* BuildRectangleMesh(float hx, float hz, const NavSurfaceDef& def) {
  // Vertices are stored in cells; small cells keep the corners where they belong.
  const float cs = std::max(0.01f, 2.0f * std::max(hx, hz) / 60000.0f);
  const auto nx = static_cast<unsigned short>(std::lround(2.0f * hx / cs));
  const auto nz = static_cast<unsigned short>(std::lround(2.0f * hz / cs));
  const unsigned short verts[] = {0, 0, 0, 0, 0, nz, nx, 0, nz, nx, 0, 0};
  constexpr unsigned short kNone = 0xffff;  // no vertex / border edge
  const unsigned short polys[] = {0,     1,     2,     3,     kNone, kNone,
                                  kNone, kNone, kNone, kNone, kNone, kNone};
  const unsigned short flags[] = {kWalkableFlag};  // the default filter rejects flag 0
  const unsigned char areas[] = {0};

  dtNavMeshCreateParams p{};
  p.verts = verts;
  p.vertCount = 4;
  p.polys = polys;
  p.polyFlags = flags;
  p.polyAreas = areas;
  p.polyCount = 1;
  p.nvp = 6;
  p.bmin[0] = -hx;
  p.bmin[1] = 0.0f;
  p.bmin[2] = -hz;
  p.bmax[0] = -hx + nx * cs;
  p.bmax[1] = 1.0f;
  p.bmax[2] = -hz + nz * cs;
  p.walkableHeight = 2.0f;
  p.walkableRadius = def.agentRadius;
  p.walkableClimb = 0.5f;
  p.cs = cs;
  p.ch = 0.01f;
  // Without a tree the query box is tested against the polygon's true bounds, so a point
  // far above or below the surface is not found.
  p.buildBvTree = false;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    if (mesh)
      dtFreeNavMesh(mesh);
    else
      dtFree(data);
    return nullptr;
  }
  return mesh;
}

dtCrowdAgentParams AgentParams(const NavAgentDef& def) {
  dtCrowdAgentParams p{};
  p.radius = def.radius;
  p.height = def.height;
  p.maxAcceleration = def.acceleration;
  p.maxSpeed = def.speed;
  p.collisionQueryRange = def.radius * 12.0f;
  p.pathOptimizationRange = def.radius * 30.0f;
  p.separationWeight = 2.0f;
  // No path shortening: on a one-polygon mesh every path is already the straight line, and
  // the shortcut's ray cost a query per agent and frame.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  return p;
}

// Avoidance sampling at the library's medium setting: sampling is most of the crowd's cost,
// and the separation pass, not the avoidance, is what keeps a closing crowd apart.
dtObstacleAvoidanceParams AvoidanceParams() {
  dtObstacleAvoidanceParams p{};
  p.velBias = 0.5f;
  p.weightDesVel = 2.0f;
  p.weightCurVel = 0.75f;
  p.weightSide = 0.75f;
  p.weightToi = 2.5f;
  p.horizTime = 2.5f;
  p.gridSize = 33;
  p.adaptiveDivs = 5;
  p.adaptiveRings = 2;
  p.adaptiveDepth = 2;
  return p;
}

}  // namespace

// Detour state of one surface; built when the surface first becomes active.
struct NavigationWorld::SurfaceNav {
  const NavSurface* surface = nullptr;
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  float hx = 0.0f;  // walkable half extents, local
  float hz = 0.0f;
  Frame frame;
  std::uint64_t frameVersion = 0;
  // Crowd indices of the placed agents, kept sorted by local x for the separation sweep.
  std::vector<int> order;
  struct Item {
    float x, z, r;
    int idx;
    bool pushed;
  };
  std::vector<Item> items;
  // Last destination lookup: agents chasing one target share it.
  glm::vec3 lookupIn{0.0f};
  dtPolyRef lookupRef = 0;
  float lookupOut[3] = {0, 0, 0};
  bool lookupValid = false;
  bool warnedFull = false;

  ~SurfaceNav() {
    dtFreeCrowd(crowd);
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }
  const dtQueryFilter* Filter() const { return crowd->getFilter(0); }

  bool Build(const NavSurfaceDef& def) {
    hx = def.size.x * 0.5f - def.agentRadius;
    hz = def.size.y * 0.5f - def.agentRadius;
    if (hx <= 0.0f || hz <= 0.0f || def.maxAgents < 1) return false;
    mesh = BuildRectangleMesh(hx, hz, def);
    if (!mesh) return false;
    query = dtAllocNavMeshQuery();
    crowd = dtAllocCrowd();
    if (!query || dtStatusFailed(query->init(mesh, kQueryNodes)) || !crowd ||
        !crowd->init(def.maxAgents, def.maxAgentRadius, mesh))
      return false;
    const dtObstacleAvoidanceParams avoid = AvoidanceParams();
    crowd->setObstacleAvoidanceParams(0, &avoid);
    order.reserve(def.maxAgents);
    items.reserve(def.maxAgents);
    return true;
  }

  // Nearest surface point within `horizontal` (and the vertical tolerance) of a local point.
  bool FindNearest(glm::vec3 local, float horizontal, dtPolyRef* ref, float* out) const {
    const float ext[3] = {horizontal, surface->Def().verticalTolerance, horizontal};
    const float c[3] = {local.x, local.y, local.z};
    *ref = 0;
    return dtStatusSucceed(query->findNearestPoly(c, ext, Filter(), ref, out)) && *ref;
  }
  bool FindDestination(glm::vec3 local, dtPolyRef* ref, float* out) {
    if (!lookupValid || lookupIn != local) {
      lookupValid = true;
      lookupIn = local;
      if (!FindNearest(local, surface->Def().destinationDistance, &lookupRef, lookupOut))
        lookupRef = 0;
    }
    *ref = lookupRef;
    dtVcopy(out, lookupOut);
    return lookupRef != 0;
  }

  // Straight path from the agent through its corridor's corners to the end of its path.
  float Remaining(dtCrowdAgent& ag) const {
    if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return dtVdist(ag.npos, ag.targetPos);
    const float* corners = ag.cornerVerts;
    const unsigned char* flags = ag.cornerFlags;
    int count = ag.ncorners;
    float longVerts[kMaxRemainingCorners * 3];
    unsigned char longFlags[kMaxRemainingCorners];
    dtPolyRef longPolys[kMaxRemainingCorners];
    if (count > 0 && !(flags[count - 1] & DT_STRAIGHTPATH_END)) {
      // The crowd keeps four corners; a longer path needs the rest of them.
      count = ag.corridor.findCorners(longVerts, longFlags, longPolys, kMaxRemainingCorners, query,
                                      Filter());
      corners = longVerts;
      flags = longFlags;
    }
    if (count == 0) return dtVdist(ag.npos, ag.corridor.getTarget());
    float d = dtVdist(ag.npos, corners);
    for (int k = 1; k < count; ++k) d += dtVdist(&corners[(k - 1) * 3], &corners[k * 3]);
    if (!(flags[count - 1] & DT_STRAIGHTPATH_END))
      d += dtVdist(&corners[(count - 1) * 3], ag.corridor.getTarget());
    return d;
  }
};

struct NavigationWorld::Impl {
  std::vector<std::unique_ptr<SurfaceNav>> navs;
  SurfaceNav* current = nullptr;  // Detour state of active_
};

NavigationWorld::NavigationWorld(Scene&) : impl_(std::make_unique<Impl>()) {}

NavigationWorld::~NavigationWorld() = default;

int NavigationWorld::AgentsOnSurface() const {
  return impl_->current ? static_cast<int>(impl_->current->order.size()) : 0;
}

// --- surfaces ---

NavigationWorld::SurfaceNav* NavigationWorld::Nav(const NavSurface& surface) const {
  for (auto& n : impl_->navs)
    if (n->surface == &surface) return n.get();
  return nullptr;
}

void NavigationWorld::EnableSurface(NavSurface& surface) {
  enabledSurfaces_.push_back(&surface);
  if (!active_) {
    Activate(&surface);
    return;
  }
  Log::Warning("nav", "surface '" + surface.GetObject().Name() + "' switched on while '" +
                          active_->GetObject().Name() +
                          "' is active; agents stay on the active one");
}

void NavigationWorld::DisableSurface(NavSurface& surface) {
  std::erase(enabledSurfaces_, &surface);
  if (active_ == &surface) Activate(enabledSurfaces_.empty() ? nullptr : enabledSurfaces_.front());
}

void NavigationWorld::ForgetSurface(NavSurface& surface) {
  if (std::find(enabledSurfaces_.begin(), enabledSurfaces_.end(), &surface) !=
      enabledSurfaces_.end())
    DisableSurface(surface);
  std::erase_if(impl_->navs, [&](const auto& n) { return n->surface == &surface; });
}

void NavigationWorld::Activate(NavSurface* surface) {
  UnplaceAll();
  active_ = nullptr;
  impl_->current = nullptr;
  if (!surface) return;
  SurfaceNav* nav = Nav(*surface);
  if (!nav) {
    auto built = std::make_unique<SurfaceNav>();
    built->surface = surface;
    if (!built->Build(surface->Def())) {
      Log::Error("nav", "surface '" + surface->GetObject().Name() +
                            "' has no walkable area (size, agent radius or capacity)");
      return;
    }
    nav = built.get();
    impl_->navs.push_back(std::move(built));
  }
  active_ = surface;
  impl_->current = nav;
  nav->frame = FrameOf(surface->GetTransform());
  nav->frameVersion = surface->GetTransform().WorldVersion();
  nav->lookupValid = false;
  PlaceAll();
}

void NavigationWorld::SyncSurface() {
  SurfaceNav* nav = impl_->current;
  if (!nav) return;
  const Transform& t = active_->GetTransform();
  if (t.WorldVersion() == nav->frameVersion) return;
  nav->frameVersion = t.WorldVersion();
  Frame f = FrameOf(t);
  if (f.SameAs(nav->frame)) return;
  // The mesh stays put in surface coordinates: re-placing converts every agent's world
  // position, velocity and destination into the new frame, and drops those now outside it.
  nav->frame = f;
  nav->lookupValid = false;
  for (NavAgent* a : enabled_) {
    const glm::vec3 velocity = a->velocity_;
    if (!Place(*a)) continue;
    const glm::vec3 v = f.DirToLocal(velocity);
    dtVset(nav->crowd->getEditableAgent(a->crowdIndex_)->vel, v.x, v.y, v.z);
    a->velocity_ = velocity;
  }
}

// --- agents ---

void NavigationWorld::RegisterAgent(NavAgent& agent) {
  agents_.push_back(&agent);
  // Switching pooled agents on later must not grow the list.
  if (enabled_.capacity() < agents_.size()) enabled_.reserve(agents_.capacity());
}

void NavigationWorld::UnregisterAgent(NavAgent& agent) {
  if (agent.enabledIndex_ >= 0) DisableAgent(agent);
  std::erase(agents_, &agent);
}

void NavigationWorld::EnableAgent(NavAgent& agent) {
  if (agent.enabledIndex_ >= 0) return;
  agent.enabledIndex_ = static_cast<int>(enabled_.size());
  enabled_.push_back(&agent);
  agent.hasDestination_ = false;
  agent.remaining_ = 0.0f;
  agent.velocity_ = glm::vec3(0.0f);
  agent.yawDeg_ = YawDegrees(agent.GetTransform().Rotation());
  SyncSurface();
  Place(agent);
}

void NavigationWorld::DisableAgent(NavAgent& agent) {
  if (agent.enabledIndex_ < 0) return;
  Unplace(agent);
  NavAgent* last = enabled_.back();
  enabled_[agent.enabledIndex_] = last;
  last->enabledIndex_ = agent.enabledIndex_;
  enabled_.pop_back();
  agent.enabledIndex_ = -1;
  agent.hasDestination_ = false;
  agent.remaining_ = 0.0f;
}

void NavigationWorld::PlaceAll() {
  for (NavAgent* a : enabled_)
    if (a->crowdIndex_ < 0) Place(*a);
}

void NavigationWorld::UnplaceAll() {
  for (NavAgent* a : enabled_) Unplace(*a);
}

bool NavigationWorld::Place(NavAgent& agent) {
  Unplace(agent);
  const Transform& t = agent.GetTransform();
  agent.knownPosition_ = t.Position();
  agent.seenVersion_ = t.WorldVersion();
  SurfaceNav* nav = impl_->current;
  if (!nav) return false;
  dtPolyRef ref = 0;
  float nearest[3];
  if (!nav->FindNearest(nav->frame.ToLocal(agent.knownPosition_), active_->Def().placeDistance,
                        &ref, nearest))
    return false;
  const dtCrowdAgentParams params = AgentParams(agent.def_);
  const int idx = nav->crowd->addAgent(nearest, &params);
  if (idx < 0) {
    if (nav->warnedFull) return false;
    nav->warnedFull = true;  // once until a slot frees
    Log::Warning("nav", "crowd of '" + active_->GetObject().Name() + "' is full (" +
                            std::to_string(active_->Def().maxAgents) + " agents); '" +
                            agent.GetObject().Name() + "' is not placed");
    return false;
  }
  nav->order.push_back(idx);
  agent.crowdIndex_ = idx;
  if (agent.hasDestination_) RequestDestination(agent);
  return true;
}

void NavigationWorld::Unplace(NavAgent& agent) {
  agent.velocity_ = glm::vec3(0.0f);
  if (agent.crowdIndex_ < 0) return;
  SurfaceNav* nav = impl_->current;
  nav->crowd->removeAgent(agent.crowdIndex_);
  nav->warnedFull = false;
  std::erase(nav->order, agent.crowdIndex_);
  agent.crowdIndex_ = -1;
}

// Asks again for the kept destination after the agent or the surface moved.
void NavigationWorld::RequestDestination(NavAgent& agent) {
  SurfaceNav* nav = impl_->current;
  dtPolyRef ref = 0;
  float target[3];
  if (!nav->FindDestination(nav->frame.ToLocal(agent.destination_), &ref, target) ||
      !nav->crowd->requestMoveTarget(agent.crowdIndex_, ref, target)) {
    agent.hasDestination_ = false;
    agent.remaining_ = 0.0f;
    return;
  }
  agent.remaining_ = dtVdist(nav->crowd->getAgent(agent.crowdIndex_)->npos, target);
}

void NavigationWorld::SyncAgent(NavAgent& agent) {
  const Transform& t = agent.GetTransform();
  if (t.WorldVersion() == agent.seenVersion_ || agent.enabledIndex_ < 0) return;
  agent.seenVersion_ = t.WorldVersion();
  const glm::vec3 p = t.Position();
  if (glm::any(glm::greaterThan(glm::abs(p - agent.knownPosition_), glm::vec3(kMovedEpsilon))))
    Place(agent);
  agent.yawDeg_ = YawDegrees(t.Rotation());
}

bool NavigationWorld::IsOnNavMesh(NavAgent& agent) {
  SyncSurface();
  SyncAgent(agent);
  return agent.crowdIndex_ >= 0;
}

bool NavigationWorld::SetDestination(NavAgent& agent, glm::vec3 target) {
  SyncSurface();
  SyncAgent(agent);
  SurfaceNav* nav = impl_->current;
  if (agent.crowdIndex_ < 0 || !nav) return false;
  dtPolyRef ref = 0;
  float local[3];
  if (!nav->FindDestination(nav->frame.ToLocal(target), &ref, local)) return false;
  const dtCrowdAgent* ag = nav->crowd->getAgent(agent.crowdIndex_);
  // Chasers ask every step; an unchanged target keeps the path it has.
  if (agent.hasDestination_ && ag->targetRef == ref && dtVequal(ag->targetPos, local) &&
      ag->targetState != DT_CROWDAGENT_TARGET_FAILED)
    return true;
  if (!nav->crowd->requestMoveTarget(agent.crowdIndex_, ref, local)) return false;
  agent.hasDestination_ = true;
  agent.destination_ = nav->frame.ToWorld(Vec(local));
  agent.remaining_ = dtVdist(ag->npos, local);  // straight line until the path is planned
  return true;
}

void NavigationWorld::ResetPath(NavAgent& agent) {
  if (agent.crowdIndex_ >= 0) impl_->current->crowd->resetMoveTarget(agent.crowdIndex_);
  agent.hasDestination_ = false;
  agent.remaining_ = 0.0f;
}

bool NavigationWorld::Warp(NavAgent& agent, glm::vec3 position) {
  SyncSurface();
  SurfaceNav* nav = impl_->current;
  if (!nav || agent.enabledIndex_ < 0) return false;
  dtPolyRef ref = 0;
  float local[3];
  if (!nav->FindNearest(nav->frame.ToLocal(position), active_->Def().placeDistance, &ref, local))
    return false;
  agent.GetTransform().SetPosition(nav->frame.ToWorld(Vec(local)));
  return Place(agent);
}

bool NavigationWorld::PathPending(const NavAgent& agent) const {
  if (agent.crowdIndex_ < 0 || !agent.hasDestination_) return false;
  const unsigned char s = impl_->current->crowd->getAgent(agent.crowdIndex_)->targetState;
  return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// --- the frame's update ---

void NavigationWorld::Advance(float dt) {
  SyncSurface();
  PrepareAgents();
  if (!impl_->current || dt <= 0.0f) return;
  impl_->current->crowd->update(dt, nullptr);
  SeparateAgents();
  WriteAgents(dt);
}

// Teleports agents that game code moved, and sets this frame's speed: braking toward the
// stopping distance, zero once inside it or while stopped.
void NavigationWorld::PrepareAgents() {
  SurfaceNav* nav = impl_->current;
  for (std::size_t i = 0; i < enabled_.size(); ++i) {
    NavAgent& a = *enabled_[i];
    SyncAgent(a);
    if (a.crowdIndex_ < 0) continue;

    const NavAgentDef& def = a.def_;
    float speed = def.speed;
    if (a.stopped_) {
      speed = 0.0f;
    } else if (a.hasDestination_) {
      const float slack = a.remaining_ - def.stoppingDistance;
      if (a.remaining_ <= std::max(def.stoppingDistance, kArriveEpsilon))
        speed = 0.0f;
      else if (def.autoBraking)
        speed = std::min(
            speed, std::max(std::sqrt(2.0f * def.acceleration * slack), kCreepShare * def.speed));
      // The crowd slows agents linearly within two radii of the end of their path; undo that
      // (up to the top speed) so it does not compound with the braking into a crawl.
      const float slowRadius = 2.0f * def.radius;
      if (speed > 0.0f && a.remaining_ < slowRadius)
        speed = std::min(def.speed, speed * slowRadius / std::max(a.remaining_, 1e-3f));
    }
    dtCrowdAgent* ag = nav->crowd->getEditableAgent(a.crowdIndex_);
    ag->params.maxSpeed = speed;
    ag->params.maxAcceleration = def.acceleration;
    // An agent that has never been sent anywhere wants to stand still, and sampling
    // velocities around zero at zero speed picks zero: skip it, the crowd's costliest part.
    const bool idle = ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->desiredSpeed == 0.0f &&
                      ag->dvel[0] == 0.0f && ag->dvel[1] == 0.0f && ag->dvel[2] == 0.0f;
    if (idle)
      ag->params.updateFlags &= ~DT_CROWD_OBSTACLE_AVOIDANCE;
    else
      ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  }
}

// The crowd's own collision handling looks at six neighbours and lets agents that head for
// one point pile up. This pass pushes every overlapping pair apart (sweep over agents sorted
// by x, a few relaxation rounds) and keeps them inside the walkable rectangle.
void NavigationWorld::SeparateAgents() {
  SurfaceNav& nav = *impl_->current;
  const int n = static_cast<int>(nav.order.size());
  if (n < 2) return;
  auto& items = nav.items;
  items.clear();
  float maxR = 0.0f;
  for (int idx : nav.order) {
    const dtCrowdAgent* ag = nav.crowd->getAgent(idx);
    items.push_back({ag->npos[0], ag->npos[2], ag->params.radius, idx, false});
    maxR = std::max(maxR, ag->params.radius);
  }
  auto byX = [](const SurfaceNav::Item& a, const SurfaceNav::Item& b) { return a.x < b.x; };
  for (int iter = 0; iter < kSeparationIterations; ++iter) {
    // Insertion sort: the order barely changes between rounds and frames.
    for (int i = 1; i < n; ++i)
      for (int j = i; j > 0 && byX(items[j], items[j - 1]); --j) std::swap(items[j], items[j - 1]);
    bool any = false;
    for (int i = 0; i < n; ++i) {
      SurfaceNav::Item& a = items[i];
      for (int j = i + 1; j < n && items[j].x - a.x < a.r + maxR; ++j) {
        SurfaceNav::Item& b = items[j];
        const float minD = a.r + b.r;
        float dx = b.x - a.x;
        float dz = b.z - a.z;
        const float d2 = dx * dx + dz * dz;
        if (d2 >= (minD - kSeparationSlop) * (minD - kSeparationSlop)) continue;
        float d = std::sqrt(d2);
        if (d > 1e-4f) {
          dx /= d;
          dz /= d;
        } else {
          // Same spot: split along a direction fixed by the pair, so runs repeat exactly.
          const float angle = static_cast<float>(a.idx * 131 + b.idx * 71) * 2.39996f;
          dx = std::cos(angle);
          dz = std::sin(angle);
          d = 0.0f;
        }
        const float push = (minD - d) * 0.5f;
        a.x = std::clamp(a.x - dx * push, -nav.hx, nav.hx);
        a.z = std::clamp(a.z - dz * push, -nav.hz, nav.hz);
        b.x = std::clamp(b.x + dx * push, -nav.hx, nav.hx);
        b.z = std::clamp(b.z + dz * push, -nav.hz, nav.hz);
        a.pushed = b.pushed = true;
        any = true;
      }
    }
    if (!any) break;
  }
  for (int k = 0; k < n; ++k) {
    const SurfaceNav::Item& it = items[k];
    nav.order[k] = it.idx;
    if (!it.pushed) continue;
    // The mesh is one convex polygon and the point was kept inside it, so it is on the
    // surface: the corridor takes it up in the next update's move, no query needed.
    dtCrowdAgent* ag = nav.crowd->getEditableAgent(it.idx);
    ag->npos[0] = it.x;
    ag->npos[2] = it.z;
  }
}

void NavigationWorld::WriteAgents(float dt) {
  SurfaceNav& nav = *impl_->current;
  for (std::size_t i = 0; i < enabled_.size(); ++i) {
    NavAgent& a = *enabled_[i];
    if (a.crowdIndex_ < 0) continue;
    dtCrowdAgent* ag = nav.crowd->getEditableAgent(a.crowdIndex_);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) {  // lost the surface under it
      Unplace(a);
      continue;
    }
    const glm::vec3 pos = nav.frame.ToWorld(Vec(ag->npos));
    a.velocity_ = nav.frame.DirToWorld(Vec(ag->vel));
    if (a.hasDestination_) a.remaining_ = nav.Remaining(*ag);

    Transform& t = a.GetTransform();
    // Writing what the object already holds (an agent standing still) would only mark it moved
    // for everything that follows it, its bodies and colliders.
    if (a.def_.updateRotation) {
      const glm::vec2 v(a.velocity_.x, a.velocity_.z);
      if (glm::dot(v, v) > kTurnMinSpeed * kTurnMinSpeed) {
        const float delta = WrapDegrees(glm::degrees(std::atan2(v.x, v.y)) - a.yawDeg_);
        const float step = a.def_.angularSpeed * dt;
        a.yawDeg_ = WrapDegrees(a.yawDeg_ + std::clamp(delta, -step, step));
      }
      const glm::quat rot = glm::angleAxis(glm::radians(a.yawDeg_), kUp);
      if (pos != t.Position() || rot != t.Rotation()) t.SetPositionAndRotation(pos, rot);
    } else if (pos != t.Position()) {
      t.SetPosition(pos);
    }
    a.knownPosition_ = pos;
    a.seenVersion_ = t.WorldVersion();
  }
}

}  // namespace dh
