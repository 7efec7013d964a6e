// Content a hostile or careless edit could produce: every case stops loading with the file,
// the field and the accepted range named, never a crash, a hang or a nonsense scene.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "scenes/ContentError.h"
#include "scenes/ContentNode.h"
#include "scenes/RunContentLoader.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// The shipped content copied to a temporary folder; one file is then replaced.
class ContentFolder {
 public:
  ContentFolder() {
    // The iterator does not go into subfolders, so the copy holds the .json files of the top
    // level.
    for (const auto& e : fs::directory_iterator(RunContentLoader::DefaultDirectory()))
      if (e.path().extension() == ".json") fs::copy_file(e.path(), dir_ / e.path().filename());
  }
  std::string Dir() const { return dir_.string(); }
  fs::path Path(const std::string& file) const { return dir_ / file; }

  // Edits the file as JSON; the text "@RAW@" in a string value is then replaced by `raw`
  // unquoted, for what JSON values cannot hold (1e400, deep nesting).
  void Edit(const std::string& file, const std::function<void(Json&)>& edit,
            const std::string& raw = {}) {
    Json j;
    {
      // The block closes this reader before the same path is opened for writing below.
      std::ifstream in(dir_ / file);
      // The arguments are no callback, throw on bad syntax, and skip comments. Comments in a
      // shipped file are therefore accepted here and gone from the rewritten one.
      j = Json::parse(in, nullptr, true, true);
    }
    edit(j);
    std::string text = j.dump();
    // The marker is seven characters long with its quotes, so the quotes go too: with raw 1e400,
    // "speed":"@RAW@" becomes "speed":1e400. Just the first marker is replaced, and text without
    // one stays as dumped.
    if (std::size_t at = text.find("\"@RAW@\""); at != std::string::npos) text.replace(at, 7, raw);
    // The temporary stream is flushed and closed at the end of this statement, so the loader finds
    // the whole text on disk.
    std::ofstream(dir_ / file, std::ios::trunc) << text;
  }

 private:
  // Must stay declared before dir_: members are initialised in order of declaration, and dir_
  // takes its path from this one.
  TempFolder folder_{"hostile-content"};
  fs::path dir_ = folder_.path;
};

// Nested(3) gives [[[]]]. The brackets balance, so the text is well-formed JSON and its depth
// alone is left as the reason to refuse it.
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

}  // namespace

