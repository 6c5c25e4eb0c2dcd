// Head tracking: the head's angles with their hysteresis, limits and overrides, the look
// point's range, and the look controller's blend after a large yaw change.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/layered/AnimComponent.h"
#include "engine/anim/layered/LayeredInstances.h"
#include "engine/anim/layered/bones/BoneController.h"
#include "engine/core/events/EventSystem.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/variables/VariableRef.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/animation/HeadTracking.h"
#include "game/player/aim/WeaponAim.h"
#include "game/player/combat/PlayerCombat.h"
#include "platform/processor/PortableMath.h"
#include "tests/engine/anim/layered/LayeredTestSupport.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test_player {
namespace head_tracking_test {

using test::ChainSkeleton;
using test::InstanceWorld;
using test::LoadedClip;
using test::PlacedSet;
using test::RampClip;

constexpr float kDegrees = 0.017453292f;

// The rows run in order and share one hysteresis value, so each depends on the row before it. They
// fit a threshold of 10: at 9 the yaw is dropped and the hysteresis becomes 3, so 12 is still
// below 10 + 3. 13 is not, so the yaw returns and the hysteresis falls to 0. Now 12 is compared
// with 10 alone and keeps the yaw.
TEST(HeadTrackAnglesTest, ANearPointLosesItsYawUntilItIsBeyondTheRaisedThreshold) {
  const zyn::HeadTrackTuning tuning;
  const zyn::HeadTrackOverrides none;
  float hysteresis = 0.0f;
  const struct {
    float distance;
    bool yaw;
    float hysteresisAfter;
  } steps[] = {{9.0f, false, 3.0f}, {12.0f, false, 3.0f}, {13.0f, true, 0.0f}, {12.0f, true, 0.0f}, {9.99f, false, 3.0f}};
  for (const auto& step : steps) {
    const zyn::HeadTrackInput input = {0.0f, 0.1f, 0.3f, 0.2f, 0.5f, step.distance};
    const zyn::HeadTrackAngles angles = zyn::ComputeHeadTrackAngles(input, tuning, none, &hysteresis);
    EXPECT_EQ(angles.yaw != 0.0f, step.yaw) << step.distance;
    EXPECT_EQ(angles.keptRelativeYaw != 0.0f, step.yaw) << step.distance;
    EXPECT_FLOAT_EQ(angles.pitch, 0.2f) << "the pitch stays";
    EXPECT_EQ(hysteresis, step.hysteresisAfter) << step.distance;
  }
}

TEST(HeadTrackAnglesTest, LimitsAndTheStatesOverridesHoldTheAngles) {
  const zyn::HeadTrackTuning tuning;  // yaw limit 70 degrees, pitch limit 40
  struct Case {
    const char* what;
    zyn::HeadTrackOverrides overrides;
    float targetPitch, targetYaw;
    float pitch, yaw;
  };
  // An override of -1 leaves the tuning's limit in force, since 0 is a real limit that pins the
  // yaw to the centre. The yaw limit works on both sides, and the lower pitch limit is given as a
  // positive size: 5 holds -10 to -5. The offset is in radians, unlike the three limits, and is
  // subtracted: 30 - 10 = 20. 350 must be wrapped to -10 before it is limited, or it would come
  // out as 70.
  const Case cases[] = {
      {"inside", {}, 10.0f, 20.0f, 10.0f, 20.0f},
      {"held to the limits", {}, 60.0f, -100.0f, 40.0f, -70.0f},
      {"yaw override 0", {0.0f, -1.0f, -1.0f, 0.0f}, 10.0f, 20.0f, 10.0f, 0.0f},
      {"yaw override 15", {15.0f, -1.0f, -1.0f, 0.0f}, 10.0f, -20.0f, 10.0f, -15.0f},
      {"upper pitch override", {-1.0f, -1.0f, 5.0f, 0.0f}, 10.0f, 0.0f, 5.0f, 0.0f},
      {"lower pitch override", {-1.0f, 5.0f, -1.0f, 0.0f}, -10.0f, 0.0f, -5.0f, 0.0f},
      {"yaw offset", {-1.0f, -1.0f, -1.0f, 10.0f * kDegrees}, 0.0f, 30.0f, 0.0f, 20.0f},
      {"wrapped", {}, 0.0f, 350.0f, 0.0f, -10.0f},
  };
  for (const Case& c : cases) {
    // A new hysteresis for each case and a distance of 100 keep the near-point rule out of these
    // results.
    float hysteresis = 0.0f;
    const zyn::HeadTrackInput input = {0.0f, 0.0f, 0.0f, c.targetPitch * kDegrees, c.targetYaw * kDegrees, 100.0f};
    const zyn::HeadTrackAngles angles = zyn::ComputeHeadTrackAngles(input, tuning, c.overrides, &hysteresis);
    EXPECT_NEAR(angles.pitch, c.pitch * kDegrees, 1e-5f) << c.what;
    EXPECT_NEAR(angles.yaw, c.yaw * kDegrees, 1e-5f) << c.what;
  }
}

constexpr uint16_t kIdle = 4102;
constexpr uint32_t kBones = 3;

packer::AnimSetSource Idle() {
  packer::AnimSetSource source;
  source.defaultAnimationId = kIdle;
  source.animations = {{kIdle, -1}};
  source.requests = {packer::AnimRequestSource::Row({kIdle}, zyn::kAnimPlayOnce)};
  return source;
}

zyn::Matrix g_lookMatrix;  // what the look target answers to query 11

// Hands out the matrix's address as an integer, so the matrix has to outlive the call. Any other
// query id gets 0.
uintptr_t LookQuery(zyn::Instance*, uint32_t id) { return id == 11 ? reinterpret_cast<uintptr_t>(&g_lookMatrix) : 0; }

class HeadTrackingTest : public testing::Test {
 protected:
  // PlayerCreation is given only the instance, so the record and the layered animation are
  // attached to it first. hero and target are kept as addresses, so world must not move an
  // instance when it adds another.
  HeadTrackingTest() : idle(RampClip(kIdle, kBones, 4, 1.0f)), set(Idle()), chain(kBones) {
    zyn::InitEventSystem();
    zyn::GetPlayerList().Clear();
    hero = &world.Add(3, &zyn::PlayerMessage, &zyn::PlayerQuery);
    record.Attach(*hero);
    animation = zyn::CreateLayeredInstance(*hero, *set.Set(), chain.segments.data(), kBones, 3);
    player = zyn::PlayerCreation(hero);
    target = &world.Add(9, nullptr, &LookQuery);
    // The blend value is shared state that outlives a test, so each one starts from 1.
    zyn::SharedHeadLookBlend() = 1.0f;
  }
  // This body runs before the members are destroyed, so the layered instance, which was built on
  // chain's segments, is cleared while they still exist.
  ~HeadTrackingTest() override {
    zyn::GetPlayerList().Clear();
    zyn::ClearLayeredInstances();
  }
  // Heading 0 looks along -y and positive headings turn toward +x: 20 degrees at distance 100
  // gives about (34.2, -94.0). Only the translation row differs from the identity.
  void LookAt(float headingDegrees, float distance) {
    g_lookMatrix.SetIdentity();
    g_lookMatrix.m[3][0] = zyn::Sin(headingDegrees * kDegrees) * distance;
    g_lookMatrix.m[3][1] = -zyn::Cos(headingDegrees * kDegrees) * distance;
  }
  bool HasTarget() const { return zyn::VariableRef::MakeInstanceVariable(*hero, "has_headtrack_target").GetBool() != 0; }
  float Yaw() const { return zyn::VariableRef::MakeInstanceVariable(*hero, "headtrack_yaw").GetFloat(); }

