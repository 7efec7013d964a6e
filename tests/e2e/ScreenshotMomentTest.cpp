// Pictures taken at a moment of the game (--screenshot-at) or after undrawn frames
// (--draw-frames): the program comes to each moment by the game's state, and a picture after
// undrawn frames is the picture of a run drawn from its first frame, to the byte.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DrawFixture.h"
#include "scenes/RunContentLoader.h"
#include "support/Program.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The game in a hidden window on the test's display, on `data`.
program::Result Shot(const std::string& args, const fs::path& data, const std::string& env = "") {
  TestDisplay::Get();
  return program::Game(args, {.dataDir = data.string(), .env = env, .timeoutSec = 240});
}

json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

Picture Load(const fs::path& png) {
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
  Picture p;
  if (!data) return p;
  p = {w, h, std::vector<std::uint8_t>(data, data + std::size_t(w) * std::size_t(h) * 3)};
  stbi_image_free(data);
  return p;
}

// The frame the log says the moment came at, or -1.
long long MomentFrame(const std::string& log) {
  std::smatch m;
  if (!std::regex_search(log, m, std::regex("came at frame ([0-9]+); the picture is frame")))
    return -1;
  return std::stoll(m[1]);
}

}  // namespace

// The glyph atlas fills as texts are drawn; undrawn frames lay their texts out all the same,
// so a picture after them takes its glyphs from the same places.
TEST(ScreenshotMoment, APictureAfterUndrawnFramesIsThePictureOfARunDrawnThroughout) {
  struct Case {
    const char* name;
    std::string args;      // the run, the same in both
    std::string shortcut;  // how the first picture skips its drawing
  };
  // The offer's texts are drawn at full size, where an atlas filled in another order samples
  // a few of their pixels a shade apart.
  const Case cases[] = {
      {"a drive at frame 600", "--scene run --seed 5 --window 270x480",
       "--frames 600 --draw-frames 1"},
      {"the card offer", "--autoplay --seed 1", "--screenshot-at offer+0.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder a("shot-a"), b("shot-b");
    const std::string common = c.args + " ";
    const program::Result quick = Shot(common + c.shortcut + " --screenshot '" + (a / "p.png") +
                                           "' --report '" + (a / "r.json") + "'",
                                       a.path);
    ASSERT_EQ(quick.code, 0) << quick.out;
    const json quickReport = ReadJson(a.path / "r.json");
    const long long frames = quickReport["frames"].get<long long>();
    // Every frame drawn, up to the same frame.
    const program::Result drawn =
        Shot(common + "--frames " + std::to_string(frames) + " --screenshot '" + (b / "p.png") +
                 "' --report '" + (b / "r.json") + "'",
             b.path, "LP_NUM_THREADS=4");
    ASSERT_EQ(drawn.code, 0) << drawn.out;
    // Else the comparison would prove nothing.
    EXPECT_TRUE(std::regex_search(quick.out, std::regex("frames on .*\\([13] drawn\\)")))
        << quick.out;

    EXPECT_EQ(quickReport["stateHash"], ReadJson(b.path / "r.json")["stateHash"]);
    const Picture p = Load(a.path / "p.png"), q = Load(b.path / "p.png");
    ASSERT_FALSE(p.rgb.empty());
    ASSERT_EQ(p.width, q.width);
    ASSERT_EQ(p.height, q.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < p.rgb.size(); ++i) differing += p.rgb[i] != q.rgb[i];
    EXPECT_EQ(differing, 0u) << "bytes of the picture that differ";
    EXPECT_GT(p.DistinctColours({0, 0}, {float(p.width), float(p.height)}), 200);
  }
}

// Each moment from the saves and options the gallery uses, told apart by what the report
// says of the game at the picture's frame.
TEST(ScreenshotMoment, EveryMomentComesWhereItsScreenIs) {
  TempFolder saves("moment-saves");
  const fs::path level3 = saves.path / "level3";
  ASSERT_EQ(program::Game("save level 3", {.dataDir = level3.string()}).code, 0);
  // A loss that takes no luck: the barrier a short drive ahead.
  const fs::path content = saves.path / "content";
  fs::copy(RunContentLoader::DefaultDirectory(), content, fs::copy_options::recursive);
  json run = ReadJson(content / "run.json");
  run["barrier"]["ahead"] = 40;
  std::ofstream(content / "run.json") << run.dump();

  struct Case {
    std::string moment;
    std::string args;
    bool fromLevel3;
    bool barrierAhead;
    std::function<void(const json&)> check;
  };
  const auto inMenu = [](const json& r) { EXPECT_EQ(r["sceneAtEnd"], 0); };
  const Case cases[] = {
      {"menu+1", "--menu-tab garage", true, false, inMenu},
      {"drive", "--scene run", false, false,
       [](const json& r) {
         EXPECT_GT(r["car"]["speed"].get<double>(), 0.0);
         EXPECT_EQ(r["puzzles"], 0);
       }},
      {"puzzle", "--scene run", false, false,
       [](const json& r) {
         EXPECT_EQ(r["puzzles"], 1);
         EXPECT_EQ(r["ballsDropped"], 0) << "it waits for the tap";
       }},
      {"drop", "--autoplay", false, false,
       [](const json& r) {
         EXPECT_GT(r["ballsDropped"].get<int>(), 0);
         EXPECT_TRUE(r["puzzleSeconds"].empty()) << "the balls still fall";
       }},
      {"offer+2", "--autoplay", false, false,
       [](const json& r) {
         EXPECT_EQ(r["puzzleSeconds"].size(), 1u);
         EXPECT_TRUE(r["cardsBought"].empty()) << "the bot's hands are off the offer";
         EXPECT_EQ(r["zombiesToKill"], 0);
       }},
      {"fight+1", "--autoplay", false, false,
       [](const json& r) {
         EXPECT_EQ(r["wave"], 1);
         EXPECT_GT(r["zombiesToKill"].get<int>(), 0);
         EXPECT_EQ(r["car"]["speed"], 0.0);
       }},
      {"boss", "--autoplay", false, false,
       [](const json& r) {
         EXPECT_EQ(r["wave"], 5) << "level 1's last wave brings the boss";
         EXPECT_GT(r["zombiesToKill"].get<int>(), 0);
       }},
      {"paused+2", "--scene run --pause-at 4", false, false,
       [](const json& r) {
         EXPECT_EQ(r["timeScaleAtEnd"], 0.0);
         EXPECT_TRUE(r["result"].is_null());
         EXPECT_NEAR(r["gameSeconds"].get<double>(), 4.0, 0.1) << "game time stands";
       }},
      {"win+3", "--autoplay", false, false,
       [](const json& r) {
         EXPECT_EQ(r["result"], "win");
         EXPECT_EQ(r["sceneAtEnd"], 1) << "the result panel's button is not pressed";
       }},
      {"loss", "--autoplay --scene run", false, true,
       [](const json& r) { EXPECT_EQ(r["result"], "loss"); }},
      {"give-up", "--scene run --give-up-at 3", false, false,
       [](const json& r) { EXPECT_EQ(r["result"], "giveUp"); }},
      {"transition", "--autoplay --runs 1", true, false,
       [](const json& r) {
         EXPECT_EQ(r["sceneAtEnd"], 0) << "the menu's Play, the run not yet there";
         EXPECT_EQ(r["gasTanksAfter"], 8) << "Play has spent its gas";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    TempFolder data("moment");
    if (c.fromLevel3)
      fs::copy(level3, data.path,
               fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const program::Result r =
        Shot(c.args + " --seed 1 --screenshot-at " + c.moment + " --screenshot '" +
                 (data / "p.png") + "' --report '" + (data / "r.json") + "'",
             data.path, c.barrierAhead ? "DEADHAUL_CONTENT_DIR='" + content.string() + "'" : "");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_GT(MomentFrame(r.out), 0) << r.out;
    const Picture p = Load(data.path / "p.png");
    ASSERT_FALSE(p.rgb.empty());
    EXPECT_GT(p.DistinctColours({0, 0}, {float(p.width), float(p.height)}), 30);
    c.check(ReadJson(data.path / "r.json"));
  }
}

// The wait is bounded: a picture's frame past it, or a moment that does not come in it, ends
// the program with an error and no picture.
TEST(ScreenshotMoment, AMomentThatDoesNotComeEndsWithoutAPicture) {
  TempFolder data("moment");
  const program::Result r =
      Shot("--scene run --seed 1 --frames 1500 --screenshot-at puzzle+60 --screenshot '" +
               (data / "p.png") + "'",
           data.path);
  EXPECT_EQ(r.code, 1) << r.out;
  EXPECT_NE(r.out.find("before the picture's frame"), std::string::npos) << r.out;
  const program::Result never =
      Shot("--menu-tab home --frames 300 --autoplay --seed 1 --screenshot-at boss --screenshot '" +
               (data / "p.png") + "'",
           data.path);
  EXPECT_EQ(never.code, 1) << never.out;
  EXPECT_NE(never.out.find("--screenshot-at boss: the moment did not come in 300 frames"),
            std::string::npos)
      << never.out;
  EXPECT_FALSE(fs::exists(data.path / "p.png"));
}