TEST(HostileContent, RefusedValuesNameTheFileTheFieldAndTheRange) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(Json&)> edit;
    std::string raw;
    const char* field;  // a prefix of the field named
    // A piece of the message, looked for anywhere in it; the wording around it is free to change.
    const char* said;
  };
  // 18446744073709551615 is 2^64 - 1, whose bits read as -1 in a signed 64-bit integer; the
  // message has to quote the number as it was written. Cases that need no raw text leave it empty.
  const Case cases[] = {
      {"deep nesting", "cars.json", [](Json& j) { j["extra"] = "@RAW@"; }, Nested(100000), "extra",
       "nested deeper than 32 levels"},
      {"number past any float", "cars.json", [](Json& j) { j["cars"][0]["speed"] = "@RAW@"; },
       "1e400", "cars[0].speed", "beyond the range of any number"},
      {"unsigned past 64 bits as -1", "cars.json", [](Json& j) { j["cars"][1]["CarHP"] = "@RAW@"; },
       "18446744073709551615", "cars[1].CarHP", "18446744073709551615 is outside [1, 1e+09]"},
      {"huge car speed", "cars.json", [](Json& j) { j["cars"][0]["speed"] = 1.8e19; }, "",
       "cars[0].speed", "1.8e+19 is outside [0.01, 100]"},
      // Faster, one physics step crossed a road segment's trigger and the road ran out.
      {"car too fast for the road", "cars.json", [](Json& j) { j["cars"][0]["speed"] = 400; }, "",
       "cars[0].speed", "400 is outside [0.01, 100]"},
      {"negative collider", "cars.json",
       [](Json& j) {
         // One bad component is enough. The expected path stops at the vector, and the message
         // quotes the value.
         j["cars"][2]["collider"]["size"] = {-1e30, 1, 1};
       },
       "", "cars[2].collider.size", "-1e+30 is outside [0.001, 1000]"},
      {"zero-sized prop", "maps.json",
       [](Json& j) {
         j["maps"][0]["segments"][1]["props"][0]["size"] = {0, 1, 1};
       },
       "", "maps[0].segments[1].props[0].size", "outside [0.001, 1000]"},
      {"road map of 20,000 segments", "maps.json",
       [](Json& j) {
         const Json seg = {{"length", 30}, {"color", {0.5, 0.5, 0.5}}};
         Json segs = Json::array();
         // The error is expected on the list itself, so the limit of 64 has to be noticed before a
         // complaint about a single segment.
         for (int i = 0; i < 20000; ++i) segs.push_back(seg);
         j["maps"][0]["segments"] = segs;
       },
       "", "maps[0].segments", "at most 64"},
      {"colour past 1", "zombies.json",
       [](Json& j) {
         j["bodies"][0]["skin"] = {2, 0, 0};
       },
       "", "bodies[0].skin", "outside [0, 1]"},
      {"fractional count", "run.json", [](Json& j) { j["healthBars"]["count"] = 2.5; }, "",
       "healthBars.count", "expected a whole number in [1, 1000]"},
      {"camera beyond a half turn of view", "run.json", [](Json& j) { j["camera"]["fov"] = 400; },
       "", "camera.fov", "outside [1, 179]"},
      {"weapon that fires every nanosecond", "weapons.json",
       [](Json& j) { j["mainWeapons"][0]["delayBetweenProjectileShooting"] = 1e-9; }, "",
       "mainWeapons[0].delayBetweenProjectileShooting", "outside [0.01, 3600]"},
      {"too many keys", "upgrades.json",
       [](Json& j) {
         // The keys go into the root of the document, which has no path. The empty prefix matches
         // whatever field is named, so the message text is what decides this case.
         for (int i = 0; i < 2000; ++i) j["k" + std::to_string(i)] = i;
       },
       "", "", "more than 1024 keys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new copy of the shipped files for each case, so one edit cannot cause the refusal of the
    // next.
    ContentFolder folder;
    folder.Edit(c.file, c.edit, c.raw);
    try {
      RunContentLoader::Load(folder.Dir());
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), c.file) << e.what();
      // Searching backwards from position 0 can match nowhere but at the start, so this is a
      // starts-with test: cars[2].collider.size[0] would also pass for cars[2].collider.size.
      EXPECT_EQ(e.Field().rfind(c.field, 0), 0u) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
      // This also keeps the offending text from being echoed whole: the deep nesting case holds
      // 200,000 brackets.
      EXPECT_LE(std::string(e.what()).size(), 200u) << "a message read at a glance";
    }
  }
}

// Opening a FIFO for reading normally waits for a writer, and /dev/zero has no end, so the kind of
// file must be known before it is read. If that order is lost, this test may hang instead of
// reporting a failure.
TEST(HostileContent, WhatIsNotAContentFileStopsWithoutBlocking) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    const char* said;
  };
  // ASSERT_EQ in the FIFO case returns from the lambda alone, which is why the lambda must return
  // void; the loop below still goes on to load.
  const Case cases[] = {
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "not a regular file"},
      {"endless device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
       "not a regular file"},
      {"oversized file",
       [](const fs::path& p) {
         // The padding alone is kMaxFileBytes long. The key, quotes and braces add 11 bytes, so
         // the file is just past the limit.
         std::ofstream(p) << "{\"pad\": \"" << std::string(ContentNode::kMaxFileBytes, 'x')
                          << "\"}";
       },
       "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContentFolder folder;
    // The shipped file has to go first: mkfifo and create_symlink both fail on a path that exists.
    fs::remove(folder.Path("run.json"));
    c.make(folder.Path("run.json"));
    try {
      RunContentLoader::Load(folder.Dir());
      ADD_FAILURE() << "loaded";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "run.json");
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
  }
}

