#pragma once
#include <cstdio>
#include <string>

#include "replay/ReplayFile.h"

namespace dh {
class Scene;
}

// Records a game's touches with state checkpoints, or plays a recording back and checks that
// the game passes through the same states. The runner calls BeforeFrame and AfterFrame around
// every frame.
class ReplaySession {
 public:
  ReplaySession() = default;
  ~ReplaySession();
  ReplaySession(const ReplaySession&) = delete;
  ReplaySession& operator=(const ReplaySession&) = delete;

  bool StartRecording(const std::string& path, std::uint64_t seed, float dt,
                      const std::string& scene, std::string& error);
  void StartReplay(ReplayFile file);

  bool Recording() const { return out_ != nullptr; }
  bool Replaying() const { return replaying_; }
  // A replay has reached the recording's last frame.
  bool Done() const;

  // Replay: queues the events recorded before this frame.
  void BeforeFrame();
  // Records or checks the checkpoint of the frame just run. False (with `error` naming the
  // frame) when a replay has left the recorded path.
  bool AfterFrame(const dh::Scene* scene, std::string& error);
  // Recording: writes the end line; false if writing failed or the recording is longer than
  // a replay may be. Replay: false if it stopped before the recording's end.
  bool Finish(const dh::Scene* scene, std::string& error);

 private:
  static void Tap(void* user, int kind, glm::vec2 pos, float notches);
  bool Check(long long frame, const dh::Scene* scene, std::string& error);

  // Counts what a recording has written, so one the loader would refuse is reported.
  void Wrote(int bytes);

  std::FILE* out_ = nullptr;
  std::string path_;
  std::size_t written_ = 0;
  bool writeFailed_ = false;
  bool replaying_ = false;
  ReplayFile file_;
  std::size_t nextEvent_ = 0;
  std::size_t nextCheckpoint_ = 0;
};
