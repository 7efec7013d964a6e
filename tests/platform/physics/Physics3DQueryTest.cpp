/*
 * Checks sphere overlaps and raycasts against one small scene around the origin. SetUp builds it
 * anew for each test and runs one step, and the queries then go straight to the world. Hits are
 * compared by object name, so names in the scene have to stay distinct. Expected points and
 * distances follow from the positions and sizes set there, so moving an object can change several
 * tests.
 */
#include <set>

#include "Physics3DFixture.h"
#include "platform/core/Layers.h"

using namespace dh;

class Physics3DQuery : public Physics3D {
 protected:
  // Around the origin: colliders on several layers, a trigger, a body made of two
  // colliders, one object switched off and one out of reach.
  void SetUp() override {
    Physics3D::SetUp();
    Make("floor", {0.5f, 0, 0}).Add<BoxCollider>();
    SceneObject& crate = Make("crate", {-1, 0, 0});
    crate.SetLayer(3);
    crate.Add<RigidBody>(RigidBodyDef{.isKinematic = true});
    crate.Add<BoxCollider>();
    SceneObject& zone = Make("zone", {0, 1, 0});
    zone.SetLayer(5);
    zone.Add<SphereCollider>(SphereColliderDef{.isTrigger = true});
    SceneObject& car = Make("car", {0, 0, 1.2f});
    car.SetLayer(3);
    // Without gravity the car stays at the height the raycasts count on.
    car.Add<RigidBody>(RigidBodyDef{.useGravity = false});
    car.Add<BoxCollider>(BoxColliderDef{.size = {1, 0.5f, 0.5f}});
    SceneObject& roof = Make("roof", {0, 0.3f, 1.2f}, &car);
    roof.SetLayer(3);
    // The roof has no body of its own, so its collider belongs to the car's.
    roof.Add<BoxCollider>(BoxColliderDef{.size = {0.5f, 0.2f, 0.5f}});
    Make("off", {0, 0, 0}).Add<SphereCollider>();
    S().Find("off")->SetActive(false);
    Make("far", {0, 0, 5}).Add<SphereCollider>();
    Step();
  }
  std::set<std::string> Names(const std::vector<Collider*>& hits) {
    std::set<std::string> names;
    for (Collider* c : hits) names.insert(c->GetObject().Name());
    return names;
  }
};

TEST_F(Physics3DQuery, OverlapSphereHonoursLayerMaskAndTriggers) {
  using NameSet = std::set<std::string>;
  struct Case {
    std::uint32_t mask;
    bool triggers;
    NameSet found;
  };
  std::vector<Collider*> hits;
  hits.reserve(16);
  for (const Case& c : {
           Case{Layers::kEverything, true, NameSet{"floor", "crate", "zone", "car", "roof"}},
           Case{Layers::kEverything, false, NameSet{"floor", "crate", "car", "roof"}},
           Case{Layers::Bit(3), true, NameSet{"crate", "car", "roof"}},
           Case{Layers::Mask({0, 5}), true, NameSet{"floor", "zone"}},
           Case{Layers::Bit(5), false, NameSet{}},
       }) {
    SCOPED_TRACE(c.mask);
    const int n = World().OverlapSphere({0, 0, 0}, 1.5f, hits, c.mask, c.triggers);
    EXPECT_EQ(n, static_cast<int>(hits.size()));
    // A set of names would hide a collider reported twice, so the count is checked too. As `hits`
    // is reused, it also shows that earlier results are dropped.
    EXPECT_EQ(hits.size(), c.found.size()) << "each collider once";
    EXPECT_EQ(Names(hits), c.found);
  }
  // At most five hits fit the reserved 16, so a query has no cause to reallocate.
  EXPECT_EQ(hits.capacity(), 16u);
}

TEST_F(Physics3DQuery, OverlapSphereSeesSwitchesMadeSinceTheStep) {
  std::vector<Collider*> hits;
  S().Find("off")->SetActive(true);
  S().Find("floor")->SetActive(false);
  // No step runs between the switches and this query. The zone's lowest point is at y = 0.5, just
  // within 0.6, while the car starts at z = 0.95.
  World().OverlapSphere({0, 0, 0}, 0.6f, hits);
  EXPECT_EQ(Names(hits), (std::set<std::string>{"off", "crate", "zone"}));
  // Outside every shape.
  EXPECT_EQ(World().OverlapSphere({0, 0, 3.2f}, 0.5f, hits), 0);
}

TEST_F(Physics3DQuery, RaycastFindsTheNearestSolidCollider) {
  RaycastHit hit;
  ASSERT_TRUE(World().Raycast({0.3f, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(hit.collider->GetObject().Name(), "floor") << "the trigger above it is skipped";
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_GT(hit.normal.y, 0.99f);
  EXPECT_EQ(hit.rigidbody, nullptr);

  ASSERT_TRUE(World().Raycast({0.3f, 5, 0}, {0, -1, 0}, 10.0f, hit, Layers::kEverything, true));
  EXPECT_EQ(hit.collider->GetObject().Name(), "zone");
  // The ray passes 0.3 off the centre of a sphere of radius 0.5: 1 + sqrt(0.25 - 0.09) = 1.4.
  EXPECT_NEAR(hit.point.y, 1.4f, 1e-3f);
  ASSERT_TRUE(World().Raycast({0, 5, 1.2f}, {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(hit.collider->GetObject().Name(), "roof") << "a body's child collider";
  EXPECT_EQ(hit.rigidbody, S().Find("car")->Get<RigidBody>());
  // The ray ends at y = 2, above the zone's top at 1.5.
  EXPECT_FALSE(World().Raycast({0, 5, 0}, {0, -1, 0}, 3.0f, hit, Layers::kEverything, true))
      << "out of reach";
}
