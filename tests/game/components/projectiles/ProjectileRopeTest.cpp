// The rope of rope arrows: the flying line's points and its flipping wiggle, the line drawn
// from the holder's segment, the claim that makes one arrow a player's only rope (a second
// arrow releases the first), the simulation a stuck arrow drives with its pins, and what a
// paused frame or a lost weapon does to them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/math/Scalar.h"
#include "tests/game/components/projectiles/RopeArrowFixture.h"

namespace projectile_rope_test {

float DistanceToLine(const Vector3& p, const Vector3& a, const Vector3& b) {
  Vector3 u = V(b.x - a.x, b.y - a.y, b.z - a.z);
  const float length = u.Length();
  u = V(u.x / length, u.y / length, u.z / length);
  const Vector3 d = V(p.x - a.x, p.y - a.y, p.z - a.z);
  const float along = zyn::Dot3(d, u);
  return V(d.x - u.x * along, d.y - u.y * along, d.z - u.z * along).Length();
}

TEST(RopeLinePoints, CountsFollowTheLengthAndTheWiggleDiesAwayAtTheMaximumDistance) {
  struct Case {
    float length;
    float maxDistance;
    uint32_t count;
    float firstWiggle;  // distance of point 1 from the straight line
  };
  const Case cases[] = {
      {0.0f, 200.0f, 2, 0.0f},      // only the two ends
      {12.4f, 200.0f, 2, 0.0f},     // 2.992 points: truncated
      {12.5f, 200.0f, 3, 14.0625f},  // (1 - 12.5 / 200) x 15
      {50.0f, 200.0f, 6, 11.25f},
      {100.0f, 200.0f, 10, 7.5f},
      {200.0f, 200.0f, 18, 0.0f},   // at the maximum the line is straight
      {100.0f, 0.0f, 10, 0.0f},     // no maximum distance: straight
  };
  Vector3 points[zyn::kMaxRopeLinePoints];
  const Vector3 start = V(1, 2, 3);
  for (const Case& c : cases) {
    const Vector3 end = V(1, 2 + c.length, 3);
    const uint32_t n = zyn::BuildRopeLinePoints(start, end, c.maxDistance, zyn::kPi, points, zyn::kMaxRopeLinePoints);
    ASSERT_EQ(n, c.count) << c.length;
    EXPECT_EQ(points[0].y, start.y);
    EXPECT_EQ(points[n - 1].y, end.y);
    if (n > 2) {
      EXPECT_NEAR(DistanceToLine(points[1], start, end), c.firstWiggle, 1e-3f) << c.length;
      // The wiggle shrinks toward the arrow: the last inner point's is 2 / (n - 1) of the first's.
      EXPECT_NEAR(DistanceToLine(points[n - 2], start, end), 2.0f * c.firstWiggle / static_cast<float>(n - 1), 1e-3f);
    }
  }
  // A far arrow is drawn with at most kMaxRopeLinePoints points; an end that is not a number
  // draws nothing.
  EXPECT_EQ(zyn::BuildRopeLinePoints(start, V(1, 1e6f, 3), 0.0f, 0.0f, points, zyn::kMaxRopeLinePoints),
            zyn::kMaxRopeLinePoints);
  EXPECT_EQ(zyn::BuildRopeLinePoints(start, V(NAN, 0, 0), 200.0f, 0.0f, points, zyn::kMaxRopeLinePoints), 0u);
}

TEST_F(ProjectileRopeTest, AFiredArrowDrawsItsLineFromTheHandAndEveryUpdateFlipsTheWiggle) {
  ProjectileComponent& arrow = Arrow(1, V(0, 100, 10));
  Fire(arrow);
  ASSERT_NE(arrow.ropeLine, nullptr);
  EXPECT_FALSE(arrow.ropeLine->visible);  // hidden until the first update draws it
  EXPECT_EQ(neighbours.activeRopeArrow, arrow.owner);
  EXPECT_TRUE(RopeOut());

  zyn::UpdateProjectile(arrow, {1.0f, 0});
  EXPECT_TRUE(arrow.ropeLine->visible);
  EXPECT_EQ(arrow.ropeLine->refreshes, 1u);
  EXPECT_EQ(neighbours.drawnParams, arrow.data->ropeParams);
  ASSERT_EQ(neighbours.line.size(), 10u);
  EXPECT_EQ(neighbours.line.front().z, kHand.z);
  EXPECT_EQ(neighbours.line.back().y, 100.0f);
  EXPECT_EQ(arrow.ropeAnchor.z, kHand.z);
  const float firstPhase = zyn::RopeLinePhase();
  const Vector3 before = neighbours.line[1];

  zyn::UpdateProjectile(arrow, {1.0f, 0});
  const float secondPhase = zyn::RopeLinePhase();
  EXPECT_NEAR(std::fabs(secondPhase - firstPhase), zyn::kPi, 1e-5f);
  for (float phase : {firstPhase, secondPhase})
    EXPECT_TRUE(std::fabs(phase - zyn::kPi) < 1e-5f || std::fabs(phase - zyn::kTwoPi) < 1e-5f) << phase;
  // Half a turn about the line: the first inner point swaps sides.
  const Vector3 after = neighbours.line[1];
  EXPECT_NEAR(before.x + after.x, 0.0f, 1e-3f);
  EXPECT_NEAR(before.z + after.z, 2.0f * kHand.z, 1e-3f);
  EXPECT_GT(std::fabs(before.x - after.x) + std::fabs(before.z - after.z), 1.0f);
}

TEST_F(ProjectileRopeTest, ASecondRopeArrowReleasesTheFirstAndTheHolderKeepsItsRopeOut) {
  ProjectileComponent& first = Arrow(1, V(0, 100, 10));
  Fire(first);
  zyn::SetProjectileState(first, ProjectileState::kAttached);
  ASSERT_EQ(first.state, ProjectileState::kAttached);
  ASSERT_NE(first.ropeSim, nullptr);
  EXPECT_EQ(neighbours.restarts, 1);
  EXPECT_EQ(first.ropeSim->Particle(0).position.z, kHand.z);
  EXPECT_NEAR(first.ropeSim->Particle(first.ropeSim->ParticleCount() - 1).position.y, 100.0f, 0.05f);
  EXPECT_NE(first.extraFlags & ProjectileComponent::kExtraRopeEndFollows, 0);

  ProjectileComponent& second = Arrow(2, V(0, 0, 10));
  Fire(second);
  EXPECT_EQ(first.ropeSim, nullptr);
  EXPECT_EQ(first.ropeLine, nullptr);
  EXPECT_EQ(neighbours.clears, 1);
  ASSERT_NE(second.ropeLine, nullptr);
  EXPECT_EQ(neighbours.activeRopeArrow, second.owner);
  // The release of the older rope cleared the variable; the new claim sets it again.
  EXPECT_TRUE(RopeOut());
}

TEST_F(ProjectileRopeTest, ReleasingClearsTheShootersVariableWithOrWithoutARope) {
  ProjectileComponent& arrow = Arrow(1, V(0, 100, 10));
  Fire(arrow);
  zyn::ReleaseProjectileRope(arrow);
  EXPECT_EQ(arrow.ropeLine, nullptr);
  EXPECT_FALSE(RopeOut());
  zyn::VariableRef::MakeInstanceVariable(player, zyn::kRopeArrowActiveVariable).SetBool(1);
  zyn::ReleaseProjectileRope(arrow);  // nothing left to free: the variable still goes false
  EXPECT_FALSE(RopeOut());
  EXPECT_EQ(neighbours.clears, 0);  // there was no simulation to clear the player's record for
}

TEST_F(ProjectileRopeTest, AnArrowThatIsNotThePlayersRopeLeavesTheRopeOutWhenItGoes) {
  ProjectileComponent& rope = Arrow(1, V(0, 100, 10));
  Fire(rope);
  definition.fields.block.responses[0] = zyn::ProjectileResponse::kStick;  // a plain arrow
  ProjectileComponent& plain = Arrow(2, V(0, 50, 10));
  Fire(plain);
  EXPECT_EQ(plain.ropeLine, nullptr);
  zyn::RemoveProjectileComponent(*plain.owner);
  EXPECT_TRUE(RopeOut());
  EXPECT_NE(rope.ropeLine, nullptr);
  zyn::RemoveProjectileComponent(*rope.owner);  // the rope arrow itself: the rope is in
  EXPECT_FALSE(RopeOut());
}

TEST_F(ProjectileRopeTest, LosingTheWeaponReleasesTheRopeOnTheNextUpdate) {
  ProjectileComponent& arrow = Arrow(1, V(0, 100, 10));
  Fire(arrow);
  zyn::SetProjectileState(arrow, ProjectileState::kAttached);
  ASSERT_NE(arrow.ropeSim, nullptr);
  zyn::WeaponComponentArray().Remove(bow.handle.slotIndex);
  EXPECT_NE(arrow.ropeSim, nullptr);
  zyn::UpdateProjectile(arrow, {1.0f, 0});
  EXPECT_EQ(arrow.ropeSim, nullptr);
  EXPECT_EQ(arrow.ropeLine, nullptr);
  EXPECT_FALSE(RopeOut());
}

TEST_F(ProjectileRopeTest, AStuckArrowDrivesItsRopeAndAPausedFrameGivesThePinsNoVelocity) {
  ProjectileComponent& arrow = Arrow(1, V(0, 100, 10));
  Fire(arrow);
  zyn::SetProjectileState(arrow, ProjectileState::kAttached);
  ASSERT_NE(arrow.ropeSim, nullptr);
  zyn::RopeSim& rope = *arrow.ropeSim;
  const int32_t last = rope.ParticleCount() - 1;
  arrow.ropePins.push_back({V(0, 0, 10), 7, 0});
  neighbours.pins[7] = V(0, 3, 13);

  struct Case {
    float frameTime;
    Vector3 endVelocity;  // the arrow moved by (0, 2, 0) since the last frame
    Vector3 pinVelocity;  // the pin moved by (0, 3, 3)
  };
  const Case cases[] = {
      {1.0f, V(0, 2, 0), V(0, 3, 3)},
      {2.0f, V(0, 1, 0), V(0, 1.5f, 1.5f)},
      {0.0f, V(0, 0, 0), V(0, 0, 0)},  // paused: no division by a zero frame time
  };
  for (const Case& c : cases) {
    arrow.owner->previousPosition = V(0, 98, 10);
    arrow.ropePins[0].lastPoint = V(0, 0, 10);
    const int draws = neighbours.particleDraws;
    zyn::UpdateProjectileRopeLine(arrow, c.frameTime);
    EXPECT_EQ(neighbours.particleDraws, draws + 1);
    EXPECT_TRUE(arrow.ropeLine->visible);
    // Driven particles keep what they were given through the step.
    EXPECT_EQ(rope.Particle(last).driven, 1);
    EXPECT_EQ(rope.Particle(last).position.y, 100.0f);
    EXPECT_NEAR(rope.Particle(last).velocity.y, c.endVelocity.y, 1e-6f) << c.frameTime;
    EXPECT_EQ(rope.Particle(0).position.z, 13.0f);
    EXPECT_NEAR(rope.Particle(0).velocity.y, c.pinVelocity.y, 1e-6f) << c.frameTime;
    EXPECT_NEAR(rope.Particle(0).velocity.z, c.pinVelocity.z, 1e-6f) << c.frameTime;
    EXPECT_TRUE(arrow.ropePins[0].lastPoint.z == 13.0f);
    for (int32_t i = 0; i <= last; ++i) ASSERT_TRUE(rope.Particle(i).position.IsFinite()) << i;
  }

  // The arrow no longer holds its end: the last particle falls free.
  zyn::SetProjectileRopeFollow(arrow, false);
  EXPECT_EQ(arrow.extraFlags & ProjectileComponent::kExtraRopeEndFollows, 0);
  zyn::UpdateProjectileRopeLine(arrow, 1.0f);
  EXPECT_EQ(rope.Particle(last).driven, 0);
}

TEST_F(ProjectileRopeTest, APinHoldsTheParticleNearestItsPointOnceAndLetsGo) {
  ProjectileComponent& arrow = Arrow(1, V(0, 100, 10));
  Fire(arrow);
  zyn::AddProjectileRopePin(arrow, 4, true);  // no simulation yet
  EXPECT_TRUE(arrow.ropePins.empty());
  zyn::SetProjectileState(arrow, ProjectileState::kAttached);
  ASSERT_NE(arrow.ropeSim, nullptr);
  zyn::AddProjectileRopePin(arrow, 4, true);  // the holder has no point for pin 4
  EXPECT_TRUE(arrow.ropePins.empty());

  neighbours.pins[4] = V(0, 41, 10);  // between particles 4 (y 40) and 5 (y 50), nearer 4
  zyn::AddProjectileRopePin(arrow, 4, true);
  ASSERT_EQ(arrow.ropePins.size(), 1u);
  EXPECT_EQ(arrow.ropePins[0].particle, 4);
  EXPECT_EQ(arrow.ropePins[0].lastPoint.y, 41.0f);
  neighbours.pins[4] = V(0, 88, 10);
  zyn::AddProjectileRopePin(arrow, 4, true);  // held again: moved, not doubled
  ASSERT_EQ(arrow.ropePins.size(), 1u);
  EXPECT_EQ(arrow.ropePins[0].particle, 9);
  neighbours.pins[2] = V(0, 0, 10);
  zyn::AddProjectileRopePin(arrow, 2, true);
  EXPECT_EQ(arrow.ropePins.size(), 2u);
  zyn::AddProjectileRopePin(arrow, 4, false);
  ASSERT_EQ(arrow.ropePins.size(), 1u);
  EXPECT_EQ(arrow.ropePins[0].pinNumber, 2);
  EXPECT_EQ(arrow.ropePins[0].particle, 0);
}

TEST_F(ProjectileRopeTest, NoRopeWithoutTheHoldersSegmentOrUsableParameters) {
  ProjectileComponent& arrow = Arrow(1, V(0, 100, 10));
  Fire(arrow);
  world.transforms.modelSegments.clear();
  EXPECT_FALSE(zyn::CreateProjectileRope(arrow, false));
  EXPECT_FALSE(zyn::OnProjectileAttached(arrow));  // a rope arrow without its rope does not stick
  EXPECT_EQ(arrow.state, ProjectileState::kFlying);

  ProjectileComponent& frayed = Arrow(2, V(0, 100, 10));
  frayed.shooter = player.handle;
  frayed.weapon = bow.handle;
  world.transforms.modelSegments[kRopeSegment].SetIdentity();
  std::memset(definition.fields.block.ropeParams, 0, sizeof(definition.fields.block.ropeParams));
  EXPECT_FALSE(zyn::CreateProjectileRope(frayed, false));
  EXPECT_EQ(frayed.ropeSim, nullptr);
}

TEST_F(ProjectileRopeTest, TheFarEndFollowsTheArrowOnlyOnceThereIsARope) {
  ProjectileComponent& arrow = Arrow(1, V(0, 100, 10));
  Fire(arrow);
  zyn::SetProjectileRopeFollow(arrow, true);
  EXPECT_EQ(arrow.extraFlags & ProjectileComponent::kExtraRopeEndFollows, 0) << "no simulation yet";
  zyn::SetProjectileState(arrow, ProjectileState::kAttached);
  ASSERT_NE(arrow.ropeSim, nullptr);
  zyn::SetProjectileRopeFollow(arrow, false);
  EXPECT_EQ(arrow.extraFlags & ProjectileComponent::kExtraRopeEndFollows, 0);
  zyn::SetProjectileRopeFollow(arrow, true);
  EXPECT_NE(arrow.extraFlags & ProjectileComponent::kExtraRopeEndFollows, 0);
}

TEST_F(ProjectileRopeTest, EmptyingTheArrayFreesAStuckArrowsRopeLineAndListener) {
  definition.fields.block.rangeLimited = 1;  // a stuck range-limited arrow listens for its forced time-out
  ProjectileComponent& arrow = Arrow(1, V(0, 100, 10));
  Fire(arrow);
  zyn::SetProjectileState(arrow, ProjectileState::kAttached);
  ASSERT_NE(arrow.ropeSim, nullptr);
  ASSERT_NE(arrow.ropeLine, nullptr);
  ASSERT_NE(arrow.timeoutListener, nullptr);
  ASSERT_EQ(zyn::RopeSim::Head(), arrow.ropeSim);
  ASSERT_EQ(neighbours.activeRopeArrow, arrow.owner);

  zyn::ProjectileComponentArray().Construct("ProjectileComponentArray");
  EXPECT_EQ(zyn::RopeSim::Head(), nullptr) << "the simulation left the global list and was freed";
  EXPECT_EQ(neighbours.clears, 1);
  EXPECT_FALSE(RopeOut());
  EXPECT_EQ(neighbours.activeRopeArrow, nullptr) << "the listener's player forgets its rope arrow";
}

}  // namespace projectile_rope_test
