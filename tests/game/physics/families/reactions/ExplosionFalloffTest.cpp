// An explosion's reach and its falloff of damage and knock-back.
#include <gtest/gtest.h>

#include "game/physics/families/reactions/ExplosionFalloff.h"

namespace {

using zyn::Vector3;

TEST(ExplosionReach, TheRingDecidesAndTheHeightLimitMeasuresFlat) {
  const zyn::ExplosionRing ring = {10.0f, 2.0f, 0.0f};
  const struct {
    Vector3 d;
    bool inReach;
  } cases[] = {
      {{1, 0, 0, 0}, false},   // inside the inner radius
      {{2, 0, 0, 0}, true},    // on it
      {{6, 0, 0, 0}, true},
      {{10, 0, 0, 0}, false},  // the radius itself is out
      {{0, 0, 9, 0}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(zyn::ReachOf(c.d, ring).inReach, c.inReach) << c.d.x << " " << c.d.z;

  const zyn::ExplosionRing flat = {10.0f, 0.0f, 3.0f};
  EXPECT_TRUE(zyn::ReachOf({6, 0, 2.9f, 0}, flat).inReach);
  EXPECT_FALSE(zyn::ReachOf({6, 0, 3.0f, 0}, flat).inReach);
  EXPECT_FLOAT_EQ(zyn::ReachOf({6, 0, 2.9f, 0}, flat).distanceSquared, 36.0f);
}

TEST(ExplosionReach, FallsOffLinearlyFromTheInnerRadiusAndAZeroWidthRingIsFull) {
  const zyn::ExplosionRing ring = {10.0f, 2.0f, 0.0f};
  EXPECT_FLOAT_EQ(zyn::ReachOf({2, 0, 0, 0}, ring).falloff, 1.0f);
  EXPECT_FLOAT_EQ(zyn::ReachOf({6, 0, 0, 0}, ring).falloff, 0.5f);
  EXPECT_FLOAT_EQ(zyn::FalloffValue(10.0f, 50.0f, 0.5f), 30.0f);

  const zyn::ExplosionReach thin = zyn::ReachOf({5, 0, 0, 0}, {5.0f, 5.0f, 0.0f});
  EXPECT_EQ(thin.falloff, 1.0f);
  EXPECT_FALSE(thin.inReach);  // only a directly hit target is affected, at full strength
}

TEST(ExplosionReach, KnockBackFallsOffOnlyWithAnEdgeStrength) {
  EXPECT_FLOAT_EQ(zyn::KnockBackStrength(40.0f, -1.0f, 0.25f), 40.0f);
  EXPECT_FLOAT_EQ(zyn::KnockBackStrength(40.0f, 0.0f, 0.25f), 10.0f);
  EXPECT_FLOAT_EQ(zyn::KnockBackStrength(40.0f, 20.0f, 0.5f), 30.0f);
}

}  // namespace
