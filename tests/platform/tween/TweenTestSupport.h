#pragma once
#include <gtest/gtest.h>

#include "platform/core/ProcessState.h"
#include "platform/tween/TweenManager.h"

namespace tweentest {

// Every tween test starts and ends with an empty manager (it is process-wide) and the rest of
// the engine-wide values reset.
class TweenFixture : public ::testing::Test {
 protected:
  void SetUp() override { dh::ResetProcessState(); }
  void TearDown() override { dh::ResetProcessState(); }

  static dh::TweenManager& Manager() { return dh::TweenManager::Get(); }
  // `frames` updates of `dt` scaled and real seconds.
  static void Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) dh::TweenManager::Get().Advance(dt, dt);
  }
};

}  // namespace tweentest
