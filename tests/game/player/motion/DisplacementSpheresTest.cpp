// The spheres a moving player leaves in the frame's displacement pairs: their radii, the walk
// over her displacement chains, and the upright pair of a replica through the frame.
#include <gtest/gtest.h>

#include <span>

#include "engine/anim/graph/pose/PoseBuffer.h"
#include "engine/core/skinning/SkeletonSegment.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/world/drawing/DisplacementPairs.h"
#include "game/player/PlayerFrame.h"
#include "game/player/motion/DisplacementSpheres.h"
#include "tests/game/player/motion/MotionFixtures.h"

namespace test_player {
namespace displacement_spheres_test {

// The frame's displacement pairs, empty when a test starts and when it ends.
struct FramePairs {
  FramePairs() { zyn::ClearDisplacementPairs(); }
  ~FramePairs() { zyn::ClearDisplacementPairs(); }
  std::span<const zyn::DisplacementPair> pairs() const { return zyn::FrameDisplacementPairs(); }
};

zyn::Matrix At(float x, float y, float z) {
  zyn::Matrix m = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {x, y, z, 1}}};
  return m;
}

TEST(DisplacementRadius, GrowsWithTheSquareRootOfTheSpeedUpTo300UnitsAFrameStep) {
  struct Case {
    float moved;
    float frameStep;
    float radius;
  } cases[] = {
      {0.0f, 1.0f, 0.0f},     // still
      {75.0f, 1.0f, 10.0f},   // a quarter of full speed
      {300.0f, 1.0f, 20.0f},  // full speed
      {900.0f, 1.0f, 20.0f},  // faster stays at the largest
      {150.0f, 0.5f, 20.0f},  // the same distance in half the time is twice as fast
      {50.0f, 0.0f, 0.0f},    // no time measured: no speed
  };
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(zyn::DisplacementRadius({c.moved, 0, 0, 0}, {}, c.frameStep), c.radius)
        << c.moved << " units in " << c.frameStep;
}

TEST(DisplacementChains, EachBoneOfAWeightedChainPairsWithItsParentUntilTheListEnds) {
  // Bone 0 is the root; 1 hangs from 0, 2 and 4 from 1, 3 from 2.
  zyn::SkeletonSegment bones[5] = {};
  const int32_t parents[5] = {-1, 0, 1, 2, 1};
  for (int i = 0; i < 5; ++i) bones[i].parent = parents[i];
  // Each bone i moved 75 units (radius 10) except bone 2, which moved 300 (radius 20).
  zyn::Matrix now[5], before[5];
  for (int i = 0; i < 5; ++i) {
    now[i] = At(100.0f * i, 0.0f, 0.0f);
    before[i] = At(100.0f * i, i == 2 ? 300.0f : 75.0f, 0.0f);
  }
  const zyn::BoneWeightRange chains[] = {
      {1.0f, 0, 2},   // bone 0 has no parent: pairs (0,1) and (1,2)
      {0.0f, 3, 3},   // no weight: nothing
      {0.5f, 4, 9},   // the last bone past the skeleton is cut: pair (1,4) at half size
      {1.0f, 5, 5},   // a first bone past the skeleton ends the walk
      {1.0f, 3, 3},
      {0.0f, zyn::kBoneRangeEnd, zyn::kBoneRangeEnd},
  };
  FramePairs list;
  zyn::EmitDisplacementChains(chains, {bones, 5, now, before}, 1.0f);
  ASSERT_EQ(list.pairs().size(), 3u);
  struct Expected {
    float firstX, firstRadius, secondX, secondRadius;
  } expected[] = {{0.0f, 10.0f, 100.0f, 10.0f}, {100.0f, 10.0f, 200.0f, 20.0f}, {100.0f, 5.0f, 400.0f, 5.0f}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(list.pairs()[i].first.x, expected[i].firstX) << "pair " << i;
    EXPECT_FLOAT_EQ(list.pairs()[i].firstRadius, expected[i].firstRadius) << "pair " << i;
    EXPECT_EQ(list.pairs()[i].second.x, expected[i].secondX) << "pair " << i;
    EXPECT_FLOAT_EQ(list.pairs()[i].secondRadius, expected[i].secondRadius) << "pair " << i;
  }
}

