#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TweenTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

using namespace dh;
using tweentest::TweenFixture;

namespace {

// An engine with one loaded scene holding "a" (with child "a/child") and "b".
class TweenScene : public TweenFixture {
 protected:
  void SetUp() override {
    TweenFixture::SetUp();
    engine_.Scenes().Register(0, "tweens", [](SceneBuild& b) {
      b.AddSlice([](Scene& s) {
        auto& a = s.CreateObject("a");
        s.CreateObject("a/child", &a);
        s.CreateObject("b");
      });
    });
    engine_.Scenes().Register(1, "empty", [](SceneBuild&) {});
    engine_.Scenes().LoadScene(0);
  }
  SceneObject& Obj(const char* name) { return *engine_.ActiveScene()->Find(name); }
  void Frames(int n) { engine_.RunFrames(n, 1 / 60.0f); }

  Engine engine_;
};

TEST_F(TweenScene, TweenIsDroppedWhenItsObjectIsFreed) {
  SceneObject& a = Obj("a");
  Transform& child = Obj("a/child").GetTransform();
  Transform& b = Obj("b").GetTransform();
  int aFired = 0, bCompletions = 0;
  Tweens::LocalMove(a.GetTransform(), {5, 0, 0}, 1.0f).OnUpdate([&] { ++aFired; }).OnComplete([&] {
    ++aFired;
  });
  Tweens::Scale(child, 2.0f, 1.0f).SetDelay(0.5f).OnComplete([&] { ++aFired; });
  // A generic tween linked to the object, as UI wrappers make them.
  float alpha = 1.0f;
  Tweens::To<float>(
      &alpha, &a, [&] { return alpha; }, [&](float v) { alpha = v; }, 0.0f, 1.0f)
      .OnComplete([&] { ++aFired; });
  Tweens::LocalMove(b, {0, 3, 0}, 1.0f).OnComplete([&] { ++bCompletions; });
  Frames(10);
  EXPECT_TRUE(TweenManager::Get().IsTweening(&child));

  engine_.ActiveScene()->Destroy(a);
  Frames(1);  // a and its child are freed at the end of this frame
  EXPECT_EQ(engine_.ActiveScene()->Find("a"), nullptr);
  EXPECT_FALSE(TweenManager::Get().IsTweening(&child));
  EXPECT_FALSE(TweenManager::Get().IsTweening(&alpha));
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 1u);
  aFired = 0;
  Frames(60);
  EXPECT_EQ(aFired, 0);
  EXPECT_EQ(bCompletions, 1);
  EXPECT_EQ(b.LocalPosition(), glm::vec3(0, 3, 0));
}

TEST_F(TweenScene, SceneSwitchDropsTheOldScenesTweens) {
  int completions = 0;
  Tweens::LocalMove(Obj("b").GetTransform(), {1, 1, 1}, 1.0f).OnComplete([&] { ++completions; });
  Frames(2);
  engine_.Scenes().LoadScene(1);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0u);
  Frames(90);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenScene, RealtimeTweenPlaysWhileTheGameIsPaused) {
  Transform& a = Obj("a").GetTransform();
  Transform& b = Obj("b").GetTransform();
  Tweens::LocalMove(a, {0, 0, 4}, 0.5f).SetRealtime();
  Tweens::LocalMove(b, {0, 0, 4}, 0.5f);
  Time::timeScale = 0.0f;
  Frames(40);
  EXPECT_EQ(a.LocalPosition(), glm::vec3(0, 0, 4));
  EXPECT_EQ(b.LocalPosition(), glm::vec3(0));
  Time::timeScale = 1.6f;  // fast-forward: 0.5 s of game time in about 19 frames
  Frames(19);
  EXPECT_EQ(b.LocalPosition(), glm::vec3(0, 0, 4));
  Time::timeScale = 1.0f;
}

TEST_F(TweenScene, TransformHelpersMoveWhatTheySay) {
  SceneObject& a = Obj("a");
  Transform& parent = a.GetTransform();
  Transform& child = Obj("a/child").GetTransform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalRotation(Euler(0, 90, 0));
  child.SetLocalPosition({1, 2, 3});

  // World move under a rotated parent ends at the world point.
  Tweens::Move(child, {0, 5, 0}, 0.25f);
  Frames(20);
  EXPECT_LT(glm::length(child.Position() - glm::vec3(0, 5, 0)), 1e-4f);

  // Single-axis moves leave the other axes to whoever else moves them.
  child.SetLocalPosition({1, 2, 3});
  Tweens::LocalMoveX(child, 7.0f, 0.25f);
  Tweens::LocalMoveY(child, -1.0f, 0.5f).SetEase(Ease::InBack);
  Frames(40);
  EXPECT_EQ(child.LocalPosition(), glm::vec3(7, -1, 3));

  // Quaternion rotation takes the short way (through 0, not through 180).
  Transform& b = Obj("b").GetTransform();
  b.SetLocalRotation(Euler(0, 350, 0));
  float maxYawFromZero = 0.0f;
  Tweens::LocalRotate(b, Euler(0, 20, 0), 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
    float yaw = EulerAngles(b.LocalRotation()).y;
    maxYawFromZero = std::max(maxYawFromZero, std::min(yaw, 360.0f - yaw));
  });
  Frames(40);
  EXPECT_LE(maxYawFromZero, 20.01f);
  EXPECT_NEAR(EulerAngles(b.LocalRotation()).y, 20.0f, 1e-3f);

  // Euler tweens interpolate the angles themselves: 350 -> 20 turns back through 180.
  b.SetLocalRotation(Euler(0, 350, 0));
  bool passedHalfTurn = false;
  Tweens::LocalRotateEuler(b, {0, 20, 0}, 0.5f).SetEase(Ease::Linear).OnUpdate([&] {
    float yaw = EulerAngles(b.LocalRotation()).y;
    passedHalfTurn |= std::fabs(yaw - 185.0f) < 10.0f;
  });
  Frames(40);
  EXPECT_TRUE(passedHalfTurn);
  EXPECT_NEAR(EulerAngles(b.LocalRotation()).y, 20.0f, 1e-3f);
}

TEST_F(TweenScene, KillByObjectReachesItsTransformTweens) {
  // Game code names either the transform or the object; both find the same tweens.
  SceneObject& a = Obj("a");
  Transform& t = a.GetTransform();
  Tweens::LocalMoveX(t, 5.0f, 1.0f);
  Tweens::Scale(t, 3.0f, 1.0f);
  EXPECT_TRUE(TweenManager::Get().IsTweening(&a));
  EXPECT_EQ(TweenManager::Get().Kill(&a), 2);
  Tweens::Scale(t, 3.0f, 1.0f);
  EXPECT_EQ(TweenManager::Get().Complete(&t), 1);
  EXPECT_EQ(t.LocalScale(), glm::vec3(3.0f));
}

}  // namespace
