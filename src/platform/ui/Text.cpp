/*
 * Writes an integer into a label's text through a stack buffer roomy enough for the sign and
 * digits of a 64-bit value.
 */
#include "platform/ui/Text.h"

#include <charconv>

namespace dh {

void Text::SetNumber(long long value) {
  char buf[24];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  (void)ec;
  def_.text.assign(buf, end);
}

}  // namespace dh
