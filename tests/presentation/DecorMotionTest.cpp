/*
 * Runs the small decorative components (rotation, light flicker, pulsing glow) in an empty scene
 * and compares what they do to transforms and lights with values worked out from their settings.
 * Each test builds its own scene, sets fields before the first frame, because components start in
 * that frame, and then advances by counted frames. At the default step 60 frames make one second,
 * so frame counts stand for exact times.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "presentation/FlickerLightWasteland.h"
#include "presentation/PulsingGlowEffect.h"
#include "presentation/Rotator.h"
#include "presentation/SimpleRotateWasteland.h"
#include "support/EmptySceneFixture.h"

namespace {

// Gives 0 for equal rotations and grows with the angle between them, as 1 - |cos(angle / 2)|. The
// absolute value matters because q and -q are the same rotation. The 1e-5 limit used below allows
// about half a degree.
float QuatDistance(const glm::quat& a, const glm::quat& b) {
  return 1.0f - std::abs(glm::dot(glm::normalize(a), glm::normalize(b)));
}

}  // namespace

TEST(DecorMotion, RotationsTurnAboutTheirAxesInTheirSense) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*add)(dh::SceneObject&);
    glm::vec3 afterOneSecond;
  };
  const Case cases[] = {
      {"rotator default", [](dh::SceneObject& o) { o.Add<Rotator>(); }, {0, 100, 0}},
      {"rotator about z",
       [](dh::SceneObject& o) {
         o.Add<Rotator>().rotationDirection = {0, 0, 45};
       },
       {0, 0, 45}},
      {"x runs backwards",
       [](dh::SceneObject& o) {
         auto& r = o.Add<SimpleRotateWasteland>();
         r.srotX = true;
         r.srotXSpeed = 30;
       },
       {-30, 0, 0}},
      {"y runs forwards",
       [](dh::SceneObject& o) { o.Add<SimpleRotateWasteland>().srotY = true; },
       {0, 50, 0}},
      {"z runs backwards",
       [](dh::SceneObject& o) {
         auto& r = o.Add<SimpleRotateWasteland>();
         r.srotZ = true;
         r.srotZSpeed = 20;
       },
       {0, 0, -20}},
      {"no axis set", [](dh::SceneObject& o) { o.Add<SimpleRotateWasteland>(); }, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    EmptySceneFixture f;
    dh::SceneObject& o = f.Make("Prop");
    c.add(o);
    f.Frames(1);  // the first frame starts the component
    const glm::quat before = o.GetTransform().LocalRotation();
    f.Frames(60);
    // Undoing the pose after the first frame leaves only the turn of the next 60 frames, so
    // whatever the starting frame itself added does not count.
    const glm::quat turned = glm::inverse(before) * o.GetTransform().LocalRotation();
    EXPECT_LT(QuatDistance(turned, dh::Euler(c.afterOneSecond)), 1e-5f) << c.name;
  }
}

TEST(DecorMotion, FlickerStaysInRangeWithQuickChangesAndShortRests) {
  EmptySceneFixture f;
  const float dt = 1.0f / 240.0f;
  dh::SceneObject& lamp = f.Make("Lamp");
  dh::Light& light =
      lamp.Add<dh::Light>(dh::LightDef{.type = dh::LightType::Point, .intensity = 0.5f});
  auto& flicker = lamp.Add<FlickerLightWasteland>();

  // Each pick of a new target starts a change; between two picks lie a change and a rest.
  std::vector<double> picks;
  // Outside the range the light is held to, so the first target read counts as a pick.
  float lastTarget = -1.0f;
  float lowest = 100.0f, highest = -100.0f;
  for (int frame = 0; frame < 240 * 5; ++frame) {
    f.Frames(1, dt);
    // A pick is seen only as a changed target; drawing the same value twice would merge two gaps
    // into one.
    if (flicker.TargetIntensity() != lastTarget) {
      lastTarget = flicker.TargetIntensity();
      picks.push_back(dh::Time::time);
    }
    // The lamp starts at 0.5, below the checked range. By the second pick the first change has
    // finished, so the extremes leave out the climb from 0.5.
    if (picks.size() >= 2) {
      lowest = std::min(lowest, light.Intensity());
      highest = std::max(highest, light.Intensity());
    }
  }
  EXPECT_GE(lowest, 1.25f);
  EXPECT_LE(highest, 2.0f);
  EXPECT_GT(highest - lowest, 0.2f) << "the light barely moved";
  // Even the longest gap allowed below is about 0.17 s, so 5 s hold some 29 of them; 20 leaves
  // slack.
  ASSERT_GE(picks.size(), 20u);
  // A change takes ceil(1 / (9 dt)) frames (0.1125 s here), a rest 0.05..0.2 / 3.75 s.
  for (std::size_t i = 1; i < picks.size(); ++i) {
    const double gap = picks[i] - picks[i - 1];
    // Picks fall on frame boundaries, so a gap may be off by one step of 1/240 s on either side.
    EXPECT_GE(gap, 0.1125 + 0.0133 - dt) << "pick " << i;
    EXPECT_LE(gap, 0.1125 + 0.0534 + dt) << "pick " << i;
  }
}

TEST(DecorMotion, FlickerPicksUpAgainWhenItsObjectComesBackOn) {
  EmptySceneFixture f;
  dh::SceneObject& lamp = f.Make("Lamp");
  dh::Light& light = lamp.Add<dh::Light>(dh::LightDef{.type = dh::LightType::Point});
  lamp.Add<FlickerLightWasteland>();
  f.Frames(30);
  lamp.SetActive(false);
  f.Frames(10);
  lamp.SetActive(true);
  // Read after switching on but before any frame, so a change found below comes from the component
  // running again.
  const float before = light.Intensity();
  bool moved = false;
  // Up to one second, several times the longest change and rest together, so a resting light is
  // not taken for a stuck one.
  for (int i = 0; i < 60 && !moved; ++i) {
    f.Frames(1);
    moved = light.Intensity() != before;
  }
  EXPECT_TRUE(moved);
}

TEST(DecorMotion, MissingDecorationLogsItsLineAndSwitchesTheComponentOff) {
  EmptySceneFixture f;
  dh::LogCapture log;
  auto& flicker = f.Make("Broken Lamp").Add<FlickerLightWasteland>();
  auto& pulse = f.Make("Loose Glow").Add<PulsingGlowEffect>();
  f.Frames(5);
  EXPECT_TRUE(log.Contains("No Light Source Detected, Disabling Script:  Broken Lamp"));
  EXPECT_TRUE(log.Contains("UI rectangle"));
  EXPECT_TRUE(log.Contains("Loose Glow"));
  EXPECT_FALSE(flicker.Enabled());
  EXPECT_FALSE(pulse.Enabled());
  // The pulse switched itself off without touching the scale, so the object keeps its size instead
  // of freezing partway.
  EXPECT_EQ(pulse.GetTransform().LocalScale(), glm::vec3(1.0f));
}

TEST(DecorMotion, LightOnAnotherObjectIsUsedWhenSet) {
  EmptySceneFixture f;
  dh::LogCapture log;
  dh::Light& light = f.Make("Bulb").Add<dh::Light>(dh::LightDef{.intensity = 0.0f});
  auto& flicker = f.Make("Switch").Add<FlickerLightWasteland>();
  // The Switch object has no light of its own; without this assignment the component would log an
  // error and switch itself off.
  flicker.lightAsset = &light;
  f.Frames(30);
  EXPECT_TRUE(flicker.Enabled());
  EXPECT_GT(light.Intensity(), 0.5f);
  EXPECT_EQ(log.Count(dh::LogLevel::Error), 0);
}

TEST(DecorMotion, DefaultPulsePeaksAtHalfASecondAndRestsEveryWholeSecond) {
  EmptySceneFixture f;
  dh::SceneObject& canvas = f.Make("Canvas");
  canvas.Add<dh::Canvas>();
  dh::SceneObject& glow = f.Make("Glow", &canvas);
  glow.Add<dh::RectTransform>();
  glow.Add<PulsingGlowEffect>();
  // The component starts in the first frame and counts that frame already.
  auto scale = [&] { return glow.GetTransform().LocalScale(); };
  f.Frames(30);
  EXPECT_NEAR(scale().x, 1.2f, 1e-4f);
  EXPECT_EQ(scale().x, scale().y);
  EXPECT_EQ(scale().x, scale().z);
  // Each round covers one period from peak to peak: 30 frames down to the rest at the whole
  // second, 15 to the middle of the rise, 15 up to the peak.
  for (int second = 1; second <= 3; ++second) {
    f.Frames(30);
    EXPECT_NEAR(scale().x, 0.0f, 1e-3f) << "second " << second;
    f.Frames(15);
    EXPECT_GT(scale().x, 0.3f) << "rising after second " << second;
    EXPECT_LT(scale().x, 0.9f) << "rising after second " << second;
    f.Frames(15);
    EXPECT_NEAR(scale().x, 1.2f, 1e-3f) << "peak after second " << second;
  }
}

TEST(DecorMotion, PulseFollowsAGivenCurveBetweenItsScales) {
  EmptySceneFixture f;
  dh::SceneObject& canvas = f.Make("Canvas");
  canvas.Add<dh::Canvas>();
  dh::SceneObject& glow = f.Make("Glow", &canvas);
  glow.Add<dh::RectTransform>();
  auto& pulse = glow.Add<PulsingGlowEffect>();
  pulse.minScale = 0.9f;
  pulse.maxScale = 1.1f;
  pulse.pulseDuration = 2.0f;
  // A ramp that overshoots: clamped at the top.
  pulse.scaleCurve = dh::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
  f.Frames(30);  // a quarter period: the ramp reads 0.5
  // A ramp value of 0.5 lies halfway between the scales: 0.9 + 0.2 * 0.5 = 1.0.
  EXPECT_NEAR(glow.GetTransform().LocalScale().x, 1.0f, 1e-3f);
  f.Frames(60);  // three quarters: 1.5, clamped to 1
  // Without the clamp the scale would be 0.9 + 0.2 * 1.5 = 1.2, beyond maxScale.
  EXPECT_NEAR(glow.GetTransform().LocalScale().x, 1.1f, 1e-4f);
}
