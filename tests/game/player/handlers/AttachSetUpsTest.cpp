// The attach set-ups of kinds 234, 235, 627, 628 and 629, the ground attach and the pole
// attach frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/AttachModeDispatch.h"
#include "game/player/handlers/attach/AttachSetUps.h"
#include "game/player/services/PlayerAnimRootMotion.h"
#include "game/player/services/PlayerAnimationService.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/QuietPlayerServices.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/handlers/RecordingTargeting.h"
#include "tests/game/player/handlers/SegmentNormalMarkups.h"
#include "tests/support/MarkupFixtures.h"

namespace attach_set_ups_test {

using test_activities::ActivityRig;
using test_activities::Near;

// An animation whose root moves 10 along her forward axis and turns a quarter about up.
class OneRootMotion final : public zyn::PlayerAnimRootMotion {
 public:
  bool RootMotion(zyn::Instance&, int32_t index, zyn::Quaternion* q, zyn::Vector3* t) override {
    asked = index;
    *q = zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, turn);
    *t = translation;
    return true;
  }
  int32_t asked = -1;
  float turn = 0.0f;
  zyn::Vector3 translation = {};
};

// Her forward axis (0, -1, 0) turned by the rotation.
zyn::Vector3 Facing(const zyn::Quaternion& q) { return zyn::QuaternionRotate(q, {0, -1, 0, 0}); }

float Bits(int32_t v) {
  float f;
  std::memcpy(&f, &v, sizeof f);
  return f;
}

TEST(AttachSetUps, KindsAreRegisteredInTheAttachModeTable) {
  struct Case {
    int32_t kind;
    zyn::AttachSetup setup;
  };
  const Case cases[] = {{234, &zyn::SetUpApproachAlign}, {235, &zyn::SetUpWallCrawlPose},
                        {627, &zyn::SetUpOffsetAttachPose}, {628, &zyn::SetUpSegmentAttach},
                        {629, &zyn::SetUpJointStepAttach}};
  for (const Case& c : cases) EXPECT_EQ(zyn::FindAttachSetup(c.kind), c.setup) << c.kind;
}

// A ledge along +x at y = 100 (outward normal (0, -1, 0)); she stands at the origin facing -y.
class AttachSetUpsFixture : public ::testing::Test {
 protected:
  AttachSetUpsFixture()
      : rig({{1780, 30.0f}, {2512, Bits(25)}, {2216, 1.0f}, {2220, 2.0f}, {2224, 3.0f}, {2236, 40.0f}}),
        block({{0, 100, 100, 0}, {100, 100, 100, 0}, {100, 200, 100, 0}}, 1),
        ledge(test::MarkupOver(block, 0)) {
    rig.hero->position = {0, 0, 0, 0};
    rig.hero->rotation.z = 0.0f;
  }
  test_handlers::SegmentNormalMarkups markups;
  ActivityRig rig;
  test::RecordingAnimTarget pose;
  zyn::ScopedService<zyn::PlayerAnimationService> usePose{zyn::PlayerAnimationServiceSlot(), pose};
  test_handlers::RecordingTargeting targeting;
  test::MarkupDataBlock block;
  zyn::Markup ledge;
};

class ApproachAlign : public AttachSetUpsFixture {
 protected:
  ApproachAlign() {
    state.animKind = 1;
    state.animArgument = 4;
    kept = rig.sc->currentState;
    rig.sc->currentState = &state;
  }
  ~ApproachAlign() override { rig.sc->currentState = kept; }
  zyn::StateControlState state{};
  zyn::StateControlState* kept = nullptr;
};

