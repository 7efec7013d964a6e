#include "platform/core/SceneManager.h"

#include <chrono>

#include "platform/core/Log.h"

namespace dh {

bool SceneBuild::RunNext() {
  if (Finished()) return false;
  slices_[done_](scene_);
  ++done_;
  return true;
}

void SceneManager::Register(int index, std::string name, Builder builder) {
  for (auto& e : entries_)
    if (e.index == index) {
      e.name = std::move(name);
      e.builder = std::move(builder);
      return;
    }
  entries_.push_back({index, std::move(name), std::move(builder)});
}

bool SceneManager::HasScene(int index) const { return Find(index) != nullptr; }

const SceneManager::Entry* SceneManager::Find(int index) const {
  for (const auto& e : entries_)
    if (e.index == index) return &e;
  return nullptr;
}

std::unique_ptr<Scene> SceneManager::BuildNow(const Entry& e) {
  auto scene = std::make_unique<Scene>(e.index, e.name);
  SceneBuild build(*scene);
  e.builder(build);
  while (build.RunNext()) {
  }
  return scene;
}

void SceneManager::LoadScene(int index) {
  const Entry* e = Find(index);
  if (!e) {
    Log::Error("scenes", "no scene with index " + std::to_string(index));
    return;
  }
  // Inside a frame, or while a switch runs (a scene asking from its OnCreate as it goes live),
  // the switch waits for the end of the frame so that no scene is freed under its own hooks.
  if (inFrame_ || switching_) {
    pendingSyncIndex_ = index;
    return;
  }
  // A load asked for now replaces a background load still under way.
  async_.reset();
  pending_.reset();
  SwitchTo(BuildNow(*e));
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index) {
  const Entry* e = Find(index);
  if (!e) {
    Log::Error("scenes", "no scene with index " + std::to_string(index));
    return nullptr;
  }
  auto load = std::make_unique<AsyncLoad>();
  load->op = std::make_shared<AsyncOperation>();
  load->op->index_ = index;
  load->scene = std::make_unique<Scene>(e->index, e->name);
  load->build = std::make_unique<SceneBuild>(*load->scene);
  e->builder(*load->build);
  pending_.reset();  // a finished load that had not switched yet is replaced too
  async_ = std::move(load);
  return async_->op;
}

void SceneManager::StepBackgroundLoad() {
  if (!async_) return;
  SceneBuild& build = *async_->build;
  auto start = std::chrono::steady_clock::now();
  // At least one slice per frame, more while the budget lasts.
  for (int slices = 1; !build.Finished(); ++slices) {
    build.RunNext();
    if (fixedSlices_ > 0) {
      if (slices >= fixedSlices_) break;
      continue;
    }
    std::chrono::duration<float> spent = std::chrono::steady_clock::now() - start;
    if (spent.count() >= sliceBudgetSec_) break;
  }
  AsyncOperation& op = *async_->op;
  std::size_t total = build.SliceCount();
  // Exactly kBuiltProgress once built: 0.9 * n / n in floats can land a hair below, and a
  // loader waiting for it would wait for ever.
  op.progress_ = build.Finished()
                     ? AsyncOperation::kBuiltProgress
                     : AsyncOperation::kBuiltProgress * float(build.SlicesDone()) / float(total);
  if (build.Finished() && op.allowSceneActivation) pending_ = std::move(async_->scene);
}

void SceneManager::ApplyPendingSwitch() {
  if (pendingSyncIndex_ >= 0) {
    int index = pendingSyncIndex_;
    pendingSyncIndex_ = -1;
    async_.reset();
    pending_.reset();
    if (const Entry* e = Find(index)) SwitchTo(BuildNow(*e));
    return;
  }
  if (pending_) {
    std::shared_ptr<AsyncOperation> op = async_ ? async_->op : nullptr;
    async_.reset();
    SwitchTo(std::move(pending_));
    if (op) {
      op->progress_ = 1.0f;
      op->done_ = true;
    }
  }
}

void SceneManager::SwitchTo(std::unique_ptr<Scene> next) {
  // Every component of the old scene is discarded before the new one goes live, so class-wide
  // instances are free for the new scene's singletons.
  switching_ = true;
  if (active_) {
    active_->Shutdown();
    active_.reset();
  }
  active_ = std::move(next);
  active_->GoLive();
  switching_ = false;
}

void SceneManager::UnloadAll() {
  async_.reset();
  pending_.reset();
  if (active_) {
    active_->Shutdown();
    active_.reset();
  }
}

}  // namespace dh
