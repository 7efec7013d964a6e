/*
 * Writes input events and state hashes to a file as the game runs, or feeds a loaded recording
 * back and compares the hashes. In recording, Tap receives events from dh::Input and AfterFrame
 * adds checkpoints; Finish must close the file with the end line, without which ReplayFile::Load
 * refuses it. In a replay, BeforeFrame queues the events and AfterFrame checks the state. Both
 * modes go by dh::Time::frameCount.
 */
#include "replay/ReplaySession.h"

#include "game/RunLimits.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "replay/StateHash.h"

namespace {

const char* const kKinds[] = {"down", "move", "up"};

}  // namespace

// Covers a recording that Finish never closed. The tap goes first, so that input cannot call into
// a destroyed session.
ReplaySession::~ReplaySession() {
  if (out_) {
    dh::Input::SetEventTap(nullptr, nullptr);
    std::fclose(out_);
  }
}

bool ReplaySession::StartRecording(const std::string& path, std::uint64_t seed, float dt,
                                   const std::string& scene, std::string& error) {
  out_ = std::fopen(path.c_str(), "wb");
  if (!out_) {
    error = "cannot write " + path;
    return false;
  }
  path_ = path;
  written_ = 0;
  // Nine significant digits bring any float back exactly: 0.1f is written as 0.100000001.
  Wrote(std::fprintf(
      out_, "{\"format\":\"%s\",\"version\":\"%s\",\"seed\":%llu,\"dt\":%.9g,\"scene\":\"%s\"}\n",
      ReplayFile::kFormat, ReplayFile::kProgramVersion, static_cast<unsigned long long>(seed),
      static_cast<double>(dt), scene.c_str()));
  // Hooked up after the header is written, since the loader expects the header on the first line.
  dh::Input::SetEventTap(&ReplaySession::Tap, this);
  return true;
}

// Expects a session that has not replayed yet: the event and checkpoint positions start at zero
// and are not rewound here.
void ReplaySession::StartReplay(ReplayFile file) {
  file_ = std::move(file);
  replaying_ = true;
}

bool ReplaySession::Done() const { return replaying_ && dh::Time::frameCount >= file_.endFrame; }

void ReplaySession::Tap(void* user, int kind, glm::vec2 pos, float notches) {
  auto* self = static_cast<ReplaySession*>(user);
  int written = 0;
  if (kind == ReplayFile::kWheel) {
    written = std::fprintf(self->out_, "{\"f\":%lld,\"e\":\"wheel\",\"n\":%.9g}\n",
                           dh::Time::frameCount, double(notches));
  } else if (kind >= 0 && kind <= 2) {
    // Positions are stored as shares of the screen: x 540 on a width of 1080 becomes 0.5, which
    // BeforeFrame turns into 360 on a width of 720.
    const float w = float(dh::Screen::width), h = float(dh::Screen::height);
    written =
        std::fprintf(self->out_, "{\"f\":%lld,\"e\":\"%s\",\"x\":%.9g,\"y\":%.9g}\n",
                     dh::Time::frameCount, kKinds[kind], double(pos.x / w), double(pos.y / h));
  }
  self->Wrote(written);
}

// fprintf returns a negative number on failure. The failure is only remembered here; Finish
// reports it.
void ReplaySession::Wrote(int bytes) {
  if (bytes < 0)
    writeFailed_ = true;
  else
    written_ += static_cast<std::size_t>(bytes);
}

void ReplaySession::BeforeFrame() {
  if (!replaying_) return;
  const float w = float(dh::Screen::width), h = float(dh::Screen::height);
  while (nextEvent_ < file_.events.size() &&
         file_.events[nextEvent_].frame <= dh::Time::frameCount) {
    const ReplayFile::Event& e = file_.events[nextEvent_++];
    const glm::vec2 pos{e.share.x * w, e.share.y * h};
    if (e.kind == 0)
      dh::Input::PointerDown(pos);
    else if (e.kind == 1)
      dh::Input::PointerMove(pos);
    else if (e.kind == 2)
      dh::Input::PointerUp(pos);
    else
      dh::Input::Wheel(e.notches);
  }
}

bool ReplaySession::Check(long long frame, const dh::Scene* scene, std::string& error) {
  // Passes over checkpoints of earlier frames, including a second one for a frame already checked,
  // as when the end line falls on a multiple of 60. The state is hashed only if this frame has a
  // checkpoint.
  while (nextCheckpoint_ < file_.checkpoints.size() &&
         file_.checkpoints[nextCheckpoint_].frame < frame)
    ++nextCheckpoint_;
  if (nextCheckpoint_ >= file_.checkpoints.size() ||
      file_.checkpoints[nextCheckpoint_].frame != frame)
    return true;
  const std::uint64_t want = file_.checkpoints[nextCheckpoint_++].hash;
  const std::uint64_t got = StateHash::Of(scene);
  if (got == want) return true;
  error = "the replay diverged from the recording at frame " + std::to_string(frame) + " (state " +
          StateHash::Hex(got) + ", recorded " + StateHash::Hex(want) + ")";
  return false;
}

bool ReplaySession::AfterFrame(const dh::Scene* scene, std::string& error) {
  const long long frame = dh::Time::frameCount;
  if (replaying_) return Check(frame, scene, error);
  if (out_ && frame % ReplayFile::kCheckpointFrames == 0)
    Wrote(std::fprintf(out_, "{\"f\":%lld,\"hash\":\"%s\"}\n", frame,
                       StateHash::Hex(StateHash::Of(scene)).c_str()));
  return true;
}

bool ReplaySession::Finish(const dh::Scene* scene, std::string& error) {
  const long long frame = dh::Time::frameCount;
  if (replaying_) {
    if (frame < file_.endFrame) {
      error = "the replay stopped at frame " + std::to_string(frame) + " of " +
              std::to_string(file_.endFrame);
      return false;
    }
    return true;
  }
  if (!out_) return true;
  // Unhooked before the end line is written, because the loader refuses any event after it.
  dh::Input::SetEventTap(nullptr, nullptr);
  Wrote(std::fprintf(out_, "{\"end\":%lld,\"hash\":\"%s\"}\n", frame,
                     StateHash::Hex(StateHash::Of(scene)).c_str()));
  // fclose comes first in the condition so that the file is closed even after a failed write. It
  // also flushes the buffer, so a full disk may show only here.
  const bool ok = std::fclose(out_) == 0 && !writeFailed_;
  // Keeps the destructor from closing the file a second time.
  out_ = nullptr;
  if (!ok) {
    error = "cannot write " + path_;
    return false;
  }
  // Written whole, but --replay would refuse it: said now rather than at the replay.
  if (frame > RunLimits::kMaxFrames || written_ > ReplayFile::kMaxFileBytes) {
    error = path_ + " holds " + std::to_string(frame) + " frames in " +
            std::to_string(written_ >> 20) + " MB, more than a replay may have (" +
            std::to_string(RunLimits::kMaxFrames) + " frames, " +
            std::to_string(ReplayFile::kMaxFileBytes >> 20) + " MB)";
    return false;
  }
  return true;
}
