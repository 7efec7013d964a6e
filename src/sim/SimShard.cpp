/*
 * Parses "K/N" and counts a shard's games without listing them. Parse sets `out` only after all
 * checks pass, so a refused text leaves it unchanged.
 */
#include "sim/SimShard.h"

namespace {

// A whole number of at most six digits, so nothing overflows on the way.
bool SmallNumber(const std::string& s, int& out) {
  if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
    return false;
  out = std::stoi(s);
  return true;
}

}  // namespace

std::string SimShard::Parse(const std::string& text, SimShard& out) {
  const std::string shown = "(got '" + text.substr(0, 40) + "')";
  const std::size_t slash = text.find('/');
  int k = 0, n = 0;
  if (slash == std::string::npos || !SmallNumber(text.substr(0, slash), k) ||
      !SmallNumber(text.substr(slash + 1), n))
    return "expects K/N, for example 2/8 " + shown;
  if (n < 1 || n > kMaxCount) return "N must be 1 to " + std::to_string(kMaxCount) + " " + shown;
  if (k < 1 || k > n) return "K must be 1 to N " + shown;
  out.index = k;
  out.count = n;
  return {};
}

int SimShard::GamesOf(int total) const {
  if (Whole()) return total;
  // Positions index-1, index-1+count, ... below total.
  return total >= index ? (total - index) / count + 1 : 0;
}

std::string SimShard::Name() const { return std::to_string(index) + "/" + std::to_string(count); }
