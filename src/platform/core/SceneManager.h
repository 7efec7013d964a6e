#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace dh {

// What a scene builder hands back: the scene under construction and its build slices. A
// synchronous load runs every slice at once; a background load runs them a few per frame,
// so the progress it reports is the share of real work done.
class SceneBuild {
 public:
  explicit SceneBuild(Scene& scene) : scene_(scene) {}
  Scene& GetScene() { return scene_; }
  void AddSlice(std::function<void(Scene&)> slice) { slices_.push_back(std::move(slice)); }
  std::size_t SliceCount() const { return slices_.size(); }
  std::size_t SlicesDone() const { return done_; }
  bool Finished() const { return done_ >= slices_.size(); }
  // Runs the next slice; false when none is left.
  bool RunNext();

 private:
  Scene& scene_;
  std::vector<std::function<void(Scene&)>> slices_;
  std::size_t done_ = 0;
};

// A background scene load. Progress climbs with the build to kBuiltProgress and holds there
// until allowSceneActivation is set; the switch then happens at the end of that frame.
class AsyncOperation {
 public:
  static constexpr float kBuiltProgress = 0.9f;

  bool allowSceneActivation = true;
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  int SceneIndex() const { return index_; }

 private:
  friend class SceneManager;
  int index_ = -1;
  float progress_ = 0.0f;
  bool done_ = false;
};

class SceneManager {
 public:
  using Builder = std::function<void(SceneBuild&)>;

  // Scene indices: 0 the main menu, 1 the run.
  void Register(int index, std::string name, Builder builder);
  bool HasScene(int index) const;

  // Outside a frame the switch happens now; inside a frame, or from a hook of a scene going
  // live, it happens at the end of the (next) frame, so the caller's own scene is never freed
  // under it. It replaces a background load under way.
  void LoadScene(int index);
  // Builds the scene a slice budget per frame. Returns nullptr for an unknown index.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);

  Scene* ActiveScene() const { return active_.get(); }
  bool LoadInProgress() const { return static_cast<bool>(async_); }
  // Seconds of work a background load may do per frame.
  void SetSliceBudget(float seconds) { sliceBudgetSec_ = seconds; }
  // A fixed number of slices per frame instead of a time budget (0: the budget), so that a
  // background load takes the same frames on any machine: headless runs and recordings replay
  // exactly.
  void SetFixedSlicesPerFrame(int slices) { fixedSlices_ = slices; }

  // --- engine side ---
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }
  // Advances a background build by one frame's budget and reports progress.
  void StepBackgroundLoad();
  // End of frame: performs a requested switch.
  void ApplyPendingSwitch();
  // Frees the active scene (engine shutdown).
  void UnloadAll();

 private:
  struct Entry {
    int index;
    std::string name;
    Builder builder;
  };
  const Entry* Find(int index) const;
  std::unique_ptr<Scene> BuildNow(const Entry& e);
  void SwitchTo(std::unique_ptr<Scene> next);

  std::vector<Entry> entries_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> pending_;
  int pendingSyncIndex_ = -1;
  bool inFrame_ = false;
  bool switching_ = false;
  float sliceBudgetSec_ = 0.004f;
  int fixedSlices_ = 0;

  struct AsyncLoad {
    std::shared_ptr<AsyncOperation> op;
    std::unique_ptr<Scene> scene;
    std::unique_ptr<SceneBuild> build;
  };
  std::unique_ptr<AsyncLoad> async_;
};

}  // namespace dh
