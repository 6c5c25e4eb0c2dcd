// The displacement pairs a player leaves for the renderer: the radius by how fast a point
// moved, the frame's list of at most 150 pairs, a local player's bone chains and a remote
// player's upright pair.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "engine/world/drawing/DisplacementPairs.h"
#include "game/player/motion/DisplacementSpheres.h"
#include "tests/game/player/motion/MotionFixtures.h"
#include "tests/support/InstanceFrameFakes.h"

namespace test_player {
namespace displacement_spheres_test {

using zyn::DisplacementChain;
using zyn::DisplacementPair;
using zyn::Vector3;

TEST(DisplacementRadiusTest, TheRadiusGrowsWithTheSpeedUpToTwentyAtThreeHundred) {
  struct Case {
    float moved;
    float step;
    float radius;
  };
  const Case cases[] = {{0, 1, 0}, {300, 1, 20}, {900, 1, 20}, {75, 1, 10}, {600, 2, 20}, {75, 0.25f, 20},
                        {150, 2, 10}, {300, 0, 0}, {0, 0, 0}, {300, -1, 0}};
  for (const Case& c : cases)
    EXPECT_NEAR(zyn::DisplacementRadius({c.moved, 0, 0, 0}, {}, c.step), c.radius, 1e-4f) << c.moved << " " << c.step;
}

TEST(DisplacementPairsTest, TheFrameKeepsAHundredAndFiftyPairsAndDropsTheRest) {
  zyn::ClearDisplacementPairs();
  for (uint32_t i = 0; i < zyn::kMaxDisplacementPairs; ++i)
    EXPECT_TRUE(zyn::AddDisplacementPair({static_cast<float>(i), 0, 0, 0}, 1, {}, 2));
  EXPECT_FALSE(zyn::AddDisplacementPair({-1, 0, 0, 0}, 1, {}, 2));
  ASSERT_EQ(zyn::FrameDisplacementPairs().size(), 150u);
  EXPECT_EQ(zyn::FrameDisplacementPairs().back().first.x, 149.0f) << "the later pair was dropped";
  zyn::ClearDisplacementPairs();
  EXPECT_TRUE(zyn::FrameDisplacementPairs().empty());
}

// Where her chain list lies, past her record's fixed fields.
constexpr uint32_t kChainsAt = zyn::kPlayerRecordSize;
constexpr uint32_t kChainRoom = 8;

class DisplacementSpheresTest : public ::testing::Test {
 protected:
  DisplacementSpheresTest() {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    zyn::ClearDisplacementPairs();
    hero = &world.Add(7);
    record.Attach(*hero);
    player = zyn::PlayerCreation(hero);
    // Bones 0 <- 1 <- 2 and 3 <- 4; bone 3 has no parent.
    parts.bones = {{-1, {}}, {0, {}}, {1, {}}, {-1, {}}, {3, {}}};
    transform = zyn::TransformComponent::Of(hero) != nullptr ? zyn::TransformComponent::Of(hero)
                                                              : zyn::TransformComponent::Create(*hero);
    transform->AllocateMatrices(5, false);
    // Each bone stands at (10 b, 0, 0); bone 1 came 300 units this frame step, bone 4 75.
    for (int b = 0; b < 5; ++b) {
      transform->current[b].m[3][0] = 10.0f * b;
      transform->previous[b].m[3][0] = 10.0f * b;
    }
    transform->previous[1].m[3][1] = -300.0f;
    transform->previous[4].m[3][1] = -75.0f;
  }
  ~DisplacementSpheresTest() override {
    zyn::GetPlayerList().Clear();
    zyn::ClearDisplacementPairs();
  }
  void SetChains(const std::vector<DisplacementChain>& chains, uint32_t count) {
    for (uint32_t i = 0; i < chains.size(); ++i) *record.At<DisplacementChain>(kChainsAt + i * sizeof(DisplacementChain)) = chains[i];
    record.Set<uint32_t>(zyn::PlayerRecordField::kDisplacementChains, kChainsAt);
    record.Set<uint32_t>(zyn::PlayerRecordField::kDisplacementChainCount, count);
  }
  static Vector3 Bone(int b) { return {10.0f * b, 0, 0, 0}; }
  static void ExpectPair(const DisplacementPair& pair, int parent, float parentRadius, int bone, float boneRadius) {
    EXPECT_EQ(pair.first.x, Bone(parent).x);
    EXPECT_NEAR(pair.firstRadius, parentRadius, 1e-4f);
    EXPECT_EQ(pair.second.x, Bone(bone).x);
    EXPECT_NEAR(pair.secondRadius, boneRadius, 1e-4f);
  }

