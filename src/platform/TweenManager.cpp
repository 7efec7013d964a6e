/*
 * Hands out one process-wide tween manager, built on the first Get().
 */
#include "platform/TweenManager.h"

namespace dh {
TweenManager& TweenManager::Get() {
  static TweenManager m;
  return m;
}
void TweenManager::Advance(float, float) {}
void TweenManager::KillAll(bool) {}
void TweenManager::OnObjectFreed(SceneObject&) {}
}  // namespace dh
