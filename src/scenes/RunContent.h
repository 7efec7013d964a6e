#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "scenes/HudContent.h"
#include "scenes/PuzzleContent.h"
#include "cards/Upgrade.h"
#include "platform/ui/PictureLibrary.h"
#include "platform/render/ParticleEffect.h"
#include "scenes/ZombieRigContent.h"
#include "zombies/ZombieBodyMesh.h"

struct DecorContent;

// Everything content/*.json says about the run scene, checked and typed. The scene builder
// reads nothing else.
struct RunContent {
  // The primitive of a model part, parsed once from "box", "cylinder", "sphere", "capsule".
  enum class PartShape { Box, Cylinder, Sphere, Capsule };
  // The content word of a shape, which also names the part's object.
  static const char* ShapeName(PartShape shape);
  // How a weapon fires, parsed once from "single", "shotgun", "grenade", "flare" (a grenade
  // launcher whose upgrades add no grenades) or "rocket"; decides its kind flags.
  enum class WeaponKind { Single, Shotgun, Grenade, Flare, Rocket };

  // One primitive of a model.
  struct Part {
    PartShape shape = PartShape::Box;
    glm::vec3 position{0.0f};
    glm::vec3 size{1.0f};
    glm::vec3 euler{0.0f};
    glm::vec3 color{1.0f};
    bool glow = false;
  };
  struct Wheel {
    glm::vec3 position{0.0f};
    float radius = 0.5f;
    float width = 0.4f;
  };
  struct Car {
    std::string name;
    int CarHP = 100;
    int CarArmor = 0;  // whole per cent of every hit blocked
    int CarFuel = 100;
    int CarMaxFuel = 100;
    float speed = 10.0f;
    float TimeToLoseFuel = 10.0f;
    float TimeToCarSlowWhenOutOfFuel = 2.0f;
    float smoothSpeed = 0.125f;
    int zombieSpawnCount = 5;
    float timeToSpawnWave = 4.0f;
    float mass = 800.0f;
    float drag = 8.0f;
    glm::vec3 colliderCenter{0.0f};
    glm::vec3 colliderSize{1.0f};
    glm::vec3 triggerCenter{0.0f};
    glm::vec3 triggerSize{1.0f};
    glm::vec3 mount{0.0f};       // MountedWeaponPosition, local to the car
    glm::vec3 agentPoint{0.0f};  // CarObjectForAgents, local to the car
    glm::vec3 fire{0.0f};        // FireObject, local to the car
    float cameraOffsetX = -12.0f;
    glm::vec3 wheelColor{0.1f};
    glm::vec3 hubColor{0.7f};
    glm::vec3 hubShare{1.1f, 1.2f, 0.3f};  // of the wheel's width, radius and radius
    std::vector<Part> body;
    std::vector<Wheel> wheels;
  };
  // What a weapon fires: "bullet" (also shotgun pellets), "laser", "grenade" or "rocket".
  struct Projectile {
    std::string kind = "bullet";
    glm::vec3 size{0.1f, 0.1f, 0.5f};  // along its flight: Z
    glm::vec3 color{1.0f, 0.85f, 0.4f};
    float explosionRadius = 5.0f;  // grenades and rockets
    float trailWidth = 0.12f;
    float trailTime = 0.12f;
    glm::vec3 trailColor{1.0f, 0.8f, 0.4f};
  };
  struct Weapon {
    std::string name;
    WeaponKind kind = WeaponKind::Single;
    int myDamage = 1;
    int totalCritChance = 0;
    float delayBetweenProjectileShooting = 0.1f;
    float bulletSpeed = 100.0f;
    float range = 20.0f;  // radius of the range volume
    int numberOfGrenades = 3;
    float shotGunSpreadAngle = 10.0f;
    int shotgunProjectilesAmount = 5;
    int InstantiateMultiplier = 4;  // hit effects of each kind per pooled projectile
    Projectile projectile;
    glm::vec3 muzzle{0.0f};
    std::vector<Part> model;
  };
  // A crate or an explosive barrel standing on a road segment.
  struct Obstacle {
    bool explosive = false;
    glm::vec3 position{0.0f};  // local to the segment's start
  };
  struct Segment {
    float length = 30.0f;
    glm::vec3 color{0.3f};
    std::vector<Part> props;  // local to the segment's start
    std::vector<Obstacle> obstacles;
  };
  struct Map {
    std::string name;
    float roadWidth = 10.0f;
    glm::vec3 roadColor{0.2f};
    std::vector<Segment> segments;
    // The distance a re-laid segment jumps: the ring's whole length, so the road is seamless.
    float RingLength() const {
      float sum = 0.0f;
      for (const Segment& s : segments) sum += s.length;
      return sum;
    }
  };
  struct ZombieKind {
    int count = 0;
    int myMaxHp = 250;
    int myDamage = 5;
    int myStartLevel = 1;
    float distanceOffset = 3.0f;
    float rotationSpeed = 10.0f;
    float HpIncreaseByLevel = 0.04f;
    float bodyScale = 1.0f;  // model size before the game's own scale (1.3, 1.8)
    bool AmIBoss = false;
    glm::vec3 tint{1.0f};
  };
  // An alternative body ("mesh") that ordinary zombies take at random.
  using Body = ZombieBodyMesh;
  struct Bombs {
    int count = 0;
    float explosionRadius = 5.0f;
    float explosionForce = 700.0f;
    float mass = 20.0f;
    float radius = 0.5f;
    float height = 1.2f;
    glm::vec3 color{0.75f, 0.12f, 0.08f};
  };