TEST_F(ApproachAlign, EndsShortOfAKindFiveLedgeFacingIt) {
  OneRootMotion root;
  zyn::ScopedService<zyn::PlayerAnimRootMotion> use{zyn::PlayerAnimRootMotionSlot(), root};
  zyn::TraversalTargetRecord& c = rig.player->candidateTarget;
  c.markup = &ledge;
  c.targetKind = 5;
  c.parameter = 0.5f;
  c.point = {50, 100, 100, 0};
  rig.hero->position = {50, 0, 20, 0};
  zyn::SetUpApproachAlign(rig.sc, false);
  EXPECT_EQ(root.asked, 4);
  // The point at her height, 30 short of it toward her; facing the ledge (+y).
  EXPECT_TRUE(Near(pose.position, {50, 70, 20, 0}));
  EXPECT_TRUE(Near(Facing(pose.rotation), {0, 1, 0, 0}));
  // With a root motion the start pose is placed so that the motion ends there.
  root.turn = zyn::kHalfPi;
  root.translation = {0, -10, 0, 0};
  zyn::SetUpApproachAlign(rig.sc, false);
  zyn::Quaternion end;
  zyn::QuaternionMultiply(&end, pose.rotation, zyn::Quaternion::FromAxisAngle({0, 0, 1, 0}, zyn::kHalfPi));
  EXPECT_TRUE(Near(Facing(end), {0, 1, 0, 0}));
  EXPECT_TRUE(Near(zyn::activity::AddScaled(pose.position, zyn::QuaternionRotate(pose.rotation, root.translation), 1.0f),
                   {50, 70, 20, 0}));
}

TEST_F(ApproachAlign, OtherwiseUsesHerApproachRecord) {
  rig.player->approachPoint = {0, 60, 0, 0};
  rig.player->approachDirection = {1, 0, 5, 0};  // only its horizontal part counts
  struct Case {
    const char* what;
    int32_t kind;
    uint8_t type;
  };
  // Kind 8 is no approach kind, and a plain markup (type 0) is no ledge.
  const Case cases[] = {{"kind 8", 8, 1}, {"not a ledge", 5, 0}};
  for (const Case& c : cases) {
    block.Data().type = c.type;
    rig.player->candidateTarget.markup = &ledge;
    rig.player->candidateTarget.targetKind = c.kind;
    zyn::SetUpApproachAlign(rig.sc, false);
    EXPECT_TRUE(Near(pose.position, {0, 30, 0, 0})) << c.what;
    EXPECT_TRUE(Near(Facing(pose.rotation), {-1, 0, 0, 0})) << c.what;
  }
  // A direction without a horizontal part faces against (0, 1, 0).
  rig.player->approachDirection = {0, 0, 1, 0};
  zyn::SetUpApproachAlign(rig.sc, false);
  EXPECT_TRUE(Near(Facing(pose.rotation), {0, -1, 0, 0}));
  // Only a state that plays an animation is aligned.
  state.animKind = 0;
  const int before = pose.sets;
  zyn::SetUpApproachAlign(rig.sc, false);
  EXPECT_EQ(pose.sets, before);
}

TEST_F(AttachSetUpsFixture, WallCrawlPoseStandsOffTheSurface) {
  rig.hero->position = {0, 0, 40, 0};
  rig.hero->rotation.z = 0.0f;
  rig.player->locomotion.wallNormal = {0, 3, 2, 0};
  rig.player->wallCrawlPoint = {10, 20, 99, 0};
  zyn::SetUpWallCrawlPose(rig.sc, false);
  EXPECT_TRUE(Near(rig.player->endPosition, {10, 45, 40, 0}));
  EXPECT_TRUE(Near(Facing(rig.player->endRotation), {0, -1, 0, 0}));
  // A network-driven player takes her own +y axis as the surface normal.
  rig.player->controlKind = zyn::Player::kControlRemote;
  rig.hero->rotation.z = zyn::kHalfPi;  // facing +x: her +y axis points along -x
  zyn::SetUpWallCrawlPose(rig.sc, false);
  EXPECT_TRUE(Near(rig.player->locomotion.wallNormal, zyn::activity::Negate(zyn::activity::ForwardOf(*rig.hero))));
  EXPECT_TRUE(Near(rig.player->endPosition, {-15, 20, 40, 0}));
  // A surface with no horizontal normal falls back to her own axis rather than dividing by 0.
  rig.player->controlKind = zyn::Player::kControlLocal;
  rig.player->locomotion.wallNormal = {0, 0, 1, 0};
  zyn::SetUpWallCrawlPose(rig.sc, false);
  EXPECT_TRUE(Near(rig.player->endPosition, {-15, 20, 40, 0}));
}

