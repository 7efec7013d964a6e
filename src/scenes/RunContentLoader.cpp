/*
 * Turns a directory of JSON files into one RunContent that the game can run on. A reader per file
 * wraps its JSON in a ContentNode, takes fields through range-bounded getters or tunable::Read,
 * and writes them into the RunContent passed along by reference. Load fixes the order of the
 * readers, because later ones use what earlier ones stored: upgrades need the card weapons, the
 * puzzle needs a height from the run settings. Once the files are in, CheckNeeds compares pool
 * sizes with the largest demand and CheckFinishable tests that a run can be played to its end;
 * both throw ContentError naming the file and field. LoadLooks is a shorter path that reads fewer
 * files and skips those two checks.
 */
#include "scenes/RunContentLoader.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cards/CardText.h"
#include "platform/ui/Canvas.h"
#include "progress/SaveDataManager.h"
#include "run/WaveRules.h"
#include "scenes/BuildCards.h"
#include "scenes/ContentError.h"
#include "scenes/ContentNode.h"
#include "scenes/DecorContentLoader.h"
#include "scenes/HudContentLoader.h"
#include "scenes/PuzzleContentLoader.h"
#include "scenes/TunableReader.h"
#include "scenes/ZombieRigContentLoader.h"
#include "vehicle/CarMovement.h"
#include "vehicle/CarRules.h"
#include "weapons/WeaponController.h"
#include "zombies/ZombieRules.h"