  LoadedClip idle;
  PlacedSet set;
  ChainSkeleton chain;
  InstanceWorld world;
  PlayerRecordBytes record;
  zyn::Instance* hero = nullptr;
  zyn::Instance* target = nullptr;
  zyn::AnimComponent* animation = nullptr;
  zyn::Player* player = nullptr;
};

TEST_F(HeadTrackingTest, ALookAtPointTooFarAwayIsIgnored) {
  ASSERT_NE(player, nullptr);
  player->flagWord |= zyn::Player::kFlagLookActive;
  // Both points lie straight ahead and no target instance is passed, so distance alone decides:
  // 12000 is too far and 5 too near.
  player->lookPoint = {0.0f, -12000.0f, 0.0f, 0.0f};
  player->UpdateHeadTracking(nullptr);
  EXPECT_FALSE(HasTarget());
  player->lookPoint = {0.0f, -5.0f, 0.0f, 0.0f};  // within her clearance of her head
  player->UpdateHeadTracking(nullptr);
  EXPECT_FALSE(HasTarget());
}

TEST_F(HeadTrackingTest, ALargeYawChangeSlowsTheTurnBackToTheFullBlendTime) {
  ASSERT_NE(player, nullptr);
  zyn::AnimLayer* base = animation->GetLayer(0);
  zyn::DeactivateBoneController(base, 0, zyn::kControllerAimRotation);  // her set-up made it active
  LookAt(20.0f, 100.0f);
  player->UpdateHeadTracking(target);
  ASSERT_TRUE(HasTarget());
  EXPECT_NEAR(Yaw(), 20.0f * kDegrees, 1e-3f);
  EXPECT_TRUE(zyn::IsBoneControllerActive(base, 0, zyn::kControllerAimRotation));
  EXPECT_EQ(zyn::SharedHeadLookBlend(), 300.0f) << "activated with the full blend time";
  player->UpdateHeadTracking(target);
  EXPECT_EQ(zyn::SharedHeadLookBlend(), 299.0f) << "then quicker each frame";

  // Starting from 1 shows that the countdown stops there and does not go on to 0.
  zyn::SharedHeadLookBlend() = 1.0f;
  player->UpdateHeadTracking(target);
  EXPECT_EQ(zyn::SharedHeadLookBlend(), 1.0f) << "a small yaw keeps the quick blend";
  // -65 is still inside the yaw limit of 70, so the yaw read back below is not cut short.
  LookAt(-65.0f, 100.0f);  // beyond the large-yaw threshold of 60 degrees
  player->UpdateHeadTracking(target);
  EXPECT_EQ(zyn::SharedHeadLookBlend(), 300.0f);

  player->UpdateHeadTracking(nullptr);  // no target: the variables keep their values
  EXPECT_FALSE(HasTarget());
  EXPECT_NEAR(Yaw(), -65.0f * kDegrees, 1e-3f);
  zyn::ClearBoneControllers(base);
}

TEST_F(HeadTrackingTest, HerWeaponAimsHeldLockGivesALookPointOnlyOnItsTarget) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->combat, nullptr);
  zyn::Instance& foe = world.Add(10);  // answers no look matrix
  player->UpdateHeadTracking(&foe);
  EXPECT_FALSE(HasTarget());
  // From here on foe stays the aim's target, so only the lock state, and later the instance passed
  // in, changes between the checks.
  player->combat->aim.target = foe.handle;
  player->combat->aim.lockState = zyn::WeaponAim::kLockHeld - 1;
  player->UpdateHeadTracking(&foe);
  EXPECT_FALSE(HasTarget()) << "a lock that is not held";
  player->combat->aim.lockState = zyn::WeaponAim::kLockHeld;
  player->UpdateHeadTracking(&foe);
  EXPECT_TRUE(HasTarget());
  zyn::Instance& other = world.Add(11);
  player->UpdateHeadTracking(&other);
  EXPECT_FALSE(HasTarget()) << "held on another instance";
  player->combat->aim.lockState = zyn::WeaponAim::kLockIdle;
  player->combat->aim.target = {0, 0};
}

}  // namespace head_tracking_test
}  // namespace test_player
