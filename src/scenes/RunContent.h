#pragma once
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "cards/Upgrade.h"
#include "game/TunableField.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/PictureLibrary.h"
#include "run/GameControllerTunables.h"
#include "scenes/HudContent.h"
#include "scenes/PuzzleContent.h"
#include "scenes/ZombieRigContent.h"
#include "vehicle/CarLimits.h"
#include "vehicle/CarTunables.h"
#include "weapons/ObstacleTunables.h"
#include "weapons/ProjectileTunables.h"
#include "weapons/WeaponLevelUp.h"
#include "weapons/WeaponTunables.h"
#include "zombies/ZombieBodyMesh.h"
#include "zombies/ZombieHpScales.h"
#include "zombies/ZombieTunables.h"

struct DecorContent;

// Everything content/*.json says about the run scene, checked and typed. The scene builder
// reads nothing else. The rules are the components' own tunables (CarTunables, WeaponTunables,
// ZombieTunables, ...), held here as the components take them; each struct's kFields table
// names its keys and ranges, and the loader reads every one from it.
struct RunContent {
  // The primitive of a model part, parsed once from "box", "cylinder", "sphere", "capsule".
  enum class PartShape { Box, Cylinder, Sphere, Capsule };
  // The content word of a shape, which also names the part's object.
  static const char* ShapeName(PartShape shape);
  // How a weapon fires, parsed once from "single", "shotgun", "grenade", "flare" (a grenade
  // launcher whose upgrades add no grenades) or "rocket"; decides its kind flags.
  enum class WeaponKind { Single, Shotgun, Grenade, Flare, Rocket };

  // One primitive of a model (its shape is read on its own: a word).
  struct Part {
    PartShape shape = PartShape::Box;
    glm::vec3 position;
    glm::vec3 size;
    glm::vec3 euler;
    glm::vec3 color;
    bool glow;

    static constexpr float kPlace = tunable::kMaxPlace;
    static constexpr float kAngle = tunable::kMaxAngle;
    static constexpr auto kFields = std::tuple{
        tunable::Optional("position", &Part::position, -kPlace, kPlace, glm::vec3(0.0f)),
        tunable::Required("size", &Part::size, tunable::kMinSize, tunable::kMaxSize),
        tunable::Optional("euler", &Part::euler, -kAngle, kAngle, glm::vec3(0.0f)),
        tunable::Required("color", &Part::color, 0.0f, 1.0f),
        tunable::Optional("glow", &Part::glow, false),
    };
    Part() { tunable::SetDefaults(*this); }
  };
  struct Wheel {
    glm::vec3 position;
    float radius;
    float width;
    static constexpr auto kFields = std::tuple{
        tunable::Required("position", &Wheel::position, -tunable::kMaxPlace, tunable::kMaxPlace),
        tunable::Required("radius", &Wheel::radius, tunable::kMinSize, tunable::kMaxSize),
        tunable::Required("width", &Wheel::width, tunable::kMinSize, tunable::kMaxSize),
    };
    Wheel() { tunable::SetDefaults(*this); }
  };
  // A car: its rules (CarTunables, which its CarMovement takes whole) and its model.
  struct Car : CarTunables {
    std::string name;
    float mass;
    float drag;
    glm::vec3 colliderCenter;
    glm::vec3 colliderSize;
    glm::vec3 triggerCenter;
    glm::vec3 triggerSize;
    glm::vec3 mount;       // MountedWeaponPosition, local to the car
    glm::vec3 agentPoint;  // CarObjectForAgents, local to the car
    glm::vec3 fire;        // FireObject, local to the car
    float cameraOffsetX;
    glm::vec3 wheelColor;
    glm::vec3 hubColor;
    glm::vec3 hubShare;  // of the wheel's width, radius and radius
    std::vector<Part> body;
    std::vector<Wheel> wheels;

    static constexpr float kPlace = tunable::kMaxPlace;
    static constexpr auto kFields = std::tuple{
        tunable::Required("mass", &Car::mass, 0.01f, 1000000.0f),
        tunable::Required("drag", &Car::drag, 0.0f, 100.0f),
        tunable::Required("collider.center", &Car::colliderCenter, -kPlace, kPlace),
        tunable::Required("collider.size", &Car::colliderSize, tunable::kMinSize,
                          tunable::kMaxSize),
        tunable::Required("trigger.center", &Car::triggerCenter, -kPlace, kPlace),
        tunable::Required("trigger.size", &Car::triggerSize, tunable::kMinSize, tunable::kMaxSize),
        tunable::Required("mount", &Car::mount, -kPlace, kPlace),
        tunable::Required("agentPoint", &Car::agentPoint, -kPlace, kPlace),
        tunable::Required("fire", &Car::fire, -kPlace, kPlace),
        tunable::Required("cameraOffsetX", &Car::cameraOffsetX, -kPlace, kPlace),
        tunable::Required("wheelColor", &Car::wheelColor, 0.0f, 1.0f),
        tunable::Required("hub.color", &Car::hubColor, 0.0f, 1.0f),
        tunable::Required("hub.share", &Car::hubShare, 0.01f, 10.0f),
    };
    Car() { tunable::SetDefaults(*this); }
  };
  // What a weapon fires: "bullet" (also shotgun pellets), "laser", "grenade" or "rocket"; its
  // rules (ProjectileTunables) go to each pooled projectile whole.
  struct Projectile : ProjectileTunables {
    std::string kind = "bullet";
    glm::vec3 size;  // along its flight: Z
    glm::vec3 color;
    float trailWidth;
    float trailTime;
    glm::vec3 trailColor;  // the projectile's colour when left out

