/*
 * Checks command-line values in two steps that share one convention: an empty string means
 * accepted, anything else is the message to print. The validator factories build CLI11 checks that
 * look at one option's text and leave it unchanged. CheckTogether runs after parsing, on values
 * that have each passed alone, and tests combinations, folders on disk and whether a screenshot
 * moment can be reached. Nothing is kept between calls.
 */
#include "app/OptionChecks.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "autoplay/ShotMoment.h"
#include "game/RunLimits.h"

namespace OptionChecks {
namespace {

// The value as typed, cut to a glance.
std::string Shown(const std::string& s) {
  // Up to 24 characters are shown whole. A text of 25 becomes its first 20 and three dots, so a
  // cut text is never longer than an uncut one may be.
  if (s.size() <= 24) return "'" + s + "'";
  return "'" + s.substr(0, 20) + "...'";
}

// Short decimal text for a limit or a value: 0.001, 86400, never 309 digits.
std::string Plain(double v) {
  char buf[64];
  // Six significant digits, so larger values are rounded in the message: 1234567 is shown as
  // 1.23457e+06.
  std::snprintf(buf, sizeof buf, "%.6g", v);
  return buf;
}

// Sets `folder` to the part of the path before the file name and tells whether it is an existing
// directory. A bare "out.json" has no parent, so "." stands in for it. `folder` is set on failure
// too, because the messages name it.
bool Folder(const std::string& file, std::string& folder) {
  std::filesystem::path p(file);
  std::filesystem::path parent = p.parent_path();
  folder = parent.empty() ? "." : parent.string();
  std::error_code ec;
  return std::filesystem::is_directory(parent.empty() ? "." : parent, ec);
}

}  // namespace

CLI::Validator NumberIn(double lo, double hi) {
  const std::string range = Plain(lo) + " to " + Plain(hi);
  // The limits and the range text are captured by value, since the validator outlives this call.
  // The range is also its description in --help.
  return CLI::Validator(
      [lo, hi, range](std::string& s) -> std::string {
        char* end = nullptr;
        errno = 0;
        // strtod stops at the first character it cannot use, so "5s" leaves `end` short of the
        // text's end and is refused. "nan" parses and "1e999" becomes infinity; isfinite refuses
        // both.
        double v = std::strtod(s.c_str(), &end);
        if (s.empty() || end != s.c_str() + s.size() || !std::isfinite(v) || v < lo || v > hi)
          return Shown(s) + " is not a number from " + range;
        return {};
      },
      range);
}

CLI::Validator WholeNumberIn(long long lo, long long hi) {
  const std::string range = std::to_string(lo) + " to " + std::to_string(hi);
  return CLI::Validator(
      [lo, hi, range](std::string& s) -> std::string {
        char* end = nullptr;
        // A successful strtoll leaves errno alone, so an old ERANGE would otherwise refuse a good
        // number. The test is needed because an overflowing value is clamped to the type's limit,
        // which could still lie within [lo, hi].
        errno = 0;
        long long v = std::strtoll(s.c_str(), &end, 10);
        if (s.empty() || end != s.c_str() + s.size() || errno == ERANGE || v < lo || v > hi)
          return Shown(s) + " is not a whole number from " + range;
        return {};
      },
      range);
}

CLI::Validator Seed() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        const char* why = nullptr;
        // Digits only, tested before converting: strtoull accepts a minus sign and wraps, so "-1"
        // would turn into 18446744073709551615.
        if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos)
          why = " is not a whole number from 0 to 18446744073709551615";
        else {
          errno = 0;
          std::strtoull(s.c_str(), nullptr, 10);
          if (errno == ERANGE) why = " is larger than 18446744073709551615 (64 bits)";
        }
        return why ? Shown(s) + why : std::string();
      },
      "0 to 18446744073709551615");
}

CLI::Validator NotEmpty() {
  return CLI::Validator(
      [](std::string& s) -> std::string { return s.empty() ? "needs a value, not ''" : ""; }, "");
}

