// The idle motion: a leash of 0 never moves, an idle pushed off its spot rests and walks home
// stopping within its leash, a mover that is not idle touching it ends the walk where it
// stands, a walk home that cannot be planned again ends and waits for another rest, and
// movers that stood overlapping from the start stay put until their overlap grows.
#include <gtest/gtest.h>

#include "bfx/mover/motions/IdleImpl.h"
#include "bfx/runtime/handles/ResourceHandle.h"
#include "bfx/runtime/resources/Resources.h"
#include "tests/bfx/mover/WalkerRig.h"

namespace {

using bfx::Vec3;

class IdleTest : public test::WalkerRig {
 protected:
  void SetUp() override {
    WalkerRig::SetUp();
    ground_ = AddGround();
  }
  bfx::ResourceHandle AddGround() {
    return Add(ImageOf(packer::WriteNavMesh(Source(test::kOpenGround), packer::WordOrder::kLittle),
                       packer::WordOrder::kLittle));
  }
  static bfx::IdleImpl* IdleOf(bfx::MoverImpl* mover) { return static_cast<bfx::IdleImpl*>(mover->GetMotion()); }
  static void Push(bfx::MoverImpl* mover, const Vec3& to) {
    bfx::MotionState& state = mover->GetMotionState();
    state.surfer.Place(to, state.surfer.GetArea());
  }
  static void StepFor(float seconds, float dt = 0.05f) {
    for (float t = 0.0f; t < seconds; t += dt) Step(dt);
  }
  static float Distance(const Vec3& a, const Vec3& b) { return bfx::Vec3Length(a - b); }
  float FullRadius() const { return tune_.m_radius + tune_.m_outerPad + tune_.m_innerPad; }

  bfx::ResourceHandle ground_;
};

TEST_F(IdleTest, AnIdleOnALeashOfZeroNeverMovesWhateverPushesIt) {
  tune_.m_idleLeashRadius = 0.0f;
  bfx::MoverImpl* still = Make({300.0f, 400.0f, 0.0f});
  tune_ = bfx::MoverTune();
  tune_.m_groundProbe = 0;
  bfx::MoverImpl* pushed = Make({340.0f, 400.0f, 0.0f});
  StepFor(3.0f);
  EXPECT_EQ(still->GetPosition(), (Vec3{300.0f, 400.0f, 0.0f}));
  EXPECT_EQ(IdleOf(still)->GetState(), bfx::IdleImpl::kResting);
  EXPECT_GT(pushed->GetPosition().x, 340.0f + 1.0f) << "the other, on a leash, is pushed off";
}

TEST_F(IdleTest, AnIdlePushedOneAndAHalfRadiiRestsThenWalksHomeStoppingWithinItsLeash) {
  tune_.m_idleLeashRadius = 20.0f;
  bfx::MoverImpl* mover = Make({300.0f, 400.0f, 0.0f});
  const Vec3 home{300.0f, 400.0f, 0.0f};
  Push(mover, home + Vec3{1.5f * FullRadius(), 0.0f, 0.0f});
  Step(0.05f);
  EXPECT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kDisplaced);
  StepFor(tune_.m_idleReturnDelay - 0.2f);
  EXPECT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kDisplaced) << "rests first";
  StepFor(0.4f);
  ASSERT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kReturning);
  EXPECT_NE(IdleOf(mover)->GetReturnWalker(), nullptr);
  StepFor(6.0f);
  EXPECT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kResting);
  EXPECT_EQ(IdleOf(mover)->GetReturnWalker(), nullptr);
  EXPECT_LE(Distance(mover->GetPosition(), home), tune_.m_idleLeashRadius + 1.0f);
  EXPECT_EQ(mover->GetMotionKind(), bfx::kMotionIdle);
  Vec3 world;
  EXPECT_TRUE(IdleOf(mover)->GetHome(&world));
  EXPECT_EQ(world, home);
}

