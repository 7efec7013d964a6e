/*
 * Fills a HudContent from the parsed HUD JSON, one section of the screen after another. Read opens
 * a node per section and hands its children to small readers that build a box, a label or a bar
 * from the same few keys. Labels and bars both embed a box, so a key added to the box reading
 * reaches them as well.
 */
#include "scenes/HudContentLoader.h"

#include "scenes/ContentNode.h"
#include "scenes/TunableReader.h"

namespace {

constexpr const char* kFile = "hud.json";
constexpr float kMinFont = 4.0f;
constexpr float kMaxFont = 400.0f;

// Colour and opacity are separate keys; white and 1 are passed as their fallbacks, and both are
// held to 0..1.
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
  // Unlike the colour, the font size is given no fallback here, only its 4..400 range.
  return {.box = ReadBox(n),
          .fontSize = n.FloatIn("fontSize", kMinFont, kMaxFont),
          .color = ReadColor(n)};
}

HudContent::Bar ReadBar(const ContentNode& n) { return {.box = ReadBox(n), .color = ReadColor(n)}; }

}  // namespace

HudContent HudContentLoader::Read(const nlohmann::ordered_json& json) {
  HudContent h;
  ContentNode root(json, kFile);
  ContentNode top = root.Object("topBar");
  // A section's node serves twice: its own keys give the panel's box and its nested objects give
  // the parts inside.
  h.topBar = ReadBox(top);
  h.ballsIcon = ReadBox(top.Object("ballsIcon"));
  h.ballsText = ReadLabel(top.Object("ballsText"));
  h.ballsCaption = ReadLabel(top.Object("ballsCaption"));
  h.distanceRow = ReadBox(top.Object("distanceRow"));
  h.distanceSlider = ReadBar(top.Object("distanceSlider"));
  h.flagIcon = ReadBox(top.Object("flagIcon"));
  h.distanceCaption = ReadLabel(top.Object("distanceCaption"));
  h.distanceText = ReadLabel(top.Object("distanceText"));
  h.fightRow = ReadBox(top.Object("fightRow"));
  h.skullIcon = ReadBox(top.Object("skullIcon"));
  h.fightSlider = ReadBar(top.Object("fightSlider"));
  h.fightText = ReadLabel(top.Object("fightText"));

  ContentNode wave = root.Object("wave");
  h.wave = ReadBox(wave);
  h.waveTitle = ReadLabel(wave.Object("title"));
  h.waveNote = ReadLabel(wave.Object("note"));

  ContentNode banner = root.Object("waveBanner");
  h.waveBanner = ReadBox(banner);
  h.bannerTitle = ReadLabel(banner.Object("title"));
  // Only three channels are read, so this colour's alpha is fixed at 1.
  h.bannerFinalColor = glm::vec4(banner.Vec3In("finalColor", 0.0f, 1.0f), 1.0f);
  h.bannerSubtitle = ReadLabel(banner.Object("subtitle"));

  ContentNode stats = root.Object("stats");
  h.stats = ReadBox(stats);
  h.hpIcon = ReadBox(stats.Object("hpIcon"));
  h.hpSlider = ReadBar(stats.Object("hpSlider"));
  h.healthText = ReadLabel(stats.Object("healthText"));
  h.fuelIcon = ReadBox(stats.Object("fuelIcon"));
  h.fuelSlider = ReadBar(stats.Object("fuelSlider"));
  h.fuelText = ReadLabel(stats.Object("fuelText"));
  h.lowFuel = ReadLabel(stats.Object("lowFuel"));

  ContentNode items = root.Object("items");
  h.items = ReadBox(items);
  h.slotColor = ReadColor(items.Object("slots"));

  h.offer = ReadBox(root.Object("offer"));

  ContentNode puzzle = root.Object("puzzle");
  // The puzzle section has no box of its own; only its children are placed.
  h.puzzleTotals = ReadBox(puzzle.Object("totals"));
  h.puzzleHeartIcon = ReadBox(puzzle.Object("heartIcon"));
  h.puzzleHpText = ReadLabel(puzzle.Object("hpText"));
  h.puzzleBallIcon = ReadBox(puzzle.Object("ballIcon"));
  h.puzzleBallsText = ReadLabel(puzzle.Object("ballsText"));
  h.tapHint = ReadBar(puzzle.Object("tapHint"));
  h.tapText = ReadLabel(puzzle.Object("tapText"));

  // Values that sit at the top level, outside the sections, are read from the root into the whole
  // struct.
  tunable::Read(root, h);
  ContentNode bar = root.Object("healthBar");
  h.healthBarSlider = ReadBar(bar.Object("slider"));
  h.healthBarLevel = ReadLabel(bar.Object("level"));
  h.healthBarHp = ReadLabel(bar.Object("hp"));
  return h;
}