namespace {

using Json = nlohmann::ordered_json;

// The stated ranges of places, sizes, angles, speeds and timers (tunable::kMaxPlace, ...) and
// the list lengths of models and roads.
using tunable::kMaxAngle;
using tunable::kMaxPlace;
using tunable::kMaxSeconds;
using tunable::kMaxSize;
using tunable::kMaxSpeed;
// Also bounds the obstacles of one segment and the zombie bodies.
constexpr std::size_t kMaxParts = 64;  // parts of one model, props of one segment
constexpr std::size_t kMaxSegments = 64;

Json ReadFile(const std::string& dir, const std::string& name) {
  return ContentNode::ReadFile(dir, name);
}

// Read in both directions: ReadPartShape goes from text to shape, RunContent::ShapeName from shape
// to text. A new shape needs a row here and its name in ReadPartShape's error text, which is
// written out by hand.
constexpr std::pair<std::string_view, RunContent::PartShape> kPartShapes[] = {
    {"box", RunContent::PartShape::Box},
    {"cylinder", RunContent::PartShape::Cylinder},
    {"sphere", RunContent::PartShape::Sphere},
    {"capsule", RunContent::PartShape::Capsule},
};

// A particle effect; a key left out keeps the engine's default.
dh::ParticleEffectDef ReadParticles(const ContentNode& n) {
  // A default-built definition supplies the fallbacks, so a changed engine default carries over
  // here without an edit.
  const dh::ParticleEffectDef d;
  const glm::vec3 color = n.Vec3In("color", 0.0f, 1.0f, glm::vec3(d.color));
  // A missing endColor falls back to the engine's end colour, not to the color read above, so an
  // effect that sets just color still fades towards the default.
  const glm::vec3 endColor = n.Vec3In("endColor", 0.0f, 1.0f, glm::vec3(d.endColor));
  // Both durations start at 0.01 s, so neither can be zero, while gravity may have either sign.
  // Colour and alpha are separate keys joined into one vec4, so either can be set without the
  // other.
  return {.maxParticles = n.IntIn("maxParticles", 1, 10000, d.maxParticles),
          .burstCount = n.IntIn("burstCount", 0, 10000, d.burstCount),
          .ratePerSec = n.FloatIn("ratePerSec", 0.0f, 10000.0f, d.ratePerSec),
          .durationSec = n.FloatIn("durationSec", 0.01f, kMaxSeconds, d.durationSec),
          .looping = n.Bool("looping", d.looping),
          .playOnEnable = n.Bool("playOnEnable", d.playOnEnable),
          .lifetimeSec = n.FloatIn("lifetimeSec", 0.01f, kMaxSeconds, d.lifetimeSec),
          .speed = n.FloatIn("speed", 0.0f, kMaxSpeed, d.speed),
          .spreadDeg = n.FloatIn("spreadDeg", 0.0f, kMaxAngle, d.spreadDeg),
          .gravity = n.FloatIn("gravity", -kMaxSpeed, kMaxSpeed, d.gravity),
          .size = n.FloatIn("size", 0.0f, kMaxSize, d.size),
          .endSize = n.FloatIn("endSize", 0.0f, kMaxSize, d.endSize),
          .color = glm::vec4(color, n.FloatIn("alpha", 0.0f, 1.0f, d.color.a)),
          .endColor = glm::vec4(endColor, n.FloatIn("endAlpha", 0.0f, 1.0f, d.endColor.a))};
}

void ReadEffects(const Json& json, RunContent& c) {
  ContentNode root(json, "effects.json");
  c.effects.carExplosion = ReadParticles(root.Object("carExplosion"));
  c.effects.carFire = ReadParticles(root.Object("carFire"));
  c.effects.bombExplosion = ReadParticles(root.Object("bombExplosion"));
}

RunContent::PartShape ReadPartShape(const ContentNode& p) {
  // A part without a shape is a box; the match is exact, including case.
  const std::string name = p.String("shape", "box");
  for (const auto& [text, shape] : kPartShapes)
    if (text == name) return shape;
  // No return follows, so this relies on Fail not coming back. The other name lookups here end the
  // same way.
  p.Fail("shape", "\"" + name + "\" is not box, cylinder, sphere or capsule");
}

RunContent::WeaponKind ReadWeaponKind(const ContentNode& n) {
  static constexpr std::pair<std::string_view, RunContent::WeaponKind> kKinds[] = {
      {"single", RunContent::WeaponKind::Single},   {"shotgun", RunContent::WeaponKind::Shotgun},
      {"grenade", RunContent::WeaponKind::Grenade}, {"flare", RunContent::WeaponKind::Flare},
      {"rocket", RunContent::WeaponKind::Rocket},
  };
  // Unlike a part's shape, the kind has no default.
  const std::string name = n.String("kind");
  for (const auto& [text, kind] : kKinds)
    if (text == name) return kind;
  n.Fail("kind", "\"" + name + "\" is not single, shotgun, grenade, flare or rocket");
}

std::vector<RunContent::Part> ReadParts(const ContentNode& parent, const char* key,
                                        std::size_t min) {
  std::vector<RunContent::Part> parts;
  // A missing key means an empty list just where the caller accepts zero parts. With a minimum of
  // 1 the call goes on to Array, which gets that minimum. A list that is present is still bounded
  // by kMaxParts.
  if (!parent.Has(key) && min == 0) return parts;
  ContentNode list = parent.Array(key, min, kMaxParts);
  for (std::size_t i = 0; i < list.Size(); ++i) {
    ContentNode p = list[i];
    // The reference holds until the next emplace_back, which may move the vector's storage, so it
    // must not be kept past this pass of the loop.
    RunContent::Part& part = parts.emplace_back();
    part.shape = ReadPartShape(p);
    tunable::Read(p, part);
  }
  return parts;
}

void ReadCars(const Json& json, RunContent& c) {
  ContentNode root(json, "cars.json");
  // kMaxItemId + 1 entries at most, so the highest index a car can have is kMaxItemId, the largest
  // id the save data takes.
  ContentNode cars = root.Array("cars", 1, SaveDataManager::kMaxItemId + 1);
  for (std::size_t i = 0; i < cars.Size(); ++i) {
    ContentNode n = cars[i];
    RunContent::Car car;
    car.name = n.String("name");
    // The cast picks the overload for the shared tunables; the later Read(n, car) fills the car's
    // own fields from the same object. This one has to come first, because CarMaxFuel is the upper
    // bound for CarFuel just below: with a tank of 50, a CarFuel of 60 is out of range. That IntIn
    // call is made for its range check, and its result is dropped.
    tunable::Read(n, static_cast<CarTunables&>(car));
    // The fuel a car starts with fits its tank.
    n.IntIn("CarFuel", 0, car.CarMaxFuel);
    tunable::Read(n, car);
    car.body = ReadParts(n, "body", 1);
    ContentNode wheels = n.Array("wheels", 1, 16);
    for (std::size_t w = 0; w < wheels.Size(); ++w)
      tunable::Read(wheels[w], car.wheels.emplace_back());
    c.cars.push_back(std::move(car));
  }
}

RunContent::Weapon ReadWeapon(const ContentNode& n) {
  RunContent::Weapon w;
  w.name = n.String("name");
  w.kind = ReadWeaponKind(n);
  // Two reads of one JSON object: first the fields of the WeaponTunables base, then those declared
  // by Weapon. The projectile below is split in the same way.
  tunable::Read(n, static_cast<WeaponTunables&>(w));
  tunable::Read(n, w);
  // Without its projectile a weapon would aim and never hit.
  ContentNode p = n.Object("projectile");
  RunContent::Projectile& pr = w.projectile;
  pr.kind = p.String("kind");
  // The projectile's kind stays a string, so this comparison is what keeps it to the four known
  // words. It is a separate key from the weapon's own kind, and the two are not compared.
  if (pr.kind != "bullet" && pr.kind != "laser" && pr.kind != "grenade" && pr.kind != "rocket")
    p.Fail("kind", "\"" + pr.kind + "\" is not bullet, laser, grenade or rocket");
  tunable::Read(p, pr);
  tunable::Read(p, static_cast<ProjectileTunables&>(pr));
  // Defaults to the projectile's own colour, so it must come after the reads that fill pr.color.
  pr.trailColor = p.Vec3In("trailColor", 0.0f, 1.0f, pr.color);
  w.model = ReadParts(n, "model", 1);
  return w;
}

void ReadWeapons(const Json& json, RunContent& c) {
  ContentNode root(json, "weapons.json");
  ContentNode mains = root.Array("mainWeapons", 1, SaveDataManager::kMaxItemId + 1);
  for (std::size_t i = 0; i < mains.Size(); ++i) c.mainWeapons.push_back(ReadWeapon(mains[i]));
  // The catalogue's first eight entries act through these, one each.
  ContentNode cards = root.Array("cardWeapons", 8);
  // Array was given a minimum of 8, and this test turns away longer lists too. ReadUpgrades later
  // takes its number of weapon entries from the size of this list.
  if (cards.Size() != 8)
    root.Fail("cardWeapons", "exactly 8 card weapons, one per weapon entry of the catalogue");
  for (std::size_t i = 0; i < cards.Size(); ++i) c.cardWeapons.push_back(ReadWeapon(cards[i]));
}

void ReadMaps(const Json& json, RunContent& c) {
  ContentNode root(json, "maps.json");
  // The barrel's settings are stored once for the content, not per map; a segment's obstacle list
  // says where barrels stand.
  tunable::Read(root.Object("barrel"), c.roadBarrel);
  ContentNode maps = root.Array("maps", 1, 64);
  for (std::size_t i = 0; i < maps.Size(); ++i) {
    ContentNode n = maps[i];
    RunContent::Map map;
    map.name = n.String("name");
    tunable::Read(n, map);
    // The head segment is re-laid when the car enters the next-but-one: a ring of three or
    // more keeps the segment under the car in place.
    ContentNode segs = n.Array("segments", 3, kMaxSegments);
    for (std::size_t s = 0; s < segs.Size(); ++s) {
      ContentNode sn = segs[s];
      RunContent::Segment seg;
      tunable::Read(sn, seg);
      // With a minimum of 0, a segment may leave props out; obstacles are optional as well,
      // through the Has test.
      seg.props = ReadParts(sn, "props", 0);
      if (sn.Has("obstacles")) {
        ContentNode obstacles = sn.Array("obstacles", 0, kMaxParts);
        for (std::size_t o = 0; o < obstacles.Size(); ++o) {
          ContentNode on = obstacles[o];
          const std::string kind = on.String("kind");
          if (kind != "crate" && kind != "barrel")
            on.Fail("kind", "\"" + kind + "\" is not crate or barrel");
          // The first member is true for a barrel and false for a crate, which is enough because
          // other kinds failed just above.
          seg.obstacles.push_back({kind == "barrel", on.Vec3In("position", -kMaxPlace, kMaxPlace)});
        }
      }
      map.segments.push_back(std::move(seg));
    }
    c.maps.push_back(std::move(map));
  }
}

RunContent::ZombieKind ReadKind(const ContentNode& pools, const char* key) {
  // One JSON object fills both the kind's own fields and its ZombieTunables base, so the two sets
  // of keys sit side by side under the pool's name.
  ContentNode n = pools.Object(key);
  RunContent::ZombieKind k;
  tunable::Read(n, k);
  tunable::Read(n, static_cast<ZombieTunables&>(k));
  return k;
}

void ReadZombies(const Json& json, RunContent& c) {
  ContentNode root(json, "zombies.json");
  ContentNode pools = root.Object("pools");
  c.ordinary = ReadKind(pools, "Zombie");
  c.boss = ReadKind(pools, "Boss");
  c.miniBoss = ReadKind(pools, "MiniBoss");
  c.chubby = ReadKind(pools, "Chubby");
  // Reads from the root, so the hit-point scales are top-level keys of zombies.json, beside pools
  // and bodies.
  tunable::Read(root, c.hpScales);
  ContentNode bodies = root.Array("bodies", 1, kMaxParts);
  for (std::size_t i = 0; i < bodies.Size(); ++i) {
    ContentNode b = bodies[i];
    // The values are placed by position, so their order must follow the member order of the body
    // struct. Skin, shirt and pants are all colours: swapping two would still compile.
    c.bodies.push_back({b.String("name"), b.Vec3In("skin", 0.0f, 1.0f),
                        b.Vec3In("shirt", 0.0f, 1.0f), b.Vec3In("pants", 0.0f, 1.0f),
                        b.FloatIn("height", 0.1f, 10.0f), b.FloatIn("girth", 0.1f, 10.0f)});
  }
  ContentNode bombs = root.Object("bombs");
  tunable::Read(bombs, c.bombs);
  tunable::Read(bombs, static_cast<ObstacleTunables&>(c.bombs));
  // Kept as raw JSON and not interpreted here; just the lookup of the object is done while
  // loading.
  c.animator = root.Object("animator").Raw();
}

void ReadRun(const Json& json, RunContent& c) {
  ContentNode root(json, "run.json");
  tunable::Read(root.Object("GameController"), c.gameController);
  // The remaining run settings are top-level keys and go straight into RunContent itself, next to
  // what the other readers stored.
  tunable::Read(root, c);
}

dh::PictureShape ReadShape(const ContentNode& n, const char* key) {
  static constexpr std::pair<std::string_view, dh::PictureShape> kShapes[] = {
      {"rect", dh::PictureShape::Rect},         {"rounded", dh::PictureShape::RoundedRect},
      {"circle", dh::PictureShape::Circle},     {"ring", dh::PictureShape::Ring},
      {"triangle", dh::PictureShape::Triangle}, {"star", dh::PictureShape::Star},
      {"ball", dh::PictureShape::Ball},         {"heart", dh::PictureShape::Heart},
      {"fuelCan", dh::PictureShape::FuelCan},   {"flag", dh::PictureShape::Flag},
      {"skull", dh::PictureShape::Skull},       {"coinStack", dh::PictureShape::CoinStack},
      {"levelUp", dh::PictureShape::LevelUp},   {"bolt", dh::PictureShape::Bolt},
      {"shield", dh::PictureShape::Shield},     {"eye", dh::PictureShape::Eye},
      {"drop", dh::PictureShape::Drop},         {"crosshair", dh::PictureShape::Crosshair},
      {"medCross", dh::PictureShape::MedCross}, {"bullet", dh::PictureShape::Bullet},
      {"gun", dh::PictureShape::Gun},
  };
  const std::string name = n.String(key);
  // Collects the names passed over, so that when the loop ends without a match the list is
  // complete and the message reads "rect, rounded, circle, ...". A new row in the table shows up
  // in the message without further edits.
  std::string known;
  for (const auto& [text, shape] : kShapes) {
    if (text == name) return shape;
    known += known.empty() ? "" : ", ";
    known += text;
  }
  n.Fail(key, "\"" + name + "\" is not one of " + known);
}

// Same lookup as ReadShape, with the error list built from the table.
dh::GunLook ReadGunLook(const ContentNode& n, const char* key) {
  static constexpr std::pair<std::string_view, dh::GunLook> kLooks[] = {
      {"rifle", dh::GunLook::Rifle},       {"sniper", dh::GunLook::Sniper},
      {"launcher", dh::GunLook::Launcher}, {"flareGun", dh::GunLook::FlareGun},
      {"revolver", dh::GunLook::Revolver}, {"smg", dh::GunLook::Smg},
      {"shotgun", dh::GunLook::Shotgun},   {"battleRifle", dh::GunLook::BattleRifle},
  };
  const std::string name = n.String(key);
  std::string known;
  for (const auto& [text, look] : kLooks) {
    if (text == name) return look;
    known += known.empty() ? "" : ", ";
    known += text;
  }
  n.Fail(key, "\"" + name + "\" is not one of " + known);
}

// A card's icon: a shape in a colour, for a gun its silhouette, and an optional glyph over it
// (centred unless glyphAt moves it, in shares of the icon's size).
dh::PictureDef ReadIconLook(const ContentNode& icon) {
  dh::PictureDef look;
  look.shape = ReadShape(icon, "shape");
  look.color = glm::vec4(icon.Vec3In("color", 0.0f, 1.0f), 1.0f);
  // The gun key is read for the gun shape alone; for another shape look.gun keeps its default and
  // a gun key has no effect here.
  if (look.shape == dh::PictureShape::Gun) look.gun = ReadGunLook(icon, "gun");
  look.glyph = icon.String("glyph", "");
  look.glyphScale = icon.FloatIn("glyphScale", 0.1f, 1.0f, 0.45f);
  if (icon.Has("glyphAt")) look.glyphOffset = icon.Vec2In("glyphAt", -0.5f, 0.5f);
  return look;
}

// The kinds whose effect stops at a limit: their texts may show it as {cap}.
int CapOf(Upgrade::UpgradeType type, const RunContent& c) {
  using Type = Upgrade::UpgradeType;
  // Reads c.limits, so the limits must be loaded before the first card text is.
  if (type == Type::ArmorIncrease) return c.limits.maxArmorPercentage;
  if (type == Type::AttackSpeed) return c.limits.maxAttackSpeedPercentage;
  // Means "no limit". The caller tests for cap >= 0, so a limit of 0 still counts as one.
  return -1;
}

// A card's texts state what buying it does, with the numbers the purchase uses: a weapon's are
// templates filled from the weapon when dealt (its level-up text must show the damage and the
// cooldown after it, and a grenade launcher's its grenades); any other card's text must show its
// amount and is filled here.
void ReadCardTexts(const ContentNode& n, const RunContent& c, std::size_t i, Upgrade& u) {
  // Two opposite checks: only refuses a text with a placeholder outside the given names, needs
  // refuses a text that lacks a certain one. Together they catch a misspelt placeholder while
  // loading instead of showing it on a card.
  auto only = [&](const char* key, const std::string& text,
                  std::span<const std::string_view> names) {
    const std::string_view unknown = CardText::UnknownPlaceholder(text, names);
    if (!unknown.empty()) n.Fail(key, "{" + std::string(unknown) + "} is not a placeholder here");
  };
  auto needs = [&](const char* key, const std::string& text, std::string_view name) {
    if (!CardText::HasPlaceholder(text, name))
      n.Fail(key, "must show {" + std::string(name) + "}, what buying the card changes");
  };
  u.description = n.String("description");
  // A left-out level-up text takes over the description. For a weapon the copy must then pass the
  // level-up checks below, including damageAfter and cooldownAfter.
  u.upgradeDescription = n.String("upgradeDescription", u.description);
  if (u.amIWeapon) {
    only("description", u.description, CardText::kWeaponNames);
    only("upgradeDescription", u.upgradeDescription, CardText::kWeaponUpgradeNames);
    needs("upgradeDescription", u.upgradeDescription, "damageAfter");
    needs("upgradeDescription", u.upgradeDescription, "cooldownAfter");
    // The index is in range because ReadUpgrades has already refused an entry whose amIWeapon
    // disagrees with i < cardWeapons.size().
    if (c.cardWeapons[i].kind == RunContent::WeaponKind::Grenade)
      needs("upgradeDescription", u.upgradeDescription, "grenadesAfter");
    // Weapon texts leave here with their placeholders intact, as their numbers change with the
    // weapon's level.
    return;
  }
  static constexpr std::string_view kAmount[] = {"amount"};
  static constexpr std::string_view kAmountAndCap[] = {"amount", "cap"};
  const int cap = CapOf(u.upgradeType, c);
  // Pairs each key with a pointer to its text, so Fill's result replaces the string inside u. With
  // an amount of 10, "+{amount} armor" becomes "+10 armor". For a kind without a limit, cap is
  // passed as 0, but that number can't appear: the check before it allows {cap} just where cap >=
  // 0.
  for (auto [key, text] : {std::pair{"description", &u.description},
                           std::pair{"upgradeDescription", &u.upgradeDescription}}) {
    only(key, *text,
         cap >= 0 ? std::span<const std::string_view>(kAmountAndCap)
                  : std::span<const std::string_view>(kAmount));
    needs(key, *text, "amount");
    *text = CardText::Fill(
        *text, {{"amount", std::to_string(u.amount)}, {"cap", std::to_string(std::max(cap, 0))}});
  }
}

// The catalogue's order carries meaning: entry i < 8 mounts card weapon i, later entries never
// have a weapon, and the picked-items bar tells items apart by their icons.
void ReadUpgrades(const Json& json, RunContent& c) {
  ContentNode root(json, "upgrades.json");
  // Armor past this share and cooldowns cut further than this gain nothing more.
  tunable::Read(root.Object("limits"), c.limits);
  tunable::Read(root.Object("weaponLevelUp"), c.weaponLevelUp);
  // Taken from the list already loaded, so weapons.json must be read first. It is also the minimum
  // length of the catalogue, which gives each card weapon an entry.
  const std::size_t weapons = c.cardWeapons.size();
  ContentNode list = root.Array("upgrades", weapons);
  for (std::size_t i = 0; i < list.Size(); ++i) {
    ContentNode n = list[i];
    RunContent::UpgradeEntry e;
    Upgrade& u = e.upgrade;
    const std::string type = n.String("upgradeType");
    auto parsed = Upgrade::TypeFromName(type);
    if (!parsed) n.Fail("upgradeType", "\"" + type + "\" is not an upgrade kind");
    u.upgradeType = *parsed;
    u.amIWeapon = n.Bool("amIWeapon");
    const bool weaponSlot = i < weapons;
    // Works both ways: a non-weapon among the first entries fails, and so does a weapon after
    // them. With the type check that follows, position, flag and upgrade type must agree; with 8
    // card weapons, entry 7 must be a weapon and entry 8 must not.
    if (u.amIWeapon != weaponSlot)
      n.Fail("amIWeapon",
             weaponSlot ? "the first " + std::to_string(weapons) +
                              " entries are the card weapons, in cardWeapons order"
                        : "only the first " + std::to_string(weapons) + " entries can be weapons");
    if (Upgrade::IsWeaponType(u.upgradeType) != u.amIWeapon)
      n.Fail("upgradeType",
             "\"" + type + "\" is " + (u.amIWeapon ? "not a weapon kind" : "a weapon kind"));
    // Price and amount are set before ReadCardTexts is called, which writes u.amount into the
    // text; reading the amount later would put the default number on the card.
    u.price = n.IntIn("price", 0, 1000000000);
    // Weapons act through their weapon; every other kind adds its amount on each purchase.
    if (!u.amIWeapon) u.amount = n.IntIn("amount", 1, 1000);
    ReadCardTexts(n, c, i, u);
    ContentNode icon = n.Object("icon");
    e.iconName = icon.String("name");
    if (e.iconName.empty()) icon.Fail("name", "an icon needs a name");
    // Compares with the entries stored so far, so of two equal names the later one is reported.
    // The entry itself is pushed last and is never compared with itself.
    for (const RunContent::UpgradeEntry& other : c.upgrades)
      if (other.iconName == e.iconName)
        icon.Fail("name", "\"" + e.iconName + "\" is already another entry's icon");
    e.iconLook = ReadIconLook(icon);
    c.upgrades.push_back(std::move(e));
  }
  // Optional: without it c.offer keeps its defaults, and CheckOffer still tests the panel against
  // them.
  if (root.Has("offer")) tunable::Read(root.Object("offer"), c.offer);
}

}  // namespace

