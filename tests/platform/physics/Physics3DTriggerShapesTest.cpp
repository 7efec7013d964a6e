/*
 * Places a trigger and a second shape at distances worked out by hand, steps the world and counts
 * the enter and exit messages a listener on one of the two has logged. The main test drives a
 * table of shape pairs through one sequence of apart, inside and apart again, while two smaller
 * ones cover a plane and a body with several colliders. Colliders are described as functions that
 * add themselves to an object, so the table can pair them freely. Moves are made through
 * transforms and are only heard after a step, so each new position is followed by one before the
 * counts are read.
 */
#include <functional>

#include "Physics3DFixture.h"
#include "platform/core/MathUtil.h"

using namespace dh;

// A trigger volume touches another shape from the step their surfaces meet, for every pair of
// shapes, turned and scaled: each case places the other shape just apart, then just inside.
class Physics3DTriggerShapes : public Physics3D {
 protected:
  using Shape = std::function<void(SceneObject&)>;

  static Shape Sphere(float radius) {
    return [=](SceneObject& o) { o.Add<SphereCollider>(SphereColliderDef{.radius = radius}); };
  }
  static Shape Box(glm::vec3 size) {
    return [=](SceneObject& o) { o.Add<BoxCollider>(BoxColliderDef{.size = size}); };
  }
  // Height includes the round ends, and direction picks the long axis: 0 is x, 1 is y. A capsule
  // of radius 0.25 and height 1.5 therefore reaches 0.75 along x when lying, but only 0.25 when
  // upright.
  static Shape Capsule(float radius, float height, int direction) {
    return [=](SceneObject& o) {
      o.Add<CapsuleCollider>(
          CapsuleColliderDef{.radius = radius, .height = height, .direction = direction});
    };
  }
};

TEST_F(Physics3DTriggerShapes, TouchBeginsWhereTheSurfacesMeet) {
  struct Case {
    const char* what;
    Shape volume;  // the trigger, on a kinematic body at the origin
    Shape other;   // a kinematic body moved along +X
    // The sum of both reaches along x. For the crossed edges, the 2 m box turned about y reaches
    // 1.414 and the 1 m box turned about z reaches 0.707, so they meet at 2.121.
    float touchX;  // where the surfaces meet
    glm::vec3 otherEuler{0.0f};
    // Multiplies the size given to the shape: radius 0.5 at scale 2 reaches 1.0, so it meets the
    // unit sphere at 2.0.
    float otherScale = 1.0f;
    glm::vec3 volumeEuler{0.0f};
  };
  // Turns any shape into its trigger version. The shape runs first because the flag is set on the
  // collider it adds, and it is captured by value because the returned function outlives the
  // parameter.
  auto trigger = [](Shape shape) {
    return [shape](SceneObject& o) {
      shape(o);
      o.Get<Collider>()->SetTrigger(true);
    };
  };
  for (const Case& c : {
           Case{"sphere and sphere", trigger(Sphere(1.0f)), Sphere(0.5f), 1.5f},
           Case{"sphere and a box face", trigger(Sphere(1.0f)), Box(glm::vec3(1.0f)), 1.5f},
           Case{"sphere and a box edge",
                trigger(Sphere(1.0f)),
                Box(glm::vec3(1.0f)),
                1.0f + 0.5f * 1.41421356f,
                {0, 45, 0}},
           Case{"sphere and a scaled sphere", trigger(Sphere(1.0f)), Sphere(0.5f), 2.0f, {}, 2.0f},
           Case{"sphere and an upright capsule", trigger(Sphere(1.0f)), Capsule(0.25f, 1.5f, 1),
                1.25f},
           Case{"sphere and a lying capsule's end", trigger(Sphere(1.0f)), Capsule(0.25f, 1.5f, 0),
                1.75f},
           Case{"box and a sphere", trigger(Box(glm::vec3(2.0f))), Sphere(0.5f), 1.5f},
           Case{"box and a box", trigger(Box(glm::vec3(2.0f))), Box(glm::vec3(1.0f)), 1.5f},
           Case{"box and a box's edge",
                trigger(Box(glm::vec3(2.0f))),
                Box(glm::vec3(1.0f)),
                1.0f + 0.5f * 1.41421356f,
                {0, 0, 45}},
           Case{"crossed box edges",
                trigger(Box(glm::vec3(2.0f))),
                Box(glm::vec3(1.0f)),
                1.41421356f + 0.5f * 1.41421356f,
                {0, 0, 45},
                1.0f,
                {0, 45, 0}},
           Case{"capsule and a box", trigger(Capsule(0.5f, 3.0f, 0)), Box(glm::vec3(1.0f)), 2.0f},
       }) {
    SCOPED_TRACE(c.what);
    Reset();
    SceneObject& volume = Make("volume", {0, 0, 0});
    volume.GetTransform().SetRotation(Euler(c.volumeEuler));
    volume.Add<RigidBody>(RigidBodyDef{.isKinematic = true, .useGravity = false});
    c.volume(volume);
    SceneObject& other = Make("other", {c.touchX + 0.05f, 0, 0});
    other.GetTransform().SetRotation(Euler(c.otherEuler));
    other.GetTransform().SetLocalScale(glm::vec3(c.otherScale));
    other.Add<RigidBody>(RigidBodyDef{.isKinematic = true, .useGravity = false});
    c.other(other);
    Heard3D& heard = Ears(volume);

    Step(2);
    EXPECT_EQ(heard.Count("enter other"), 0) << "5 cm apart";
    // Together with the silent start this pins the first touch to a 7 cm window, from 5 cm outside
    // touchX to 2 cm inside it.
    other.GetTransform().SetPosition({c.touchX - 0.02f, 0, 0});
    Step();
    EXPECT_EQ(heard.Count("enter other"), 1) << "2 cm inside";
    other.GetTransform().SetPosition({c.touchX + 0.2f, 0, 0});
    Step();
    EXPECT_EQ(heard.Count("exit other"), 1) << "20 cm apart again";
  }
}

