/*
 * Turns the run's content into a scene by queuing small build steps on a SceneBuild. BuildRunScene
 * loads the content and parses the zombie animator at once, then adds slices that share one
 * RunBuild, where each leaves pointers for the later ones. The core comes first, then UI, maps,
 * decor, cars, weapons, zombies, bombs and the puzzle. Wire hands the collected lists to the
 * GameController only after the slices that fill them. Pooled objects and map segments are made
 * switched off and wait for the run to use them.
 */
#include "scenes/RunScene.h"

#include <string>
#include <vector>

#include "game/GameLayers.h"

#include "game/GameSounds.h"
#include "game/GameTags.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/ui/PictureLibrary.h"
#include "puzzle/GameManager.h"
#include "run/GameController.h"
#include "run/MapOffsetHolder.h"
#include "scenes/BuildCar.h"
#include "scenes/BuildCards.h"
#include "scenes/BuildCore.h"
#include "scenes/BuildHelpers.h"
#include "scenes/BuildHud.h"
#include "scenes/BuildPuzzle.h"
#include "scenes/BuildZombie.h"
#include "scenes/ContentError.h"
#include "scenes/RunAssets.h"
#include "scenes/RunBuild.h"
#include "scenes/RunContentLoader.h"
#include "scenes/RunDecor.h"
#include "scenes/RunEndBuild.h"
#include "scenes/RunWeaponParts.h"
#include "weapons/ObstacleHolder.h"
#include "weapons/WeaponController.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieManager.h"

using dh::Scene;
using dh::SceneObject;
using namespace scenebuild;

