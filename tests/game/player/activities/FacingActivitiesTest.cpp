// The head and aim twist and the reaction orientation: their binding; the head twist's blend
// (still at rate 0, a jump to the clamped target at a full blend, zero without its limit and
// gain, zero again at the exit); the aim twist from the stick or the reaction orientation, its
// switching off at 0.01 rad, the heading taken when it starts and the spine controllers; the
// reaction orientation from the stick or her facing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/instance/Instance.h"
#include "game/player/activities/FacingActivities.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/services/PlayerTwistRig.h"
#include "tests/game/player/activities/ActivityRig.h"

namespace facing_activities_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;

constexpr float kDegree = 0.017453292f;

class FakeTwistRig final : public zyn::PlayerTwistRig {
 public:
  void SetHeadAngle(zyn::Instance&, float angle) override { heads.push_back(angle); }
  void ApplyAimTwist(zyn::Instance&, float twist, const zyn::AimTwistLimits& l) override {
    twists.push_back(twist);
    limits = l;
  }
  void SetSpineControllers(zyn::Instance&, bool active, float blendMs) override { spines.push_back({active, blendMs}); }
  struct Spine {
    bool active;
    float blendMs;
  };
  std::vector<float> heads, twists;
  zyn::AimTwistLimits limits{};
  std::vector<Spine> spines;
};

struct TwistRig {
  ActivityRig rig;
  FakeTwistRig twist;
  zyn::ScopedService<zyn::PlayerTwistRig> useTwist{zyn::PlayerTwistRigSlot(), twist};
};

float ReactionHeading(const zyn::Player& player) {
  zyn::Euler e;
  e.FromQuaternion(player.twist.reactionOrientation);
  return zyn::WrapAnglePi(e.z);
}

TEST(FacingActivities, TheyAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 23, Role::kEnter), &zyn::HeadTwist_Enter);
  EXPECT_EQ(BoundHandler(0, 23, Role::kUpdate), &zyn::HeadTwist_Update);
  EXPECT_EQ(BoundHandler(0, 23, Role::kExit), &zyn::HeadTwist_Exit);
  EXPECT_EQ(BoundHandler(0, 24, Role::kEnter), &zyn::AimTwist_Enter);
  EXPECT_EQ(BoundHandler(0, 24, Role::kUpdate), &zyn::AimTwist_Update);
  EXPECT_EQ(BoundHandler(0, 24, Role::kExit), &zyn::AimTwist_Exit);
  EXPECT_EQ(BoundHandler(0, 159, Role::kPreEnter), &zyn::ReactionOrientation_PreEnter);
  EXPECT_EQ(BoundHandler(0, 159, Role::kUpdate), nullptr);
}

TEST(FacingActivities, HeadTwistBlendsTowardTheClampedStickAngle) {
  struct Case {
    float rate, expected;
  };
  const float limit = 20.0f * kDegree;
  // Rate 0 never moves; a blend of 1 or more jumps to the target; a half blend goes half way.
  for (const Case& c : {Case{0.0f, 0.0f}, Case{1.0f, limit}, Case{3.0f, limit}, Case{0.5f, 0.5f * limit}}) {
    TwistRig t;
    t.rig.player->stickHeadingOffset = 0.5f;  // beyond the limit
    t.rig.SetFloat(18, 20.0f);
    t.rig.SetFloat(19, 1.0f);
    t.rig.SetFloat(20, c.rate);
    zyn::HeadTwist_Enter(t.rig.sc);
    zyn::HeadTwist_Update(t.rig.sc);
    ASSERT_EQ(t.twist.heads.size(), 1u);
    EXPECT_NEAR(t.twist.heads[0], c.expected, 1e-5f) << c.rate;
    zyn::HeadTwist_Exit(t.rig.sc);
    EXPECT_FLOAT_EQ(t.twist.heads.back(), 0.0f);
    EXPECT_FLOAT_EQ(t.rig.sc->work.twist.head, 0.0f);
  }
  // Without a limit the target is 0: a twisted head comes back.
  TwistRig t;
  t.rig.sc->work.twist.head = 0.3f;
  t.rig.player->stickHeadingOffset = 0.5f;
  t.rig.SetFloat(20, 1.0f);
  zyn::HeadTwist_Update(t.rig.sc);
  EXPECT_FLOAT_EQ(t.twist.heads[0], 0.0f);
}

