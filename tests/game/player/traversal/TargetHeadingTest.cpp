/*
 * Checks the heading computed for a traversal target from its kind number. The fixture gives her a
 * yaw of 1 and the record a heading of 2.5, so a result shows which source was used. The kind goes
 * into the player's candidate record, while the heading to copy comes from a separate record
 * passed as an argument.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/traversal/search/TargetHeading.h"

namespace target_heading_test {

constexpr float kYaw = 1.0f;

class TargetHeadingTest : public ::testing::Test {
 protected:
  TargetHeadingTest() {
    hero.rotation.z = kYaw;
    player.instance = &hero;
    record.heading = 2.5f;
  }
  // The result is also written to player.candidateTarget.heading, so successive calls overwrite
  // it.
  float Heading(int32_t kind) {
    player.candidateTarget.targetKind = kind;
    return zyn::ComputeTargetHeading(player, record);
  }
  zyn::Instance hero;
  zyn::Player player;
  zyn::TraversalTargetRecord record;
};

TEST_F(TargetHeadingTest, EachKindTurnsTheYawOrTakesTheRecordOrTheStick) {
  player.controlHeading = 0.25f;
  player.stickMagnitude = 1.0f;
  struct Case {
    int32_t kind;
    float heading;
  };
  // Results are wrapped to a positive turn: kind 15 gives 1 - 1.571 = -0.571, which becomes 5.712.
  const Case cases[] = {{3, 2.5f},
                        {94, 2.5f},
                        {4, kYaw + zyn::kPi},
                        {7, kYaw + zyn::kHalfPi},
                        {15, kYaw - zyn::kHalfPi + zyn::kTwoPi},
                        {48, kYaw},
                        {16, 0.25f},
                        {32, 0.25f},
                        {999, kYaw} /* no state control yet: her yaw */};
  for (const Case& c : cases) EXPECT_NEAR(Heading(c.kind), c.heading, 1e-5f) << c.kind;
  EXPECT_NEAR(player.candidateTarget.heading, kYaw, 1e-5f) << "the candidate record keeps the result";
  player.stickMagnitude = 0.0f;
  EXPECT_NEAR(Heading(16), kYaw + zyn::kPi, 1e-5f) << "a still stick turns her about";
}

TEST_F(TargetHeadingTest, AwayFromTheTargetTheStickChoosesASideOrTurnsHerRound) {
  // The target's direction (0, 1): its negation has heading 0 (c), so straight away is pi.
  player.candidateTarget.direction = {0, 1, 0, 0};
  player.stickMagnitude = 1.0f;
  player.controlHeading = zyn::kPi;  // the stick straight back
  EXPECT_NEAR(Heading(21), zyn::kPi, 1e-5f);
  // About 2.07, between the side at 1.57 and straight back at 3.14, yet the result snaps to the
  // side.
  player.controlHeading = zyn::kHalfPi + 0.5f;
  EXPECT_NEAR(Heading(21), zyn::kHalfPi, 1e-5f);
  player.controlHeading = zyn::kTwoPi - zyn::kHalfPi - 0.5f;
  EXPECT_NEAR(Heading(21), zyn::kTwoPi - zyn::kHalfPi, 1e-5f) << "c - pi/2, wrapped";
  player.stickMagnitude = 0.0f;
  // This heading would pick the side at pi/2 if the stick's magnitude were not tested first.
  player.controlHeading = zyn::kHalfPi;
  EXPECT_NEAR(Heading(21), zyn::kPi, 1e-5f) << "no stick input";
}

}  // namespace target_heading_test