namespace {

// Slice sizes trade the length of one step against the number of steps: larger values mean fewer,
// longer steps in the load.
constexpr int kZombiesPerSlice = 8;
constexpr int kBallsPerSlice = 125;

// --- slice per map: the segments of one road ring ---

void BuildMap(Scene& s, RunBuild& b, std::size_t index) {
  const RunContent::Map& map = b.content->maps[index];
  MapPartsHolder holder;
  const float ring = map.RingLength();
  // Laid from two segments behind the car's start, so it starts on the third.
  float x = -(map.segments[0].length + map.segments[1].length);
  // With lengths 40, 30 and 50, x starts at -70 and the segments begin at -70, -30 and 0, so the
  // third begins at the origin. The map needs at least two segments for this start.
  for (const RunContent::Segment& seg : map.segments) {
    SceneObject& segment = s.CreateObject(map.name + " segment");
    segment.GetTransform().SetLocalPosition({x, 0.0f, 0.0f});
    MapOffsetHolder& part = segment.Add<MapOffsetHolder>();
    // Every segment of the map gets the same offset, the length of the ring, so segments moved on
    // by it keep their order and spacing.
    part.xOffset = ring;
    // A segment's origin is its near end, so ground and road are centred half a length further on.
    // The ground lies 0.01 lower than the road, which keeps the two surfaces from flickering where
    // they overlap.
    SceneObject& ground = MakeEmpty(s, "Ground", &segment, {seg.length * 0.5f, -0.01f, 0.0f});
    ground.Add<dh::MeshRenderer>(
        dh::MeshRendererDef{.material = Mat(seg.color), .size = {seg.length, 0.02f, 60.0f}});
    SceneObject& road = MakeEmpty(s, "Road", &segment, {seg.length * 0.5f, 0.0f, 0.0f});
    road.Add<dh::MeshRenderer>(dh::MeshRendererDef{.material = Mat(map.roadColor),
                                                   .size = {seg.length, 0.02f, map.roadWidth}});
    for (const RunContent::Part& p : seg.props) MakePart(s, segment, p, 0);
    for (const RunContent::Obstacle& o : seg.obstacles)
      BuildRoadObstacle(s, segment, o, b.content->roadBarrel);
    // The trigger covers the first unit of the segment, from x 0 to 1, and reaches 2 units past
    // the road on each side.
    SceneObject& trigger = MakeEmpty(s, "MapPartTrigger", &segment, {0.5f, 2.0f, 0.0f});
    trigger.SetTag(GameTags::kMapPart);
    trigger.Add<dh::BoxCollider>(
        dh::BoxColliderDef{.size = {1.0f, 4.0f, map.roadWidth + 4.0f}, .isTrigger = true});
    part.MyColliderObject = &trigger;
    // Only the level's map is switched on, by the run controller.
    segment.SetActive(false);
    // Parts keep the order of the content's segments, and the decoration finds its segment by that
    // index.
    holder.parts.push_back(&part);
    x += seg.length;
  }
  b.maps.push_back(std::move(holder));
}

// --- weapons ---

WeaponController& BuildWeapon(Scene& s, const RunContent::Weapon& w, const WeaponLevelUp& levelUp) {
  const dh::SoundBank& bank = GameSounds::Bank();
  SceneObject& root = s.CreateObject("Weapon " + w.name);
  for (const RunContent::Part& p : w.model) MakePart(s, root, p, 0);
  // The range rides on a kinematic body: a static volume moved every frame would wake every
  // body lying inside it.
  root.Add<dh::RigidBody>(dh::RigidBodyDef{.isKinematic = true, .useGravity = false});
  root.Add<dh::SphereCollider>(dh::SphereColliderDef{.radius = w.range, .isTrigger = true});
  root.SetLayer(GameLayers::kWeaponRange);
  WeaponController& weapon = root.Add<WeaponController>();
  // Copies the tunables base only; the component's own fields are set one by one below.
  static_cast<WeaponTunables&>(weapon) = w;
  weapon.levelUp = levelUp;
  using Kind = RunContent::WeaponKind;
  weapon.IsMainWeapon = w.kind == Kind::Single;
  weapon.IsShotgun = w.kind == Kind::Shotgun;
  // A flare gun sets two flags, IsGrenadeLauncher and IsFlareGun, so a test of the first alone
  // matches it too.
  weapon.IsGrenadeLauncher = w.kind == Kind::Grenade || w.kind == Kind::Flare;
  weapon.IsFlareGun = w.kind == Kind::Flare;
  weapon.isRocketLauncher = w.kind == Kind::Rocket;
  weapon.BulletTemplate = ProjectileTemplateFor(w.projectile);
  weapon.BloodExplosionTemplate = BloodExplosionTemplate();
  weapon.GroundHitTemplate = GroundHitTemplate();
  weapon.ProjectileStartTransform = &MakeEmpty(s, "Muzzle", &root, w.muzzle);
  weapon.muzzleFlash = &AddMuzzleFlash(*weapon.ProjectileStartTransform);
  // The first child is the first model part, because the model is built before the muzzle. Keep
  // that order, or the shooting animation would get the wrong transform.
  weapon.WeaponAnimationTransform = root.ChildCount() > 0 ? root.Child(0) : nullptr;
  weapon.ShootAudio = &root.Add<dh::AudioSource>();
  weapon.ShootClips = {bank.Clip(w.kind == Kind::Single ? "shot" : "shot_heavy")};
  return weapon;
}

void BuildWeapons(Scene& s, RunBuild& b) {
  const WeaponLevelUp& levelUp = b.content->weaponLevelUp;
  for (const RunContent::Weapon& w : b.content->mainWeapons)
    b.mainWeapons.push_back(&BuildWeapon(s, w, levelUp));
  for (const RunContent::Weapon& w : b.content->cardWeapons)
    b.cardWeapons.push_back(&BuildWeapon(s, w, levelUp));
}

// --- zombies ---

void BuildZombies(Scene& s, RunBuild& b, const RunContent::ZombieKind& kind, ZombieTypes type,
                  std::vector<ZombieController*>& pool, int from, int to) {
  // The range is half open and only counts: from 8 to 16 adds eight zombies to the end of the
  // pool.
  for (int i = from; i < to; ++i) pool.push_back(&BuildZombie(s, b, kind, type));
}

void BuildBombs(Scene& s, RunBuild& b) {
  const RunContent::Bombs& c = b.content->bombs;
  const dh::SoundBank& bank = GameSounds::Bank();
  for (int i = 0; i < c.count; ++i) {
    SceneObject& bomb = s.CreateObject("Bomb");
    bomb.SetTag(GameTags::kCrate);
    ObstacleHolder& holder = bomb.Add<ObstacleHolder>();
    // Kinematic while it stands, so that weapons take it for a target.
    holder.rb = &bomb.Add<dh::RigidBody>(dh::RigidBodyDef{.mass = c.mass, .isKinematic = true});
    // A capsule cannot be shorter than its two round ends, so the height is at least twice the
    // radius: radius 0.5 and height 0.8 give a capsule 1.0 high.
    bomb.Add<dh::CapsuleCollider>(dh::CapsuleColliderDef{.radius = c.radius,
                                                         .height = std::max(c.height, 2 * c.radius),
                                                         .center = {0.0f, c.height * 0.5f, 0.0f}});
    holder.isExplosive = true;
    static_cast<ObstacleTunables&>(holder) = c;
    holder.myMesh = &bomb.Add<dh::MeshRenderer>(
        dh::MeshRendererDef{.mesh = dh::PrimitiveMesh::Cylinder,
                            .material = Mat(c.color),
                            .size = {c.radius * 2.0f, c.height * 0.5f, c.radius * 2.0f},
                            .offset = {0.0f, c.height * 0.5f, 0.0f}});
    holder.MyAs = &bomb.Add<dh::AudioSource>();
    holder.Clips = {bank.Clip("metal_hit")};
    SceneObject& particle = MakeEmpty(s, "Explosion", &bomb, {0.0f, c.height * 0.5f, 0.0f});
    particle.Add<dh::ParticleEffect>(b.content->effects.bombExplosion);
    // The sound plays when its object is switched on, so activating the Explosion object starts
    // effect and sound together, and the object has to stay off until then.
    particle.Add<dh::AudioSource>(
        dh::AudioSourceDef{.clip = bank.Clip("explosion"), .playOnEnable = true});
    particle.SetActive(false);
    holder.Particle = &particle;
    bomb.SetActive(false);
    b.zm->PooledBombObstacles.push_back(&holder);
  }
}

// --- last slice: references between what the slices made ---

void Wire(RunBuild& b) {
  // The controller receives copies of these lists, so anything added to RunBuild after this step
  // would not reach it.
  GameController& gc = *b.gc;
  gc.Maps = b.maps;
  gc.AllCars = b.cars;
  gc.AllMainWeapons = b.mainWeapons;
  gc.CarWeapons = b.cardWeapons;

  std::vector<Upgrade>& catalogue = b.assets->upgrades;
  catalogue.clear();
  // The controller keeps pointers to the catalogue's elements. They are taken in a second loop,
  // once the catalogue is full, because a vector that grows can move its elements. The catalogue
  // lives in the scene's RunAssets and must not be changed in size afterwards.
  catalogue.reserve(b.content->upgrades.size());
  for (const RunContent::UpgradeEntry& e : b.content->upgrades) {
    catalogue.push_back(e.upgrade);
    catalogue.back().icon = dh::PictureLibrary::Register(e.iconName, e.iconLook);
  }
  gc.Upgrades.clear();
  for (const Upgrade& u : catalogue) gc.Upgrades.push_back(&u);
}

}  // namespace

