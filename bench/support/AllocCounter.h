#pragma once
#include <cstdint>

// Counts every global operator new made by the process, so a benchmark can show that a
// steady-state frame allocates nothing instead of assuming it.
namespace bench {
std::uint64_t AllocationCount();
}
