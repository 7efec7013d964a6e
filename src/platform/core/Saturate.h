#pragma once
#include <climits>
#include <cmath>

// Integer arithmetic that stops at the ends of int instead of wrapping, for game numbers that
// grow with levels and waves (a loaded save or content may hold values near the limits).
namespace dh {

// The nearest int; NaN gives 0.
inline int SaturateToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}
inline int SaturatingAdd(int a, int b) { return SaturateToInt(static_cast<double>(a) + b); }
inline int SaturatingMul(int a, int b) {
  return SaturateToInt(static_cast<double>(a) * static_cast<double>(b));
}

}  // namespace dh