    static constexpr auto kFields = std::tuple{
        tunable::Required("size", &Projectile::size, tunable::kMinSize, tunable::kMaxSize),
        tunable::Required("color", &Projectile::color, 0.0f, 1.0f),
        tunable::Optional("trailWidth", &Projectile::trailWidth, 0.001f, tunable::kMaxSize, 0.12f),
        tunable::Optional("trailTime", &Projectile::trailTime, 0.001f, tunable::kMaxSeconds, 0.12f),
    };
    Projectile() { tunable::SetDefaults(*this); }
  };
  // A weapon: its rules (WeaponTunables, which its WeaponController takes whole), its kind, its
  // range and its model.
  struct Weapon : WeaponTunables {
    std::string name;
    WeaponKind kind = WeaponKind::Single;
    float range;  // radius of the range volume
    Projectile projectile;
    glm::vec3 muzzle;
    std::vector<Part> model;

    static constexpr auto kFields = std::tuple{
        tunable::Required("range", &Weapon::range, 0.01f, tunable::kMaxPlace),
        tunable::Required("muzzle", &Weapon::muzzle, -tunable::kMaxPlace, tunable::kMaxPlace),
    };
    Weapon() { tunable::SetDefaults(*this); }
  };
  // A crate or an explosive barrel standing on a road segment.
  struct Obstacle {
    bool explosive = false;
    glm::vec3 position{0.0f};  // local to the segment's start
  };
  struct Segment {
    float length;
    glm::vec3 color;
    std::vector<Part> props;  // local to the segment's start
    std::vector<Obstacle> obstacles;

    static constexpr auto kFields = std::tuple{
        tunable::Required("length", &Segment::length, 0.1f, tunable::kMaxSize),
        tunable::Required("color", &Segment::color, 0.0f, 1.0f),
    };
    Segment() { tunable::SetDefaults(*this); }
  };
  struct Map {
    std::string name;
    float roadWidth;
    glm::vec3 roadColor;
    std::vector<Segment> segments;

    static constexpr auto kFields = std::tuple{
        tunable::Required("roadWidth", &Map::roadWidth, 0.1f, tunable::kMaxSize),
        tunable::Required("roadColor", &Map::roadColor, 0.0f, 1.0f),
    };
    Map() { tunable::SetDefaults(*this); }
    // The distance a re-laid segment jumps: the ring's whole length, so the road is seamless.
    float RingLength() const {
      float sum = 0.0f;
      for (const Segment& s : segments) sum += s.length;
      return sum;
    }
  };
  // A zombie pool: its size and its members' look, and their rules (ZombieTunables, which every
  // member's ZombieController takes whole).
  struct ZombieKind : ZombieTunables {
    int count;
    float bodyScale;  // model size before the game's own scale (1.3, 1.8)
    glm::vec3 tint;

    static constexpr auto kFields = std::tuple{
        tunable::Required("count", &ZombieKind::count, 0, 10000),
        tunable::Required("bodyScale", &ZombieKind::bodyScale, 0.01f, 100.0f),
        tunable::Optional("tint", &ZombieKind::tint, 0.0f, 1.0f, glm::vec3(1.0f)),
    };
    ZombieKind() { tunable::SetDefaults(*this); }
  };
  // An alternative body ("mesh") that ordinary zombies take at random.
  using Body = ZombieBodyMesh;
  // The bombs of the ride groups: the pool's size, the body and the blast (ObstacleTunables,
  // which each bomb's ObstacleHolder takes whole).
  struct Bombs : ObstacleTunables {
    int count;
    float mass;
    float radius;
    float height;
    glm::vec3 color;

    static constexpr auto kFields = std::tuple{
        tunable::Required("count", &Bombs::count, 0, 10000),
        tunable::Required("mass", &Bombs::mass, 0.01f, 100000.0f),
        tunable::Required("radius", &Bombs::radius, tunable::kMinSize, 100.0f),
        tunable::Required("height", &Bombs::height, tunable::kMinSize, 100.0f),
        tunable::Required("color", &Bombs::color, 0.0f, 1.0f),
    };
    Bombs() { tunable::SetDefaults(*this); }
  };

  // A catalogue entry as upgrades.json gives it: the icon is registered by name when the
  // scene is built.
  struct UpgradeEntry {
    Upgrade upgrade;
    std::string iconName;
    dh::PictureDef iconLook;
  };
  // upgrades.json "offer": the card panel's slots, stars per slot and the reroll's price.
  struct CardOffer {
    int cardSlots;
    int stars;
    int rerollPrice;