  // A catalogue entry as upgrades.json gives it: the icon is registered by name when the
  // scene is built.
  struct UpgradeEntry {
    Upgrade upgrade;
    std::string iconName;
    dh::PictureDef iconLook;
  };

  // run.json
  int WinWave = 1;
  int maxWaveCount = 15;
  int ballsCount = 0;
  int zombieSpawnCount = 5;
  glm::vec3 SpawnerOffsetPosition{60.0f, 0.0f, 1.0f};
  float YPosPuzzleGame = 0.0f;
  glm::vec3 cameraPosition{-12.0f, 14.0f, 0.0f};  // the car's start is the origin
  glm::vec3 cameraEuler{30.0f, 90.0f, 0.0f};
  float cameraFov = 60.0f;
  float cameraFarClip = 400.0f;
  glm::vec3 skyColor{0.55f, 0.7f, 0.85f};
  glm::vec3 sunEuler{50.0f, 60.0f, 0.0f};
  float sunIntensity = 1.0f;
  glm::vec3 carSpot{0.0f, 1.5f, 0.0f};  // where the car's explosion shows, by the camera
  glm::vec3 gasCanOffset{2.0f, 2.5f, 2.5f};  // from carSpot
  glm::vec3 gasCanSize{0.5f, 0.7f, 0.3f};
  glm::vec3 gasCanColor{0.85f, 0.1f, 0.08f};
  glm::vec3 hitGlowColor{0.9f, 0.15f, 0.05f};
  float loopVolume = 0.2f;
  glm::vec2 groundSize{500.0f, 30.0f};  // walkable rectangle along X and across Z
  glm::vec3 groundColor{0.3f, 0.4f, 0.25f};
  float barrierAhead = 245.0f;  // the barrier wall's distance ahead of the ground's centre
  float barrierWidth = 40.0f;   // across the road
  float barrierHeight = 3.0f;
  int healthBars = 10;
  int spawnAlongRoad = 8;
  int spawnAcrossRoad = 4;
  glm::vec2 spawnSpacing{5.0f, 3.0f};

  // cars.json, weapons.json, maps.json
  std::vector<Car> cars;
  std::vector<Weapon> mainWeapons;
  std::vector<Weapon> cardWeapons;  // catalogue order
  std::vector<Map> maps;

  // zombies.json
  ZombieKind ordinary, boss, miniBoss, chubby;
  int zombieHpScale = 33;
  int BossHpScale = 50;
  int MiniBossHpScale = 38;
  int ChubbyHpScale = 42;
  std::vector<Body> bodies;
  Bombs bombs;
  nlohmann::ordered_json animator;

  // upgrades.json, in catalogue order
  std::vector<UpgradeEntry> upgrades;  // the zombies' state machine, as AnimatorController reads it
  // upgrades.json "offer": the card panel's slots, stars per slot and the reroll's price
  struct CardOffer {
    int cardSlots = 3;
    int stars = 5;
    int rerollPrice = 50;
  };
  CardOffer offer;
  // upgrades.json "limits": the most of every hit armor blocks, and of every cooldown the
  // attack-speed cards cut, in whole per cent
  int armorMaxPercent = 0;
  int attackSpeedMaxPercent = 0;

  // effects.json: the particle effects of the car and the bombs.
  struct Effects {
    dh::ParticleEffectDef carExplosion;
    dh::ParticleEffectDef carFire;
    dh::ParticleEffectDef bombExplosion;
  };
  Effects effects;
  // hud.json: the HUD's layout.
  HudContent hud;
  // zombie_rig.json: every zombie's hit volumes, agent and ragdoll.
  ZombieRigContent zombieRig;
  // decor.json: turning props, flickering lamps and circle layouts of the maps.
  std::shared_ptr<const DecorContent> decor;
  // puzzle.json
  PuzzleContent puzzle;

  int SpawnPointCount() const { return spawnAlongRoad * spawnAcrossRoad; }
};