TEST_F(AttachSetUpsFixture, OffsetPoseStandsOutAlongTheOutwardDirection) {
  zyn::TraversalTargetRecord& c = rig.player->candidateTarget;
  c.markup = &ledge;
  c.parameter = 0.5f;
  c.point = {50, 100, 100, 0};
  rig.SetFloat(66, 20.0f);
  rig.SetFloat(69, 90.0f);
  rig.player->attachDirection = {1, 0, 0, 0};
  zyn::SetUpOffsetAttachPose(rig.sc, false);
  // Outward (0, -1, 0): 20 out is y = 80; facing +y turned a further quarter.
  EXPECT_TRUE(Near(rig.player->endPosition, {50, 80, 100, 0}));
  const float g = zyn::HeadingOf({0, 1, 0, 0});
  EXPECT_TRUE(Near(Facing(rig.player->endRotation), zyn::DirectionFromHeading(g + zyn::kHalfPi)));
  EXPECT_EQ(targeting.log, (std::vector<std::string>{"acquire"}));
  EXPECT_TRUE(Near(targeting.offsets[0], {0, -20, 0, 0}));
  EXPECT_FLOAT_EQ(rig.player->locomotion.facingOffset, g - zyn::HeadingOf({1, 0, 0, 0}));
  // Without a markup the outward direction is her own +y axis; absent entries read 0.
  c.markup = nullptr;
  rig.ClearValue(66);
  rig.ClearValue(69);
  zyn::SetUpOffsetAttachPose(rig.sc, false);
  EXPECT_TRUE(Near(rig.player->endPosition, c.point));
  EXPECT_TRUE(Near(targeting.offsets[1], {0, 0, 0, 0}));
  // A segment with no outward direction (a vertical one) leaves the end on the point.
  test::MarkupDataBlock upright({{50, 100, 0, 0}, {50, 100, 100, 0}});
  zyn::Markup pole = test::MarkupOver(upright, 0);
  c.markup = &pole;
  c.parameter = 0.0f;
  rig.SetFloat(66, 20.0f);
  zyn::SetUpOffsetAttachPose(rig.sc, false);
  EXPECT_TRUE(Near(rig.player->endPosition, c.point));
  EXPECT_TRUE(rig.player->endRotation.x == rig.player->endRotation.x);  // not NaN
}

