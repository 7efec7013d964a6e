#include "scenes/MenuContentLoader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "menu/GarageBrowser.h"
#include "scenes/ContentError.h"
#include "scenes/ContentNode.h"

namespace {

using Json = nlohmann::ordered_json;

Json ReadFile(const std::string& dir, const std::string& name) {
  return ContentNode::ReadFile(dir, name);
}

// The names of a list in one of the run's files, in order.
std::vector<std::string> RunNames(const std::string& dir, const std::string& file, const char* key) {
  const Json json = ReadFile(dir, file);
  ContentNode list = ContentNode(json, file).Array(key, 1);
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list.Size(); ++i) names.push_back(list[i].String("name"));
  return names;
}

// The cars' armor in car-ID order: the garage's armor bar shows what the run blocks.
std::vector<int> CarArmor(const std::string& dir) {
  const Json json = ReadFile(dir, "cars.json");
  ContentNode list = ContentNode(json, "cars.json").Array("cars", 1);
  std::vector<int> armor;
  for (std::size_t i = 0; i < list.Size(); ++i) armor.push_back(list[i].IntIn("armor", 0, 100));
  return armor;
}

void CheckUnit(const ContentNode& n, const glm::vec3& v, const char* key) {
  for (int i = 0; i < 3; ++i)
    if (!(v[i] >= 0.0f && v[i] <= 1.0f)) n.Fail(key, "values must lie between 0 and 1");
}

// Cars give two bars (speed, health) and take the third from their armor, `armorBarFull`
// filling it; weapons give all three.
std::vector<MenuContent::GarageEntry> ReadEntries(const ContentNode& garage, const char* key,
                                                  const std::vector<std::string>& runNames,
                                                  const std::string& runFile,
                                                  const std::vector<int>* armor = nullptr,
                                                  int armorBarFull = 1) {
  ContentNode list = garage.Array(key, 1);
  if (list.Size() != runNames.size())
    garage.Fail(key, "has " + std::to_string(list.Size()) + " entries, but " + runFile + " has " +
                         std::to_string(runNames.size()) + " (one entry per ID, in the same order)");
  std::vector<MenuContent::GarageEntry> out;
  for (std::size_t i = 0; i < list.Size(); ++i) {
    ContentNode n = list[i];
    MenuContent::GarageEntry e;
    e.name = n.String("name");
    if (e.name != runNames[i])
      n.Fail("name", "\"" + e.name + "\" but ID " + std::to_string(i) + " of " + runFile + " is \"" +
                         runNames[i] + "\"");
    if (armor) {
      const float bar = static_cast<float>((*armor)[i]) / static_cast<float>(armorBarFull);
      e.bars = glm::vec3(n.Vec2In("bars", 0.0f, 1.0f), std::min(1.0f, bar));
    } else {
      e.bars = n.Vec3("bars");
      CheckUnit(n, e.bars, "bars");
    }
    e.price = n.String("price");
    int price = 0;
    // A text that is not a number is allowed (it keeps the previous price); a negative
    // number would pay the player for buying.
    if (GarageBrowser::ParsePrice(e.price, price) && price < 0) n.Fail("price", "must not be negative");
    e.color = n.Vec3("color", glm::vec3(0.7f));
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace

MenuContent MenuContentLoader::Load(const std::string& directory) {
  const std::vector<std::string> cars = RunNames(directory, "cars.json", "cars");
  const std::vector<std::string> weapons = RunNames(directory, "weapons.json", "mainWeapons");
  const std::vector<std::string> maps = RunNames(directory, "maps.json", "maps");

  const Json json = ReadFile(directory, "menu.json");
  ContentNode root(json, "menu.json");
  MenuContent c;
  ContentNode garage = root.Object("garage");
  const std::vector<int> armor = CarArmor(directory);
  c.cars = ReadEntries(garage, "cars", cars, "cars.json", &armor,
                       garage.IntIn("armorBarFull", 1, 100));
  c.weapons = ReadEntries(garage, "weapons", weapons, "weapons.json mainWeapons");

  ContentNode previews = root.Array("maps", 1);
  if (previews.Size() != maps.size())
    root.Fail("maps", "has " + std::to_string(previews.Size()) + " previews, but maps.json has " +
                          std::to_string(maps.size()) + " maps");
  for (std::size_t i = 0; i < previews.Size(); ++i) {
    ContentNode n = previews[i];
    MenuContent::MapPreview m;
    m.name = n.String("name");
    if (m.name != maps[i]) n.Fail("name", "\"" + m.name + "\" but map " + std::to_string(i) + " is \"" + maps[i] + "\"");
    m.sky = n.Vec3("sky");
    m.ground = n.Vec3("ground");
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
