// The physics component arrays draw their pool keys from their own stream: constructing
// them leaves the shared generator where it was.
#include <gtest/gtest.h>

#include "engine/core/random/Random.h"
#include "game/physics/components/BendieComponentArray.h"
#include "game/physics/components/DestructibleComponentArray.h"
#include "game/physics/components/PhysicsComponentKeys.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "game/physics/components/RagdollComponentArray.h"

namespace {

TEST(PhysicsComponentKeys, TheFourArraysDrawFromTheirStreamNotTheSharedOne) {
  const zyn::Random shared = zyn::GlobalRandom();
  zyn::Random expected = zyn::PhysicsComponentKeyStream();
  zyn::ConstructRagdollComponentArray();
  zyn::ConstructPhysicsJointComponentArray();
  zyn::ConstructDestructibleComponentArray();
  zyn::ConstructBendieComponentArray();
  for (int i = 0; i < 4; ++i) expected.Next();
  EXPECT_EQ(zyn::PhysicsComponentKeyStream().low, expected.low);
  EXPECT_EQ(zyn::PhysicsComponentKeyStream().high, expected.high);
  EXPECT_EQ(zyn::GlobalRandom().low, shared.low);
  EXPECT_EQ(zyn::GlobalRandom().high, shared.high);
}

}  // namespace
