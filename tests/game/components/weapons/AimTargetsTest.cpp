// A shot aimed at a row of a target list: a markup point keyed by the sub-group with the row's
// offset turned by its frame, the centre of a collision primitive of the group and sub-group
// placed by its segment, the target's own position, and the rows that aim nothing; and a hit
// or a chosen aim point made an attachment point on its target.
#include <gtest/gtest.h>

#include <array>

#include "engine/collision/components/InstanceMarkers.h"
#include "engine/collision/components/MarkerRecords.h"
#include "game/components/weapons/WeaponComponent.h"
#include "game/components/weapons/WeaponShotParams.h"
#include "tests/engine/collision/components/CollideFixture.h"

namespace aim_targets_test {

using zyn::Vector3;

class AimTargets : public ::testing::Test {
 protected:
  /// Segment 0 at (0, 0, 10) holds marker 9 with key 3 at x 1; segment 1, a quarter turn about
  /// z at (0, 0, 20), holds a sphere of group 4 sub-group 0 centred at x 3 and a capsule of
  /// group 4 sub-group 6 centred at x 2.
  void SetUp() override {
    packer::ObjectCollisionSource source;
    packer::PrimFields group4;
    group4.group = 4;
    packer::PrimFields subGroup6;
    subGroup6.group = 4;
    subGroup6.subGroup = 6;
    packer::CollisionPrimSource marker = packer::MarkerPrim(9, 3);
    marker.position[0] = 1;
    packer::CollisionPrimSource capsule = packer::CapsulePrim(1, 4, subGroup6);
    capsule.centre[0] = 2;
    packer::CollisionPrimSource sphere = packer::SpherePrim(group4);
    sphere.centre[0] = 3;  // kept as whole numbers
    source.models.push_back({.segments = {{.prims = {marker}}, {.prims = {sphere, capsule}}}});
    f.SetModels(source);
    zyn::Matrix low;
    low.BuildTranslation({0, 0, 10, 0});
    zyn::Matrix turned;
    turned.Build({0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 20, 0});
    f.parts.SetSegments({low, turned});
    f.Create();
    target = &f.instance();
    target->position = {50, 60, 70, 0};
  }

  Vector3 Aim(const zyn::TargetAimRow& row) {
    zyn::WeaponShotParams shot;
    const std::array<zyn::TargetAimRow, 1> rows = {row};
    zyn::WeaponComponent::GetTargetAimPoint(shot, rows, 0);
    EXPECT_EQ(shot.aimPointSet, 1);
    return shot.aimPoint;
  }

