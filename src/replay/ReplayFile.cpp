#include "replay/ReplayFile.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "game/RunLimits.h"
#include "platform/core/BoundedJson.h"
#include "platform/core/RegularFile.h"

using nlohmann::json;

namespace {

// Takes exactly 16 lowercase hex digits, the highest first, and sets `out` only on success. Each
// digit shifts the value by four bits: a string ending in "ff" after fourteen zeros gives 15, then
// 15 * 16 + 15 = 255.
bool ReadHash(const json& j, std::uint64_t& out) {
  if (!j.is_string() || j.get<std::string>().size() != 16) return false;
  const std::string s = j.get<std::string>();
  std::uint64_t v = 0;
  for (char c : s) {
    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (d < 0) return false;
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  out = v;
  return true;
}

// A frame from 0 to RunLimits::kMaxFrames (unsigned first: a number past 63 bits read as signed
// wraps).
bool ReadFrame(const json& j, long long& out) {
  if (!j.is_number_integer() ||
      (j.is_number_unsigned() &&
       j.get<std::uint64_t>() > static_cast<std::uint64_t>(RunLimits::kMaxFrames)))
    return false;
  // A negative number is stored before the range test refuses it, so `out` counts only when this
  // returns true.
  out = j.get<long long>();
  return out >= 0 && out <= RunLimits::kMaxFrames;
}

// Inside the game area a share is 0 to 1; -1 to 2 also admits a pointer up to one whole width or
// height outside it.
bool ReadShare(const json& j, float& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  if (!std::isfinite(v) || v < -1.0 || v > 2.0) return false;
  out = static_cast<float>(v);
  return true;
}

// A limit as the command line shows it: 0.001, 0.1.
std::string Plain(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Why a recording could not be opened or read to its end.
std::string FileProblem(const dh::RegularFile& in) {
  switch (in.Status()) {
    case dh::FileStatus::TooLarge:
      return "larger than " + std::to_string(ReplayFile::kMaxFileBytes >> 20) +
             " MB, the most a recording may have";
    case dh::FileStatus::Missing:
      return "no such file";
    case dh::FileStatus::IoError:
      return in.Error();
    default:
      return dh::RegularFile::Describe(in.Status());
  }
}

}  // namespace

bool ReplayFile::Load(const std::string& path, ReplayFile& out, std::string& error) {
  dh::RegularFile in;
  if (in.Open(path, kMaxFileBytes) != dh::FileStatus::Ok) {
    error = "cannot open " + path + ": " + FileProblem(in);
    return false;
  }
  // Clears what an earlier load left, and sets endFrame to -1, which below means that no end line
  // has been read. A file that fails to open leaves `out` untouched; a later failure leaves it
  // partly filled.
  out = ReplayFile{};
  std::string line;
  long long number = 0;
  long long lastFrame = 0;
  const std::string frameRange =
      " (a whole number from 0 to " + std::to_string(RunLimits::kMaxFrames) + ")";
  auto fail = [&](const std::string& why) {
    error = path + ": line " + std::to_string(number) + ": " + why;
    return false;
  };
  // NextLine also returns false when reading fails, so the status is examined after the loop.
  // Blank lines are skipped but still counted, which keeps the numbers in errors true to the file.
  while (in.NextLine(line, kMaxLine)) {
    ++number;
    if (line.empty()) continue;
    // A line is one flat object: anything nested deeper is not a recording.
    dh::BoundedJson::Json parsed;
    dh::JsonError jsonError;
    if (!dh::BoundedJson::Parse(
            line, dh::JsonLimits{.maxBytes = kMaxLine, .maxDepth = 2, .maxMembers = 16}, parsed,
            jsonError) ||
        !parsed.is_object())
      return fail("not a JSON object");
    const json j = parsed;
    // value() and get() throw when a key holds another type, such as a number under "format"; the
    // catch below turns that into an ordinary error.
    try {
      if (number == 1) {
        if (j.value("format", "") != kFormat) return fail("not a deadhaul replay file");
        if (!j.contains("version") || !j["version"].is_string())
          return fail("the header has no program version");
        out.version = j["version"].get<std::string>();
        if (out.version != kProgramVersion)
          return fail("recorded by " + out.version + ", this is " + kProgramVersion +
                      ": a recording replays only on the version that made it");
        if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return fail("bad seed");
        out.seed = j["seed"].get<std::uint64_t>();
        if (!j.contains("dt") || !j["dt"].is_number()) return fail("bad dt");
        // Checked as the game steps it: --dt 0.1 is recorded as the float 0.1f, a hair above 0.1.
        const double recorded = j["dt"].get<double>();
        // Anything not between 0 and 1 becomes 0 before the cast, since a double too large for a
        // float must not be converted; the range test then refuses it.
        const float dt = recorded > 0.0 && recorded < 1.0 ? static_cast<float>(recorded) : 0.0f;
        if (!(dt >= static_cast<float>(RunLimits::kMinFrameSec) &&
              dt <= static_cast<float>(RunLimits::kMaxFrameSec)))
          return fail("dt outside " + Plain(RunLimits::kMinFrameSec) + " to " +
                      Plain(RunLimits::kMaxFrameSec));
        out.dt = dt;
        out.scene = j.value("scene", "");
        if (out.scene != "run" && out.scene != "menu") return fail("unknown scene");
        continue;
      }
      if (out.endFrame >= 0) return fail("data after the end line");
      long long frame = 0;
      // Tested before "hash", because an end line carries a hash as well and would otherwise be
      // taken for a checkpoint.
      if (j.contains("end")) {
        std::uint64_t hash = 0;
        if (!ReadFrame(j["end"], frame) || frame < lastFrame)
          return fail("bad end frame" + frameRange);
        if (!j.contains("hash") || !ReadHash(j["hash"], hash)) return fail("bad hash");
        out.endFrame = frame;
        // The closing hash joins the checkpoints, so the replay's last frame is compared like the
        // others.
        out.checkpoints.push_back({frame, hash});
        continue;
      }
      if (!j.contains("f") || !ReadFrame(j["f"], frame))
        return fail("bad frame number" + frameRange);
      // Equal frames are fine: several events may fall in one frame, and they keep their order in
      // the file.
      if (frame < lastFrame) return fail("frames go backwards");
      lastFrame = frame;
      if (j.contains("hash")) {
        std::uint64_t hash = 0;
        if (!ReadHash(j["hash"], hash)) return fail("bad hash");
        out.checkpoints.push_back({frame, hash});
        continue;
      }
      Event e;
      e.frame = frame;
      const std::string kind = j.value("e", "");
      // These numbers must match the ones ReplaySession::Tap writes from and BeforeFrame plays
      // back; -1 marks a word that is none of them.
      e.kind = kind == "down"    ? 0
               : kind == "move"  ? 1
               : kind == "up"    ? 2
               : kind == "wheel" ? kWheel
                                 : -1;
      if (e.kind < 0) return fail("unknown event '" + kind + "'");
      if (e.kind == kWheel) {
        if (!j.contains("n") || !j["n"].is_number()) return fail("bad wheel turn");
        const double n = j["n"].get<double>();
        // Turns either way are accepted, so -1000 passes and -1000.5 does not. The negated
        // comparison would refuse a NaN too.
        if (!(std::abs(n) <= kMaxNotches)) return fail("bad wheel turn");
        e.notches = static_cast<float>(n);
      } else if (!j.contains("x") || !j.contains("y") || !ReadShare(j["x"], e.share.x) ||
                 !ReadShare(j["y"], e.share.y)) {
        return fail("bad position");
      }
      out.events.push_back(e);
    } catch (const json::exception&) {
      return fail("a value of the wrong type");
    }
  }
  if (in.Status() == dh::FileStatus::LineTooLong) {
    // The loop never got to count the overlong line, so it is counted here for the error to name
    // it.
    ++number;
    return fail("line too long");
  }
  if (in.Status() != dh::FileStatus::Ok) {
    error = path + ": " + FileProblem(in);
    return false;
  }
  if (number == 0) {
    error = path + ": empty file";
    return false;
  }
  if (out.endFrame < 0) {
    error = path + ": the recording has no end line (cut short?)";
    return false;
  }
  return true;
}