void BuildRunScene(dh::SceneBuild& build, const RunSceneOptions& options) {
  // Each slice captures this shared pointer, so the RunBuild lives until the last slice is gone,
  // long after this function has returned.
  auto b = std::make_shared<RunBuild>();
  b->content = options.content;
  // Content passed in is used as it is, and contentDir is then ignored.
  if (!b->content) {
    std::string dir =
        options.contentDir.empty() ? RunContentLoader::DefaultDirectory() : options.contentDir;
    b->content = std::make_shared<const RunContent>(RunContentLoader::Load(dir));
  }
  b->bootedDirectly = options.bootedDirectly;
  b->ragdolls = options.ragdolls;

  Scene& scene = build.GetScene();
  b->assets = &scene.System<RunAssets>();
  // The assets hold the content as well, so it stays alive with the scene when the slices and
  // their RunBuild are gone.
  b->assets->content = b->content;
  std::string error;
  auto controller = dh::AnimatorController::FromJson(b->content->animator, &error);
  // A broken animator is reported here, before any slice is queued.
  if (!controller) throw ContentError("zombies.json", "animator", error);
  b->assets->zombieAnimator = std::move(*controller);

  build.AddSlice([b](Scene& s) { BuildCore(s, *b); });
  build.AddSlice([b](Scene& s) { BuildHud(s, *b); });
  build.AddSlice([b](Scene& s) { BuildRunEnd(s, *b); });
  build.AddSlice([b](Scene& s) { BuildCards(s, *b); });
  for (std::size_t i = 0; i < b->content->maps.size(); ++i)
    build.AddSlice([b, i](Scene& s) { BuildMap(s, *b, i); });
  // Decoration needs every map's segments, so it follows the map slices.
  build.AddSlice([b](Scene& s) { BuildRunDecor(s, *b); });
  for (std::size_t i = 0; i < b->content->cars.size(); ++i)
    build.AddSlice([b, i](Scene& s) { BuildCar(s, *b, i); });
  build.AddSlice([b](Scene& s) { BuildWeapons(s, *b); });

  struct Pool {
    const RunContent::ZombieKind* kind;
    ZombieTypes type;
    // A pointer to member names the list without needing a ZombieManager yet: b->zm is read only
    // when the slice runs, by which time an earlier slice must have set it.
    std::vector<ZombieController*> ZombieManager::*list;
  };
  const RunContent& c = *b->content;
  const Pool pools[] = {{&c.ordinary, ZombieTypes::Zombie, &ZombieManager::PooledZombies},
                        {&c.boss, ZombieTypes::Boss, &ZombieManager::BossZombies},
                        {&c.miniBoss, ZombieTypes::MiniBoss, &ZombieManager::MiniBossZombies},
                        {&c.chubby, ZombieTypes::Chubby, &ZombieManager::ChubbyZombies}};
  for (const Pool& p : pools)
    for (int from = 0; from < p.kind->count; from += kZombiesPerSlice) {
      // The last slice takes what is left: 20 zombies become 0 to 8, 8 to 16 and 16 to 20, and a
      // count of 0 adds no slice. The pool entry is captured by copy, since the array is local to
      // this function.
      int to = std::min(p.kind->count, from + kZombiesPerSlice);
      build.AddSlice([b, p, from, to](Scene& s) {
        BuildZombies(s, *b, *p.kind, p.type, b->zm->*p.list, from, to);
      });
    }
  build.AddSlice([b](Scene& s) { BuildBombs(s, *b); });
  build.AddSlice([b](Scene& s) { BuildPuzzleBoard(s, *b); });
  for (int made = 0; made < GameManager::kPoolSize; made += kBallsPerSlice)
    build.AddSlice([b](Scene& s) { BuildPuzzleBalls(s, *b, kBallsPerSlice); });
  // Must stay behind the slices that build maps, cars and weapons, whose lists it copies.
  build.AddSlice([b](Scene&) { Wire(*b); });
  build.AddSlice([b](Scene&) { WirePuzzle(*b); });
  // Pooled objects and decoration come on later without growing the draw lists.
  build.AddSlice([b](Scene& s) {
    // Kept in the last slice, when both cameras have been built and the scene holds all the
    // objects the draw lists are reserved for.
    FitRunCameras(*b);
    s.System<dh::DrawRegistry>().ReserveFor(s);
  });
}

// Default options: content from the default directory, ragdolls on, and a progress record that is
// expected to be loaded already.
void BuildRunScene(dh::SceneBuild& build) { BuildRunScene(build, RunSceneOptions{}); }
