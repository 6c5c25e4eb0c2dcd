// The point others aim at on her: the aim point her state and the aimer's kind
// pick, as an offset from her position; (0, 0, 125) when none names a point.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/instance/Instance.h"
#include "engine/instance/componentcore/TransformComponent.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/combat/PlayerCombat.h"
#include "game/player/melee/MeleeOpponents.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"

namespace aim_point_offset_test {

using zyn::PlayerRecordField::kAimPoints;
using zyn::PlayerRecordField::kAimPointBytes;
using zyn::StateControlValue;
using zyn::Vector3;

constexpr StateControlValue True(int16_t entry) { return {entry, StateControlValue::kBool, 1, 0, 0}; }

class AimPointOffsetTest : public ::testing::Test {
 protected:
  // Prepares eight bone matrices and places her so that every offset is easy to predict: the bones
  // share her x and y and she stands at height 0, so x comes out as 0 and z as the bone's own
  // height.
  AimPointOffsetTest() {
    SetPoints(zyn::kPointSignedBone, 1);
    zyn::TransformComponentTable().Construct("TransformComponentArray");
    zyn::TransformComponent* transform = zyn::TransformComponent::Create(*p.hero);
    transform->AllocateMatrices(kBones, false);
    // Bone b stands 100 + 10 b above her, at (5, 5).
    for (uint32_t b = 0; b < kBones; ++b) {
      // The translation is in the fourth row of the matrix.
      transform->current[b].m[3][0] = 5.0f;
      transform->current[b].m[3][1] = 5.0f;
      transform->current[b].m[3][2] = 100.0f + 10.0f * static_cast<float>(b);
    }
    p.hero->position = {5, 5, 0, 0};
  }
  ~AimPointOffsetTest() override {
    // The entries may still point at values that were locals of the test body and are gone by now.
    // They are cleared while the rig still exists, since members are destroyed after this body has
    // run.
    p.Controller(0).Entry(kRaisedEntry).value = nullptr;
    p.Controller(1).Entry(zyn::kEntrySeizeTarget).value = nullptr;
    zyn::TransformComponentTable().Construct("TransformComponentArray");
  }
  // Aim points 6 to 11 name bones firstBone to firstBone + 5, all of the kind, in her
  // record as loading placed it.
  void SetPoints(uint8_t kind, int16_t firstBone) {
    // Writes straight into the placed record, so the next query sees the new points.
    uint8_t* record = p.placed->As<uint8_t>(0);
    for (int16_t i = 0; i < 6; ++i) {
      // Each point has its kind in byte 0 and a signed 16-bit bone number from byte 2 on, copied
      // with memcpy so that alignment does not matter. With firstBone 1, point 6 names bone 1 and
      // point 11 names bone 6.
      const uint32_t at = kAimPoints + i * kAimPointBytes;
      record[at] = kind;
      const int16_t bone = static_cast<int16_t>(firstBone + i);
      std::memcpy(record + at + 2, &bone, sizeof bone);
    }
  }
  // The height of the point of bone b.
  static float BoneHeight(int b) { return 100.0f + 10.0f * static_cast<float>(b); }

