#pragma once
#include <string>

// Which part of a simulation one machine plays: shard `index` of `count` (1-based, as typed
// after --shard). Game i belongs to shard (i mod count) + 1, so the split follows the game's
// position alone and each shard gets every level's games in turn, cheap and dear alike.
class SimShard {
 public:
  int index = 0;  // 0 with count 0: the whole simulation
  int count = 0;

  static constexpr int kMaxCount = 100000;

  // "K/N" with 1 <= K <= N <= kMaxCount. Empty when it parses, else what is wrong.
  static std::string Parse(const std::string& text, SimShard& out);
  bool Whole() const { return count == 0; }
  bool Holds(int gameIndex) const { return Whole() || gameIndex % count == index - 1; }
  // Games of the shard among the first `total` games.
  int GamesOf(int total) const;
  std::string Name() const;  // "K/N"
};
