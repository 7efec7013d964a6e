/*
 * Turns one content entry into a complete car: physics body, visible parts, fire, sounds and HUD
 * links, tied together by the CarMovement component on the root. BuildCar runs the helpers on that
 * root and copies the camera and HUD pointers out of the RunBuild, so those must be set
 * beforehand. BuildCarLook needs only a scene, a root, a layer and the content, so a car can be
 * shown without the driving component.
 */
#include "scenes/BuildCar.h"

#include "game/GameLayers.h"
#include "game/GameSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "scenes/BuildHelpers.h"
#include "scenes/RunBuild.h"
#include "vehicle/CarMovement.h"

using dh::Scene;
using dh::SceneObject;
using namespace scenebuild;

namespace {

// The body, the trigger and the wheels share this layer, so the pairs ignored for kCar when the
// scene's physics is set up hold for both boxes.
constexpr int kLayer = GameLayers::kCar;

// The car rests on the ground and never turns; its drag keeps a knock from a falling body
// from setting it drifting.
dh::RigidBody& BuildCarBody(Scene& s, SceneObject& root, const RunContent::Car& c) {
  auto& rb = root.Add<dh::RigidBody>(
      dh::RigidBodyDef{.mass = c.mass, .drag = c.drag, .freezeRotation = true});
  root.Add<dh::BoxCollider>(dh::BoxColliderDef{.size = c.colliderSize, .center = c.colliderCenter});
  SceneObject& trigger = MakeEmpty(s, "CarTrigger", &root, {}, kLayer);
  trigger.Add<dh::BoxCollider>(
      dh::BoxColliderDef{.size = c.triggerSize, .center = c.triggerCenter, .isTrigger = true});
  return rb;
}

SceneObject& BuildWheel(Scene& s, SceneObject& root, const RunContent::Car& c,
                        const RunContent::Wheel& w, int layer) {
  // The wheel's own X axis is its axle, across the road.
  SceneObject& wheel = MakeEmpty(s, "Wheel", &root, w.position, layer);
  wheel.GetTransform().SetLocalRotation(dh::Euler(0.0f, 90.0f, 0.0f));
  SceneObject& tyre = MakeEmpty(s, "Tyre", &wheel, {}, layer);
  // The tyre's own turn lays the cylinder's Y axis along the wheel's X, the axle. That is why the
  // width goes on Y and the diameter on X and Z: radius 0.4 and width 0.3 give {0.8, 0.15, 0.8}.
  tyre.GetTransform().SetLocalRotation(dh::Euler(0.0f, 0.0f, 90.0f));
  tyre.Add<dh::MeshRenderer>(
      dh::MeshRendererDef{.mesh = dh::PrimitiveMesh::Cylinder,
                          .material = Mat(c.wheelColor),
                          .size = {w.radius * 2.0f, w.width * 0.5f, w.radius * 2.0f}});
  // The hub hangs on the wheel, not on the turned tyre, so its X is the axle. Its height and depth
  // are shares of the radius, not the diameter: a share of 1 at radius 0.4 gives 0.4, half the
  // tyre's height.
  SceneObject& hub = MakeEmpty(s, "Hub", &wheel, {}, layer);
  hub.Add<dh::MeshRenderer>(dh::MeshRendererDef{
      .material = Mat(c.hubColor),
      .size = {w.width * c.hubShare.x, w.radius * c.hubShare.y, w.radius * c.hubShare.z}});
  return wheel;
}

void BuildCarPoints(Scene& s, SceneObject& root, CarMovement& car, const RunBuild& b,
                    const RunContent::Car& c) {
  car.MountedWeaponPosition = &MakeEmpty(s, "MountedWeaponPosition", &root, c.mount, kLayer);
  car.CarObjectForAgents = &MakeEmpty(s, "CarObjectForAgents", &root, c.agentPoint, kLayer);
  SceneObject& fire = MakeEmpty(s, "FireObject", &root, c.fire, kLayer);
  fire.Add<dh::ParticleEffect>(b.content->effects.carFire);
  fire.SetActive(false);
  car.FireObject = &fire;
}

void AddCarSound(SceneObject& root, CarMovement& car) {
  const dh::SoundBank& bank = GameSounds::Bank();
  car.MyAs = &root.Add<dh::AudioSource>();
  car.HitClips = {bank.Clip("metal_hit"), bank.Clip("hit")};
}

// The HUD is shared: only the selected car is ever switched on.
void WireCarHud(CarMovement& car, const RunBuild& b) {
  car.HpSlider = b.hpSlider;
  car.FuelSlider = b.fuelSlider;
  car.DistanceSlider = b.distanceSlider;
  car.HealthText = b.healthText;
  car.FuelText = b.fuelText;
  car.DistanceText = b.distanceText;
  car.NoFuelObject = b.noFuel;
}

}  // namespace

std::vector<SceneObject*> BuildCarLook(Scene& s, SceneObject& root, const RunContent::Car& c,
                                       int layer) {
  for (const RunContent::Part& p : c.body) MakePart(s, root, p, layer);
  std::vector<SceneObject*> wheels;
  for (const RunContent::Wheel& w : c.wheels) wheels.push_back(&BuildWheel(s, root, c, w, layer));
  return wheels;
}

void BuildCar(Scene& s, RunBuild& b, std::size_t index) {
  const RunContent::Car& c = b.content->cars[index];
  SceneObject& root = s.CreateObject("Car " + c.name);
  root.SetLayer(kLayer);
  dh::RigidBody& rb = BuildCarBody(s, root, c);
  CarMovement& car = root.Add<CarMovement>();
  // The casts copy just the tunable and limit parts from the content; the limits are the same for
  // each car.
  static_cast<CarTunables&>(car) = c;
  static_cast<CarLimits&>(car) = b.content->limits;
  car.cameraOffset = {c.cameraOffsetX, 0.0f, 0.0f};
  car.rb = &rb;
  car.Cam = b.cam;
  car.wheels = BuildCarLook(s, root, c, kLayer);
  BuildCarPoints(s, root, car, b, c);
  AddCarSound(root, car);
  WireCarHud(car, b);
  root.SetActive(false);
  // Cars are appended, so places in b.cars match content indices only if the cars are built in
  // order from 0.
  b.cars.push_back(&car);
}