    static constexpr auto kFields = std::tuple{
        tunable::Optional("cardSlots", &CardOffer::cardSlots, 1, 6, 3),
        tunable::Optional("stars", &CardOffer::stars, 1, 10, 5),
        tunable::Optional("rerollPrice", &CardOffer::rerollPrice, 0, 1000000000, 50),
    };
    CardOffer() { tunable::SetDefaults(*this); }
  };

  // run.json "GameController": the run controller's rules.
  GameControllerTunables gameController;
  // run.json, the rest: the scene around the run, in this table.
  glm::vec3 cameraPosition;  // the car's start is the origin
  glm::vec3 cameraEuler;
  float cameraFov;
  float cameraFarClip;
  glm::vec3 skyColor;
  glm::vec3 sunEuler;
  float sunIntensity;
  glm::vec3 carSpot;       // where the car's explosion shows, by the camera
  glm::vec3 gasCanOffset;  // from carSpot
  glm::vec3 gasCanSize;
  glm::vec3 gasCanColor;
  glm::vec3 hitGlowColor;
  float loopVolume;
  glm::vec2 groundSize;  // walkable rectangle along X and across Z
  glm::vec3 groundColor;
  float barrierAhead;  // the barrier wall's distance ahead of the ground's centre
  float barrierWidth;  // across the road
  float barrierHeight;
  int healthBars;
  int spawnAlongRoad;
  int spawnAcrossRoad;
  glm::vec2 spawnSpacing;

  static constexpr float kPlace = tunable::kMaxPlace;
  static constexpr float kAngle = tunable::kMaxAngle;
  static constexpr auto kFields = std::tuple{
      tunable::Required("camera.position", &RunContent::cameraPosition, -kPlace, kPlace),
      tunable::Required("camera.euler", &RunContent::cameraEuler, -kAngle, kAngle),
      tunable::Required("camera.fov", &RunContent::cameraFov, 1.0f, 179.0f),
      tunable::Required("camera.farClip", &RunContent::cameraFarClip, 1.0f, 100000.0f),
      tunable::Required("camera.sky", &RunContent::skyColor, 0.0f, 1.0f),
      tunable::Required("sun.euler", &RunContent::sunEuler, -kAngle, kAngle),
      tunable::Required("sun.intensity", &RunContent::sunIntensity, 0.0f, 10.0f),
      tunable::Required("atTheCar.spot", &RunContent::carSpot, -kPlace, kPlace),
      tunable::Required("atTheCar.gasCanOffset", &RunContent::gasCanOffset, -kPlace, kPlace),
      tunable::Required("atTheCar.gasCanSize", &RunContent::gasCanSize, tunable::kMinSize,
                        tunable::kMaxSize),
      tunable::Required("atTheCar.gasCanColor", &RunContent::gasCanColor, 0.0f, 1.0f),
      tunable::Required("hitGlow.color", &RunContent::hitGlowColor, 0.0f, 1.0f),
      tunable::Required("sound.loopVolume", &RunContent::loopVolume, 0.0f, 1.0f),
      tunable::Required("ground.size", &RunContent::groundSize, 0.1f, 100000.0f),
      tunable::Required("ground.color", &RunContent::groundColor, 0.0f, 1.0f),
      tunable::Required("barrier.ahead", &RunContent::barrierAhead, 0.01f, 100000.0f),
      tunable::Required("barrier.width", &RunContent::barrierWidth, 0.01f, tunable::kMaxSize),
      tunable::Required("barrier.height", &RunContent::barrierHeight, 0.01f, tunable::kMaxSize),
      tunable::Required("healthBars.count", &RunContent::healthBars, 1, 1000),
      tunable::Required("spawnPoints.alongRoad", &RunContent::spawnAlongRoad, 1, 1000),
      tunable::Required("spawnPoints.acrossRoad", &RunContent::spawnAcrossRoad, 1, 1000),
      tunable::Required("spawnPoints.spacing", &RunContent::spawnSpacing, 0.01f, 100.0f),
  };
  RunContent() { tunable::SetDefaults(*this); }

  // cars.json, weapons.json, maps.json
  std::vector<Car> cars;
  std::vector<Weapon> mainWeapons;
  std::vector<Weapon> cardWeapons;  // catalogue order
  std::vector<Map> maps;
  ObstacleTunables roadBarrel;  // maps.json "barrel": the barrels standing on the road

  // zombies.json
  ZombieKind ordinary, boss, miniBoss, chubby;
  ZombieHpScales hpScales;
  std::vector<Body> bodies;
  Bombs bombs;
  nlohmann::ordered_json animator;  // the zombies' state machine, as AnimatorController reads it

  // upgrades.json, in catalogue order
  std::vector<UpgradeEntry> upgrades;
  CardOffer offer;
  // upgrades.json "limits": the most of every hit armor blocks, and of every cooldown the
  // attack-speed cards cut, in whole per cent
  CarLimits limits;
  // upgrades.json "weaponLevelUp": what buying an owned weapon's card again does
  WeaponLevelUp weaponLevelUp;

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
