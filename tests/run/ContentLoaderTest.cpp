/*
 * Checks that the run content loader accepts the shipped JSON files and turns damaged ones into a
 * ContentError that names the file or field at fault. The refusal tests damage a temporary copy of
 * the content and load that folder, so the shipped files are never written. The pool test instead
 * changes values in memory after a normal load and compares the computed needs with hand-worked
 * numbers. Each case starts from a new copy or a new load, so no change carries over to the next.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>
#include <nlohmann/json.hpp>

#include "run/WaveRules.h"
#include "scenes/ContentError.h"
#include "scenes/RunContentLoader.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// A copy of the shipped content in a temporary folder, one file of which a case breaks.
class ContentCopy {
 public:
  // Copies only the .json files at the top level of the shipped folder; subfolders are not
  // entered. A failed copy throws, so a test cannot go on with half the content.
  ContentCopy() {
    for (const auto& e : fs::directory_iterator(RunContentLoader::DefaultDirectory()))
      if (e.path().extension() == ".json") fs::copy_file(e.path(), dir_ / e.path().filename());
  }
  std::string Dir() const { return dir_.string(); }
  // Parses the whole file, lets the callback change the tree and writes it back. With nlohmann's
  // non-const operator[], a key that does not exist is created instead of reported, so a misspelt
  // key in an edit adds a new field and leaves the intended one intact.
  void Edit(const std::string& file, const std::function<void(Json&)>& edit) {
    Json j;
    {
      // The inner block closes the reader before the same file is opened for writing, which
      // truncates it.
      std::ifstream in(dir_ / file);
      j = Json::parse(in);
    }
    edit(j);
    // The unnamed stream closes at the end of the statement, so the loader finds the complete
    // text.
    std::ofstream(dir_ / file) << j.dump(1);
  }

 private:
  // Declared before dir_ because dir_ takes its path from it, and the constructor body already
  // needs the folder to exist.
  TempFolder folder_{"content"};
  fs::path dir_ = folder_.path;
};

}  // namespace

TEST(ContentLoader, ShippedContentLoadsWithEverythingTheSceneNeeds) {
  RunContent c = RunContentLoader::Load(RunContentLoader::DefaultDirectory());
  // These are minimums, so content may grow without touching the test. They also cover entries
  // that the broken cases below edit by index, such as cars[2], mainWeapons[2] and maps[2].
  EXPECT_GE(c.cars.size(), 3u);
  EXPECT_GE(c.mainWeapons.size(), 4u);
  // Exactly eight, and fatal if not: the "seven card weapons" case below relies on index 7 being
  // the last one.
  ASSERT_EQ(c.cardWeapons.size(), 8u);
  EXPECT_GE(c.maps.size(), 3u);
  EXPECT_GE(c.SpawnPointCount(), 30);
  EXPECT_GE(c.bodies.size(), 2u);
  // One entry per kind in enum order: the weapons first, in cardWeapons order.
  ASSERT_EQ(c.upgrades.size(), static_cast<std::size_t>(Upgrade::kTypeCount));
  // An entry's position has to equal its enum value, and the entries that stand beside a card
  // weapon must also carry that weapon's name. Swapping two entries in upgrades.json therefore
  // fails here even if both are valid.
  for (std::size_t i = 0; i < c.upgrades.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(c.upgrades[i].upgrade.upgradeType), i);
    if (i < c.cardWeapons.size()) {
      EXPECT_EQ(Upgrade::TypeName(c.upgrades[i].upgrade.upgradeType), c.cardWeapons[i].name);
    }
  }
}

TEST(ContentLoader, PoolNeedsFollowTheLastWaveAndTheLargestRideGroup) {
  // The last wave is WinWave, but never before the first level's waves; a ride group of a
  // total from 12 on grows by up to 4, and a last wave on a sixth wave asks 2 more minis.
  struct Case {
    // The inputs: zombies at the start and the last wave.
    int zombieSpawnCount, winWave;
    int largestWave, largestRideGroup, largestRideBombs, spawnPoints, minis;
  };
  const int first = WaveRules::kFirstLevelWaves;
  // With 5 zombies and last wave 15 the largest wave is 5 + 15 = 20, the ride group 20 + 4 = 24
  // and the spawn points 24 + 5 bombs = 29. With 3 and 12 it is 15, 19 and 24, and the minis go
  // from 5 to 7 because 12 is a multiple of 6. In the third case WinWave 1 is below the first
  // level's waves, so those count instead; its ride group is expected without growth, which holds
  // only while 2 + first stays under 12.
  for (const Case& k : {Case{5, 15, 20, 24, 5, 29, 5}, Case{3, 12, 15, 19, 5, 24, 7},
                        Case{2, 1, 2 + first, 2 + first, first + 2 <= 9 ? 2 : 5,
                             2 + first + (first + 2 <= 9 ? 2 : 5), first % 6 == 0 ? 7 : 5}}) {
    RunContent c = RunContentLoader::Load(RunContentLoader::DefaultDirectory());
    // Changed after Load, so the loader's own check of pool sizes against these values does not
    // get in the way.
    c.gameController.zombieSpawnCount = k.zombieSpawnCount;
    c.gameController.WinWave = k.winWave;
    // The spawn count is held by the game controller and by each car, so both are set to the same
    // number.
    for (RunContent::Car& car : c.cars) car.zombieSpawnCount = k.zombieSpawnCount;
    RunContentLoader::Needs n = RunContentLoader::ComputeNeeds(c);
    EXPECT_EQ(n.largestWave, k.largestWave) << k.winWave;
    EXPECT_EQ(n.largestRideGroup, k.largestRideGroup) << k.winWave;
    EXPECT_EQ(n.largestRideBombs, k.largestRideBombs) << k.winWave;
    EXPECT_EQ(n.spawnPoints, k.spawnPoints) << k.winWave;
    EXPECT_EQ(n.miniBossesAndChubby, k.minis) << k.winWave;
  }
}

// Each case makes one kind of mistake in one file and expects the loader to report the exact path
// of the field, with indexes counted from 0.
TEST(ContentLoader, BrokenContentNamesTheFileAndTheField) {
  struct Case {
    const char* what;
    const char* file;
    // Receives the root of the parsed file, so an edit starts at a top-level key such as "cars".
    std::function<void(Json&)> edit;
    // The field that is reported, which need not be the one edited: raising WinWave in run.json is
    // reported as pools.Zombie.count, the pool that has become too small.
    const char* field;
  };
  // Several values sit just past a limit. A Zombie pool of 23 and 4 bombs are one short of the 24
  // and 5 worked out above for 5 zombies and last wave 15. Where two entries clash, as with the
  // shared icon of upgrades 3 and 12, the later one is named.
  const Case cases[] = {
      {"wrong type", "cars.json", [](Json& j) { j["cars"][1]["CarHP"] = "lots"; }, "cars[1].CarHP"},
      {"missing key", "cars.json", [](Json& j) { j["cars"][0].erase("wheels"); }, "cars[0].wheels"},
      {"zero max fuel", "cars.json", [](Json& j) { j["cars"][2]["CarMaxFuel"] = 0; },
       "cars[2].CarMaxFuel"},
      {"hub wider than the car could hold", "cars.json",
       [](Json& j) {
         // The error names the array as a whole, not the element that is out of range.
         j["cars"][1]["hub"]["share"] = Json::array({1.1, 1.2, 40});
       },
       "cars[1].hub.share"},
      {"empty car list", "cars.json", [](Json& j) { j["cars"] = Json::array(); }, "cars"},
      {"seven card weapons", "weapons.json", [](Json& j) { j["cardWeapons"].erase(7); },
       "cardWeapons"},
      {"unknown weapon kind", "weapons.json",
       [](Json& j) { j["mainWeapons"][0]["kind"] = "laser"; }, "mainWeapons[0].kind"},
      {"unknown part shape", "cars.json",
       [](Json& j) { j["cars"][1]["body"][0]["shape"] = "cone"; }, "cars[1].body[0].shape"},
      {"ragdoll bone under a later one", "zombie_rig.json",
       [](Json& j) { j["bones"][1]["parent"] = "Head"; }, "bones[1].parent"},
      {"ragdoll joint to a limb without a body", "zombie_rig.json",
       [](Json& j) {
         // Bone 4 gets a mass and a joint copied from bone 1, so what remains wrong is its parent,
         // a limb that has no body to join to.
         j["bones"][4]["mass"] = 2;
         j["bones"][4]["joint"] = j["bones"][1]["joint"];
         j["bones"][4]["parent"] = "ArmL";
       },
       "bones[4].joint"},
      {"two left legs", "zombie_rig.json", [](Json& j) { j["bones"][6]["limb"] = "legL"; },
       "bones[6].limb"},
      {"unknown clothing", "zombie_rig.json",
       [](Json& j) { j["bones"][0]["look"]["role"] = "hat"; }, "bones[0].look.role"},
      {"fire without particles", "effects.json", [](Json& j) { j["carFire"]["maxParticles"] = 0; },
       "carFire.maxParticles"},
      {"unreadable HUD text", "hud.json", [](Json& j) { j["stats"]["healthText"]["fontSize"] = 0; },
       "stats.healthText.fontSize"},
      {"see-through past opaque", "effects.json",
       [](Json& j) { j["bombExplosion"]["alpha"] = 1.5; }, "bombExplosion.alpha"},
      {"zero cooldown", "weapons.json",
       [](Json& j) { j["cardWeapons"][6]["delayBetweenProjectileShooting"] = 0; },
       "cardWeapons[6].delayBetweenProjectileShooting"},
      {"negative bullet speed", "weapons.json",
       [](Json& j) { j["mainWeapons"][1]["bulletSpeed"] = -80; }, "mainWeapons[1].bulletSpeed"},
      {"no grenades", "weapons.json", [](Json& j) { j["cardWeapons"][3]["numberOfGrenades"] = 0; },
       "cardWeapons[3].numberOfGrenades"},
      {"no pellets", "weapons.json",
       [](Json& j) { j["cardWeapons"][7]["shotgunProjectilesAmount"] = 0; },
       "cardWeapons[7].shotgunProjectilesAmount"},
      {"weapon without a projectile", "weapons.json",
       [](Json& j) { j["mainWeapons"][2].erase("projectile"); }, "mainWeapons[2].projectile"},
      {"unknown projectile kind", "weapons.json",
       [](Json& j) { j["cardWeapons"][2]["projectile"]["kind"] = "arrow"; },
       "cardWeapons[2].projectile.kind"},
      {"flat projectile", "weapons.json",
       [](Json& j) {
         // Only the middle number is zero, so one flat axis is enough for a refusal.
         j["cardWeapons"][0]["projectile"]["size"] = Json::array({0.1, 0, 0.5});
       },
       "cardWeapons[0].projectile.size"},
      {"unknown obstacle", "maps.json",
       [](Json& j) { j["maps"][2]["segments"][1]["obstacles"][0]["kind"] = "tyre"; },
       "maps[2].segments[1].obstacles[0].kind"},
      {"two-segment ring", "maps.json",
       [](Json& j) {
         // Each erase moves the remaining segments down by one, so erasing index 0 four times
         // removes the first four. The map must ship with at least four, or the JSON library
         // throws out_of_range here.
         j["maps"][1]["segments"].erase(0);
         j["maps"][1]["segments"].erase(0);
         j["maps"][1]["segments"].erase(0);
         j["maps"][1]["segments"].erase(0);
       },
       "maps[1].segments"},
      {"bad vector", "maps.json",
       [](Json& j) {
         // Both elements are valid numbers; the length of the array is what is wrong.
         j["maps"][0]["roadColor"] = Json::array({1, 2});
       },
       "maps[0].roadColor"},
      {"pool smaller than the biggest ride group", "zombies.json",
       [](Json& j) { j["pools"]["Zombie"]["count"] = 23; }, "pools.Zombie.count"},
      {"no boss", "zombies.json", [](Json& j) { j["pools"]["Boss"]["count"] = 0; },
       "pools.Boss.count"},
      {"too few bombs", "zombies.json", [](Json& j) { j["bombs"]["count"] = 4; }, "bombs.count"},
      {"no bodies", "zombies.json", [](Json& j) { j["bodies"] = Json::array(); }, "bodies"},
      {"loops louder than full volume", "run.json", [](Json& j) { j["sound"]["loopVolume"] = 2; },
       "sound.loopVolume"},
      {"too few spawn points", "run.json", [](Json& j) { j["spawnPoints"]["alongRoad"] = 7; },
       "spawnPoints"},
      {"unknown upgrade kind", "upgrades.json",
       [](Json& j) { j["upgrades"][9]["upgradeType"] = "Nitro"; }, "upgrades[9].upgradeType"},
      {"weapon entry after the weapons", "upgrades.json",
       [](Json& j) { j["upgrades"][8]["amIWeapon"] = true; }, "upgrades[8].amIWeapon"},
      {"card weapon without its entry", "upgrades.json",
       [](Json& j) { j["upgrades"][7]["amIWeapon"] = false; }, "upgrades[7].amIWeapon"},
      {"weapon entry of a stat kind", "upgrades.json",
       [](Json& j) { j["upgrades"][2]["upgradeType"] = "MaxHP"; }, "upgrades[2].upgradeType"},
      {"shared icon", "upgrades.json",
       [](Json& j) { j["upgrades"][12]["icon"]["name"] = j["upgrades"][3]["icon"]["name"]; },
       "upgrades[12].icon.name"},
      {"negative price", "upgrades.json", [](Json& j) { j["upgrades"][0]["price"] = -5; },
       "upgrades[0].price"},
      {"unknown icon shape", "upgrades.json",
       [](Json& j) { j["upgrades"][16]["icon"]["shape"] = "hexagon"; }, "upgrades[16].icon.shape"},
      {"fewer entries than card weapons", "upgrades.json",
       [](Json& j) { j["upgrades"] = Json::array({j["upgrades"][0]}); }, "upgrades"},
      {"an offer without card slots", "upgrades.json", [](Json& j) { j["offer"]["cardSlots"] = 0; },
       "offer.cardSlots"},
      {"a reroll that pays the player", "upgrades.json",
       [](Json& j) { j["offer"]["rerollPrice"] = -10; }, "offer.rerollPrice"},
      {"a card text that hides its amount", "upgrades.json",
       [](Json& j) { j["upgrades"][8]["description"] = "Damage up"; }, "upgrades[8].description"},
      {"a level-up text that promises a pellet, not the damage", "upgrades.json",
       [](Json& j) {
         // The cooldown placeholder is kept, so the text is refused for not showing the damage.
         j["upgrades"][7]["upgradeDescription"] = "Shotgun: one more pellet, {cooldownAfter} s";
       },
       "upgrades[7].upgradeDescription"},
      {"a level-up text without the cooldown", "upgrades.json",
       [](Json& j) { j["upgrades"][5]["upgradeDescription"] = "Revolver: {damageAfter} damage"; },
       "upgrades[5].upgradeDescription"},
      {"a grenade launcher's level-up text without its grenades", "upgrades.json",
       [](Json& j) {
         // Damage and cooldown are both present here, which would do for other weapons; the
         // grenade launcher's text must also show its grenades.
         j["upgrades"][3]["upgradeDescription"] = "GL: {damage}→{damageAfter}, {cooldownAfter} s";
       },
       "upgrades[3].upgradeDescription"},
      {"a placeholder the card has not", "upgrades.json",
       [](Json& j) { j["upgrades"][0]["description"] = "Rifle: {damageAfter} damage"; },
       "upgrades[0].description"},
      {"a limit on a card without one", "upgrades.json",
       [](Json& j) { j["upgrades"][10]["description"] = "Max HP +{amount}% (up to {cap}%)"; },
       "upgrades[10].description"},
      {"a card that adds nothing", "upgrades.json",
       [](Json& j) { j["upgrades"][11]["amount"] = 0; }, "upgrades[11].amount"},
      {"armor past every hit", "upgrades.json", [](Json& j) { j["limits"]["armorPercent"] = 120; },
       "limits.armorPercent"},
      {"cooldowns cut to nothing", "upgrades.json",
       [](Json& j) { j["limits"]["attackSpeedPercent"] = 100; }, "limits.attackSpeedPercent"},
      {"negative car armor", "cars.json", [](Json& j) { j["cars"][1]["armor"] = -3; },
       "cars[1].armor"},
      {"a car without its hit points", "cars.json", [](Json& j) { j["cars"][0].erase("CarHP"); },
       "cars[0].CarHP"},
      {"a car without its collider", "cars.json", [](Json& j) { j["cars"][1].erase("collider"); },
       "cars[1].collider"},
      {"more fuel than the tank holds", "cars.json", [](Json& j) { j["cars"][0]["CarFuel"] = 101; },
       "cars[0].CarFuel"},
      {"no weapon level-up", "upgrades.json", [](Json& j) { j.erase("weaponLevelUp"); },
       "weaponLevelUp"},
      {"a level-up to a cooldown of nothing", "upgrades.json",
       [](Json& j) { j["weaponLevelUp"]["fastest"] = 0; }, "weaponLevelUp.fastest"},
      {"a level-up that takes damage away", "upgrades.json",
       [](Json& j) { j["weaponLevelUp"]["damagePercent"] = -10; }, "weaponLevelUp.damagePercent"},
      {"road barrels without their blast", "maps.json", [](Json& j) { j.erase("barrel"); },
       "barrel"},
      {"a road barrel's blast pulling inwards", "maps.json",
       [](Json& j) { j["barrel"]["explosionForce"] = -700; }, "barrel.explosionForce"},
      {"longer last wave needs a bigger pool", "run.json",
       [](Json& j) { j["GameController"]["WinWave"] = 80; }, "pools.Zombie.count"},
  };
  for (const Case& c : cases) {
    // A new copy for every case, so earlier damage cannot be what the loader reports.
    ContentCopy copy;
    copy.Edit(c.file, c.edit);
    // Only ContentError is caught. Any other exception, such as one from the JSON library, leaves
    // the loop and fails the test without running the remaining cases, while ADD_FAILURE only
    // records the failure and goes on.
    try {
      RunContentLoader::Load(copy.Dir());
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const ContentError& e) {
      // The field must match exactly, and the message must contain it too, since the message is
      // what a person editing the content gets to read.
      EXPECT_EQ(e.Field(), c.field) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
  }
}

// Covers faults of a whole file, where there is no field to name: one file is absent, another is
// cut off in the middle of its JSON.
TEST(ContentLoader, MissingOrUnreadableFileStopsWithItsName) {
  {
    ContentCopy copy;
    fs::remove(fs::path(copy.Dir()) / "maps.json");
    try {
      RunContentLoader::Load(copy.Dir());
      ADD_FAILURE() << "loaded without maps.json";
    } catch (const ContentError& e) {
      // The bare file name is expected, without the temporary folder in front.
      EXPECT_EQ(e.File(), "maps.json");
    }
  }
  {
    // A second copy brings maps.json back, so zombies.json is the only file at fault.
    ContentCopy copy;
    // Opening the stream empties the file first, leaving an object that is never closed. The parse
    // error has to arrive as a ContentError, because nothing else is caught below.
    std::ofstream(fs::path(copy.Dir()) / "zombies.json") << "{ \"pools\": ";
    try {
      RunContentLoader::Load(copy.Dir());
      ADD_FAILURE() << "loaded a cut-off zombies.json";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "zombies.json");
    }
  }
}
