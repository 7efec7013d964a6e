#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// What decides how a game plays besides its options: the game program's file and the content
// folder. Shards played by different builds or content cannot be merged into one summary.
class SimBuild {
 public:
  static constexpr std::uint64_t kFnvOffset = 0xcbf29ce484222325ull;
  // FNV-1a over `bytes`, continuing from `hash`.
  static std::uint64_t Fnv1a(std::string_view bytes, std::uint64_t hash = kFnvOffset);
  // "program <hex>, content <hex>"; empty when the program or the content cannot be read.
  static std::string Fingerprint(const std::string& program, const std::string& contentDir);
};