// "0.001 is outside [0.001, 1000]": a float bound was compared with the value as a double,
// which lies below the float 0.001f.
TEST(ContentNode, FloatBoundsHoldTheValuesTheyStateAsFloats) {
  struct Case {
    const char* text;
    bool accepted;
    float value;
  };
  // Floats just below 1000 are about 0.00006 apart, and those above it are as close, so 1000.001
  // stays above the bound after rounding. 1e300 is too large for a float, and 1e-50 rounds to 0,
  // below the lower bound.
  const Case cases[] = {
      {"0.001", true, 0.001f}, {"1000", true, 1000.0f},   {"0.5", true, 0.5f},
      {"1e3", true, 1000.0f},  {"0.000999", false, 0.0f}, {"1000.001", false, 0.0f},
      {"1e-50", false, 0.0f},  {"1e300", false, 0.0f},    {"-0.001", false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The same text is read as a single number and as the first component of a vector, which holds
    // both readers to the same bounds. The other components, 0.5 and 1, are in range, so a refusal
    // can come from the first alone.
    const Json j = Json::parse(std::string("{\"v\":") + c.text + ",\"l\":[" + c.text + ",0.5,1]}");
    const ContentNode n(j, "test.json");
    if (c.accepted) {
      EXPECT_EQ(n.FloatIn("v", 0.001f, 1000.0f), c.value);
      EXPECT_EQ(n.Vec3In("l", 0.001f, 1000.0f).x, c.value);
    } else {
      EXPECT_THROW(n.FloatIn("v", 0.001f, 1000.0f), ContentError);
      EXPECT_THROW(n.Vec3In("l", 0.001f, 1000.0f), ContentError);
    }
  }
  // Above a bound means above it as a float: 1e-50 is the float 0.
  const Json tiny = Json::parse(R"({"v": 1e-50, "w": 1e-30})");
  EXPECT_THROW(ContentNode(tiny, "test.json").FloatAbove("v", 0.0f), ContentError);
  // 1e-30 is tiny but still well above the smallest normal float, about 1.2e-38, so it does not
  // turn into 0.
  EXPECT_EQ(ContentNode(tiny, "test.json").FloatAbove("w", 0.0f), 1e-30f);
}

// Values inside their ranges that left a run without an end (it stopped only at the
// simulator's game-time cap): each is refused where it is written, and the value at the new
// edge still loads.
TEST(HostileContent, ValuesThatWouldLeaveARunWithoutAnEndAreRefused) {
  struct Case {
    const char* what;
    const char* file;
    std::function<void(Json&)> edit;
    const char* said;  // empty: it loads
  };
  // Many cases come in pairs, one on each side of an edge. For the hit points, 6758 grows to 10002
  // with the level bonus and is refused, while 6757 is expected to stay within 10000.
  const Case cases[] = {
      {"offer panel anchored at the corner", "hud.json",
       [](Json& j) {
         // The corners in the message lie half the panel's size either side of the canvas corner:
         // 500 each way for a width of 1000, 600 each way for a height of 1200.
         j["offer"]["anchor"] = {0, 0};
       },
       "hud.json: offer: the card panel reaches off the 1080 x 1920 canvas (-500, -600 to 500, "
       "600)"},
      {"offer panel in the corner, whole", "hud.json",
       [](Json& j) {
         j["offer"]["anchor"] = {0, 0};
         // Shifted by half its size, the panel spans 0, 0 to 1000, 1200 and is whole on the canvas
         // again.
         j["offer"]["position"] = {500, 600};
       },
       ""},
      {"offer panel a pixel past the top", "hud.json",
       [](Json& j) {
         // From the middle of the canvas the panel can rise 960 - 600 = 360; at 361 its top is at
         // 1921.
         j["offer"]["position"] = {0, 361};
       },
       "reaches off the 1080 x 1920 canvas"},
      {"offer panel without room for its cards", "hud.json",
       [](Json& j) {
         // The width is ample, and the height is one short of the 672 needed.
         j["offer"]["size"] = {1000, 671};
       },
       "hud.json: offer.size: 1000 x 671 has no room for 3 cards a finger can tap; at least 190.5 "
       "x 672"},
      {"offer panel just big enough", "hud.json",
       [](Json& j) {
         // 191 is the first whole width above 190.5, and 672 is exactly the least height, so the
         // minimum itself is accepted.
         j["offer"]["size"] = {191, 672};
       },
       ""},
      {"crowd acceleration of 0", "zombie_rig.json",
       [](Json& j) { j["agent"]["acceleration"] = 0; },
       "zombie_rig.json: agent.acceleration: 0 is outside [1, 1000]"},
      {"crowd acceleration of 1", "zombie_rig.json",
       [](Json& j) { j["agent"]["acceleration"] = 1; }, ""},
      {"car mount at 1000", "cars.json",
       [](Json& j) {
         // The distance quoted is 1002 m, not 1000: it runs from the mount to the attacking
         // zombies, not to the car's origin.
         j["cars"][0]["mount"] = {1000, 2.1, 0};
       },
       "cars.json: cars[0].mount: a weapon there is 1002 m from the zombies attacking the car, "
       "past "
       "the range of Shotgun (16 m)"},
      {"car mount as far as the shortest range reaches", "cars.json",
       [](Json& j) {
         j["cars"][0]["mount"] = {-7.1, 0, 0};
       },
       ""},
      {"car mount a little farther", "cars.json",
       [](Json& j) {
         // 0.2 m beyond the case above, which loads: the distance is now 16.1 m against a range of
         // 16 m.
         j["cars"][0]["mount"] = {-7.3, 0, 0};
       },
       "cars.json: cars[0].mount: a weapon there is 16.1 m"},
      {"agent point far from the car", "cars.json",
       [](Json& j) {
         j["cars"][2]["agentPoint"] = {0, 0, 40};
       },
       "cars.json: cars[2].agentPoint"},
      {"zombie hit points at the old maximum", "zombies.json",
       [](Json& j) { j["pools"]["Zombie"]["myMaxHp"] = 1000000000; },
       "zombies.json: pools.Zombie.myMaxHp: 1000000000 is outside [1, 10000]"},
      {"zombie hit points whose level bonus passes the cap", "zombies.json",
       [](Json& j) { j["pools"]["Zombie"]["myMaxHp"] = 6758; },
       "pools.Zombie.myMaxHp: a level-1 Zombie would have up to 10002 hit points"},
      {"zombie hit points at the cap with their level bonus", "zombies.json",
       [](Json& j) { j["pools"]["Zombie"]["myMaxHp"] = 6757; }, ""},
      {"a boss starting at a high level", "zombies.json",
       [](Json& j) { j["pools"]["Boss"]["myStartLevel"] = 200; },
       "pools.Boss.myMaxHp: a level-1 Boss would have up to 23600 hit points"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ContentFolder folder;
    folder.Edit(c.file, c.edit);
    try {
      RunContentLoader::Load(folder.Dir());
      // Reached when the content loaded. Text in said then means that a refusal was expected, and
      // the comparison prints it.
      EXPECT_STREQ(c.said, "") << "loaded";
    } catch (const ContentError& e) {
      // Catches a refusal where none was expected. The search below would miss it, since an empty
      // string is found in every message.
      EXPECT_NE(*c.said, '\0') << e.what();
      EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
    }
  }
}