TEST_F(IdleTest, AMoverThatIsNotIdleTouchingTheWalkHomeEndsItWhereTheIdleStands) {
  tune_.m_idleLeashRadius = 20.0f;
  bfx::MoverImpl* mover = Make({300.0f, 400.0f, 0.0f});
  Push(mover, {500.0f, 400.0f, 0.0f});
  StepFor(tune_.m_idleReturnDelay + 0.3f);
  ASSERT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kReturning);
  const Vec3 at = mover->GetPosition();
  bfx::MoverImpl* walker = Make(at + Vec3{0.0f, FullRadius(), 0.0f});
  ASSERT_NE(walker->SwitchToWalker(), nullptr);
  Step(0.05f);
  Step(0.05f);
  EXPECT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kResting);
  EXPECT_EQ(IdleOf(mover)->GetReturnWalker(), nullptr);
  EXPECT_GT(Distance(mover->GetPosition(), {300.0f, 400.0f, 0.0f}), 100.0f) << "not home";
}

TEST_F(IdleTest, AWalkHomeThatCannotBePlannedAgainEndsWhereItStandsAndIsPlannedAfterAnotherRest) {
  tune_.m_idleLeashRadius = 20.0f;
  const Vec3 home{300.0f, 400.0f, 0.0f};
  bfx::MoverImpl* mover = Make(home);
  Push(mover, {700.0f, 400.0f, 0.0f});
  StepFor(tune_.m_idleReturnDelay + 0.3f);
  ASSERT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kReturning);
  StepFor(0.3f);
  ASSERT_LT(mover->GetPosition().x, 700.0f - 1.0f) << "on its way";

  // The ground goes: the path home dies with it. The mover's own step skips a mover off
  // every area, so the motion is stepped here, as it would be had the layer gone between
  // the mover's area test and the plan.
  bfx::RemoveResource(&ground_);
  Step(0.05f);
  ASSERT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kReturning) << "not stepped while lost";
  const Vec3 at = mover->GetPosition();
  IdleOf(mover)->Update(0.05f);
  EXPECT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kDisplaced);
  EXPECT_EQ(IdleOf(mover)->GetReturnWalker(), nullptr) << "the return ended";
  EXPECT_EQ(mover->GetPosition(), at) << "where it stood";

  ground_ = AddGround();
  Step(0.05f);
  StepFor(tune_.m_idleReturnDelay - 0.3f);
  EXPECT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kDisplaced) << "rests again first";
  EXPECT_EQ(IdleOf(mover)->GetReturnWalker(), nullptr);
  EXPECT_EQ(mover->GetPosition(), at);
  StepFor(0.4f);
  ASSERT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kReturning) << "plans again";
  EXPECT_NE(IdleOf(mover)->GetReturnWalker(), nullptr);
  StepFor(8.0f);
  EXPECT_EQ(IdleOf(mover)->GetState(), bfx::IdleImpl::kResting);
  EXPECT_LE(Distance(mover->GetPosition(), home), tune_.m_idleLeashRadius + 1.0f);
}

TEST_F(IdleTest, IdlesMadeOverlappingStayPutUntilTheirOverlapGrowsPastTheSlack) {
  bfx::MoverImpl* a = Make({300.0f, 400.0f, 0.0f});
  bfx::MoverImpl* b = Make({300.0f + 1.8f * FullRadius(), 400.0f, 0.0f});
  StepFor(1.2f);
  ASSERT_GT(IdleOf(a)->GetContactCount(), 0) << "still overlapping when the contacts are taken";
  ASSERT_GT(IdleOf(b)->GetContactCount(), 0);
  const Vec3 aAt = a->GetPosition();
  const Vec3 bAt = b->GetPosition();
  StepFor(3.0f);
  EXPECT_EQ(a->GetPosition(), aAt);
  EXPECT_EQ(b->GetPosition(), bAt);

  Push(b, aAt + (bAt - aAt) * 0.9f);  // the overlap grows well past 1.01 times
  const Vec3 bPushed = b->GetPosition();
  StepFor(0.5f);
  EXPECT_GT(Distance(a->GetPosition(), b->GetPosition()), Distance(aAt, bPushed) + 1.0f);
}

}  // namespace
