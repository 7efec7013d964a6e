#include "scenes/BuildCore.h"

#include "game/GameLayers.h"
#include "game/GameSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/TweenManager.h"
#include "progress/SaveManager.h"
#include "run/GameController.h"
#include "scenes/BuildHelpers.h"
#include "scenes/RunBuild.h"
#include "settings/SettingsManager.h"
#include "vehicle/CarRules.h"
#include "weapons/ObstacleHolder.h"
#include "zombies/TurnOffZombies.h"
#include "zombies/ZombieManager.h"

using dh::Scene;
using dh::SceneObject;
using namespace scenebuild;

namespace {

// Every zombie may run three routines at once (haptics, run delay, fall); the tables are
// filled up front so that a frame never grows them.
void ReserveRunTables(Scene& s, const RunContent& c) {
  // With 20 ordinary zombies, 1 boss, 2 mini-bosses, 5 chubby ones and 3 bombs this gives 28 * 3 +
  // 3 + 64 = 151 slots. A new zombie kind has to join this sum, or its routines are not counted.
  int zombies = c.ordinary.count + c.boss.count + c.miniBoss.count + c.chubby.count;
  s.Routines().Reserve(static_cast<std::size_t>(zombies * 3 + c.bombs.count + 64));
  dh::TweenManager::Get().Reserve(256);
}

void SetUpPhysics(Scene& s) {
  // These rules hold for whole layers, so an object is affected by the layer it is on at the
  // moment. A zombie moved to the lying layer stops blocking the car without any change to its
  // colliders.
  dh::PhysicsWorld& physics = s.System<dh::PhysicsWorld>();
  // The car passes through what has exploded or fallen.
  physics.IgnoreLayerCollision(GameLayers::kCar, GameLayers::kFallen);
  physics.IgnoreLayerCollision(GameLayers::kCar, GameLayers::kLyingZombie);
  // Weapons take standing zombies and crates for targets; a range overlapping a heap of
  // tumbling bones cost the step a pair per bone and weapon.
  physics.IgnoreLayerCollision(GameLayers::kWeaponRange, GameLayers::kRagdoll);
  // The ranges ride on the car, always overlapping it and each other: pairs nobody reads.
  physics.IgnoreLayerCollision(GameLayers::kWeaponRange, GameLayers::kCar);
  // A layer paired with itself turns off contacts between its own members, here one weapon range
  // against another.
  physics.IgnoreLayerCollision(GameLayers::kWeaponRange, GameLayers::kWeaponRange);
  // Falling bodies and ragdolls look the same with six solver passes, and the step is the
  // scene's biggest cost.
  physics.SetSolverIterations(6);
}

void BuildGameController(Scene& s, RunBuild& b, const RunContent& c) {
  SceneObject& gcObj = s.CreateObject("GameController");
  b.gc = &gcObj.Add<GameController>();
  GameController& gc = *b.gc;
  static_cast<GameControllerTunables&>(gc) = c.gameController;
  gc.EmmisionMaterial.color = glm::vec4(1.0f);
  gc.EmmisionMaterial.emission = true;
  gc.EmmisionMaterial.emissionColor = glm::vec4(c.hitGlowColor, 1.0f);
}

void BuildZombieManager(Scene& s, RunBuild& b, const RunContent& c) {
  SceneObject& zmObj = s.CreateObject("ZombieManager");
  b.zm = &zmObj.Add<ZombieManager>();
  static_cast<ZombieHpScales&>(*b.zm) = c.hpScales;
  b.zm->zombieMeshes = c.bodies;
}

SceneObject& BuildCameraAndSun(Scene& s, RunBuild& b, const RunContent& c) {
  SceneObject& camObj = s.CreateObject("Main Camera");
  camObj.SetTag(dh::Camera::kMainCameraTag);
  camObj.GetTransform().SetPositionAndRotation(c.cameraPosition, dh::Euler(c.cameraEuler));
  b.cam = &camObj.Add<dh::Camera>(dh::CameraDef{.fieldOfView = c.cameraFov,
                                                .farClip = c.cameraFarClip,
                                                .clearColor = glm::vec4(c.skyColor, 1.0f)});
  b.gc->Cam3D = b.cam;

  SceneObject& sun = s.CreateObject("Sun");
  sun.GetTransform().SetRotation(dh::Euler(c.sunEuler));
  sun.Add<dh::Light>(dh::LightDef{.intensity = c.sunIntensity});
  return camObj;
}

// Each loop gets a child object of its own, so one can be switched without touching the other.
// With playOnEnable set, enabling the source is what starts the sound.
dh::AudioSource& MakeLoop(Scene& s, SceneObject& parent, const char* name, const char* clip,
                          float volume) {
  return MakeEmpty(s, name, &parent, {})
      .Add<dh::AudioSource>(dh::AudioSourceDef{.clip = GameSounds::Bank().Clip(clip),
                                               .volume = volume,
                                               .loop = true,
                                               .playOnEnable = true,
                                               .music = true});
}

void BuildRunAudio(Scene& s, GameController& gc, const RunContent& c) {
  const dh::SoundBank& bank = GameSounds::Bank();
  SceneObject& audio = s.CreateObject("RunAudio");
  gc.MetalAS = &MakeLoop(s, audio, "MetalAS", "metal", c.loopVolume);
  gc.EngineAS = &MakeLoop(s, audio, "EngineAS", "engine", c.loopVolume);
  // This source gets no clip here. The click, coin and refuse clips are given to the controller
  // separately, next to it.
  gc.AsClick = &MakeEmpty(s, "AsClick", &audio, {}).Add<dh::AudioSource>();
  gc.ClickClip = bank.Clip("click");
  gc.CoinClip = bank.Clip("coin");
  gc.NegativeClip = bank.Clip("refuse");
}

// What shows at the car travels with the camera, which follows the car along X.
void BuildAtTheCar(Scene& s, GameController& gc, SceneObject& camObj, const RunContent& c) {
  const dh::SoundBank& bank = GameSounds::Bank();
  const glm::vec3 carSpot = c.carSpot;
  SceneObject& gasCan = s.CreateObject("GasCan");
  gasCan.GetTransform().SetPosition(carSpot + c.gasCanOffset);
  gasCan.SetParent(&camObj, true);
  gasCan.Add<dh::MeshRenderer>(
      dh::MeshRendererDef{.material = Mat(c.gasCanColor), .size = c.gasCanSize});
  gc.GasCan = &gasCan.Add<dh::AudioSource>(dh::AudioSourceDef{.clip = bank.Clip("gascan")});
  gasCan.SetActive(false);

  SceneObject& explosion = s.CreateObject("CarExplosion");
  explosion.GetTransform().SetPosition(carSpot);
  explosion.SetParent(&camObj, true);
  gc.AsExplosion = &explosion.Add<dh::AudioSource>(
      dh::AudioSourceDef{.clip = bank.Clip("explosion"), .playOnEnable = true});
  explosion.Add<dh::ParticleEffect>(c.effects.carExplosion);
  explosion.SetActive(false);

  SceneObject& blast = s.CreateObject("CarBlast");
  blast.GetTransform().SetPosition(carSpot);
  blast.SetParent(&camObj, true);
  ObstacleHolder& carBlast = blast.Add<ObstacleHolder>();
  carBlast.isExplosive = true;
  // The car goes up like a bigger bomb.
  static_cast<ObstacleTunables&>(carBlast) = c.bombs;
  carBlast.explosionRadius *= CarRules::kBlastRadiusOverBomb;
  gc.BarrelCarExplosionPhysics = &carBlast;
}

// The ground: the zombies' walkable rectangle, moved under the car at every stop.
void BuildGround(Scene& s, RunBuild& b, const RunContent& c) {
  SceneObject& ground = s.CreateObject("PlaneGround");
  b.ground = &ground;
  b.gc->PlaneGround = &ground;
  ground.Add<dh::NavSurface>(dh::NavSurfaceDef{.size = c.groundSize, .maxAgents = 128});
  ground.Add<dh::PlaneCollider>();
  ground.Add<dh::MeshRenderer>(dh::MeshRendererDef{.mesh = dh::PrimitiveMesh::Plane,
                                                   .material = Mat(c.groundColor),
                                                   .size = {c.groundSize.x / 10.0f, 1.0f, 8.0f},
                                                   .offset = {0.0f, -0.03f, 0.0f}});
  SceneObject& barrier =
      MakeEmpty(s, "Barrier", &ground, {c.barrierAhead, c.barrierHeight * 0.5f, 0.0f});
  barrier.Add<dh::BoxCollider>(
      dh::BoxColliderDef{.size = {1.0f, c.barrierHeight, c.barrierWidth}, .isTrigger = true});
  barrier.Add<dh::BoxCollider>(dh::BoxColliderDef{.size = {1.0f, c.barrierHeight, c.barrierWidth}});
  barrier.Add<TurnOffZombies>();
}

// Spawn points of the ride zombies: a grid centred on the anchor.
void BuildSpawnPoints(Scene& s, RunBuild& b, const RunContent& c) {
  SceneObject& anchor = s.CreateObject("ZombiesPositionsObject");
  anchor.GetTransform().SetPosition(c.gameController.SpawnerOffsetPosition);
  b.spawnAnchor = &anchor;
  b.gc->ZombiesPositionsObject = &anchor;
  for (int i = 0; i < c.spawnAlongRoad; ++i)
    for (int j = 0; j < c.spawnAcrossRoad; ++j) {
      glm::vec3 p((i - (c.spawnAlongRoad - 1) * 0.5f) * c.spawnSpacing.x, 0.0f,
                  (j - (c.spawnAcrossRoad - 1) * 0.5f) * c.spawnSpacing.y);
      b.spawnPoints.push_back(&MakeEmpty(s, "SpawnPoint", &anchor, p));
    }
  b.zm->ZombiePositionsAlternatives = b.spawnPoints;
}

}  // namespace

void BuildCore(Scene& s, RunBuild& b) {
  const RunContent& c = *b.content;
  if (b.bootedDirectly) {
    s.CreateObject("SaveManager").Add<SaveManager>();
    // No menu came first to apply the saved quality and frame rate, nor to hear the SDK's
    // start-up: the settings component does both here too, with no screen of its own.
    s.CreateObject("SettingsManager").Add<SettingsManager>();
  }
  ReserveRunTables(s, c);
  SetUpPhysics(s);
  BuildGameController(s, b, c);
  BuildZombieManager(s, b, c);
  SceneObject& camObj = BuildCameraAndSun(s, b, c);
  BuildRunAudio(s, *b.gc, c);
  BuildAtTheCar(s, *b.gc, camObj, c);
  BuildGround(s, b, c);
  BuildSpawnPoints(s, b, c);
}