TEST_F(AttachSetUpsFixture, SegmentAttachTakesTheSegmentUnderItsParameter) {
  rig.hero->rotation.z = 0.0f;  // her row 0 is +x, so F = -x
  zyn::TraversalTargetRecord& c = rig.player->candidateTarget;
  c.markup = &ledge;
  c.parameter = 1.25f;
  rig.SetBool(28, true);
  auto& layer = rig.p.rig.ownerSide.layers[0];
  struct Case {
    const char* what;
    bool reattach;
    float p;
    zyn::Vector3 direction, normal, point;
  };
  const Case cases[] = {
      {"candidate's parameter", false, 1.25f, {0, 1, 0, 0}, {1, 0, 0, 0}, {100, 125, 100, 0}},
      {"attach parameter on re-attach", true, 0.5f, {1, 0, 0, 0}, {0, -1, 0, 0}, {50, 100, 100, 0}},
  };
  for (const Case& k : cases) {
    rig.player->attachParameter = 0.5f;
    layer.flag20 = true;
    zyn::SetUpSegmentAttach(rig.sc, k.reattach);
    EXPECT_FLOAT_EQ(rig.player->attachParameter, k.p) << k.what;
    EXPECT_TRUE(Near(rig.player->attachDirection, k.direction)) << k.what;
    EXPECT_TRUE(Near(rig.player->locomotion.attachNormal, k.normal)) << k.what;
    EXPECT_TRUE(Near(rig.player->attachPoint, k.point)) << k.what;
    EXPECT_FALSE(layer.flag20) << k.what;  // neither normal lies along -x
  }
  EXPECT_FLOAT_EQ(rig.player->locomotion.facingOffset, -1.5707964f);
  EXPECT_TRUE(Near(rig.player->attachExtents, {1, 2, 3, 0}));
  EXPECT_EQ(targeting.log, (std::vector<std::string>{"refresh", "refresh"}));
  // Turned about, F = +x lies along the first case's normal: mirrored.
  rig.hero->rotation.z = zyn::kPi;
  zyn::SetUpSegmentAttach(rig.sc, false);
  EXPECT_TRUE(layer.flag20);
  // Entry 28 false leaves the mirror alone.
  rig.SetBool(28, false);
  rig.hero->rotation.z = 0.0f;
  zyn::SetUpSegmentAttach(rig.sc, false);
  EXPECT_TRUE(layer.flag20);
}

TEST_F(AttachSetUpsFixture, SegmentAttachWithoutAMarkupAttachesToNone) {
  rig.player->candidateTarget.markup = nullptr;
  rig.player->candidateTarget.parameter = 2.5f;
  rig.player->attachPoint = {7, 7, 7, 0};
  zyn::SetUpSegmentAttach(rig.sc, false);
  EXPECT_EQ(rig.player->candidateTarget.markup, nullptr);
  EXPECT_FLOAT_EQ(rig.player->attachParameter, 2.5f);
  EXPECT_TRUE(Near(rig.player->attachPoint, {7, 7, 7, 0}));
  EXPECT_EQ(pose.sets, 0);
  EXPECT_TRUE(targeting.log.empty());
}

TEST_F(AttachSetUpsFixture, JointStepFromTheNearestJoint) {
  // The step is 40. The ledge's segments run 100 along +x and 100 along +y; a short markup's
  // 30 along +x and 30 along +y.
  test::MarkupDataBlock shortBlock({{0, 0, 0, 0}, {30, 0, 0, 0}, {30, 30, 0, 0}});
  zyn::Markup shortLedge = test::MarkupOver(shortBlock, 0);
  struct Case {
    const char* what;
    zyn::Markup* markup;
    float parameter;
    bool mirrored;
    zyn::Vector3 point;
  };
  const Case cases[] = {
      {"joint 1 forward", &ledge, 0.7f, false, {100, 140, 100, 0}},
      {"joint 1 mirrored", &ledge, 0.7f, true, {60, 100, 100, 0}},
      {"last joint wraps to segment 0", &ledge, 1.8f, false, {40, 100, 100, 0}},
      {"joint 0 mirrored takes the last segment", &ledge, 0.2f, true, {100, 160, 100, 0}},
      {"step past the segment: its end", &shortLedge, 0.7f, false, {30, 30, 0, 0}},
      {"step past, mirrored: its start", &shortLedge, 0.7f, true, {0, 0, 0, 0}},
  };
  auto& layer = rig.p.rig.ownerSide.layers[0];
  for (const Case& c : cases) {
    rig.player->candidateTarget.markup = c.markup;
    rig.player->attachParameter = c.parameter;
    layer.flag20 = c.mirrored;
    const int before = pose.sets;
    zyn::SetUpJointStepAttach(rig.sc, false);
    ASSERT_EQ(pose.sets, before + 1) << c.what;
    EXPECT_TRUE(Near(pose.position, c.point)) << c.what;
  }
  // Without a target nothing is placed.
  rig.player->candidateTarget.markup = nullptr;
  const int before = pose.sets;
  zyn::SetUpJointStepAttach(rig.sc, false);
  EXPECT_EQ(pose.sets, before);
}

