// The limb-lock target callbacks: the snap onto a static or box surface along her heading, and
// the animated-pose target with her hand offset, the reach test and the final adjustment.
#include <gtest/gtest.h>

#include <vector>

#include "engine/anim/ik/LimbLockAnimatedPose.h"
#include "engine/anim/ik/LimbLockController.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/handlers/markup/LimbTargetProbes.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/support/RayWorld.h"

namespace limb_target_probes_test {

using test_activities::ActivityRig;
using test_activities::Near;

TEST(LimbTargetProbes, SnapMovesTheBoneOntoBoxesAlongHerHeading) {
  zyn::Instance hero;
  hero.rotation.z = 0.0f;  // her heading's direction is (0, -1, 0)
  const zyn::Vector3 bone = {0, 0, 50, 0};
  struct Case {
    const char* what;
    int shape;  // 0 none, 1 box, 2 sphere, 3 thin box
    zyn::Vector3 at;
    zyn::Vector3 expected;
  };
  const Case cases[] = {
      {"nothing within 10", 0, {}, bone},
      {"a box 7 ahead", 1, {0, -12, 50, 0}, {0, -7, 50, 0}},
      {"a thin box 9 behind", 3, {0, 8, 50, 0}, {0, 9, 50, 0}},
      {"a box beyond the reach", 1, {0, -20, 50, 0}, bone},
      {"another kind of shape", 2, {0, -8, 50, 0}, bone},
  };
  zyn::Instance crate;  // owns the shapes
  for (const Case& c : cases) {
    test::RayWorld rays;
    if (c.shape == 1) rays.AddBox(c.at, {5, 5, 5, 0}, &crate);
    if (c.shape == 2) rays.AddSphere(c.at, 2.0f, &crate);
    if (c.shape == 3) rays.AddBox(c.at, {5, 1, 5, 0}, &crate);
    rays.Settle();
    EXPECT_TRUE(Near(zyn::LimbTarget::SnapPointToSurface(hero, bone), c.expected, 1e-3f)) << c.what;
  }
  // A lock without an end bone has nothing to snap.
  zyn::LimbLockOwner owner;
  owner.instance = &hero;
  const zyn::GenericLimbLockController lock(owner, nullptr);
  EXPECT_TRUE(Near(zyn::LimbTarget::SnapToSurface(lock), {0, 0, 0, 0}));
}

// An animated pose that answers a fixed pair, reaches when told to at the pair's midpoint, and
// raises every final target by 1.
class FixedPose final : public zyn::LimbLockAnimatedPose {
 public:
  bool TargetPair(const zyn::GenericLimbLockController&, zyn::Vector3* a, zyn::Vector3* b) override {
    *a = first;
    *b = second;
    return hasPair;
  }
  bool Reach(const zyn::GenericLimbLockController&, const zyn::Vector3& a, const zyn::Vector3& b,
             const zyn::Vector3& u, zyn::Vector3* point) override {
    asked.push_back({a, b});
    up = u;
    *point = {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2, 0};
    return reaches;
  }
  void FinalAdjust(const zyn::GenericLimbLockController&, zyn::Vector3* target) override { target->z += 1.0f; }
  zyn::Vector3 first = {10, 0, 0, 0}, second = {20, 0, 0, 0}, up = {};
  bool hasPair = true, reaches = true;
  std::vector<std::pair<zyn::Vector3, zyn::Vector3>> asked;
};

TEST(LimbTargetProbes, AnimatedBoneReachesThePairWithHerHandOffset) {
  ActivityRig rig;
  rig.player->handOffset = {0, 4, 0, 0};
  zyn::LimbLockOwner owner;
  owner.instance = rig.hero;
  const zyn::GenericLimbLockController lock(owner, nullptr);
  {
    // The least pose has no pair: no target.
    EXPECT_TRUE(Near(zyn::LimbTarget::GetAnimatedBone(lock), {0, 0, 0, 0}));
  }
  FixedPose pose;
  zyn::ScopedService<zyn::LimbLockAnimatedPose> use(zyn::LimbLockAnimatedPoseSlot(), pose);
  EXPECT_TRUE(Near(zyn::LimbTarget::GetAnimatedBone(lock), {15, 0, 1, 0}));  // switch off: the pair as posed
  ASSERT_EQ(pose.asked.size(), 1u);
  EXPECT_TRUE(Near(pose.up, {0, 0, 1, 0}));  // her up axis
  zyn::LimbTarget::SetHandOffsetSwitch(true);
  zyn::LimbTarget::GetAnimatedBone(lock);
  zyn::LimbTarget::SetHandOffsetSwitch(false);
  ASSERT_EQ(pose.asked.size(), 2u);
  EXPECT_TRUE(Near(pose.asked[1].first, {10, 4, 0, 0}));   // the offset added to the first
  EXPECT_TRUE(Near(pose.asked[1].second, {20, -4, 0, 0}));  // and taken from the second
  pose.reaches = false;  // out of reach: zero, then the final adjustment
  EXPECT_TRUE(Near(zyn::LimbTarget::GetAnimatedBone(lock), {0, 0, 1, 0}));
  pose.hasPair = false;
  pose.asked.clear();
  EXPECT_TRUE(Near(zyn::LimbTarget::GetAnimatedBone(lock), {0, 0, 1, 0}));
  EXPECT_TRUE(pose.asked.empty());
}

}  // namespace limb_target_probes_test