  ::test::CollideFixture f;
  zyn::Instance* target = nullptr;
};

TEST_F(AimTargets, TheRowPicksAMarkupPointAPrimitiveOrTheTargetsPosition) {
  struct Case {
    const char* name;
    int32_t group, subGroup;
    Vector3 offset;
    Vector3 expected;
  };
  const Case cases[] = {
      {"markup point key 3, offset in its frame", zyn::kTargetMarkupGroup, 3, {0, 2, 0, 0}, {1, 2, 10, 0}},
      {"no markup point with key 4", zyn::kTargetMarkupGroup, 4, {0, 2, 0, 0}, {50, 60, 70, 0}},
      {"the capsule's centre, turned with its segment", 4, 6, {9, 9, 9, 0}, {0, 2, 20, 0}},
      {"the sphere's whole-number centre, turned with its segment", 4, 0, {}, {0, 3, 20, 0}},
      {"no primitive of group 4 sub-group 5", 4, 5, {}, {50, 60, 70, 0}},
      {"group -1: the position", -1, 6, {}, {50, 60, 70, 0}},
      {"sub-group -1: the position", 4, -1, {}, {50, 60, 70, 0}},
  };
  for (const Case& c : cases) {
    const Vector3 aim = Aim({target->handle, c.group, c.subGroup, c.offset});
    EXPECT_NEAR(aim.x, c.expected.x, 1e-4f) << c.name;
    EXPECT_NEAR(aim.y, c.expected.y, 1e-4f) << c.name;
    EXPECT_NEAR(aim.z, c.expected.z, 1e-4f) << c.name;
  }
}

TEST_F(AimTargets, ARowOutOfRangeOrWithoutALiveTargetAimsNothing) {
  zyn::WeaponShotParams shot;
  shot.aimPoint = {1, 2, 3, 0};
  const std::array<zyn::TargetAimRow, 2> rows = {zyn::TargetAimRow{target->handle},
                                                 zyn::TargetAimRow{{target->handle.slotIndex, 12345}}};
  zyn::WeaponComponent::GetTargetAimPoint(shot, rows, 2);
  zyn::WeaponComponent::GetTargetAimPoint(shot, rows, 1);  // a stale handle
  zyn::WeaponComponent::GetTargetAimPoint(shot, {}, 0);
  EXPECT_EQ(shot.aimPoint.x, 1.0f);
  EXPECT_EQ(shot.aimPointSet, 0);
  zyn::WeaponComponent::GetTargetAimPoint(shot, rows, 0);
  EXPECT_EQ(shot.aimPoint.x, 50.0f);
}

void ExpectMarkerAt(zyn::Instance* instance, uint32_t id, const Vector3& at) {
  zyn::Matrix frame;
  ASSERT_EQ(zyn::GetInstanceMarkerMatrix(instance, id, &frame, false), 1);
  EXPECT_NEAR(frame.m[3][0], at.x, 1e-4f);
  EXPECT_NEAR(frame.m[3][1], at.y, 1e-4f);
  EXPECT_NEAR(frame.m[3][2], at.z, 1e-4f);
}

TEST_F(AimTargets, AHitBecomesAnAttachmentPointOnTheStruckSegmentThatTheShotTargets) {
  zyn::WeaponShotParams shot;
  ASSERT_TRUE(zyn::WeaponComponent::AttachHitFromContact({target->handle, 1, {0, 2, 20, 0}}, shot));
  EXPECT_EQ(shot.target, target->handle);
  ASSERT_NE(shot.attachmentId, 0);
  ExpectMarkerAt(target, static_cast<uint32_t>(shot.attachmentId), {0, 2, 20, 0});

  // No point without a live instance or on a segment the model lacks: the shot is unchanged.
  zyn::WeaponShotParams untouched;
  EXPECT_FALSE(zyn::WeaponComponent::AttachHitFromContact({{target->handle.slotIndex, 999}, 1, {}}, untouched));
  EXPECT_FALSE(zyn::WeaponComponent::AttachHitFromContact({target->handle, 7, {}}, untouched));
  EXPECT_FALSE(untouched.target.IsSet());
  EXPECT_EQ(untouched.attachmentId, 0);
}

TEST_F(AimTargets, AChosenAimPointWithATargetRecordAttachesSixTenthsOfTheWayToIt) {
  zyn::AimCandidate point;
  point.kind = zyn::kAimCandidateWithTarget;
  point.position = {0, 0, 10, 0};
  point.target = {target->handle, 1, {0, 5, 20, 0}};
  zyn::WeaponShotParams shot;
  shot.candidateFlag = 1;
  ASSERT_TRUE(zyn::WeaponComponent::AttachHitFromCandidate(point, shot));
  EXPECT_EQ(shot.target, target->handle);
  EXPECT_EQ(shot.candidateFlag, 0);
  ExpectMarkerAt(target, static_cast<uint32_t>(shot.attachmentId), {0, 3, 16, 0});

  // Other kinds of aim point attach nothing.
  point.kind = 1;
  zyn::WeaponShotParams other;
  other.candidateFlag = 1;
  EXPECT_FALSE(zyn::WeaponComponent::AttachHitFromCandidate(point, other));
  EXPECT_EQ(other.candidateFlag, 1);
  EXPECT_FALSE(other.target.IsSet());
}

}  // namespace aim_targets_test
