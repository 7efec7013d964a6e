#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"

// Records what an object hears: "enter crate", "exit crate", "contact ground", plus the
// contacts themselves.
struct Heard3D : dh::Component {
  std::vector<std::string> log;
  std::vector<dh::Contact> contacts;
  void OnTriggerEnter(dh::Collider& other) override {
    log.push_back("enter " + other.GetObject().Name());
  }
  void OnTriggerExit(dh::Collider& other) override {
    log.push_back("exit " + other.GetObject().Name());
  }
  void OnContact(const dh::Contact& c) override {
    log.push_back("contact " + c.collider->GetObject().Name());
    contacts.push_back(c);
  }
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
  }
};

// A live headless scene that tests fill object by object; one fixed step of 0.02 s per frame.
// Engine-wide values are reset around each test.
class Physics3D : public ::testing::Test {
 protected:
  void SetUp() override {
    dh::ResetProcessState();
    engine_.Scenes().Register(0, "physics3d",
                              [](dh::SceneBuild& b) { b.AddSlice([](dh::Scene&) {}); });
    engine_.Scenes().LoadScene(0);
  }
  void TearDown() override {
    engine_.Scenes().UnloadAll();
    dh::ResetProcessState();
  }
  // A fresh empty scene (for tables of cases).
  void Reset() { engine_.Scenes().LoadScene(0); }

  dh::Scene& S() { return *engine_.ActiveScene(); }
  dh::PhysicsWorld& World() { return S().System<dh::PhysicsWorld>(); }

  dh::SceneObject& Make(const std::string& name, glm::vec3 position,
                        dh::SceneObject* parent = nullptr) {
    dh::SceneObject& o = S().CreateObject(name, parent);
    o.GetTransform().SetPosition(position);
    return o;
  }
  // A static box whose top face is at y = 0.
  dh::SceneObject& Ground(const std::string& name = "ground", glm::vec3 size = {20, 1, 20}) {
    dh::SceneObject& g = Make(name, {0, -size.y * 0.5f, 0});
    g.Add<dh::BoxCollider>(dh::BoxColliderDef{.size = size});
    return g;
  }
  dh::SceneObject& Ball(const std::string& name, glm::vec3 position, dh::RigidBodyDef def = {},
                        float radius = 0.5f) {
    dh::SceneObject& o = Make(name, position);
    o.Add<dh::RigidBody>(def);
    o.Add<dh::SphereCollider>(dh::SphereColliderDef{.radius = radius});
    return o;
  }
  static Heard3D& Ears(dh::SceneObject& o) {
    Heard3D* h = o.Get<Heard3D>();
    return h ? *h : o.Add<Heard3D>();
  }

  void Step(int steps = 1) { engine_.RunFrames(steps, 0.02f); }
  void Run(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }

  dh::Engine engine_;
};
