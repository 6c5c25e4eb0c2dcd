// The jumper's arc: its duration, launch and turn phase from the distance, speed and arc
// fraction, landing on the landing pose when the duration runs out, a speed scale that
// changes during the jump, waiting and custom jumps and resuming them, and its reservation.
#include <gtest/gtest.h>

#include "bfx/mover/motions/JumperImpl.h"
#include "bfx/navigator/links/LinkReservation.h"
#include "bfx/planner/links/LinkBase.h"
#include "bfx/planner/links/LinkCreation.h"
#include "bfx/planner/links/LinkFlow.h"
#include "bfx/runtime/system/Space.h"
#include "bfx/runtime/system/SystemContext.h"
#include "tests/bfx/mover/WalkerRig.h"

namespace {

using bfx::Vec3;

// A jumper is built on the motion state of a walker standing at (100, 500, 0) and stepped by hand
// through Update, not by the simulation. SetUp fills in the jump tune and makes the walker, Jump
// starts a flight along +x from the walker's place, and Fly or a loop in the test steps it until
// HasLanded. Distances and speeds are multiples of unit_, so the expected times hold at whatever
// world scale is set. The fixture owns one jumper at a time through jumper_.
class JumperTest : public test::WalkerRig {
 protected:
  void SetUp() override {
    WalkerRig::SetUp();
    Load(test::kOpenGround);
    unit_ = bfx::GetWorldScale();
    // Two units a second makes a jump of n units last n / 2 seconds. With the arc fraction of one
    // half, a 4 unit jump leaves at 4 units a second upwards and peaks 2 units high.
    tune_.m_jumpTune.m_jumpSpeed = 2.0f * unit_;
    tune_.m_jumpTune.m_arcFraction = 0.5f;
    mover_ = Make({100.0f, 500.0f, 0.0f});
  }
  void TearDown() override {
    // The jumper was given a pointer to the mover's motion state, so it goes before the rig is
    // torn down. A test that deletes it early must null the pointer.
    delete jumper_;
    WalkerRig::TearDown();
  }
  /// A jump of `units` unit lengths along +x at the tune's speed.
  bfx::JumperImpl* Jump(float units, bool waiting = false, const bfx::ResourceHandle& link = {}) {
    const bfx::Matrix4 takeOff = bfx::MatrixFromQuatPosition(bfx::kIdentityQuaternion, {100.0f, 500.0f, 0.0f});
    const bfx::Matrix4 landing =
        bfx::MatrixFromQuatPosition(bfx::kIdentityQuaternion, {100.0f + units * unit_, 500.0f, 0.0f});
    // The old pointer is overwritten, so a test that jumps twice deletes the first jumper in
    // between.
    jumper_ = new (bfx::kCategoryMover) bfx::JumperImpl(takeOff, &mover_->GetMotionState());
    jumper_->StartJump(takeOff, landing, waiting, link, {}, nullptr);
    return jumper_;
  }
  /// Steps until landed or `seconds` pass; the jump time run (the first step is skipped).
  float Fly(float seconds, float dt = 0.05f) {
    jumper_->Update(dt);
    float flown = 0.0f;
    // The limit turns a jumper that never lands into a failed expectation instead of an endless
    // loop. Time is counted in whole steps, so the result can be one dt off the true duration.
    while (!jumper_->HasLanded() && flown < seconds) {
      jumper_->Update(dt);
      flown += dt;
    }
    return flown;
  }

