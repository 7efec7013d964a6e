#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/RunLimits.h"
#include "platform/core/MathUtil.h"

// What a recording holds: the run's seed, frame step and first scene, the program version that
// made it, every pointer and wheel event with the frame count it was queued at (positions as
// shares of the game area, so a recording replays at any window size), and state hashes at
// checkpoint frames. Stored as JSON lines: a header, then one line per event or checkpoint.
struct ReplayFile {
  static constexpr const char* kFormat = "deadhaul-replay";
  static constexpr const char* kProgramVersion = "deadhaul 0.1";
  // A checkpoint every this many frames, and one at the end.
  static constexpr long long kCheckpointFrames = 60;
  // Longest line a replay file may have; a real one is under 200 bytes.
  static constexpr std::size_t kMaxLine = 4096;
  // Largest replay file: a run of RunLimits::kMaxFrames frames needs about 7 MB of
  // checkpoints, and a player dragging on every frame about 55 bytes a frame.
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  // Event kinds: pointer down, move and up, and the mouse wheel.
  static constexpr int kWheel = 3;
  // Most wheel notches one event may carry; a real one turns a few.
  static constexpr float kMaxNotches = 1000.0f;

  struct Event {
    long long frame = 0;
    int kind = 0;           // 0 down, 1 move, 2 up, kWheel
    glm::vec2 share{0.0f};  // pointer events
    float notches = 0.0f;   // wheel events
  };
  struct Checkpoint {
    long long frame = 0;
    std::uint64_t hash = 0;
  };

  std::string version = kProgramVersion;
  std::uint64_t seed = 0;
  float dt = RunLimits::kDefaultFrameSec;
  std::string scene;
  std::vector<Event> events;
  std::vector<Checkpoint> checkpoints;  // frames ascending
  long long endFrame = -1;              // -1: the recording was cut short

  // Reads and checks a recording (a regular file of at most kMaxFileBytes, frames up to
  // RunLimits::kMaxFrames); on failure returns false with `error` saying why, with the line
  // number.
  static bool Load(const std::string& path, ReplayFile& out, std::string& error);
};