CLI::Validator Moment() {
  return CLI::Validator(
      [](std::string& s) -> std::string {
        ShotMoment m;
        std::string error;
        return ShotMoment::Parse(s, m, error) ? std::string() : error;
      },
      "MOMENT[+SECONDS]");
}

namespace {

// What a hidden window needs to come to a moment: it takes no touches but the bot's.
std::string MomentReachable(const AppOptions& o) {
  // Requires screenshotAt to be set; CheckTogether calls this only then.
  const ShotMoment& m = *o.screenshotAt;
  const std::string at = "--screenshot-at " + std::string(m.Name());
  // A replay brings its own touches, so the options that would cause them are not asked for.
  if (!o.replay.empty()) return {};
  if (m.NeedsBot() && !o.autoplay)
    return at + " comes only with --autoplay: without a player's taps the run waits at its puzzle";
  if (m.NeedsPause() && !o.pauseAt) return at + " needs --pause-at SECONDS to press pause";
  if (m.NeedsGiveUp() && !o.giveUpAt) return at + " needs --give-up-at SECONDS to give up";
  // Whether the game starts in the run: true for --autoplay alone, false for --autoplay with
  // --runs 3 or with --scene menu. With the bot playing, the first scene rules out neither kind of
  // moment, hence the !o.autoplay in both tests below.
  const bool runFirst = o.scene == "run" || (o.scene.empty() && o.autoplay && !o.runs);
  if (m.InRun() && !runFirst && !o.autoplay)
    return at + " is in the run: add --scene run or --autoplay";
  if (m.kind == ShotMoment::Kind::Menu && runFirst && !o.autoplay)
    return at + " is in the menu: leave out --scene run, or add --autoplay to come back to it";
  return {};
}

}  // namespace

// Returns the first broken rule only, so the order decides which message a user sees when several
// fail.
std::string CheckTogether(const AppOptions& o, bool windowGiven, const std::string& window) {
  if (windowGiven && window.empty()) return "--window needs WxH, for example 540x960, not ''";
  if (!o.ragdolls && !o.headless)
    return "--ragdolls off is for headless runs: in the window fallen zombies would stand "
           "frozen; add --headless";
  if (!o.ragdolls && (!o.record.empty() || !o.replay.empty()))
    return "--ragdolls off does not go with --record or --replay, which replay the game as "
           "played";
  if (o.headless && !o.screenshot.empty())
    return "--screenshot needs the renderer: leave out --headless (it also works without a "
           "display)";
  if (o.screenshotAt)
    if (std::string problem = MomentReachable(o); !problem.empty()) return problem;
  std::string folder;
  // Errors land here unread: is_directory then returns false, and the path counts as not being a
  // folder.
  std::error_code ec;
  if (!o.screenshot.empty() && !Folder(o.screenshot, folder))
    return "--screenshot: the folder " + folder + " does not exist";
  // Written only once the run is over: a folder in the file's place would lose the run.
  if (!o.screenshot.empty() && std::filesystem::is_directory(o.screenshot, ec))
    return "--screenshot: " + o.screenshot + " is a folder; name a file in it";
  // "-" stands for standard output and has no folder to check.
  if (!o.report.empty() && o.report != "-" && !Folder(o.report, folder))
    return "--report: the folder " + folder + " does not exist";
  if (!o.report.empty() && o.report != "-" && std::filesystem::is_directory(o.report, ec))
    return "--report: " + o.report + " is a folder; name a file in it";
  // A run that would take more frames than any run of the game is a typo, not a wish.
  if (o.seconds &&
      static_cast<double>(*o.seconds) / o.dt > static_cast<double>(RunLimits::kMaxFrames))
    return "--seconds " + Plain(*o.seconds) + " at --dt " + Plain(o.dt) + " would take more than " +
           std::to_string(RunLimits::kMaxFrames) + " frames, the most a run may have";
  return {};
}

}  // namespace OptionChecks