TEST(FacingActivities, AimTwistFollowsTheStickAndSwitchesOffAtOneHundredth) {
  TwistRig t;
  t.rig.hero->rotation.z = 1.0f;
  t.rig.SetFloat(21, 60.0f);
  t.rig.SetFloat(22, 1.0f);
  t.rig.SetFloat(23, 1.0f);
  zyn::AimTwist_Enter(t.rig.sc);
  ASSERT_EQ(t.twist.spines.size(), 1u);
  EXPECT_TRUE(t.twist.spines[0].active);
  t.rig.player->stickHeadingOffset = 0.5f;
  zyn::AimTwist_Update(t.rig.sc);
  EXPECT_NEAR(t.twist.twists.back(), 0.5f, 1e-5f);
  EXPECT_EQ(t.rig.player->twist.active, 1);
  EXPECT_NEAR(t.rig.player->twist.heading, 1.5f, 1e-5f);
  EXPECT_NEAR(t.rig.player->twist.target, 1.5f, 1e-5f);
  EXPECT_FLOAT_EQ(t.twist.limits.twistLow, -1.2210487f);
  EXPECT_FLOAT_EQ(t.twist.limits.secondHigh, 1.5707964f);
  // The heading is kept while the twist stays on.
  t.rig.player->stickHeadingOffset = 0.2f;
  zyn::AimTwist_Update(t.rig.sc);
  EXPECT_NEAR(t.rig.player->twist.heading, 1.5f, 1e-5f);
  EXPECT_NEAR(t.rig.player->twist.target, 1.2f, 1e-5f);
  // At 0.01 rad or less it switches off.
  t.rig.player->stickHeadingOffset = 0.008f;
  zyn::AimTwist_Update(t.rig.sc);
  EXPECT_FLOAT_EQ(t.twist.twists.back(), 0.0f);
  EXPECT_EQ(t.rig.player->twist.active, 0);
  EXPECT_FLOAT_EQ(t.rig.player->twist.target, 1.0f);
  zyn::AimTwist_Exit(t.rig.sc);
  EXPECT_FALSE(t.twist.spines.back().active);
  EXPECT_FLOAT_EQ(t.twist.spines.back().blendMs, 300.0f);
  EXPECT_FLOAT_EQ(t.rig.player->twist.heading, 1.0f);
}

TEST(FacingActivities, AimTwistTowardTheReactionOrientation) {
  TwistRig t;
  t.rig.hero->rotation.z = 0.2f;
  t.rig.SetFloat(21, 60.0f);
  t.rig.SetFloat(22, 1.0f);
  t.rig.SetFloat(23, 1.0f);
  t.rig.SetInt(24, 204);
  t.rig.player->twist.reactionOrientation = zyn::Quaternion::FromAxisAngle({0.0f, 0.0f, 1.0f, 0.0f}, 0.6f);
  t.rig.player->stickHeadingOffset = -0.9f;  // not used
  zyn::AimTwist_Update(t.rig.sc);
  EXPECT_NEAR(t.twist.twists.back(), 0.4f, 1e-4f);
}

TEST(FacingActivities, ReactionOrientationFromTheStickOrHerFacing) {
  TwistRig t;
  t.rig.hero->position = {3.0f, 4.0f, 5.0f, 0.0f};
  t.rig.hero->rotation.z = 0.7f;
  zyn::ReactionOrientation_PreEnter(t.rig.sc);
  EXPECT_NEAR(ReactionHeading(*t.rig.player), zyn::WrapAnglePi(zyn::HeadingOf(zyn::activity::ForwardOf(*t.rig.hero))),
              1e-4f);
  EXPECT_TRUE(Near(t.rig.player->twist.reactionReference, {3.0f, 4.0f, 5.0f, 0.0f}));
  t.rig.player->stickHeading = -1.1f;
  t.rig.Stick(1.0f, zyn::DirectionFromHeading(-1.1f));
  zyn::ReactionOrientation_PreEnter(t.rig.sc);
  EXPECT_NEAR(ReactionHeading(*t.rig.player), -1.1f, 1e-4f);
}

}  // namespace facing_activities_test
