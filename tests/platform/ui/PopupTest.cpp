/*
 * Spawns damage popups in a small UI scene, lets game time run and reads the results straight from
 * the popup pool. Spawn returns a reference to a pool slot, so a test can keep it and watch text,
 * position, alpha and scale change, even after the popup has ended. Merging shows in the set of
 * numbers on display and in whether a second hit comes back as the same slot. Every test builds
 * its own scene.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "UITestScene.h"
#include "platform/core/Time.h"
#include "platform/ui/DamagePopupSystem.h"

using namespace dh;
using uitest::UIScene;

namespace {

// Slots of ended popups stay in the pool, so only active ones count. Equal texts collapse into one
// entry; a test that must tell one popup from several with the same number has to check
// ActiveCount() too.
std::set<std::string> ShownTexts(const DamagePopupSystem& popups) {
  std::set<std::string> shown;
  for (const auto& p : popups.Popups())
    if (p.active) shown.insert(std::string(p.Text()));
  return shown;
}

}  // namespace

TEST(Popup, AFullPoolReusesTheOldestPopups) {
  UIScene ui;
  auto& popups = ui.S().System<DamagePopupSystem>();
  const auto* slots = popups.Popups().data();
  const int extra = 6;
  for (int i = 0; i < int(DamagePopupSystem::kCapacity) + extra; ++i) {
    popups.Spawn(DamagePopupTemplate::Ordinary(), {0, 0, 0}, 1000 + i);
    if (i == 10) ui.Frame();  // the older ones have aged a little by then
  }
  EXPECT_EQ(popups.ActiveCount(), DamagePopupSystem::kCapacity);
  std::set<std::string> shown = ShownTexts(popups);
  // With 6 extra spawns, 1000 to 1005 have been overwritten, 1006 is the oldest survivor and the
  // newest number is 1000 + kCapacity + 5.
  for (int i = 0; i < extra; ++i)
    EXPECT_EQ(shown.count(std::to_string(1000 + i)), 0u) << "oldest replaced";
  EXPECT_EQ(shown.count(std::to_string(1000 + extra)), 1u);
  EXPECT_EQ(shown.count(std::to_string(1000 + int(DamagePopupSystem::kCapacity) + extra - 1)), 1u);
  EXPECT_EQ(popups.Popups().data(), slots) << "the pool never moves";
}

TEST(Popup, APopupRisesThenFadesAndEnds) {
  UIScene ui;
  auto& popups = ui.S().System<DamagePopupSystem>();
  DamagePopupTemplate look = DamagePopupTemplate::Ordinary();
  const auto& p = popups.Spawn(look, {2, 1, 0}, -7);
  EXPECT_EQ(p.Text(), "-7");
  const glm::vec3 start = p.position;
  EXPECT_NEAR(start.y, 1.0f + look.spawnOffset.y, 1e-5f);

  struct Sample {
    float y, alpha;
  };
  auto sample = [&] { return Sample{p.position.y, p.alpha}; };
  // Through the first half it climbs at full alpha, slowing down as it nears the top.
  ui.engine.RunSeconds(0.2f, 1.0f / 60.0f);
  Sample early = sample();
  ui.engine.RunSeconds(0.2f, 1.0f / 60.0f);
  Sample mid = sample();
  EXPECT_GT(early.y, start.y);
  EXPECT_GT(mid.y, early.y);
  EXPECT_GT(early.y - start.y, mid.y - early.y) << "eases out";
  EXPECT_FLOAT_EQ(early.alpha, 1.0f);
  ui.engine.RunSeconds(0.2f, 1.0f / 60.0f);
  Sample late = sample();
  EXPECT_LT(late.alpha, 1.0f);
  EXPECT_GT(late.alpha, 0.0f);
  EXPECT_LE(late.y, start.y + look.riseHeight + 1e-4f);
  EXPECT_FLOAT_EQ(p.position.x, 2.0f) << "straight up";
  // This brings the time since the spawn to 0.85 s. The slot can still be read afterwards; it is
  // only no longer active.
  ui.engine.RunSeconds(0.25f, 1.0f / 60.0f);
  EXPECT_FALSE(p.active);
  EXPECT_EQ(popups.ActiveCount(), 0u);
}

TEST(Popup, ACriticalPopupPopsInAndSettles) {
  UIScene ui;
  auto& popups = ui.S().System<DamagePopupSystem>();
  DamagePopupTemplate crit = DamagePopupTemplate::Critical();
  const auto& p = popups.Spawn(crit, {0, 0, 0}, 14);
  EXPECT_FLOAT_EQ(p.scale, crit.popScale);
  EXPECT_GT(crit.popScale, 1.0f);
  // Spawned at popScale, the number is back to its plain size by 30% of its life, and its colour
  // has not begun to fade.
  ui.engine.RunSeconds(crit.durationSec * 0.3f, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(p.scale, 1.0f);
  EXPECT_EQ(p.DrawColor(), crit.color);
}

TEST(Popup, PopupsHoldStillWhileTheGameIsPaused) {
  UIScene ui;
  auto& popups = ui.S().System<DamagePopupSystem>();
  const auto& p = popups.Spawn(DamagePopupTemplate::Ordinary(), {0, 0, 0}, 5);
  ui.Frame();
  // A copy, because p.position is live and would always compare equal to itself.
  glm::vec3 before = p.position;
  Time::timeScale = 0.0f;
  for (int i = 0; i < 120; ++i) ui.Frame();
  EXPECT_TRUE(p.active);
  EXPECT_EQ(p.position, before);
}

// Hits close together in place and time add up in one number that swells a little; a hit
// farther off, later, or of the other kind (a critical one) shows on its own.
TEST(Popup, NearbyHitsOfOneKindAddUpInOneNumber) {
  DamagePopupTemplate ordinary = DamagePopupTemplate::Ordinary();
  ordinary.mergeRadius = 1.2f;
  ordinary.mergeWindowSec = 0.4f;
  DamagePopupTemplate critical = DamagePopupTemplate::Critical();
  critical.mergeRadius = 1.2f;
  critical.mergeWindowSec = 0.4f;
  DamagePopupTemplate apart = ordinary;
  apart.mergeRadius = 0.0f;
  struct Case {
    const char* what;
    // Refers to the templates above, which therefore have to outlive the table.
    const DamagePopupTemplate& second;
    glm::vec3 at;
    float afterSec;
    std::set<std::string> shown;
  };
  const Case cases[] = {
      {"same spot", ordinary, {0, 0, 0}, 0.0f, {"55"}},
      {"just inside the radius", ordinary, {1.15f, 0, 0}, 0.0f, {"55"}},
      {"just outside the radius", ordinary, {1.25f, 0, 0}, 0.0f, {"30", "25"}},
      {"inside the window", ordinary, {0.5f, 0, 0}, 0.3f, {"55"}},
      {"after the window", ordinary, {0, 0, 0}, 0.5f, {"30", "25"}},
      {"a critical hit beside an ordinary one", critical, {0, 0, 0}, 0.0f, {"30", "25"}},
      {"a look that keeps numbers apart", apart, {0, 0, 0}, 0.0f, {"30", "25"}},
  };
  for (const Case& c : cases) {
    UIScene ui;
    auto& popups = ui.S().System<DamagePopupSystem>();
    // The first hit lies at the origin, so the x of `at` is the distance: 1.15 is under the radius
    // of 1.2 and 1.25 over it. Likewise 0.3 s falls within the 0.4 s window and 0.5 s beyond it,
    // where 30 and 25 stay apart instead of making 55.
    const auto& first = popups.Spawn(ordinary, {0, 0, 0}, 30);
    if (c.afterSec > 0.0f) ui.engine.RunSeconds(c.afterSec, 1.0f / 60.0f);
    const float scaleBefore = first.scale;
    const auto& second = popups.Spawn(c.second, c.at, 25);
    EXPECT_EQ(ShownTexts(popups), c.shown) << c.what;
    if (c.shown.size() == 1) {
      EXPECT_EQ(&second, &first) << c.what;
      EXPECT_GT(first.scale, scaleBefore) << c.what << ": the sum swells as it grows";
    }
  }
}

// A crowd's hits on one spot make one growing sum, never a heap, and the sum keeps its life.
TEST(Popup, AStreamOfHitsOnOneSpotStaysOneSumUntilItsWindowCloses) {
  UIScene ui;
  auto& popups = ui.S().System<DamagePopupSystem>();
  DamagePopupTemplate look = DamagePopupTemplate::Ordinary();
  look.mergeRadius = 1.0f;
  look.mergeWindowSec = 0.4f;
  // Twelve hits, one every 1/60 s: all inside the first one's window.
  for (int i = 0; i < 12; ++i) {
    popups.Spawn(look, {0.05f * float(i), 0, 0}, 10);
    ui.Frame();
  }
  EXPECT_EQ(popups.ActiveCount(), 1u);
  EXPECT_EQ(ShownTexts(popups), (std::set<std::string>{"120"}));
  // The window runs from the first hit: about 0.5 s will have passed since then, but only about
  // 0.32 s since the last one. If each hit reopened the window, the 7 would join in and show 127.
  ui.engine.RunSeconds(0.3f, 1.0f / 60.0f);
  popups.Spawn(look, {0, 0, 0}, 7);
  EXPECT_EQ(ShownTexts(popups), (std::set<std::string>{"120", "7"})) << "a new sum once it is old";
}