  CallLog log;
  ::test::SettableShell clock{1000};
  FakeAnimation animation{log};
  zyn::ScopedService<zyn::ShellNeighbour> useClock{zyn::ShellNeighbourSlot(), clock};
  zyn::ScopedService<zyn::PlayerAnimationService> useAnimation{zyn::PlayerAnimationServiceSlot(), animation};
  ::test::FakeTransformParts parts;
  zyn::ScopedService<zyn::InstanceTransformParts> useParts{zyn::InstanceTransformPartsSlot(), parts};
  ::test::InstanceWorld world;
  PlayerRecordBytes record{kChainsAt + kChainRoom * sizeof(DisplacementChain)};
  zyn::Instance* hero = nullptr;
  zyn::Player* player = nullptr;
  zyn::TransformComponent* transform = nullptr;
};

TEST_F(DisplacementSpheresTest, ALocalPlayerJoinsEachChainBoneWithAParentToItByWeight) {
  ASSERT_NE(player, nullptr);
  SetChains({{0.5f, 1, 2}, {0.0f, 3, 4}, {1.0f, 3, 9}, {0.0f, -1, 0}, {1.0f, 1, 1}}, 5);
  player->EmitDisplacementSpheres(true);
  const auto pairs = zyn::FrameDisplacementPairs();
  ASSERT_EQ(pairs.size(), 3u) << "weight 0 skipped, bone 3 has no parent, the walk ends at -1";
  ExpectPair(pairs[0], 0, 0.0f, 1, 10.0f);
  ExpectPair(pairs[1], 1, 10.0f, 2, 0.0f);
  ExpectPair(pairs[2], 3, 0.0f, 4, 10.0f);
}

TEST_F(DisplacementSpheresTest, TheWalkStaysWithinTheListsCountAndItsSection) {
  SetChains({{1.0f, 1, 1}, {1.0f, 4, 4}}, 1);
  player->EmitDisplacementSpheres(true);
  EXPECT_EQ(zyn::FrameDisplacementPairs().size(), 1u) << "no -1 end: the count ends it";

  zyn::ClearDisplacementPairs();
  SetChains({{1.0f, 1, 1}}, kChainRoom + 1);
  player->EmitDisplacementSpheres(true);
  EXPECT_TRUE(zyn::FrameDisplacementPairs().empty()) << "a count past the record's section";

  SetChains({{1.0f, 5, 5}, {1.0f, 1, 1}}, 2);
  player->EmitDisplacementSpheres(true);
  EXPECT_TRUE(zyn::FrameDisplacementPairs().empty()) << "a first bone past the skeleton ends the walk";

  SetChains({{1.0f, 1, 1}}, 1);
  animation.animated = false;
  player->EmitDisplacementSpheres(true);
  EXPECT_TRUE(zyn::FrameDisplacementPairs().empty()) << "no animated component";
}

TEST_F(DisplacementSpheresTest, ARemotePlayerLeavesOneUprightPairThroughHerDrawable) {
  SetChains({{1.0f, 1, 1}}, 1);
  hero->position = {100, 0, 40, 0};
  hero->previousPosition = {100, -150, 40, 0};
  player->EmitDisplacementSpheres(false);
  EXPECT_TRUE(zyn::FrameDisplacementPairs().empty()) << "no drawable";

  zyn::DrawableTable().Construct("DrawableArray");
  ASSERT_NE(zyn::InstanceDrawable::Create(*hero), nullptr);
  player->EmitDisplacementSpheres(false);
  const auto pairs = zyn::FrameDisplacementPairs();
  ASSERT_EQ(pairs.size(), 1u) << "her chains are a local player's";
  EXPECT_EQ(pairs[0].first.x, 100.0f);
  EXPECT_EQ(pairs[0].first.z, 40.0f) << "a box that nothing fills is her position";
  EXPECT_EQ(pairs[0].second.z, 40.0f);
  const float radius = 20.0f * std::sqrt(0.5f);
  EXPECT_NEAR(pairs[0].firstRadius, radius, 1e-4f);
  EXPECT_NEAR(pairs[0].secondRadius, radius, 1e-4f);
  zyn::DrawableTable().Construct("DrawableArray");
}

}  // namespace displacement_spheres_test
}  // namespace test_player
