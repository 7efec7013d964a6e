/*
 * Checks that punch tweens swing a value away from its start and bring it back there. The first
 * test plays punches on a child transform through a running engine, driven by a table that pairs a
 * way to start each punch with a way to read its effect. The other two punch a plain vector
 * through the tween manager and step it by hand, to measure the back swing and to complete a punch
 * early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "TweenTestSupport.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

using namespace dh;
using tweentest::TweenFixture;

namespace {

using TweenPunch = TweenFixture;

const glm::quat kStartRotation = Euler(10, 200, 5);

// Offset of the local rotation from where the punch started, in Euler degrees.
glm::vec3 RotationOffset(const Transform& t) {
  // The inverse of the start takes it out of the current rotation, leaving only what the punch
  // added. A small negative turn can come back as a large angle, so 357 is read as -3; otherwise a
  // swing backwards would count as a huge reach.
  glm::vec3 d = EulerAngles(glm::inverse(kStartRotation) * t.LocalRotation());
  for (int i = 0; i < 3; ++i)
    if (d[i] > 180.0f) d[i] -= 360.0f;
  return d;
}

struct PunchCase {
  const char* name;
  std::function<Tween(Transform&)> start;
  std::function<glm::vec3(const Transform&)> read;  // the punched quantity
  glm::vec3 punch;
  // A world-space punch ends on its start through the parent's matrix: close, not bit-exact.
  bool exact = true;
};

TEST_F(TweenPunch, PunchesSwingOutAndEndExactlyWhereTheyStarted) {
  Engine engine;
  engine.Scenes().Register(0, "punch", [](SceneBuild& b) {
    b.AddSlice([](Scene& s) {
      auto& parent = s.CreateObject("parent");
      // The turned parent makes world and local axes differ, so a world punch applied along local
      // axes would show up in the reach.
      parent.GetTransform().SetLocalRotation(Euler(0, 30, 0));
      s.CreateObject("child", &parent);
    });
  });
  engine.Scenes().LoadScene(0);
  Transform& t = engine.ActiveScene()->Find("child")->GetTransform();
  const glm::vec3 startPos{1.3f, -0.7f, 2.9f};
  const glm::vec3 startScale{0.4f, 0.4f, 0.4f};
  auto world = [](const Transform& tr) { return tr.Position(); };
  auto local = [](const Transform& tr) { return tr.LocalPosition(); };
  auto scale = [](const Transform& tr) { return tr.LocalScale(); };

  const PunchCase cases[] = {
      {"world position (weapon recoil)",
       [](Transform& tr) {
         return Tweens::PunchPosition(tr, {-0.5f, 0, 0}, 0.1f, 10, 1);
       },
       world,
       {-0.5f, 0, 0},
       false},
      {"local position (arm nozzle)",
       [](Transform& tr) {
         return Tweens::PunchLocalPosition(tr, {0, 0.2f, 0}, 0.1f, 10, 1);
       },
       local,
       {0, 0.2f, 0}},
      {"scale (gate label)",
       [](Transform& tr) { return Tweens::PunchScale(tr, glm::vec3(0.15f), 0.08f, 10, 1); }, scale,
       glm::vec3(0.15f)},
      {"scale, elastic eased (coin counter)",
       [](Transform& tr) {
         // This ease leaves the range 0 to 1 on both sides, yet the scale must still end bit for
         // bit on its start.
         return Tweens::PunchScale(tr, glm::vec3(0.2f), 0.3f, 10, 1).SetEase(Ease::InOutElastic);
       },
       scale, glm::vec3(0.2f)},
      {"rotation (car roll)",
       [](Transform& tr) {
         return Tweens::PunchRotation(tr, {0, 0, 3}, 0.2f, 10, 1);
       },
       RotationOffset,
       {0, 0, 3}},
      {"rotation, many swings",
       [](Transform& tr) {
         return Tweens::PunchRotation(tr, {0, 8, 0}, 1.0f, 10, 0.5f);
       },
       RotationOffset,
       {0, 8, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.SetLocalPosition(startPos);
    t.SetLocalScale(startScale);
    t.SetLocalRotation(kStartRotation);
    // Read after the reset, so that the reach is measured from this case's own start and not from
    // where the last punch ended.
    const glm::vec3 base = c.read(t);
    Tween tween = c.start(t);
    float reach = 0.0f;
    // 90 frames are 1.5 s, longer than the longest punch of 1 s. A punch that never ended would
    // leave the loop by its count and fail the IsActive check below.
    for (int i = 0; i < 90 && tween.IsActive(); ++i) {
      engine.Frame(1 / 60.0f);
      // The projection onto the punch direction is signed, so swings backwards don't add to the
      // reach. For the 3 degree roll, the peak must pass 1.8.
      reach = std::max(reach, glm::dot(c.read(t) - base, glm::normalize(c.punch)));
    }
    EXPECT_FALSE(tween.IsActive());
    EXPECT_GT(reach, 0.6f * glm::length(c.punch));  // it did swing out
    if (c.exact) {
      EXPECT_EQ(t.LocalPosition(), startPos);
      EXPECT_EQ(t.LocalScale(), startScale);
      EXPECT_EQ(t.LocalRotation(), kStartRotation);
    } else {
      EXPECT_LT(glm::length(t.LocalPosition() - startPos), 1e-5f);
    }
  }
}

TEST_F(TweenPunch, ElasticityScalesTheBackSwing) {
  struct Case {
    float elasticity;
    float minBack;  // deepest expected excursion behind the start, as a share of the punch
    float maxBack;
  };
  // Elasticity caps the back swing as a share of the punch: at 0.5, a punch of length 1 may go at
  // most 0.5 behind its start, and at 0 it may not go behind at all.
  for (auto c : {Case{0.0f, 0.0f, 0.0f}, Case{0.5f, 0.2f, 0.5f}, Case{1.0f, 0.5f, 1.0f}}) {
    SCOPED_TRACE(c.elasticity);
    glm::vec3 v{0.0f};
    Manager().Punch<glm::vec3>([&] { return v; }, [&](const glm::vec3& x) { v = x; }, {1, 0, 0},
                               1.0f, 10, c.elasticity);
    float back = 0.0f;
    // Steps of 1 ms catch the peaks closely, and 1100 of them run 0.1 s past the end of the punch.
    for (int i = 0; i < 1100; ++i) {
      Step(1, 0.001f);
      back = std::max(back, -v.x);
    }
    EXPECT_GE(back, c.minBack);
    EXPECT_LE(back, c.maxBack + 1e-6f);
    EXPECT_EQ(v, glm::vec3(0.0f));
  }
}

TEST_F(TweenPunch, CompletingAPunchMidSwingRestoresTheStart) {
  glm::vec3 v{2, 3, 4};
  int completions = 0;
  Tween t =
      Manager()
          .Punch<glm::vec3>([&] { return v; }, [&](const glm::vec3& x) { v = x; }, {0, 1, 0}, 0.5f)
          .OnComplete([&] { ++completions; });
  // Three frames are 0.05 s of a 0.5 s punch, so the value is still away from its start when
  // Complete is called.
  Step(3, 1 / 60.0f);
  EXPECT_NE(v, glm::vec3(2, 3, 4));
  t.Complete();
  EXPECT_EQ(v, glm::vec3(2, 3, 4));
  EXPECT_EQ(completions, 1);
}

}  // namespace
