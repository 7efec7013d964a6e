#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdlib>
#include <new>
#include <string>

#include "progress/SaveDataManager.h"

// Counts global allocations so the HUD variant can be shown not to allocate.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Case {
  int value;
  const char* shown;
};

constexpr Case kCases[] = {
    {0, "0"},
    {999, "999"},
    {-1, "-1"},
    {-2500, "-2500"},
    {INT_MIN, "-2147483648"},
    {1000, "1.0K"},
    {1500, "1.5K"},
    {1250, "1.3K"},  // 1.25 is exact as a float: the half goes away from zero
    // The float's own value is rounded, not a 7-digit rounding of it: 1.05f is 1.04999995.
    {1050, "1.0K"},
    {1150, "1.1K"},
    {2050, "2.0K"},
    {1350, "1.4K"},  // 1.35f is 1.35000002
    {1949, "1.9K"},
    {1950, "2.0K"},
    {999949, "999.9K"},
    {999950, "1000.0K"},
    {999999, "1000.0K"},  // the integer is tested, not the rounded text
    {1000000, "1.0M"},
    {2550000, "2.5M"},       // 2.55f is 2.54999995
    {999999999, "1000.0M"},  // exactly 1e9 once it is a float
    {1000000000, "1.0B"},
    {INT_MAX, "2.1B"},
};

}  // namespace

TEST(FormatNumber, ShowsMagnitudesWithOneDecimal) {
  for (auto [value, shown] : kCases)
    EXPECT_EQ(SaveDataManager::FormatNumber(value), shown) << value;
}

TEST(FormatNumber, BufferVariantMatchesAndAllocatesNothingOnceWarm) {
  std::string out;
  out.reserve(32);
  for (auto [value, shown] : kCases) {
    long before = g_allocations.load();
    SaveDataManager::FormatNumber(value, out);
    EXPECT_EQ(g_allocations.load(), before) << value;
    EXPECT_EQ(out, shown) << value;
  }
}

// The HUD's hit points, "value/max": each side shortened on its own, nothing allocated once
// the buffer has room.
TEST(FormatNumber, ValueOfMaxShortensEachSide) {
  std::string out;
  out.reserve(32);
  const struct {
    int value, max;
    const char* shown;
  } cases[] = {{0, 100, "0/100"},
               {70, 120, "70/120"},
               {999, 1500, "999/1.5K"},
               {1250, 2000000, "1.3K/2.0M"}};
  for (const auto& c : cases) {
    long before = g_allocations.load();
    SaveDataManager::FormatNumberOf(c.value, c.max, out);
    EXPECT_EQ(g_allocations.load(), before) << c.shown;
    EXPECT_EQ(out, c.shown);
  }
}
