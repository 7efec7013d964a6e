#pragma once
#include <string>

#include <CLI/CLI.hpp>

#include "app/AppOptions.h"

// Checks for command-line values, run on the text before CLI11 converts it, so that nothing
// the program cannot honour (NaN, infinities, numbers past their type, empty names) gets in.
// Messages show the value as typed, cut short, and the accepted range in plain numbers.
namespace OptionChecks {

// A finite decimal number within [lo, hi].
CLI::Validator NumberIn(double lo, double hi);
// A whole number within [lo, hi].
CLI::Validator WholeNumberIn(long long lo, long long hi);
// A whole number from 0 to 18446744073709551615 (64 bits), never wrapped.
CLI::Validator Seed();
// Any text but the empty one.
CLI::Validator NotEmpty();
// A moment of --screenshot-at: NAME or NAME+SECONDS.
CLI::Validator Moment();

// Rules that join several options. Empty when they hold, else the message to print.
// `windowGiven`: --window was on the command line (an empty value is refused).
std::string CheckTogether(const AppOptions& o, bool windowGiven, const std::string& window);

}  // namespace OptionChecks
