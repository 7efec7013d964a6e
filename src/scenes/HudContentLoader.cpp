#include "scenes/HudContentLoader.h"

#include "scenes/ContentNode.h"
#include "scenes/TunableReader.h"

namespace {

constexpr const char* kFile = "hud.json";
constexpr float kMinFont = 4.0f;
constexpr float kMaxFont = 400.0f;

glm::vec4 ReadColor(const ContentNode& n) {
  return glm::vec4(n.Vec3In("color", 0.0f, 1.0f, glm::vec3(1.0f)),
                   n.FloatIn("alpha", 0.0f, 1.0f, 1.0f));
}

HudContent::Box ReadBox(const ContentNode& n) {
  HudContent::Box box;
  tunable::Read(n, box);
  return box;
}

HudContent::Label ReadLabel(const ContentNode& n) {
  return {.box = ReadBox(n), .fontSize = n.FloatIn("fontSize", kMinFont, kMaxFont),
          .color = ReadColor(n)};
}

HudContent::Bar ReadBar(const ContentNode& n) { return {.box = ReadBox(n), .color = ReadColor(n)}; }

}  // namespace

HudContent HudContentLoader::Read(const nlohmann::ordered_json& json) {
  HudContent h;
  ContentNode root(json, kFile);
  ContentNode top = root.Object("topBar");
  h.topBar = ReadBox(top);
  h.ballsText = ReadLabel(top.Object("ballsText"));
  h.distanceSlider = ReadBar(top.Object("distanceSlider"));
  h.distanceText = ReadLabel(top.Object("distanceText"));

  ContentNode wave = root.Object("wave");
  h.wave = ReadBox(wave);
  h.waveTitle = ReadLabel(wave.Object("title"));
  h.waveNumber = ReadLabel(wave.Object("number"));

  ContentNode stats = root.Object("stats");
  h.stats = ReadBox(stats);
  h.hpSlider = ReadBar(stats.Object("hpSlider"));
  h.healthText = ReadLabel(stats.Object("healthText"));
  h.fuelSlider = ReadBar(stats.Object("fuelSlider"));
  h.fuelText = ReadLabel(stats.Object("fuelText"));
  h.lowFuel = ReadLabel(stats.Object("lowFuel"));

  ContentNode items = root.Object("items");
  h.items = ReadBox(items);
  h.slotColor = ReadColor(items.Object("slots"));

  h.offer = ReadBox(root.Object("offer"));

  tunable::Read(root, h);
  ContentNode bar = root.Object("healthBar");
  h.healthBarSlider = ReadBar(bar.Object("slider"));
  h.healthBarLevel = ReadLabel(bar.Object("level"));
  h.healthBarHp = ReadLabel(bar.Object("hp"));
  return h;
}
