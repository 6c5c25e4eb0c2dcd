// Aim pose blending: picking and interpolating the poses by heading, the look of a limb at the
// aim point and the mirrored rotation offsets.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/layered/bones/LimbController.h"
#include "engine/core/Ptr32.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/events/EventSystem.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/records/PlayerList.h"
#include "game/player/animation/AimPoseBlender.h"
#include "game/player/combat/PlayerCombat.h"
#include "tests/game/player/PlayerFixtures.h"
#include "tests/support/InstanceFixtures.h"

namespace test_player {
namespace aim_pose_blender_test {

using test::InstanceWorld;

// Checks how aim poses turn into limb controller settings, first by calling SelectPose and
// AimLimbAt directly and then through a whole Update on a created player. SelectPose takes a
// heading in radians, finds the neighbouring poses by their keys in degrees and leaves the blend
// in current. Update takes the aim point from the player's combat object and writes aim, weight,
// value and offset into the controller with the matching bone id. The pose tables are referred to
// by address, so they must stay alive and unmoved while a blender reads them.
constexpr float kDegrees = 0.017453292f;

// Only the z angle is set, in degrees; the other rotation entries stay zero. A flags value of 1
// marks a mirrored entry.
zyn::AimPoseBone Bone(int16_t id, float z, float weight, float value, uint8_t flags = 0) {
  zyn::AimPoseBone bone = {};
  bone.bone = id;
  bone.rotation[2] = z;
  bone.weight = weight;
  bone.value = value;
  bone.flags = flags;
  return bone;
}

// Poses at -90, 0 and 90 degrees, stored out of order; each with bone 5 (and bone 6 for 90).
struct PoseTable {
  PoseTable() {
    left = {Bone(5, 0.0f, 0.0f, 1.0f)};
    middle = {Bone(5, 0.0f, 0.5f, 2.0f)};
    right = {Bone(5, 90.0f, 1.0f, 4.0f), Bone(6, 30.0f, 1.0f, 1.0f)};
    // Built last, since each pose keeps the address of a bone vector's storage. Growing one of
    // those vectors afterwards, or copying the table and letting the first one go, would leave the
    // poses pointing at freed memory.
    poses = {Pose(90.0f, 1.0f, right), Pose(-90.0f, -1.0f, left), Pose(0.0f, 0.0f, middle)};
  }
  static zyn::AimPose Pose(float key, float value, const std::vector<zyn::AimPoseBone>& bones) {
    // The second layer value is twice the first, so a mix-up of the two shows in the expectations.
    return {key, {value, 2.0f * value}, zyn::Ptr32<const zyn::AimPoseBone>(bones.data()), static_cast<uint32_t>(bones.size())};
  }
  std::vector<zyn::AimPoseBone> left, middle, right;
  std::vector<zyn::AimPose> poses;
};

TEST(AimPoseBlenderTest, HeadingsPickAndInterpolateTheirNeighbouringPoses) {
  PoseTable table;
  zyn::AimPoseBlender blender(nullptr);
  blender.SelectPose(-120.0f * kDegrees, table.poses.data(), 3);  // below every key: the lowest
  EXPECT_FLOAT_EQ(blender.current.key, -90.0f);
  EXPECT_FLOAT_EQ(blender.current.layerValues[0], -1.0f);
  ASSERT_EQ(blender.current.bones.size(), 1u);

  blender.SelectPose(120.0f * kDegrees, table.poses.data(), 3);  // above every key: the highest
  EXPECT_FLOAT_EQ(blender.current.key, 90.0f);
  EXPECT_EQ(blender.current.bones.size(), 2u);

  // Zero lies exactly on the middle key, so the pair is 0 and 90 with t = 0. The entry list comes
  // from the upper pose, hence two bones: bone 5 blends to the middle pose's numbers, while bone
  // 6, missing there, is taken whole with its 30 degrees.
  blender.SelectPose(0.0f, table.poses.data(), 3);  // at a key: toward the next one with t = 0
  EXPECT_FLOAT_EQ(blender.current.layerValues[0], 0.0f);
  ASSERT_EQ(blender.current.bones.size(), 2u) << "the upper pose's entries";
  EXPECT_NEAR(blender.current.bones[0].rotation[2], 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(blender.current.bones[0].weight, 0.5f);
  EXPECT_FLOAT_EQ(blender.current.bones[1].rotation[2], 30.0f) << "an entry the lower pose lacks is the upper's";

  // Halfway between keys 0 and 90, so t = 0.5. Bone 5 goes from 0 to 90 degrees, from weight 0.5
  // to 1 and from value 2 to 4, giving 45, 0.75 and 3.
  blender.SelectPose(45.0f * kDegrees, table.poses.data(), 3);
  EXPECT_NEAR(blender.current.key, 45.0f, 1e-4f);
  EXPECT_NEAR(blender.current.layerValues[0], 0.5f, 1e-5f);
  EXPECT_NEAR(blender.current.layerValues[1], 1.0f, 1e-5f);
  EXPECT_NEAR(blender.current.bones[0].rotation[2], 45.0f, 0.01f);
  EXPECT_NEAR(blender.current.bones[0].weight, 0.75f, 1e-5f);
  EXPECT_NEAR(blender.current.bones[0].value, 3.0f, 1e-5f);

  // Sorted storage gives the same pose.
  std::vector<zyn::AimPose> sorted = {table.poses[1], table.poses[2], table.poses[0]};
  zyn::AimPoseBlender other(nullptr);
  other.SelectPose(45.0f * kDegrees, sorted.data(), 3);
  EXPECT_EQ(other.current.key, blender.current.key);
  EXPECT_EQ(other.current.bones[0].rotation[2], blender.current.bones[0].rotation[2]);
  // Comparisons with NaN are false, so the search finds no upper key and ends on the highest pose,
  // as for a heading above the range.
  other.SelectPose(std::nanf(""), sorted.data(), 3);  // no key exceeds it: the highest
  EXPECT_FLOAT_EQ(other.current.key, 90.0f);
}

TEST(AimPoseBlenderTest, ALimbLooksAtThePointAroundTheUpVector) {
  InstanceWorld world;
  zyn::Instance& hero = world.Add(1);
  hero.position = {0.0f, 0.0f, 0.0f, 0.0f};
  zyn::LimbController controller;
  // Row 1 of the aim is the unit vector from the aim point to the bone: (0, 10, 0) becomes (0, 1,
  // 0). Row 0 is that crossed with the up vector, (1, 0, 0), so the whole result is the identity.
  zyn::AimLimbAt(hero, controller, {0.0f, -10.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f});
  const float expected[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (uint32_t r = 0; r < 3; ++r) {
    for (uint32_t c = 0; c < 3; ++c) EXPECT_NEAR(controller.aim.m[r][c], expected[r][c], 1e-5f) << r << c;
  }
  // Point and bone coincide, so there is no length to divide by. The aim then takes -y as its
  // axis, which flips row 0 to -x as well.
  zyn::AimLimbAt(hero, controller, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f});  // on the bone
  EXPECT_NEAR(controller.aim.m[1][1], -1.0f, 1e-6f);
  EXPECT_NEAR(controller.aim.m[0][0], -1.0f, 1e-6f);
}

// A player whose blender drives three limb controllers (bones 5 to 7) from her combat
// object's aim point.
class AimPoseBlenderPlayerTest : public testing::Test {
 protected:
  AimPoseBlenderPlayerTest() {
    zyn::InitEventSystem();
    // The player list is global, so it is emptied before the player is created and again in the
    // destructor; an entry left behind would reach the next test.
    zyn::GetPlayerList().Clear();
    hero = &world.Add(3, &zyn::PlayerMessage, &zyn::PlayerQuery);
    // The record has to be on the instance before PlayerCreation, which builds the player from it.
    record.Attach(*hero);
    player = zyn::PlayerCreation(hero);
    for (uint32_t n = 0; n < 3; ++n) {
      controllers[n].bone = static_cast<int16_t>(5 + n);
      blender.controllers.push_back(&controllers[n]);
    }
  }
  ~AimPoseBlenderPlayerTest() override { zyn::GetPlayerList().Clear(); }

  InstanceWorld world;
  PlayerRecordBytes record;
  zyn::Instance* hero = nullptr;
  zyn::Player* player = nullptr;
  // Declared ahead of the blender, which keeps pointers to these three and must not outlive them.
  zyn::LimbController controllers[3];
  zyn::AimPoseBlender blender{nullptr};
};

TEST_F(AimPoseBlenderPlayerTest, HerLimbsLookAtHerCombatObjectsAimPoint) {
  ASSERT_NE(player, nullptr);
  ASSERT_NE(player->combat, nullptr);
  std::vector<zyn::AimPoseBone> bones = {Bone(5, 0.0f, 0.8f, 1.5f)};
  const std::vector<zyn::AimPose> poses = {PoseTable::Pose(0.0f, 0.25f, bones)};
  const zyn::AimPoseDefinition definition = {0, 0.0f, 0.0f, 0, -1, zyn::Ptr32<const zyn::AimPose>(poses.data()), 1};
  hero->position = {0.0f, 0.0f, 0.0f, 0.0f};
  // The fixture builds the blender with no instance because the hero does not exist yet at that
  // point, so the tests that use it set her here.
  blender.instance = hero;
  const struct {
    float aimY;
    float lookY;  // the controller's aim axis: from the aim point toward her bone
  } cases[] = {{-100.0f, 1.0f}, {100.0f, -1.0f}};
  for (const auto& c : cases) {
    // Update reads the aim point afresh, so moving it to the other side of her bone flips the sign
    // of the axis on the next call.
    player->combat->aimTarget.aimPoint = {0.0f, c.aimY, 0.0f, 0.0f};
    blender.Update(nullptr, &definition);
    EXPECT_NEAR(controllers[0].aim.m[1][1], c.lookY, 1e-5f) << c.aimY;
  }

  zyn::Instance& stranger = world.Add(4);  // no player: no aim point to follow
  zyn::AimPoseBlender unowned(&stranger);
  unowned.controllers.push_back(&controllers[1]);
  unowned.Update(nullptr, &definition);
  // Without a player Update stops before storing the definition, and the controller keeps its
  // default mode.
  EXPECT_EQ(unowned.definition, nullptr);
  EXPECT_EQ(controllers[1].mode, zyn::LimbController{}.mode);
}

TEST_F(AimPoseBlenderPlayerTest, MirroredEntriesTurnTheirOffsetThroughTheMirrorFrame) {
  ASSERT_NE(player, nullptr);
  // Bone 5 is mirrored with no rotation, while bones 6 and 7 share 40 degrees and differ only in
  // the mirror bit. Comparing 6 with 7 therefore isolates the mirroring.
  std::vector<zyn::AimPoseBone> bones = {Bone(5, 0.0f, 0.8f, 1.5f, 1), Bone(6, 40.0f, 1.0f, 1.0f, 1),
                                         Bone(7, 40.0f, 1.0f, 1.0f, 0)};
  const std::vector<zyn::AimPose> poses = {PoseTable::Pose(0.0f, 0.25f, bones)};  // data lies in the low heap
  zyn::AimPoseDefinition definition = {0, 0.0f, 0.0f, 0, -1, zyn::Ptr32<const zyn::AimPose>(poses.data()), 1};
  blender.instance = hero;
  player->combat->aimTarget.aimPoint = {0.0f, -100.0f, 0.0f, 0.0f};
  blender.Update(nullptr, &definition);
  EXPECT_EQ(blender.ikActive, 0u) << "no target: the chain blends out";
  EXPECT_EQ(controllers[0].mode, zyn::LimbController::kModeWeighted);
  EXPECT_FLOAT_EQ(controllers[0].weight, 0.8f);
  EXPECT_FLOAT_EQ(controllers[0].value, 1.5f);
  for (uint32_t r = 0; r < 3; ++r) {
    // A zero rotation is the identity, and turning the identity through the mirror frame and back
    // gives the identity again, so the mirror bit has no effect on bone 5.
    for (uint32_t c = 0; c < 3; ++c) EXPECT_NEAR(controllers[0].offset.m[r][c], r == c ? 1.0f : 0.0f, 1e-5f);
  }
  // The same angles with and without the mirror bit give different offsets: G' F G, not F.
  float difference = 0.0f;
  for (uint32_t r = 0; r < 3; ++r) {
    for (uint32_t c = 0; c < 3; ++c) difference += std::fabs(controllers[1].offset.m[r][c] - controllers[2].offset.m[r][c]);
  }
  EXPECT_GT(difference, 0.1f);
  zyn::Matrix plain;
  // The unmirrored bone 7 should carry the plain rotation, built here from the same 40 degrees
  // turned into radians.
  plain.FromEuler(zyn::Euler{0.0f, 0.0f, 40.0f * kDegrees, 0});
  EXPECT_NEAR(controllers[2].offset.m[0][1], plain.m[0][1], 1e-5f);
}

}  // namespace aim_pose_blender_test
}  // namespace test_player
