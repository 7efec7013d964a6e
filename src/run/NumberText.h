#pragma once
#include <charconv>
#include <string>

// Appends `value` in plain decimal without a temporary string, so texts rebuilt in a reused
// buffer allocate nothing once the buffer has grown.
inline void AppendNumber(std::string& out, long long value) {
  char digits[24];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, end);
}