std::string RunContentLoader::DefaultDirectory() {
  // The pointer is tested before its first character. A variable that is set but empty counts as
  // unset and falls through to the built-in directory.
  if (const char* env = std::getenv("DEADHAUL_CONTENT_DIR"); env && *env) return env;
  return DEADHAUL_CONTENT_DIR;
}

nlohmann::ordered_json RunContentLoader::ReadJsonFile(const std::string& directory,
                                                      const std::string& name) {
  return ReadFile(directory, name);
}

// Opens the file-local ReadParts to other code, so part lists read elsewhere follow the same shape
// names and the same limit of 64.
std::vector<RunContent::Part> RunContentLoader::Parts(const ContentNode& parent, const char* key,
                                                      std::size_t min) {
  return ReadParts(parent, key, min);
}

// Order matters here. Upgrades come after weapons, the decor reader is handed c with cars, maps
// and run settings already in it, and the puzzle takes YPosPuzzleGame from the run settings. The
// two checks come last since they compare values across files, such as zombie pools with cars and
// waves.
RunContent RunContentLoader::Load(const std::string& directory) {
  RunContent c;
  ReadCars(ReadFile(directory, "cars.json"), c);
  ReadWeapons(ReadFile(directory, "weapons.json"), c);
  ReadMaps(ReadFile(directory, "maps.json"), c);
  ReadZombies(ReadFile(directory, "zombies.json"), c);
  c.zombieRig = ZombieRigContentLoader::Read(ReadFile(directory, "zombie_rig.json"));
  ReadEffects(ReadFile(directory, "effects.json"), c);
  c.hud = HudContentLoader::Read(ReadFile(directory, "hud.json"));
  ReadRun(ReadFile(directory, "run.json"), c);
  ReadUpgrades(ReadFile(directory, "upgrades.json"), c);
  // Held through a shared pointer to const, so copies of the RunContent share one decor that can't
  // be changed through them.
  c.decor = std::make_shared<const DecorContent>(
      DecorContentLoader::Read(ReadFile(directory, "decor.json"), c));
  c.puzzle = PuzzleContentLoader::Read(ReadFile(directory, "puzzle.json"),
                                       c.gameController.YPosPuzzleGame);
  CheckNeeds(c);
  CheckFinishable(c);
  return c;
}

