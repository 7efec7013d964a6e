/*
 * Checks the merging of simulation shards on made-up game records, without playing a game.
 * ShardFolders writes three valid shard folders when it is built, and a test can then spoil one of
 * them through Write before it calls SimMerge. A good merge is compared with what the unsplit
 * records give directly; a refused one is judged by its message and by the output it must not
 * leave. Each Write starts again from the good records, so a call with just the shard number
 * repairs that shard.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "replay/StateHash.h"
#include "sim/SimBuild.h"
#include "sim/SimMerge.h"
#include "sim/SimSeeds.h"
#include "sim/SimSummary.h"
#include "support/Program.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Three shards of a simulation of levels 1-2 with 3 runs each (six games, two per shard),
// written as `deadhaul sim --shard K/3` leaves them.
class ShardFolders {
 public:
  // All() and the expected messages spell out three shards, so another count means changing them
  // too.
  static constexpr int kShards = 3;

  // The options come first because the run seeds are derived from them, and the records must exist
  // before Write splits them.
  ShardFolders() {
    options_.seed = 42;
    options_.levelFrom = 1;
    options_.levelTo = 2;
    options_.runs = 3;
    options_.policy = "greedy";
    for (int i = 0; i < 6; ++i) {
      // Integer division puts games 0 to 2 at level 1 and games 3 to 5 at level 2.
      const int level = 1 + i / 3;
      // The values change with the index, so that a lost or swapped game shows in the comparison.
      json report = {{"result", i % 2 ? "loss" : "win"},
                     {"wavesCleared", 2 + i},
                     {"runSeconds", 100.25 + 17.5 * i},
                     {"ballsPerPuzzle", {10 + i, 3 * i}},
                     {"cardsBought", {i % 3 ? "SMG" : "Shotgun"}},
                     {"rewardCoins", 500 + i},
                     {"rewardGas", i},
                     {"car", {{"hp", 70 - i}}}};
      const std::uint64_t seed = SimSeeds::RunSeed(options_.seed, i);
      // Game 4, the second of level 2, is recorded as crashed, with an empty report and an error
      // text, so that the merge has a failure to carry over.
      games_.push_back(i == 4 ? SimSummary::RunRecord(i, seed, level, json::object(), "crashed")
                              : SimSummary::RunRecord(i, seed, level, report, ""));
    }
    for (int k = 1; k <= kShards; ++k) Write(k);
  }

  std::string Dir(int k) const { return dir_ / ("shard-" + std::to_string(k)); }
  std::vector<std::string> All() const { return {Dir(1), Dir(2), Dir(3)}; }
  const std::vector<ordered_json>& Games() const { return games_; }
  const SimOptions& Options() const { return options_; }

  // Writes shard k's folder, its lines first changed by `lines` and its manifest by `manifest`.
  void Write(int k, const std::function<void(std::vector<std::string>&)>& lines = nullptr,
             const std::function<void(SimShardManifest&)>& manifest = nullptr,
             bool hashAfterChange = true) {
    SimOptions o = options_;
    o.shard = {k, kShards};
    std::vector<std::string> text;
    // The cases below rely on what Holds gives: shard 1 has game 0 on its first line and game 3 on
    // its second.
    for (const ordered_json& g : games_)
      if (o.shard.Holds(g["index"].get<int>())) text.push_back(g.dump());
    // Every line ends with a newline, the last one too. The hash and the file both come from this
    // text, so they agree byte for byte unless a caller asks otherwise.
    auto joined = [](const std::vector<std::string>& v) {
      std::string s;
      for (const std::string& l : v) s += l + "\n";
      return s;
    };
    // The manifest first describes the good lines; count and hash are taken before `lines` can
    // change them.
    SimShardManifest m = SimShardManifest::For(o, "program 1, content 2");
    m.complete = true;
    m.games = static_cast<int>(text.size());
    m.runsHash = StateHash::Hex(SimBuild::Fnv1a(joined(text)));
    if (lines) lines(text);
    // When true, the manifest is made to match the changed lines, so the merge cannot refuse them
    // for their hash and has to look at the games themselves. When false, it keeps the count and
    // hash of the good lines, as if the file had changed after the shard finished.
    if (hashAfterChange) {
      m.games = static_cast<int>(text.size());
      m.runsHash = StateHash::Hex(SimBuild::Fnv1a(joined(text)));
    }
    // Comes last so that it can override the count and hash just set.
    if (manifest) manifest(m);
    std::filesystem::create_directories(Dir(k));
    WriteTextFile(Dir(k) + "/runs.jsonl", joined(text));
    WriteTextFile(Dir(k) + "/" + SimShardManifest::kFileName, m.ToJson().dump(2));
  }

  std::string Out() const { return dir_ / "merged"; }

 private:
  TempFolder dir_{"merge"};
  SimOptions options_;
  std::vector<ordered_json> games_;
};

}  // namespace

TEST(SimMerge, ShardsGivenInAnyOrderMergeIntoTheWholeSimulation) {
  ShardFolders f;
  // The folders are given out of order, yet the runs must come back by game index. Joining the
  // files would not do even in shard order: game 3 is in shard 1's file and would land before game
  // 1.
  const SimMerge::Shards m = SimMerge::Collect({f.Dir(3), f.Dir(1), f.Dir(2)});
  ASSERT_EQ(m.error, "");
  ASSERT_EQ(m.runs.size(), 6u);
  std::string whole;
  for (const ordered_json& g : f.Games()) whole += g.dump() + "\n";
  EXPECT_EQ(m.lines, whole);
  // The options on the left come from the merged manifest, so this also checks that it carries
  // what the summary needs.
  EXPECT_EQ(SimSummary::Document(m.runs, m.manifest.Options()).dump(2),
            SimSummary::Document(f.Games(), f.Options()).dump(2));
  // The crashed game stays a failure with its seed, as on one machine.
  const ordered_json summary = SimSummary::Document(m.runs, m.manifest.Options());
  // Entry 1 is level 2: games 3, 4 and 5 were started, and without the crashed game 4 two runs
  // remain.
  EXPECT_EQ(summary["levels"][1]["games"], 3);
  EXPECT_EQ(summary["levels"][1]["runs"], 2);
  EXPECT_EQ(summary["levels"][1]["failures"][0]["seed"], SimSeeds::RunSeed(42, 4));

  ASSERT_EQ(SimMerge::Run(f.Out(), f.All(), false), 0);
  EXPECT_EQ(ReadTextFile(f.Out() + "/runs.jsonl"), whole);
  EXPECT_EQ(ReadTextFile(f.Out() + "/summary.json"),
            SimSummary::Document(f.Games(), f.Options()).dump(2) + "\n");
}

TEST(SimMerge, RefusesShardsThatDoNotMakeOneWholeSimulationAndNamesTheShard) {
  using Lines = std::vector<std::string>;
  struct Case {
    const char* name;
    // Gets the fixture by reference, since most cases rewrite or remove something in a shard
    // folder before returning the list.
    std::function<std::vector<std::string>(ShardFolders&)> prepare;  // the folders to merge
    const char* says;
    int shard;  // the shard the message must name by its folder, 0 for none
  };
  const std::vector<Case> cases = {
      {"a shard missing",
       [](ShardFolders& f) {
         // A missing shard has no folder to name, hence the 0 at the end of the case.
         return Lines{f.Dir(1), f.Dir(3)};
       },
       "shard 2/3 is missing", 0},
      {"two shards missing", [](ShardFolders& f) { return Lines{f.Dir(2)}; },
       "shards 1/3, 3/3 are missing", 0},
      {"a shard given twice",
       [](ShardFolders& f) {
         return Lines{f.Dir(1), f.Dir(2), f.Dir(3), f.Dir(2)};
       },
       "shard 2/3 is given twice", 2},
      {"a shard that crashed",
       [](ShardFolders& f) {
         f.Write(2, nullptr, [](SimShardManifest& m) { m.complete = false; });
         return f.All();
       },
       "did not finish", 2},
      {"a folder with no manifest",
       [](ShardFolders& f) {
         std::filesystem::remove(f.Dir(3) + "/shard.json");
         return f.All();
       },
       "has no shard.json", 3},
      {"a garbled manifest",
       [](ShardFolders& f) {
         WriteTextFile(f.Dir(3) + "/shard.json", "{\"format\": ");
         return f.All();
       },
       "/shard.json: ", 3},
      {"another seed",
       [](ShardFolders& f) {
         // The manifest alone changes; the game lines keep the seeds derived from 42. The expected
         // refusal is therefore about the options and not about a game.
         f.Write(3, nullptr, [](SimShardManifest& m) { m.seed = 43; });
         return f.All();
       },
       "--seed 43, not 42", 3},
      {"another policy",
       [](ShardFolders& f) {
         f.Write(2, nullptr, [](SimShardManifest& m) { m.policy = "weapons-first"; });
         return f.All();
       },
       "--policy weapons-first, not greedy", 2},
      {"other levels",
       [](ShardFolders& f) {
         f.Write(2, nullptr, [](SimShardManifest& m) { m.levelTo = 3; });
         return f.All();
       },
       "--levels 1-3, not 1-2", 2},
      {"another version",
       [](ShardFolders& f) {
         f.Write(2, nullptr, [](SimShardManifest& m) { m.version = "deadhaul 0.0"; });
         return f.All();
       },
       "version deadhaul 0.0", 2},
      {"another build",
       [](ShardFolders& f) {
         f.Write(3, nullptr, [](SimShardManifest& m) { m.build = "program 7, content 2"; });
         return f.All();
       },
       "build program 7", 3},
      {"runs.jsonl cut short after the shard wrote it",
       [](ShardFolders& f) {
         // The `false` keeps the old hash, so the missing line shows as a file that no longer
         // matches its manifest.
         f.Write(
             2, [](Lines& l) { l.pop_back(); }, nullptr, false);
         return f.All();
       },
       "not the one the shard wrote", 2},
      {"a shard with a game too few",
       [](ShardFolders& f) {
         // Here the manifest is made again and agrees with its file on one game, so the fault can
         // be found only against the two games the shard should hold.
         f.Write(1, [](Lines& l) { l.pop_back(); });
         return f.All();
       },
       "has 1 games, not 2", 1},
      {"a manifest counting a game its file lacks",
       [](ShardFolders& f) {
         // The hash fits the shortened file but the count is put back to 2, so the lines have to
         // be counted and the manifest's number not relied on.
         f.Write(
             1, [](Lines& l) { l.pop_back(); }, [](SimShardManifest& m) { m.games = 2; });
         return f.All();
       },
       "has 1 games, not 2", 1},
      {"a game of another shard",
       [](ShardFolders& f) {
         // The line count stays at 2 and the hash fits, which leaves the game's index as the
         // fault.
         f.Write(1, [&](Lines& l) { l[1] = f.Games()[1].dump(); });
         return f.All();
       },
       "line 2: game 1 belongs to another shard", 1},
      {"a game twice",
       [](ShardFolders& f) {
         f.Write(1, [](Lines& l) { l[1] = l[0]; });
         return f.All();
       },
       "line 2: game 0 is there twice", 1},
      {"a game with another seed",
       [](ShardFolders& f) {
         f.Write(1, [&](Lines& l) {
           ordered_json g = f.Games()[3];
           // The index still says game 3, whose seed should be the one RunSeed derives from 42 and
           // 3.
           g["seed"] = 5;
           l[1] = g.dump();
         });
         return f.All();
       },
       "line 2: game 3 has another seed or level", 1},
      {"a game at another level",
       [](ShardFolders& f) {
         f.Write(1, [&](Lines& l) {
           ordered_json g = f.Games()[3];
           // Game 3 is the first of level 2, so level 1 contradicts its index.
           g["level"] = 1;
           l[1] = g.dump();
         });
         return f.All();
       },
       "line 2: game 3 has another seed or level", 1},
      {"a game past the end",
       [](ShardFolders& f) {
         f.Write(1, [&](Lines& l) {
           ordered_json g = f.Games()[3];
           // Two levels of three runs give indexes 0 to 5, so 6 is the first one outside.
           g["index"] = 6;
           l[1] = g.dump();
         });
         return f.All();
       },
       "line 2: no game index", 1},
      {"a garbled line",
       [](ShardFolders& f) {
         // Cut off inside the object but hashed as it stands, so the refusal must come from
         // parsing the line.
         f.Write(2, [](Lines& l) { l[0] = "{\"index\": 1,"; });
         return f.All();
       },
       "runs.jsonl line 1: ", 2},
      {"no folders", [](ShardFolders&) { return Lines{}; }, "no shard folders", 0},
  };
  for (const Case& c : cases) {
    // A new set of folders each time, as the cases spoil them.
    ShardFolders f;
    const SimMerge::Shards m = SimMerge::Collect(c.prepare(f));
    EXPECT_NE(m.error.find(c.says), std::string::npos) << c.name << ": " << m.error;
    if (c.shard) {
      EXPECT_NE(m.error.find(f.Dir(c.shard)), std::string::npos) << c.name << ": " << m.error;
    }
    // A refused merge must hand back no lines, not the part it had read.
    EXPECT_TRUE(m.lines.empty()) << c.name;
  }
}

TEST(SimMerge, SaysWhyAShardIsRefused) {
  // The whole message for the faults a designer meets most: a crashed task and a rerun with
  // other options.
  ShardFolders f;
  f.Write(2, nullptr, [](SimShardManifest& m) { m.complete = false; });
  EXPECT_EQ(SimMerge::Collect(f.All()).error,
            "shard 2/3 (" + f.Dir(2) +
                ") did not finish (it crashed, was stopped or is still "
                "running): play it again with --shard 2/3");
  // Repairs shard 2, so that the next message can be about shard 3 alone.
  f.Write(2);
  // Shard 1 is the one the message compares with, which is why its folder is named as well.
  f.Write(3, nullptr, [](SimShardManifest& m) { m.seed = 43; });
  EXPECT_EQ(SimMerge::Collect(f.All()).error, "shard 3/3 (" + f.Dir(3) +
                                                  ") does not belong with shard 1/3 (" + f.Dir(1) +
                                                  "): it was played with --seed 43, not 42");
  f.Write(3);
  f.Write(
      2, [](std::vector<std::string>& l) { l.pop_back(); }, nullptr, false);
  EXPECT_EQ(SimMerge::Collect(f.All()).error,
            "shard 2/3 (" + f.Dir(2) +
                "): runs.jsonl is not the one the shard wrote (changed or cut short)");
}

TEST(SimMerge, NeverWritesOverAShard) {
  ShardFolders f;
  // The output folder is shard 2 itself. The three shards are valid, so the refusal is due to the
  // place and not to their content.
  EXPECT_EQ(SimMerge::Run(f.Dir(2), f.All(), false), 1);
  EXPECT_FALSE(std::filesystem::exists(f.Dir(2) + "/summary.json"));
  EXPECT_FALSE(std::filesystem::exists(f.Out()));
  // Refused shards write nothing either.
  EXPECT_EQ(SimMerge::Run(f.Out(), {f.Dir(1), f.Dir(2)}, false), 1);
  EXPECT_FALSE(std::filesystem::exists(f.Out() + "/summary.json"));
}
