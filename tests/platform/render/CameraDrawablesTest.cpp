/*
 * Runs particle effects, trails and mesh renderers in a small scene and checks the state they
 * keep, such as live particles, trail points and registry entries, not a drawn picture. Time moves
 * only through ui.Frame(), a sixtieth of a second each, so waits are written as frame counts.
 * Switching, clearing and replaying are checked with no frame in between, since they must take
 * effect at once.
 */
#include <gtest/gtest.h>

#include "platform/core/Random.h"
#include "platform/render/DrawRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UITestScene.h"

using namespace dh;
using uitest::UIScene;

TEST(CameraDrawables, ABurstPlaysOutAndStopsOnItsOwn) {
  UIScene ui;
  auto& o = ui.S().CreateObject("hit");
  o.GetTransform().SetPosition({1, 2, 3});
  auto& fx = o.Add<ParticleEffect>(
      ParticleEffectDef{.burstCount = 10, .durationSec = 0.2f, .lifetimeSec = 0.5f, .speed = 6.0f});
  EXPECT_TRUE(fx.IsPlaying()) << "plays when switched on";
  EXPECT_EQ(fx.AliveCount(), 10);
  ui.Frame();
  for (const Particle& p : fx.Particles()) {
    // The pool also holds dead slots, whose positions say nothing about the burst.
    if (!p.alive) continue;
    // One frame at speed 6 carries a particle 6 / 60 = 0.1 from the object's position.
    EXPECT_NEAR(glm::distance(p.position, glm::vec3(1, 2, 3)), 6.0f / 60.0f, 1e-3f);
  }
  // 40 frames are about 0.67 s, longer than the 0.5 s lifetime of particles that all came out at
  // the start.
  for (int i = 0; i < 40; ++i) ui.Frame();
  EXPECT_EQ(fx.AliveCount(), 0);
  EXPECT_FALSE(fx.IsPlaying());
  fx.Play();
  EXPECT_EQ(fx.AliveCount(), 10);
  // Switching the object off clears it; on again plays it afresh.
  o.SetActive(false);
  EXPECT_EQ(fx.AliveCount(), 0);
  EXPECT_FALSE(fx.IsPlaying());
  o.SetActive(true);
  EXPECT_TRUE(fx.IsPlaying());
}

TEST(CameraDrawables, AStoppedStreamEmitsNoMoreAndFadesOut) {
  UIScene ui;
  auto& o = ui.S().CreateObject("trail");
  auto& fx = o.Add<ParticleEffect>(ParticleEffectDef{.maxParticles = 16,
                                                     .burstCount = 0,
                                                     .ratePerSec = 120,
                                                     .looping = true,
                                                     .lifetimeSec = 0.5f});
  // One second at 120 per second with a 0.5 s lifetime would keep about 60 alive, so the limit of
  // 16 is what holds the count down.
  for (int i = 0; i < 60; ++i) ui.Frame();
  EXPECT_TRUE(fx.IsPlaying());
  EXPECT_EQ(fx.AliveCount(), 16) << "the pool bounds the stream";
  fx.Stop();
  EXPECT_FALSE(fx.IsPlaying());
  EXPECT_GT(fx.AliveCount(), 0) << "what is out lives on";
  for (int i = 0; i < 40; ++i) ui.Frame();
  EXPECT_EQ(fx.AliveCount(), 0);
  fx.Play();
  fx.Stop(true);
  EXPECT_EQ(fx.AliveCount(), 0);
}

// Seeding twice with the same value must give the same first draw. Had the effect drawn from the
// shared generator when added or during the frame, the second draw would differ.
TEST(CameraDrawables, EffectsLeaveTheSharedRandomSequenceAlone) {
  UIScene ui;
  Random::InitState(42);
  int a = Random::Range(0, 1000000);
  Random::InitState(42);
  auto& o = ui.S().CreateObject("fx");
  o.Add<ParticleEffect>(ParticleEffectDef{.burstCount = 30});
  ui.Frame();
  EXPECT_EQ(Random::Range(0, 1000000), a);
}

TEST(CameraDrawables, TrailKeepsABoundedRingOfRecentPoints) {
  UIScene ui;
  auto& o = ui.S().CreateObject("ball");
  // Ten seconds is far beyond the 20 frames run below, so only maxPoints drops points: of x = 0 to
  // 19, the last eight, 12 to 19, remain.
  auto& trail = o.Add<TrailRenderer>(TrailRendererDef{.timeSec = 10.0f, .maxPoints = 8});
  for (int i = 0; i < 20; ++i) {
    o.GetTransform().SetPosition({float(i), 0, 0});
    ui.Frame();
  }
  ASSERT_EQ(trail.PointCount(), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_FLOAT_EQ(trail.Point(i).position.x, float(12 + i)) << "oldest first";
  trail.Clear();
  EXPECT_EQ(trail.PointCount(), 0);

  // Standing still adds nothing; old points expire.
  trail.SetTimeSec(0.1f);
  ui.Frame();
  // After a clear, the first frame sets one point even though the object has not moved. Ten more
  // frames, about 0.17 s, take it past the 0.1 s limit.
  EXPECT_EQ(trail.PointCount(), 1);
  for (int i = 0; i < 10; ++i) ui.Frame();
  EXPECT_EQ(trail.PointCount(), 0);
}

TEST(CameraDrawables, TheRegistryListsOnlyLiveDrawables) {
  UIScene ui;
  auto& a = ui.S().CreateObject("a");
  auto& ra = a.Add<MeshRenderer>(MeshRendererDef{.mesh = PrimitiveMesh::Capsule});
  auto& b = ui.S().CreateObject("b");
  auto& rb = b.Add<MeshRenderer>();
  // Held by reference, so the later checks see the registry's own list change without asking for
  // it again.
  const auto& meshes = ui.S().System<DrawRegistry>().Meshes();
  EXPECT_EQ(meshes, (std::vector<MeshRenderer*>{&ra, &rb}));
  a.SetActive(false);
  rb.SetEnabled(false);
  EXPECT_TRUE(meshes.empty());
  // Only the first renderer returns, because the second was disabled itself and its object was
  // never off.
  a.SetActive(true);
  EXPECT_EQ(meshes, (std::vector<MeshRenderer*>{&ra}));
  ui.S().Destroy(a);
  EXPECT_TRUE(meshes.empty());

  // A material swap stays on its own renderer.
  Material glow{.color = {1, 0, 0, 1}, .emissionColor = {1, 0.5f, 0, 1}, .emission = true};
  rb.SetMaterial(glow);
  EXPECT_EQ(rb.GetMaterial(), glow);
  EXPECT_FALSE(ra.GetMaterial().emission);
}