// Zombies, effects, HUD, upgrades and puzzle keep their default values in the result, so it should
// not be used where those are needed. Cars, weapons, maps and run settings are still read before
// decor, as in Load.
RunContent RunContentLoader::LoadLooks(const std::string& directory) {
  RunContent c;
  ReadCars(ReadFile(directory, "cars.json"), c);
  ReadWeapons(ReadFile(directory, "weapons.json"), c);
  ReadMaps(ReadFile(directory, "maps.json"), c);
  ReadRun(ReadFile(directory, "run.json"), c);
  c.decor = std::make_shared<const DecorContent>(
      DecorContentLoader::Read(ReadFile(directory, "decor.json"), c));
  return c;
}

RunContentLoader::Needs RunContentLoader::ComputeNeeds(const RunContent& c) {
  // The larger of the two wave counts, so a small WinWave can't lower the demand below that of the
  // first level.
  const int lastWave = std::max(WaveRules::kFirstLevelWaves, c.gameController.WinWave);
  Needs n{};
  // With a zombieSpawnCount of 10 and a last wave of 12, the largest wave is 22.
  n.largestWave = c.gameController.zombieSpawnCount + lastWave;
  for (const RunContent::Car& car : c.cars) {
    // The last drive before the last wave has the highest wave number.
    CarRules::RideGroup g = CarRules::LargestRideGroup(car.zombieSpawnCount, lastWave);
    n.largestRideGroup = std::max(n.largestRideGroup, g.zombies);
    n.largestRideBombs = std::max(n.largestRideBombs, g.bombs);
    // Adds the zombies and bombs of one car's group instead of the two maxima. Groups of 20 + 2
    // and 10 + 8 need 22 spawn points, while the maxima 20 and 8 would ask for 28.
    n.spawnPoints = std::max(n.spawnPoints, g.zombies + g.bombs);
  }
  // A last wave may ask for up to 5, and 2 more when it is also a sixth wave; both requests
  // are made before either result is switched on.
  n.miniBossesAndChubby = 5 + (lastWave % 6 == 0 ? 2 : 0);
  n.bosses = 1;
  return n;
}