  static constexpr uint32_t kBones = 8;
  static constexpr int16_t kRaisedEntry = 500;
  test::PlayerStateControlRig p{test::kTwoStillControllers};
  // Refers into the rig, so it has to be declared after p.
  zyn::Player& player = *p.player;
};

TEST_F(AimPointOffsetTest, HerStateAndTheAimersKindPickThePoint) {
  const StateControlValue raised = True(kRaisedEntry);
  const StateControlValue seizable = True(zyn::kEntrySeizeTarget);
  ASSERT_NE(player.combat, nullptr);
  // She stands at height 0, so these two aimers are 10 above and 10 below her.
  zyn::Instance& above = p.rig.world.Add(600);
  above.position = {0, 0, 10, 0};
  zyn::Instance& below = p.rig.world.Add(601);
  below.position = {0, 0, -10, 0};
  struct Case {
    const char* what;
    int32_t kind;
    zyn::Instance* aimer;
    bool raisedEntry, seizeEntry, aimTargetMode;
    uint32_t pose;
    int bone;  // -1: (0, 0, 125)
  };
  // Bone n is named by aim point n + 5, so an expected bone 4 means point 9 and a height of 140.
  // Several rows switch on more than one thing to fix the order of precedence: the alternate pose
  // wins over aim-target mode and the seize entry, and aim-target mode wins over the seize entry.
  // Kind 2 gives the default by itself, yet a point once the raised entry is set.
  const Case cases[] = {
      {"body", 1, nullptr, false, false, false, 0, 1},
      {"kind 0", 0, nullptr, false, false, false, 0, 5},
      {"other kind", 2, nullptr, false, false, false, 0, -1},
      {"alternate pose", 1, nullptr, false, true, true, 0x40, 6},
      {"aim-target mode", 1, nullptr, false, true, true, 0, 2},
      {"seizable", 1, nullptr, false, true, false, 0, 3},
      {"raised, no aimer", 2, nullptr, true, false, false, 0, 4},
      {"raised, aimer above", 0, &above, true, false, false, 0, 4},
      {"raised, aimer below", 0, &below, true, false, false, 0, 5},
  };
  for (const Case& c : cases) {
    // Both entries are written for every case, set or null, so nothing carries over from the case
    // before.
    p.Controller(0).Entry(kRaisedEntry).value = c.raisedEntry ? &raised : nullptr;
    p.Controller(1).Entry(zyn::kEntrySeizeTarget).value = c.seizeEntry ? &seizable : nullptr;
    player.combat->flags = c.aimTargetMode ? zyn::PlayerCombat::kAimTargetMode : 0;
    player.poseFlags = c.pose;
    const Vector3 offset = player.GetAimPointOffset(c.kind, c.aimer);
    EXPECT_EQ(offset.x, 0.0f) << c.what;
    EXPECT_EQ(offset.z, c.bone < 0 ? 125.0f : BoneHeight(c.bone)) << c.what;
  }
  player.combat->flags = 0;
  player.poseFlags = 0;
}

TEST_F(AimPointOffsetTest, Query229AnswersTheBodyPointForNoAimer) {
  // The query answers with the address of a vector cast to its return type, so the result is cast
  // back before it is read. Bone 1 gives a height of 110.
  const auto* answer = reinterpret_cast<const Vector3*>(zyn::PlayerQuery(p.hero, 229));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer->z, BoneHeight(1));
}

TEST_F(AimPointOffsetTest, APointThatNamesNoMatrixGivesTheDefaultOffset) {
  struct Case {
    const char* what;
    uint8_t kind;
    int16_t firstBone;
  };
  // The pose has bones 0 to 7, so 8 is the first number past it. Since SetPoints fills six points
  // in a row, these cases give bones 8 to 13 and -7 to -2: whichever point is picked, none is
  // valid.
  const Case cases[] = {{"bone outside the pose", zyn::kPointSignedBone, static_cast<int16_t>(kBones)},
                        {"negative bone", zyn::kPointSignedBone, -7},
                        {"no segment with the key", zyn::kMarkerReferenceKey, 1},
                        {"unknown kind", 7, 1}};
  for (const Case& c : cases) {
    SetPoints(c.kind, c.firstBone);
    const Vector3 offset = player.GetAimPointOffset(1, nullptr);
    EXPECT_EQ(offset.x, 0.0f) << c.what;
    EXPECT_EQ(offset.z, 125.0f) << c.what;
  }
}

TEST_F(AimPointOffsetTest, AnUnsignedBoneReachesPastTheSignedRange) {
  zyn::Matrix out;
  zyn::MarkerReference point{zyn::kMarkerReferenceBone, 3};
  ASSERT_TRUE(zyn::ResolvePointSpecMatrix(&out, p.hero, point));
  // Bone 3 stands at 100 + 3 * 10 = 130.
  EXPECT_EQ(out.m[3][2], BoneHeight(3));
  point.index = -1;  // bone 65535 unsigned: outside the pose
  EXPECT_FALSE(zyn::ResolvePointSpecMatrix(&out, p.hero, point));
  // Bone 0 is within the pose, so only the null instance can make this fail.
  EXPECT_FALSE(zyn::ResolvePointSpecMatrix(&out, nullptr, {zyn::kPointSignedBone, 0}));
}

}  // namespace aim_point_offset_test
