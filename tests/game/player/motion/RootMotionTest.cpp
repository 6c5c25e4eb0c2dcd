// Her animation's root motion moves her: the translation her layer took over the frame, in her
// own frame, turned by her facing into the world's, booked as the animation's source.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "game/player/PlayerFrame.h"
#include "game/player/motion/PlayerMotionState.h"
#include "game/player/services/PlayerAnimationService.h"
#include "tests/game/player/motion/MotionFixtures.h"

namespace test_player {
namespace root_motion_test {

using zyn::Vector3;

TEST(RootMotionTest, TheRootsStepMovesHerAlongHerFacingAsTheAnimationsSource) {
  struct Case {
    float heading;  // her yaw; heading h faces (sin h, -cos h)
    Vector3 local;  // the root's step in her own frame (ahead is -y)
    Vector3 moved;
    int32_t mode = 0;  // the root-motion mode of the request she plays
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {0.0f, {0.0f, -5.0f, 0.0f, 0.0f}, {0.0f, -5.0f, 0.0f, 0.0f}},
      {pi / 2.0f, {0.0f, -5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f, 0.0f}},
      {pi, {0.0f, -5.0f, 1.0f, 0.0f}, {0.0f, 5.0f, 1.0f, 0.0f}},
      {-pi / 4.0f, {2.0f, 0.0f, 0.0f, 0.0f}, {std::sqrt(2.0f), -std::sqrt(2.0f), 0.0f, 0.0f}},
      {pi / 2.0f, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}},
      // A request that leaves her translation to her forces holds the step back, uncounted.
      {0.0f, {0.0f, -5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, zyn::PlayerAnimationService::kBlocksSource4Rotation},
      {0.0f, {0.0f, -5.0f, 0.0f, 0.0f}, {0.0f, -5.0f, 0.0f, 0.0f}, zyn::PlayerAnimationService::kBlocksSources0And1},
  };
  for (const Case& c : cases) {
    MotionRig rig;
    zyn::GetPlayerFrameCounts() = {};
    rig.hero->rotation.z = c.heading;
    rig.player->ResetPosition({100.0f, 200.0f, 10.0f, 0.0f});
    rig.animation.rootMotion = c.local;
    rig.animation.mode = c.mode;
    rig.player->ApplyRootMotion();
    const Vector3& p = rig.hero->position;
    EXPECT_NEAR(p.x, 100.0f + c.moved.x, 1e-4f) << c.heading;
    EXPECT_NEAR(p.y, 200.0f + c.moved.y, 1e-4f) << c.heading;
    EXPECT_NEAR(p.z, 10.0f + c.moved.z, 1e-4f) << c.heading;
    const Vector3& booked = rig.player->motion.translationBySource[zyn::kSourceAnimation];
    EXPECT_NEAR(booked.x, c.moved.x, 1e-4f) << "booked as the animation's source";
    EXPECT_NEAR(booked.y, c.moved.y, 1e-4f);
    const float length = std::sqrt(c.moved.x * c.moved.x + c.moved.y * c.moved.y + c.moved.z * c.moved.z);
    EXPECT_EQ(zyn::GetPlayerFrameCounts().rootMotionFrames, length > 0.0f ? 1u : 0u);
    EXPECT_NEAR(zyn::GetPlayerFrameCounts().rootMotionDistance, length, 1e-4f);
    rig.player->ApplyRootMotion();
    EXPECT_NEAR(rig.hero->position.x, 100.0f + c.moved.x, 1e-4f) << "a step is taken once";
  }
}

// The root's turn turns her about the vertical as the animation's source: a grab whose target
// faces her onto a ladder leaves her facing it, unless her request leaves her turning to her
// own motion.
TEST(RootMotionTest, TheRootsTurnTurnsHerAsTheAnimationsSource) {
  struct Case {
    float heading;
    float turn;  // about z, in her own frame
    float turned;
    int32_t mode = 0;
  };
  const float pi = 3.14159265f;
  const Case cases[] = {
      {0.0f, 0.5f, 0.5f},
      {pi / 2.0f, -1.0f, -1.0f},
      {3.0f, 0.5f, 0.5f},  // past pi: her heading wraps
      {0.0f, 0.0f, 0.0f},
      {0.0f, 0.5f, 0.0f, zyn::PlayerAnimationService::kBlocksSource4Rotation},
  };
  for (const Case& c : cases) {
    MotionRig rig;
    zyn::GetPlayerFrameCounts() = {};
    rig.hero->rotation.z = c.heading;
    rig.player->ResetPosition({100.0f, 200.0f, 10.0f, 0.0f});
    rig.animation.rootTurn = {0.0f, 0.0f, std::sin(c.turn / 2.0f), std::cos(c.turn / 2.0f)};
    rig.animation.rootMotion = {0.0f, -2.0f, 0.0f, 0.0f};
    rig.animation.mode = c.mode;
    rig.player->ApplyRootMotion();
    const float turned = std::remainder(rig.hero->rotation.z - c.heading, 2.0f * pi);
    EXPECT_NEAR(turned, c.turned, 2e-3f) << c.heading << " " << c.turn;
    EXPECT_NEAR(rig.hero->rotation.x, 0.0f, 1e-5f) << "a turn about the vertical only";
    EXPECT_NEAR(rig.hero->rotation.y, 0.0f, 1e-5f);
    // Her step is taken along her facing before the turn (the blocking mode holds it too).
    const float step = c.mode == 0 ? 2.0f : 0.0f;
    EXPECT_NEAR(rig.hero->position.x, 100.0f + step * std::sin(c.heading), 1e-4f);
    EXPECT_NEAR(rig.hero->position.y, 200.0f - step * std::cos(c.heading), 1e-4f);
    EXPECT_EQ(zyn::GetPlayerFrameCounts().rootTurnFrames, c.turned != 0.0f ? 1u : 0u);
    EXPECT_NEAR(zyn::GetPlayerFrameCounts().rootTurn, std::fabs(c.turned), 2e-3f);
    rig.player->ApplyRootMotion();
    EXPECT_NEAR(std::remainder(rig.hero->rotation.z - c.heading, 2.0f * pi), c.turned, 2e-3f) << "turned once";
  }
}

}  // namespace root_motion_test
}  // namespace test_player