  float unit_ = 0.0f;
  bfx::MoverImpl* mover_ = nullptr;
  bfx::JumperImpl* jumper_ = nullptr;
};

TEST_F(JumperTest, FourUnitsAtSpeedTwoLastTwoSecondsAndLandOnTheLandingPose) {
  bfx::JumperImpl* jumper = Jump(4.0f);
  EXPECT_FLOAT_EQ(jumper->GetDuration(), 2.0f);
  // Half of the 2 s flight would be 1 s, so the quarter second cap decides here.
  EXPECT_FLOAT_EQ(jumper->GetTurnTime(), 0.25f);
  Vec3 up;
  bfx::GetUpVector(&up);
  EXPECT_FLOAT_EQ(bfx::Dot(jumper->GetVelocity(), up), 0.5f * 4.0f * 2.0f * unit_) << "launch = arc x 4 x speed";
  EXPECT_STREQ(jumper->GetName(), "Jumping: DEFAULT");
  float highest = 0.0f;
  jumper->Update(0.05f);  // skipped
  EXPECT_EQ(jumper->GetPosition(), (Vec3{100.0f, 500.0f, 0.0f}));
  float flown = 0.0f;
  while (!jumper->HasLanded() && flown < 3.0f) {
    jumper->Update(0.05f);
    flown += 0.05f;
    highest = bfx::MaxFloat(highest, bfx::Dot(jumper->GetPosition(), up));
    // 0.3 s is one step past the 0.25 s turn phase, which keeps rounding at the phase change out
    // of the check.
    if (flown > 0.3f && !jumper->HasLanded()) {
      EXPECT_EQ(jumper->GetPhase(), bfx::JumperImpl::kFlying);
    }
  }
  // One 0.05 s step of slack, plus a little for the rounding of the summed time.
  EXPECT_NEAR(flown, 2.0f, 0.051f);
  EXPECT_LE(jumper->GetTimeLeft(), 0.0f);
  EXPECT_GT(jumper->GetTimeLeft(), -0.05f) << "the step past the duration lands";
  // Semi-implicit steps of a tenth of the frame miss the exact arc by g h T / 2.
  const float arcError = 4.0f * unit_ * 0.005f * 2.0f * 0.5f + 0.5f;
  EXPECT_NEAR(jumper->GetPosition().x, 100.0f + 4.0f * unit_, 0.5f);
  EXPECT_NEAR(jumper->GetPosition().z, 0.0f, arcError);
  EXPECT_NEAR(highest, 2.0f * unit_, arcError + 0.05f * 0.5f * 4.0f * unit_) << "a quarter of a' T";
  const float landedAt = jumper->GetPosition().x;
  jumper->Update(0.05f);
  EXPECT_EQ(jumper->GetPosition().x, landedAt) << "landed: nothing moves";
}

TEST_F(JumperTest, TheTurnPhaseIsHalfAShortJumpAndAtMostAQuarterSecond) {
  struct Case {
    float units;
    float turn;
  };
  // At 2 units a second these last 0.4, 0.5 and 4 s. The halves are 0.2, 0.25 and 2 s, so the
  // second case sits exactly on the cap and the third is cut by it.
  for (const Case& c : {Case{0.8f, 0.2f}, Case{1.0f, 0.25f}, Case{8.0f, 0.25f}}) {
    EXPECT_FLOAT_EQ(Jump(c.units)->GetTurnTime(), c.turn) << c.units;
    delete jumper_;
    jumper_ = nullptr;
  }
}

TEST_F(JumperTest, ADoubledSpeedScaleDuringTheJumpLandsInHalfTheTime) {
  Jump(4.0f);
  // The scale changes after StartJump has fixed a 2 s duration. Flight time then runs twice as
  // fast, while the landing point stays where it was.
  mover_->SetSpeedScale(2.0f);
  EXPECT_NEAR(Fly(3.0f), 1.0f, 0.051f);
  EXPECT_NEAR(jumper_->GetPosition().x, 100.0f + 4.0f * unit_, 0.5f);
}

TEST_F(JumperTest, AWaitingJumpHoldsUntilResumedAndACustomOneKeepsWhereTheGamePutsIt) {
  bfx::JumperImpl* jumper = Jump(4.0f, true);
  EXPECT_STREQ(jumper->GetName(), "Jumping: isWaiting");
  // Half a second of updates uses up none of the jump while it waits.
  for (int i = 0; i < 10; ++i) jumper->Update(0.05f);
  EXPECT_EQ(jumper->GetPosition(), (Vec3{100.0f, 500.0f, 0.0f}));
  EXPECT_TRUE(jumper->IsWaiting());

  // The jump is still waiting, but being custom takes precedence in the reported name.
  jumper->SetCustom(true);
  EXPECT_STREQ(jumper->GetName(), "Jumping: custom");
  jumper->SetJumpPosition({100.0f + 2.0f * unit_, 500.0f, 0.0f});
  jumper->Update(0.05f);
  EXPECT_EQ(jumper->GetPosition(), (Vec3{100.0f + 2.0f * unit_, 500.0f, 0.0f}));
  const Vec3 slow{unit_, 0.0f, 0.0f};
  // Resuming plans afresh from where the game left the jumper: 2 of the 4 units remain, and the
  // given velocity replaces the tune's speed. It also clears both the waiting and the custom
  // state.
  jumper->ResumeJump(&slow);
  EXPECT_FALSE(jumper->IsWaiting());
  EXPECT_FALSE(jumper->IsCustom());
  EXPECT_FLOAT_EQ(jumper->GetDuration(), 2.0f) << "two units left at one unit a second";
  float flown = 0.0f;
  while (!jumper->HasLanded() && flown < 3.0f) {
    jumper->Update(0.05f);
    flown += 0.05f;
  }
  EXPECT_NEAR(flown, 2.0f, 0.051f) << "no step skipped after a resume";
}

TEST_F(JumperTest, TheFirstStartReservesTheLinkForAsLongAsTheJumperLives) {
  bfx::LinkDat params;
  // With room for one agent, this jumper's reservation alone decides whether the link is full.
  params.m_limit = 1;
  const bfx::ResourceHandle link = bfx::ResourceHandle::To(bfx::CreateLinkImmediate(
      bfx::ResourceHandle::To(bfx::GetDefaultSpace()), {100.0f, 500.0f, 0.0f}, {900.0f, 500.0f, 0.0f}, params));
  // The reservation is made at the start, even though the jump is still waiting.
  bfx::JumperImpl* jumper = Jump(4.0f, true, link);
  ASSERT_NE(jumper->GetReservation(), nullptr);
  EXPECT_TRUE(bfx::IsLinkFull(link));
  jumper->ResumeJump(nullptr);
  EXPECT_EQ(bfx::AgentsOnLink(*bfx::LinkOfHandle(link)), 1) << "one reservation across resumes";
  bfx::WalkerCorner corner;
  // The first argument is the room in the output. Zero yields nothing, and room for two still
  // yields one corner, so a single WalkerCorner is enough here.
  EXPECT_EQ(jumper->GetLandingWaypoint(0, &corner), 0);
  ASSERT_EQ(jumper->GetLandingWaypoint(2, &corner), 1);
  EXPECT_EQ(corner.type, 2);
  EXPECT_EQ(corner.point, jumper->GetLandingPosition());
  delete jumper_;
  jumper_ = nullptr;
  EXPECT_FALSE(bfx::IsLinkFull(link));
}

}  // namespace
