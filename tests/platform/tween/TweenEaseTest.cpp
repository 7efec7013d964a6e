#include <gtest/gtest.h>

#include <vector>

#include "TweenTestSupport.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

using namespace dh;
using tweentest::TweenFixture;

namespace {

using TweenEase = TweenFixture;

TEST(TweenEaseCurves, EachEaseHasItsShape) {
  struct Case {
    Ease ease;
    float t;
    float expect;
  };
  // Hand-computed from the curves' formulas: out-quad 1-(1-t)^2, back with s = 1.70158.
  for (auto c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                 Case{Ease::OutQuad, 0.1f, 0.19f}, Case{Ease::InBack, 0.5f, -0.0876975f},
                 Case{Ease::OutBack, 0.5f, 1.0876975f}, Case{Ease::InOutElastic, 0.5f, 0.5f}}) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expect, 1e-5f) << int(c.ease) << " at " << c.t;
  }
  for (Ease e : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InBack, Ease::InOutElastic}) {
    EXPECT_EQ(EaseValue(e, 0.0f), 0.0f) << int(e);
    EXPECT_EQ(EaseValue(e, 1.0f), 1.0f) << int(e);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f) << int(e);
  }
  // In-out elastic rings on both sides of its midpoint.
  bool below = false, above = false;
  for (float t = 0.01f; t < 1.0f; t += 0.01f) {
    below |= EaseValue(Ease::InOutElastic, t) < 0.0f;
    above |= EaseValue(Ease::InOutElastic, t) > 1.0f;
  }
  EXPECT_TRUE(below);
  EXPECT_TRUE(above);
}

TEST(TweenEaseCurves, CurveSamplesFollowTheKeys) {
  auto smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(smooth.Evaluate(0.25f), 0.15625f, 1e-6f);  // flat tangents: smoothstep
  EXPECT_NEAR(smooth.Evaluate(0.5f), 0.5f, 1e-6f);
  AnimationCurve hump({{0, 0}, {0.5f, 2}, {2, 1}}, CurveInterpolation::Linear);
  EXPECT_FLOAT_EQ(hump.Evaluate(0.25f), 1.0f);
  EXPECT_FLOAT_EQ(hump.Evaluate(1.25f), 1.5f);
  EXPECT_FLOAT_EQ(hump.Evaluate(-3), 0.0f);
  EXPECT_FLOAT_EQ(hump.Evaluate(9), 1.0f);
  // Tangents given: a key leaving at slope 2 rises twice as fast at first.
  AnimationCurve steep({{0, 0, 0, 2}, {1, 1, 0, 0}}, CurveInterpolation::Smooth);
  EXPECT_GT(steep.Evaluate(0.1f), smooth.Evaluate(0.1f) + 0.1f);
  // The sampled table stays within a hair of the exact curve over the whole span.
  for (const AnimationCurve* c : {&smooth, &hump, &steep}) {
    float t0 = c->Keys().front().time, span = c->Keys().back().time - t0;
    for (float u = 0.0f; u <= 1.0f; u += 0.0137f)
      EXPECT_NEAR(c->EvaluateNormalized(u), c->Evaluate(t0 + span * u), 2e-3f) << u;
  }
  EXPECT_EQ(hump.EvaluateNormalized(1.0f), 1.0f);
}

TEST_F(TweenEase, CurveEasesATweenOverItsKeySpan) {
  // A curve from time 0 to 2 read over a 1-second tween: halfway uses the curve at time 1.
  AnimationCurve curve({{0, 0}, {1, 0.8f}, {2, 1}}, CurveInterpolation::Linear);
  float v = 0.0f;
  int completions = 0;
  Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
      .SetEase(curve)
      .OnComplete([&] { ++completions; });
  Step(2, 0.25f);
  EXPECT_NEAR(v, 8.0f, 1e-3f);
  Step(2, 0.25f);
  EXPECT_EQ(v, 10.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenEase, CurveOutlivesTheCurveObject) {
  // The tween shares the sample table, so the scene's curve may go away first.
  float v = 0.0f;
  {
    AnimationCurve temporary = AnimationCurve::Linear(0, 0, 1, 1);
    Tweens::To<float>([&] { return v; }, [&](float x) { v = x; }, 4.0f, 1.0f).SetEase(temporary);
  }
  Step(2, 0.25f);
  EXPECT_NEAR(v, 2.0f, 1e-4f);
}

TEST_F(TweenEase, IntTweensRoundHalvesToEven) {
  // 0 -> 4 linear over 1 s in steps of 1/8 s: the exact values are 0.5, 1, 1.5, ... 4.
  int value = 0;
  std::vector<int> seen;
  Tweens::To<int>([&] { return value; }, [&](int v) { value = v; }, 4, 1.0f)
      .SetEase(Ease::Linear)
      .OnUpdate([&] { seen.push_back(value); });
  Step(8, 0.125f);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 2, 2, 3, 4, 4}));
}

TEST_F(TweenEase, IntTweenCountsDownLikeTheFuelGauge) {
  int fuel = 100;
  int lowest = fuel;
  Tweens::Value(fuel, 0, 10.0f).SetEase(Ease::Linear).OnUpdate([&] {
    EXPECT_LE(fuel, lowest);  // never goes back up
    lowest = fuel;
  });
  Step(300, 1 / 60.0f);
  EXPECT_NEAR(fuel, 50, 1);
  Step(301, 1 / 60.0f);
  EXPECT_EQ(fuel, 0);
}

}  // namespace