TEST(DisplacementChains, ABoneWhoseParentIsNotABoneOfTheSkeletonIsSkipped) {
  zyn::SkeletonSegment bones[2] = {};
  bones[0].parent = -1;
  bones[1].parent = 7;  // broken data
  const zyn::Matrix now[2] = {At(0, 0, 0), At(1, 0, 0)};
  const zyn::BoneWeightRange chains[] = {{1.0f, 0, 1}, {0.0f, zyn::kBoneRangeEnd, zyn::kBoneRangeEnd}};
  FramePairs list;
  zyn::EmitDisplacementChains(chains, {bones, 2, now, now}, 1.0f);
  EXPECT_TRUE(list.pairs().empty());
}

TEST(DisplacementPairs, TheFramesListHoldsAtMost150PairsUntilItIsEmptied) {
  FramePairs list;
  for (uint32_t i = 0; i < zyn::kMaxDisplacementPairs; ++i)
    ASSERT_TRUE(zyn::AddDisplacementPair({static_cast<float>(i), 0, 0, 0}, 1.0f, {}, 2.0f)) << i;
  EXPECT_FALSE(zyn::AddDisplacementPair({}, 1.0f, {}, 1.0f)) << "the 151st pair is dropped";
  ASSERT_EQ(list.pairs().size(), zyn::kMaxDisplacementPairs);
  EXPECT_EQ(list.pairs().back().first.x, 149.0f);
  zyn::ClearDisplacementPairs();
  EXPECT_TRUE(list.pairs().empty());
  EXPECT_TRUE(zyn::AddDisplacementPair({}, 1.0f, {}, 1.0f));
}

class PlayerDisplacementTest : public testing::Test {
 protected:
  PlayerDisplacementTest() { zyn::DrawableTable().Construct("DrawableArray"); }
  ~PlayerDisplacementTest() override { zyn::DrawableTable().Construct("DrawableArray"); }

  MotionRig rig;
  zyn::Player& player = *rig.player;
  FramePairs list;
};

TEST_F(PlayerDisplacementTest, AnotherPlayerLeavesOneUprightPairThroughHerDrawablesBounds) {
  player.EmitDisplacementSpheres(false);
  EXPECT_TRUE(list.pairs().empty()) << "without a drawable";

  zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(*rig.hero);
  ASSERT_NE(drawable, nullptr);
  drawable->flags |= zyn::InstanceDrawable::kDrawingDisabled;  // her bounds are her transform's sphere
  zyn::TransformComponent* transform = zyn::TransformComponent::Of(rig.hero);
  if (transform == nullptr) transform = zyn::TransformComponent::Create(*rig.hero);
  ASSERT_NE(transform, nullptr);
  transform->radius = 90.0f;
  rig.hero->previousPosition = {10.0f, 20.0f, 100.0f, 0.0f};
  rig.hero->position = {10.0f, 95.0f, 100.0f, 0.0f};  // 75 units this frame
  player.EmitDisplacementSpheres(false);
  ASSERT_EQ(list.pairs().size(), 1u);
  const zyn::DisplacementPair& pair = list.pairs()[0];
  EXPECT_EQ(pair.first.x, 10.0f);
  EXPECT_EQ(pair.first.y, 95.0f);
  EXPECT_EQ(pair.first.z, 10.0f);
  EXPECT_EQ(pair.second.x, 10.0f);
  EXPECT_EQ(pair.second.y, 95.0f);
  EXPECT_EQ(pair.second.z, 190.0f);
  EXPECT_FLOAT_EQ(pair.firstRadius, 10.0f);
  EXPECT_FLOAT_EQ(pair.secondRadius, 10.0f);
}

TEST_F(PlayerDisplacementTest, ALocalPlayerWithoutAnAnimatedBodyLeavesNothing) {
  zyn::InstanceDrawable::Create(*rig.hero);
  player.EmitDisplacementSpheres(true);
  zyn::RunPlayerFrame(player, 1.0f);
  EXPECT_TRUE(list.pairs().empty());
}

}  // namespace displacement_spheres_test
}  // namespace test_player
