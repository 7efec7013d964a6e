/*
 * Checks how a simulation is split into shards and how each shard describes itself, without
 * playing a game. SimShard parses "K/N" and decides which game indexes belong to shard K.
 * SimShardManifest takes the settings and the shard from SimOptions, goes to JSON and back, and
 * names the first setting in which two shards differ. The manifest tests share SampleManifest and
 * change one thing at a time, so each result can be traced to that change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "sim/SimShard.h"
#include "sim/SimShardManifest.h"

TEST(SimShard, ParsesKOfNAndRefusesEverythingElse) {
  // An empty `says` marks a text that must be accepted. The index and count are compared only
  // then; the zeros in the refused cases are never read.
  struct Case {
    const char* text;
    int index, count;
    const char* says;
  };
  // Both ends of the ranges are here: 100000 shards pass and 100001 do not. A number too long for
  // 64 bits is refused as malformed, as are signs and spaces, rather than wrapping round into some
  // valid shard.
  for (auto c :
       {Case{"1/1", 1, 1, ""}, Case{"3/8", 3, 8, ""}, Case{"8/8", 8, 8, ""},
        Case{"100000/100000", 100000, 100000, ""}, Case{"0/4", 0, 0, "K must be 1 to N"},
        Case{"5/4", 0, 0, "K must be 1 to N"}, Case{"1/0", 0, 0, "N must be 1 to 100000"},
        Case{"1/100001", 0, 0, "N must be 1 to 100000"}, Case{"4", 0, 0, "expects K/N"},
        Case{"1/2/3", 0, 0, "expects K/N"}, Case{"-1/4", 0, 0, "expects K/N"},
        Case{"1/ 4", 0, 0, "expects K/N"}, Case{"99999999999999999999/1", 0, 0, "expects K/N"},
        Case{"", 0, 0, "expects K/N"}, Case{"a/b", 0, 0, "expects K/N"}}) {
    SimShard s;
    const std::string error = SimShard::Parse(c.text, s);
    if (*c.says == 0) {
      EXPECT_EQ(error, "") << c.text;
      EXPECT_EQ(s.index, c.index) << c.text;
      EXPECT_EQ(s.count, c.count) << c.text;
      EXPECT_EQ(s.Name(), c.text);
    } else {
      EXPECT_NE(error.find(c.says), std::string::npos) << c.text << ": " << error;
      // A refused text must leave the shard as it was built, standing for the whole simulation.
      EXPECT_TRUE(s.Whole()) << c.text;
    }
  }
}

TEST(SimShard, EveryGameIsInExactlyOneShardWhateverTheSplit) {
  // The pairs include no games at all and more shards than games: 7 games in 40 shards leave 33
  // shards empty.
  for (int total : {0, 1, 7, 30})
    for (int count : {1, 2, 3, 7, 40}) {
      std::vector<int> owners(total, 0);
      for (int k = 1; k <= count; ++k) {
        const SimShard s{k, count};
        int mine = 0;
        for (int i = 0; i < total; ++i)
          if (s.Holds(i)) ++owners[i], ++mine;
        // GamesOf must agree with counting the games that Holds accepts one by one.
        EXPECT_EQ(s.GamesOf(total), mine) << k << "/" << count << " of " << total;
        // Round the games go: no shard has more than one game over another.
        EXPECT_LE(mine, (total + count - 1) / count);
        // The two bounds are total / count rounded up and down. 30 games in 7 shards give (30 + 6)
        // / 7 = 5 and 30 / 7 = 4, so two shards hold 5 games and five hold 4.
        EXPECT_GE(mine, total / count);
      }
      for (int i = 0; i < total; ++i) EXPECT_EQ(owners[i], 1) << i << " of " << total;
    }
  // A shard built without numbers is the whole simulation, so it holds every index asked for here.
  EXPECT_TRUE(SimShard{}.Holds(12345));
  EXPECT_EQ(SimShard{}.GamesOf(9), 9);
}

TEST(SimShard, EachShardGetsEveryLevelInTurn) {
  // 4 runs of levels 1-3 in 4 shards: the dear last level is not left to one machine.
  const int runs = 4, levels = 3;
  for (int k = 1; k <= 4; ++k) {
    std::vector<int> perLevel(levels, 0);
    // Games are numbered level by level, so i / runs is the level's place. Shard 1 holds games 0,
    // 4 and 8, one from each level.
    for (int i = 0; i < runs * levels; ++i)
      if (SimShard{k, 4}.Holds(i)) ++perLevel[i / runs];
    EXPECT_EQ(perLevel, std::vector<int>({1, 1, 1})) << "shard " << k;
  }
  // Game 0 is shard 1's, game 5 of 4 shards is shard 2's.
  EXPECT_TRUE((SimShard{1, 4}.Holds(0)));
  EXPECT_TRUE((SimShard{2, 4}.Holds(5)));
  EXPECT_FALSE((SimShard{1, 4}.Holds(5)));
}

namespace {

SimShardManifest SampleManifest() {
  SimOptions o;
  // The largest 64-bit seed, which neither a signed integer nor a double could carry through JSON
  // unchanged.
  o.seed = 18446744073709551615ull;
  o.levelFrom = 2;
  o.levelTo = 5;
  o.runs = 30;
  o.policy = "greedy";
  o.ragdolls = true;
  o.gameSecondsCap = 123.5;
  o.shard = {3, 7};
  SimShardManifest m = SimShardManifest::For(o, "program 0123, content 4567");
  // The settings came from the options; these three fields are what a finished shard adds. Levels
  // 2-5 with 30 runs make 120 games, and shard 3 of 7 holds 17 of them.
  m.complete = true;
  m.games = 17;
  m.runsHash = "00112233aabbccdd";
  return m;
}

}  // namespace

TEST(SimShardManifest, ReadsBackWhatItWrote) {
  const SimShardManifest m = SampleManifest();
  SimShardManifest back;
  // Goes through text as a file would, so the numbers are typed again by the parser and not
  // carried over.
  ASSERT_EQ(SimShardManifest::FromJson(nlohmann::ordered_json::parse(m.ToJson().dump()), back), "");
  EXPECT_EQ(back.ToJson(), m.ToJson());
  EXPECT_EQ(back.DifferenceFrom(m), "");
  EXPECT_EQ(back.TotalGames(), 4 * 30);
  // SampleManifest sets no version, so this one is filled in by the manifest code itself.
  EXPECT_EQ(back.version, "deadhaul 0.1");
  const SimOptions o = back.Options();
  EXPECT_EQ(o.seed, 18446744073709551615ull);
  EXPECT_EQ(o.levelFrom, 2);
  EXPECT_EQ(o.levelTo, 5);
  EXPECT_EQ(o.policy, "greedy");
  EXPECT_TRUE(o.ragdolls);
  EXPECT_EQ(o.gameSecondsCap, 123.5);
}

TEST(SimShardManifest, RefusesABrokenManifest) {
  struct Case {
    const char* name;
    const char* key;
    nlohmann::ordered_json value;
  };
  // Each case spoils one key of a good manifest, so the refusal must come from that key. Shard 8
  // is wrong because the sample has 7 shards. A nullptr means the key is taken out.
  const std::vector<Case> cases = {
      {"other format", "format", "deadhaul-sim-shard 2"},
      {"shard 0", "shard", 0},
      {"shard past the count", "shard", 8},
      {"shards past the limit", "shards", 100001},
      {"negative seed", "seed", -1},
      {"seed as text", "seed", "1"},
      {"levels backwards", "levels", {5, 2}},
      {"one level", "levels", {2}},
      {"level 0", "levels", {0, 2}},
      {"runs huge", "runs", 18446744073709551615ull},
      {"ragdolls as text", "ragdolls", "on"},
      {"complete missing", "complete", nullptr},
      {"games negative", "games", -3},
      {"no build", "build", nullptr},
  };
  for (const Case& c : cases) {
    nlohmann::ordered_json j = SampleManifest().ToJson();
    if (c.value.is_null())
      j.erase(c.key);
    else
      j[c.key] = c.value;
    SimShardManifest m;
    EXPECT_NE(SimShardManifest::FromJson(j, m), "") << c.name;
  }
  SimShardManifest m;
  EXPECT_NE(SimShardManifest::FromJson(nlohmann::ordered_json::array(), m), "");
}

TEST(SimShardManifest, NamesTheFirstSettingPlayedDifferently) {
  struct Case {
    const char* says;
    void (*change)(SimShardManifest&);
  };
  // The changed manifest's value comes first and the sample's after "not". The seconds 123.5 and
  // 123.50000000001 must still count as different, though that message only says "differs".
  const Case cases[] = {
      {"version deadhaul 0.2, not deadhaul 0.1",
       [](SimShardManifest& m) { m.version = "deadhaul 0.2"; }},
      {"build program 9999, content 4567, not program 0123, content 4567",
       [](SimShardManifest& m) { m.build = "program 9999, content 4567"; }},
      {"--seed 4, not 18446744073709551615", [](SimShardManifest& m) { m.seed = 4; }},
      {"--levels 2-6, not 2-5", [](SimShardManifest& m) { m.levelTo = 6; }},
      {"--runs 31, not 30", [](SimShardManifest& m) { m.runs = 31; }},
      {"--policy weapons-first, not greedy",
       [](SimShardManifest& m) { m.policy = "weapons-first"; }},
      {"--ragdolls off, not on", [](SimShardManifest& m) { m.ragdolls = false; }},
      {"--game-seconds 60, not 123.5", [](SimShardManifest& m) { m.gameSecondsCap = 60; }},
      {"--game-seconds differs", [](SimShardManifest& m) { m.gameSecondsCap = 123.50000000001; }},
      {"a split into 8 shards, not 7 shards",
       [](SimShardManifest& m) {
         // The shard number stays 3, so only the count can cause the difference.
         m.shard = {3, 8};
       }},
  };
  for (const Case& c : cases) {
    SimShardManifest other = SampleManifest();
    c.change(other);
    const std::string d = SampleManifest().DifferenceFrom(other);
    EXPECT_NE(d.find(c.says), std::string::npos) << c.says << " | " << d;
  }
  // What may differ between the shards of one simulation.
  SimShardManifest other = SampleManifest();
  // Shards of one simulation differ in their number, games and hash by nature, and whether a shard
  // is complete is not a setting.
  other.shard.index = 1;
  other.games = 3;
  other.complete = false;
  other.runsHash = "ffff";
  EXPECT_EQ(SampleManifest().DifferenceFrom(other), "");
}