// The ground plane as a trigger: a ball touches it once its bottom reaches it.
TEST_F(Physics3DTriggerShapes, APlaneTouchesWhatReachesIt) {
  SceneObject& plane = Make("plane", {0, 0, 0});
  plane.Add<PlaneCollider>(PlaneColliderDef{.isTrigger = true});
  // The ball's bottom is 5 cm above the plane here, and 2 cm below it once the centre drops to
  // 0.48.
  SceneObject& ball = Make("ball", {3, 0.55f, 0});
  ball.Add<RigidBody>(RigidBodyDef{.isKinematic = true});
  ball.Add<SphereCollider>(SphereColliderDef{.radius = 0.5f});
  // The listener sits on the ball, so this also shows that the side that is not the trigger gets
  // the message.
  Heard3D& heard = Ears(ball);
  Step(2);
  EXPECT_EQ(heard.Count("enter plane"), 0);
  ball.GetTransform().SetPosition({3, 0.48f, 0});
  Step();
  EXPECT_EQ(heard.Count("enter plane"), 1);
}

// A body of several colliders: the volume hears the one child it overlaps, not the body.
TEST_F(Physics3DTriggerShapes, AVolumeTellsTheChildColliderOfABodyApart) {
  SceneObject& body = Make("body", {0, 0, 0});
  body.Add<RigidBody>(RigidBodyDef{.isKinematic = true});
  SceneObject& left = Make("left", {-1.5f, 0, 0}, &body);
  left.Add<BoxCollider>();
  SceneObject& right = Make("right", {1.5f, 0, 0}, &body);
  right.Add<BoxCollider>();
  // The right box spans x from 1 to 2. The sphere reaches down to 2.5 here, half a metre short,
  // and to 1.95 after the first move, 5 cm inside.
  SceneObject& volume = Make("volume", {3.0f, 0, 0});
  volume.Add<SphereCollider>(SphereColliderDef{.radius = 0.5f, .isTrigger = true});
  Heard3D& heard = Ears(volume);
  Step(2);
  EXPECT_EQ(heard.Count("enter right"), 0);
  volume.GetTransform().SetPosition({2.45f, 0, 0});
  Step();
  EXPECT_EQ(heard.Count("enter right"), 1);
  EXPECT_EQ(heard.Count("enter left"), 0);
  // Jumps from one child to the other within a single step, so the exit and the enter must both
  // arrive even though the body touched is the same.
  volume.GetTransform().SetPosition({-2.45f, 0, 0});
  Step();
  EXPECT_EQ(heard.Count("exit right"), 1);
  EXPECT_EQ(heard.Count("enter left"), 1);
}
