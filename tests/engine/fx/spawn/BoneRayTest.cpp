/*
 * Checks that a bone ray starts at the bone's position and ends one scaled direction away, and
 * that a cast without a collision world gives back the ray's end.
 */
#include "engine/fx/spawn/BoneRay.h"

#include <gtest/gtest.h>

#include "engine/collision/CollisionWorld.h"

namespace zyn {
namespace {

TEST(BoneRayTest, TheRayRunsFromTheBoneAlongItsScaledDirectionInTheBonesSpace) {
  Matrix bone;  // turned a quarter about z and standing at (10, 0, 0)
  // The first row turns direction (1, 0, 0) into (0, 1, 0); times 5 and added to (10, 0, 0), that
  // gives the end (10, 5, 0).
  bone.SetRows({0.0f, 1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}, {10.0f, 0.0f, 0.0f, 1.0f});
  const struct {
    bool shortRange;
    uint32_t mask, type;
  } cases[] = {{false, 0x442411C3, 31}, {true, 3, 1}};
  for (const auto& c : cases) {
    const BoneRay ray = SetUpBoneRay(bone, 5.0f, {1.0f, 0.0f, 0.0f, 0.0f}, c.shortRange);
    EXPECT_FLOAT_EQ(ray.start.x, 10.0f);
    EXPECT_FLOAT_EQ(ray.end.x, 10.0f) << "x in bone space is y in the world";
    EXPECT_FLOAT_EQ(ray.end.y, 5.0f);
    EXPECT_EQ(ray.mask, c.mask);
    EXPECT_EQ(ray.type, c.type);
  }
}

TEST(BoneRayTest, ARayThatMeetsNothingEndsAtItsEnd) {
  UseGameCollisionWorld(nullptr);
  BoneRay ray;
  ray.end = {3.0f, 4.0f, 5.0f, 0.0f};
  const Vector3 at = CastBoneRay(ray, nullptr);
  EXPECT_FLOAT_EQ(at.x, 3.0f);
  EXPECT_FLOAT_EQ(at.z, 5.0f);
}

}  // namespace
}  // namespace zyn
