#include "scenes/MenuContentLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "menu/GarageBrowser.h"
#include "scenes/ContentError.h"
#include "scenes/ContentNode.h"
#include "scenes/RunContentLoader.h"
#include "scenes/TunableReader.h"

namespace {

using Json = nlohmann::ordered_json;

Json ReadFile(const std::string& dir, const std::string& name) {
  return ContentNode::ReadFile(dir, name);
}

// A number as the garage shows it: whole when it is, else with one decimal.
std::string Shown(float v) {
  char buf[32];
  if (std::abs(v - std::round(v)) < 0.05f)
    std::snprintf(buf, sizeof buf, "%d", int(std::lround(v)));
  else
    std::snprintf(buf, sizeof buf, "%.1f", double(v));
  return buf;
}

// A share of `full`, at most a full bar.
float BarOf(float value, float full) { return std::min(1.0f, value / full); }

// The part every entry has: its name (the run's at the same ID), first two bars, price and
// colour. The third bar and the texts come from the run's own numbers.
MenuContent::GarageEntry ReadEntry(const ContentNode& n, std::size_t id, const std::string& runName,
                                   const std::string& runFile) {
  MenuContent::GarageEntry e;
  e.name = n.String("name");
  if (e.name != runName)
    n.Fail("name", "\"" + e.name + "\" but ID " + std::to_string(id) + " of " + runFile + " is \"" +
                       runName + "\"");
  e.bars = glm::vec3(n.Vec2In("bars", 0.0f, 1.0f), 0.0f);
  e.price = n.String("price");
  int price = 0;
  // A text that is not a number is allowed (it keeps the previous price); a negative
  // number would pay the player for buying.
  if (GarageBrowser::ParsePrice(e.price, price) && price < 0)
    n.Fail("price", "must not be negative");
  e.color = n.Vec3("color", glm::vec3(0.7f));
  return e;
}

ContentNode EntryList(const ContentNode& garage, const char* key, std::size_t runCount,
                      const std::string& runFile) {
  ContentNode list = garage.Array(key, 1);
  if (list.Size() != runCount)
    garage.Fail(key, "has " + std::to_string(list.Size()) + " entries, but " + runFile + " has " +
                         std::to_string(runCount) + " (one entry per ID, in the same order)");
  return list;
}

// Cars give their speed and health bars; the armor bar is the armor the run blocks,
// `armorBarFull` filling it. The texts are the run's speed, hit points and armor.
std::vector<MenuContent::GarageEntry> ReadCars(const ContentNode& garage, const RunContent& run) {
  const int armorFull = garage.IntIn("armorBarFull", 1, 100);
  ContentNode list = EntryList(garage, "cars", run.cars.size(), "cars.json");
  std::vector<MenuContent::GarageEntry> out;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const RunContent::Car& car = run.cars[i];
    MenuContent::GarageEntry e = ReadEntry(list[i], i, car.name, "cars.json");
    e.bars.z = BarOf(float(car.CarArmor), float(armorFull));
    e.values[0] = Shown(car.speed);
    e.values[1] = std::to_string(car.CarHP);
    e.values[2] = std::to_string(car.CarArmor) + "%";
    out.push_back(std::move(e));
  }
  return out;
}

// Weapons give their fire-rate and damage bars; the range bar is the range the run gives
// them, `rangeBarFull` filling it. The texts: shots a second, damage a hit (times the
// pellets or grenades of one shot), range in metres.
std::vector<MenuContent::GarageEntry> ReadWeapons(const ContentNode& garage,
                                                  const RunContent& run) {
  const float rangeFull = garage.FloatIn("rangeBarFull", 1.0f, 1000.0f);
  ContentNode list =
      EntryList(garage, "weapons", run.mainWeapons.size(), "weapons.json mainWeapons");
  std::vector<MenuContent::GarageEntry> out;
  using Kind = RunContent::WeaponKind;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const RunContent::Weapon& w = run.mainWeapons[i];
    MenuContent::GarageEntry e = ReadEntry(list[i], i, w.name, "weapons.json mainWeapons");
    e.bars.z = BarOf(w.range, rangeFull);
    e.values[0] = Shown(1.0f / w.delayBetweenProjectileShooting) + "/s";
    const int salvo = w.kind == Kind::Shotgun  ? w.shotgunProjectilesAmount
                      : w.kind == Kind::Single ? 1
                                               : w.numberOfGrenades;
    e.values[1] =
        std::to_string(w.myDamage) + (salvo > 1 ? " \xC3\x97" + std::to_string(salvo) : "");
    e.values[2] = Shown(w.range) + " m";
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

MenuContent MenuContentLoader::Load(const std::string& directory) {
  auto run = std::make_shared<const RunContent>(RunContentLoader::LoadLooks(directory));
  const Json json = ReadFile(directory, "menu.json");
  ContentNode root(json, "menu.json");
  MenuContent c;
  c.looks = run;
  tunable::Read(root, c.mainMenu);
  ContentNode garage = root.Object("garage");
  c.cars = ReadCars(garage, *run);
  c.weapons = ReadWeapons(garage, *run);

  ContentNode previews = root.Array("maps", 1);
  if (previews.Size() != run->maps.size())
    root.Fail("maps", "has " + std::to_string(previews.Size()) + " previews, but maps.json has " +
                          std::to_string(run->maps.size()) + " maps");
  for (std::size_t i = 0; i < previews.Size(); ++i) {
    ContentNode n = previews[i];
    MenuContent::MapPreview m;
    m.name = n.String("name");
    const std::string& runName = run->maps[i].name;
    if (m.name != runName)
      n.Fail("name", "\"" + m.name + "\" but map " + std::to_string(i) + " is \"" + runName + "\"");
    m.sky = n.Vec3("sky");
    c.maps.push_back(std::move(m));
  }

  ContentNode tree = root.Object("tree");
  // The centring scroll divides by the node count minus one.
  c.treeNodes = tree.IntIn("nodes", kMinTreeNodes, kMaxTreeNodes);
  ContentNode texts = tree.Array("descriptions", 3);
  if (texts.Size() != 3) tree.Fail("descriptions", "needs exactly 3 texts: attack, health, armor");
  for (int i = 0; i < 3; ++i) {
    if (!texts.Raw()[std::size_t(i)].is_string())
      tree.Fail("descriptions[" + std::to_string(i) + "]", "expected a string");
    c.descriptions[i] = texts.Raw()[std::size_t(i)].get<std::string>();
  }
  c.previousNote = tree.String("previousNote");
  ContentNode notices = root.Object("notices");
  c.notEnoughGas = notices.String("notEnoughGas");
  c.notEnoughCoins = notices.String("notEnoughCoins");
  return c;
}
