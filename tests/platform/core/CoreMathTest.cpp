/*
 * Checks the rotation helpers, rounding and the random ranges against the conventions the game
 * relies on. Rotations are compared by the angle between them or by where they send an axis, since
 * different numbers can describe the same rotation. The random test depends on fixed seeds, so its
 * draws repeat from run to run.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/core/Random.h"

using namespace dh;

namespace {

// Angle in degrees between two rotations. A quaternion and its negative are the same rotation,
// hence the absolute value of the dot product. Rounding can push that slightly above 1, where acos
// gives NaN, so it is capped. acos yields half the angle, hence the doubling.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return glm::degrees(2.0f * std::acos(std::fmin(1.0f, d)));
}
// Maps an angle into one turn. fmod keeps the sign, so -30 stays -30 and becomes 330 by the added
// turn.
float Wrap(float deg) {
  deg = std::fmod(deg, 360.0f);
  return deg < 0 ? deg + 360.0f : deg;
}

}  // namespace

TEST(CoreMath, EulerAxesFollowTheGameConvention) {
  struct Case {
    glm::vec3 euler;
    glm::vec3 axis;
    glm::vec3 turnedTo;
  };
  for (auto [euler, axis, to] : {Case{{0, 90, 0}, kForward, kRight},  // yaw turns +Z toward +X
                                 Case{{90, 0, 0}, kForward, -kUp},    // pitch puts the nose down
                                 Case{{0, 0, 90}, kRight, kUp},       // roll lifts +X
                                 Case{{90, 90, 0}, kUp, kRight},      // Z, then X, then Y
                                 Case{{0, 90, 90}, kRight, kUp}}) {
    // The last two cases fix the order. For (90, 90, 0), pitch takes up to forward and yaw takes
    // that to right; with yaw first, up would end as forward.
    glm::vec3 got = Euler(euler) * axis;
    EXPECT_LT(glm::length(got - to), 1e-5f) << euler.x << " " << euler.y << " " << euler.z;
  }
}

TEST(CoreMath, EulerAnglesTurnBackIntoTheSameRotation) {
  const glm::vec3 cases[] = {
      {0, 0, 0},        {30, 45, 60},          {-30, -45, -60},  {10, 200, -35},
      {60, 350, 5},     {85, 10, 170},         {89, 30, 20},     {89.5f, 30, 20},
      {89.9f, -70, 45}, {-89.25f, -135, -180}, {-89.8f, 60, 30}, {90, 30, 0},
      {90, 30, 20},     {-90, 0, 45},          {270, 10, 0},     {179, 20, 30},
      {-179.5f, 5, 5},  {0.01f, 0, 359.99f},
  };
  for (const glm::vec3& e : cases) {
    const glm::quat q = Euler(e);
    const glm::vec3 back = EulerAngles(q);
    // Compares rotations, not angles, so inputs such as a pitch of 179 or 270 count even if they
    // come back as another triple.
    EXPECT_LT(AngleBetween(Euler(back), q), 0.01f) << e.x << " " << e.y << " " << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Away from the poles the angles themselves come back (each in [0, 360)).
    if (std::fabs(e.x) < 80.0f) {
      for (int i = 0; i < 3; ++i) {
        float diff = std::fabs(Wrap(e[i]) - back[i]);
        // Measures the short way round, so 359.995 against 0.001 differs by 0.006 and not by
        // almost a full turn.
        EXPECT_LT(std::fmin(diff, 360.0f - diff), 1e-2f)
            << e.x << " " << e.y << " " << e.z << " axis " << i;
      }
    }
  }
  // Exactly at a pole the roll folds into the yaw.
  const glm::vec3 pole = EulerAngles(Euler(90, 30, 0));
  EXPECT_NEAR(pole.x, 90.0f, 1e-3f);
  EXPECT_NEAR(pole.y, 30.0f, 1e-3f);
  EXPECT_NEAR(pole.z, 0.0f, 1e-3f);
}

TEST(CoreMath, LookRotationPointsForwardAndKeepsUpright) {
  struct Case {
    glm::vec3 forward;
    glm::vec3 up;
  };
  // The directions need not be unit length, and the last two run along the up vector, where up
  // cannot settle the roll.
  for (auto [f, up] : {Case{{0, 0, 1}, kUp}, Case{{1, 0, 0}, kUp}, Case{{0, 0, -1}, kUp},
                       Case{{1, 2, 3}, kUp}, Case{{-4, -1, 0.5f}, kUp}, Case{{0, 0, 5}, {1, 1, 0}},
                       Case{{0, 1, 0}, kUp}, Case{{0, -3, 0}, kUp}}) {
    const glm::quat q = LookRotation(f, up);
    const glm::vec3 dir = glm::normalize(f);
    EXPECT_LT(glm::length(q * kForward - dir), 1e-5f) << f.x << " " << f.y << " " << f.z;
    EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
    // For unit vectors the cross product shrinks to zero as they become parallel. There is no
    // unique upright answer then, so only the direction and the unit length are checked.
    if (glm::length(glm::cross(dir, glm::normalize(up))) > 1e-3f) {
      EXPECT_LT(AngleBetween(q, glm::quatLookAtLH(dir, glm::normalize(up))), 1e-2f)
          << f.x << " " << f.y;
      EXPECT_GT(glm::dot(q * kUp, up), 0.0f);
      EXPECT_NEAR(glm::dot(q * kRight, up), 0.0f, 1e-5f);  // no roll
    }
  }
  // A zero vector has no direction and yields the identity, written with w first.
  EXPECT_LT(AngleBetween(LookRotation(glm::vec3(0.0f)), glm::quat(1, 0, 0, 0)), 1e-4f);
}

TEST(CoreMath, RoundToIntRoundsHalvesToEven) {
  struct Case {
    float value;
    int rounded;
  };
  // The first six cases are exact halves and go to the even neighbour, so 1.5 and 2.5 both give 2.
  // The last three are ordinary rounding.
  for (auto [v, r] : {Case{0.5f, 0}, Case{1.5f, 2}, Case{2.5f, 2}, Case{-0.5f, 0}, Case{-1.5f, -2},
                      Case{-2.5f, -2}, Case{2.4f, 2}, Case{2.6f, 3}, Case{-2.6f, -3}})
    EXPECT_EQ(RoundToInt(v), r) << v;
}

TEST(CoreMath, RandomFloatsStayWithinBothBoundsAndReachThem) {
  // Seed 10694 draws the top of the range on its 746th float; -3 + (-0.8 - -3) rounds above -0.8.
  Random::InitState(10694);
  const float lo = -3.0f, hi = -0.8f;
  bool reachedTop = false;
  // Enough draws to pass the 746th, where the upper bound must come out.
  for (int i = 0; i < 1000; ++i) {
    float v = Random::Range(lo, hi);
    ASSERT_GE(v, lo) << i;
    ASSERT_LE(v, hi) << i;
    // Exact equality is meant: the result must be the bound itself, not a value near it.
    reachedTop = reachedTop || v == hi;
  }
  EXPECT_TRUE(reachedTop);
  Random::InitState(7);
  for (int i = 0; i < 1000; ++i) {
    // The integer range leaves out its upper bound, so only 2, 3 and 4 may appear.
    int v = Random::Range(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
  }
  // An empty integer range returns its lower bound.
  EXPECT_EQ(Random::Range(4, 4), 4);
}