TEST_F(AttachSetUpsFixture, GroundAttachStartsAFreeJumpAlongHerHeading) {
  rig.hero->rotation.z = 1.25f;
  zyn::TraversalTargetRecord& c = rig.player->candidateTarget;
  c.markup = &ledge;
  c.attachWord = 3.0f;
  c.commitHeading = 9.0f;
  zyn::StartGroundAttach(rig.sc);
  EXPECT_EQ(targeting.log, (std::vector<std::string>{"refresh"}));
  EXPECT_EQ(c.markup, nullptr);
  EXPECT_EQ(c.targetKind, 0);
  EXPECT_FLOAT_EQ(c.heading, 1.25f);
  EXPECT_FLOAT_EQ(c.commitHeading, 1.25f);
  EXPECT_FLOAT_EQ(c.attachWord, 0.0f);
  EXPECT_FLOAT_EQ(rig.player->pendingAttach, -1.0f);
  EXPECT_TRUE(Near(c.worldVelocity, {0, 0, 0, 0}));
}

TEST_F(AttachSetUpsFixture, PoleFrameLevelAndVertical) {
  // A level pole along +y and a vertical one at (50, 50) running down from 200 to 0.
  test::MarkupDataBlock levelBlock({{0, 0, 100, 0}, {0, 100, 100, 0}});
  test::MarkupDataBlock uprightBlock({{50, 50, 200, 0}, {50, 50, 0, 0}});
  zyn::Markup level = test::MarkupOver(levelBlock, 0x2000000);
  zyn::Markup upright = test::MarkupOver(uprightBlock, 0x4000000);
  zyn::Vector3 x, y, z;
  rig.hero->rotation.z = 0.0f;
  rig.player->candidateTarget.markup = &level;
  zyn::PoleAttachFrame(*rig.hero, &x, &y, &z, {0, 0, 0, 0});
  EXPECT_TRUE(Near(z, {0, -1, 0, 0}));
  EXPECT_TRUE(Near(x, zyn::activity::NormalOrZero({zyn::activity::RightOf(*rig.hero).x,
                                                   zyn::activity::RightOf(*rig.hero).y, 0, 0})));
  EXPECT_TRUE(Near(y, zyn::Cross(z, x)));
  // Vertical: y points level from the pole out to her position + offset, x = y x z.
  rig.player->candidateTarget.markup = &upright;
  rig.hero->position = {90, 0, 60, 0};
  zyn::PoleAttachFrame(*rig.hero, &x, &y, &z, {10, 0, 0, 0});
  EXPECT_TRUE(Near(z, {0, 0, 1, 0}));
  const float s = 1.0f / std::sqrt(2.0f);
  EXPECT_TRUE(Near(y, {s, -s, 0, 0}));
  EXPECT_TRUE(Near(x, {-s, -s, 0, 0}));
  EXPECT_NEAR(zyn::Dot3(zyn::Cross(x, y), z), 1.0f, 1e-5f);  // right-handed
  // Standing on the pole's line she takes her facing.
  rig.hero->position = {50, 50, 60, 0};
  zyn::PoleAttachFrame(*rig.hero, &x, &y, &z, {0, 0, 0, 0});
  EXPECT_TRUE(Near(y, zyn::activity::ForwardOf(*rig.hero)));
  // Without a target: the identity axes.
  rig.player->candidateTarget.markup = nullptr;
  zyn::PoleAttachFrame(*rig.hero, &x, &y, &z, {0, 0, 0, 0});
  EXPECT_TRUE(Near(x, {1, 0, 0, 0}));
  EXPECT_TRUE(Near(z, {0, 0, 1, 0}));
}

}  // namespace attach_set_ups_test