void RunContentLoader::CheckNeeds(const RunContent& c) {
  Needs n = ComputeNeeds(c);
  // Throws on the first shortage, so a file with several is reported one at a time.
  auto need = [](bool ok, const char* file, const char* field, int have, int want,
                 const char* why) {
    if (!ok)
      throw ContentError(
          file, field,
          std::to_string(have) + " is too few; " + std::to_string(want) + " needed for " + why);
  };
  // Waves and ride groups draw on one pool, and the larger demand sets its size, not the sum: 22
  // and 20 need 22.
  int ordinaryNeed = std::max(n.largestWave, n.largestRideGroup);
  need(c.ordinary.count >= ordinaryNeed, "zombies.json", "pools.Zombie.count", c.ordinary.count,
       ordinaryNeed, "the biggest wave and ride group");
  need(c.boss.count >= n.bosses, "zombies.json", "pools.Boss.count", c.boss.count, n.bosses,
       "the last wave's boss");
  // The two pools count as one, so 3 mini-bosses and 4 chubby zombies meet a need of 7. The error
  // names MiniBoss.count whichever pool is small.
  int minis = c.miniBoss.count + c.chubby.count;
  need(minis >= n.miniBossesAndChubby, "zombies.json", "pools.MiniBoss.count", minis,
       n.miniBossesAndChubby,
       "the mini-bosses and chubby zombies of the last wave (both pools together)");
  need(c.bombs.count >= n.largestRideBombs, "zombies.json", "bombs.count", c.bombs.count,
       n.largestRideBombs, "the bombs of the biggest ride group");
  need(c.SpawnPointCount() >= n.spawnPoints, "run.json", "spawnPoints", c.SpawnPointCount(),
       n.spawnPoints, "the biggest ride group with its bombs");
}

namespace {

// A number at a glance: 16.1, 1080, 190.5.
std::string Short(float v) {
  // Four significant digits without trailing zeros. This is for messages; the checks compare the
  // unrounded floats, so a value of 1080.2 can fail against 1080 though both print as 1080.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
  return buf;
}

// The panel is a child of the canvas, centred on its anchor plus its position.
void CheckOffer(const RunContent& c) {
  const HudContent::Box& box = c.hud.offer;
  const glm::vec2 canvas = dh::CanvasDef{}.referenceSize;
  // The least size depends on the number of card slots, so raising cardSlots in upgrades.json can
  // make an unchanged panel in hud.json fail.
  const glm::vec2 least = MinOfferPanelSize(c.offer.cardSlots);
  if (box.size.x < least.x || box.size.y < least.y)
    throw ContentError("hud.json", "offer.size",
                       Short(box.size.x) + " x " + Short(box.size.y) + " has no room for " +
                           std::to_string(c.offer.cardSlots) +
                           " cards a finger can tap; at least " + Short(least.x) + " x " +
                           Short(least.y));
  // The anchor is a share of the canvas and the position an offset in canvas units. On a canvas
  // 1920 wide, anchor 0.5, position 0 and width 800 span 560 to 1360; position 600 would end at
  // 1960 and fail. A panel that exactly touches an edge passes.
  const glm::vec2 lo = box.anchor * canvas + box.position - box.size * 0.5f;
  const glm::vec2 hi = lo + box.size;
  if (lo.x < 0.0f || lo.y < 0.0f || hi.x > canvas.x || hi.y > canvas.y)
    throw ContentError("hud.json", "offer",
                       "the card panel reaches off the " + Short(canvas.x) + " x " +
                           Short(canvas.y) + " canvas (" + Short(lo.x) + ", " + Short(lo.y) +
                           " to " + Short(hi.x) + ", " + Short(hi.y) +
                           "), where its cards cannot be tapped");
}

// Every weapon sits at the car's mount (a slot beside it for card weapons) and must reach a
// zombie that stands attacking the car, at most its kind's distanceOffset (plus a metre of
// slack for the attack band and its body) from the car's agent point.
void CheckWeaponReach(const RunContent& c) {
  // Builds a worst case from separate extremes: the largest attack distance, the farthest slot and
  // the shortest range, even if they belong to different zombies and weapons. A car that passes
  // therefore passes for each pairing.
  float attackFrom = 0.0f;
  for (const RunContent::ZombieKind* k : {&c.ordinary, &c.boss, &c.miniBoss, &c.chubby})
    attackFrom = std::max(attackFrom, k->distanceOffset);
  attackFrom += 1.0f;
  float slot = 0.0f;
  for (std::size_t i = 0; i < c.cardWeapons.size(); ++i)
    slot = std::max(slot, glm::length(CarMovement::WeaponSlotOffset(i)));
  const RunContent::Weapon* shortest = nullptr;
  // Points into c's own lists, which don't change during the check. Among equal ranges the first
  // weapon found is the one named in the error.
  for (const auto* list : {&c.mainWeapons, &c.cardWeapons})
    for (const RunContent::Weapon& w : *list)
      if (!shortest || w.range < shortest->range) shortest = &w;
  if (!shortest) return;
  for (std::size_t i = 0; i < c.cars.size(); ++i) {
    const RunContent::Car& car = c.cars[i];
    // Adding the lengths gives an upper bound whatever the directions. With 2 m from mount to
    // agent point, a slot 1.5 m out and a largest distanceOffset of 3 m, reach is 2 + 1.5 + (3 +
    // 1) = 7.5 m: a range of 8 passes, 7 fails.
    const float reach = glm::length(car.mount - car.agentPoint) + slot + attackFrom;
    if (reach <= shortest->range) continue;
    // The point farther from the car is the one out of place.
    const bool mountOff = glm::length(car.mount) >= glm::length(car.agentPoint);
    throw ContentError("cars.json",
                       "cars[" + std::to_string(i) + "]." + (mountOff ? "mount" : "agentPoint"),
                       "a weapon there is " + Short(reach) +
                           " m from the zombies attacking the car, past the range of " +
                           shortest->name + " (" + Short(shortest->range) + " m)");
  }
}

// The hardest zombie of a kind on level 1: its start level plus the 12 levels a last wave or
// a boost may add, with its level bonus.
void CheckLevelOneHp(const RunContent& c) {
  const std::pair<const char*, const RunContent::ZombieKind*> kinds[] = {
      {"Zombie", &c.ordinary}, {"Boss", &c.boss}, {"MiniBoss", &c.miniBoss}, {"Chubby", &c.chubby}};
  for (const auto& [name, k] : kinds) {
    // A kind with myStartLevel 1 is measured at level 13. Since the result mixes base hit points,
    // level and bonus, the error points at myMaxHp but also names the other two fields.
    const int hp = ZombieRules::LevelHp(k->myMaxHp, k->myStartLevel + 12, k->HpIncreaseByLevel);
    if (hp <= ZombieTunables::kMaxLevelOneHp) continue;
    throw ContentError("zombies.json", std::string("pools.") + name + ".myMaxHp",
                       std::string("a level-1 ") + name + " would have up to " +
                           std::to_string(hp) +
                           " hit points (with myStartLevel and HpIncreaseByLevel), more than the " +
                           std::to_string(ZombieTunables::kMaxLevelOneHp) +
                           " a run the car cannot lose can clear");
  }
}

}  // namespace

// The first check that fails throws, so later ones are not reached until it is fixed in the
// content.
void RunContentLoader::CheckFinishable(const RunContent& c) {
  CheckOffer(c);
  CheckWeaponReach(c);
  CheckLevelOneHp(c);
}

const char* RunContent::ShapeName(PartShape shape) {
  // The pointer can be used as a C string and outlives the call, because the table's views cover
  // whole string literals. A value without a row comes back as "box", the same shape that
  // ReadPartShape assumes for a missing key.
  for (const auto& [text, s] : kPartShapes)
    if (s == shape) return text.data();
  return "box";
}
