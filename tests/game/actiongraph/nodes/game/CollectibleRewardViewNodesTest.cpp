// The collectible view nodes: the hidden-area point of an instance whose model segments a
// fake gives, turned by the main view camera's yaw; and the view controller, which starts only
// on an object that has a body and a joint component and a player with a camera.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/components/CameraComponent.h"
#include "engine/core/math/Matrix.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/InstanceTransformParts.h"
#include "tests/engine/camera/CameraFixture.h"
#include "tests/game/actiongraph/nodes/NodeHarness.h"
#include "tests/support/InstanceFrameFakes.h"

namespace nodetest {
namespace collectible_reward_views {

using zyn::AGValue;

constexpr uint32_t kChestId = 700;
constexpr uint32_t kViewerId = 701;
constexpr int16_t kHiddenArea = 70;

class CollectibleRewardViewNodesTest : public zyn::camera_test::CameraFixture, public NodeHarness {
 protected:
  CollectibleRewardViewNodesTest() : chest_(world.Add(kChestId)), camera_(*Component(Owner(kViewerId), true, 0)) {
    chest_.position = {100.0f, 0.0f, 0.0f, 0.0f};
  }

  void SegmentAt(float x, float y, float z) {
    zyn::Matrix segment;
    segment.SetIdentity();
    segment.m[3][0] = x;
    segment.m[3][1] = y;
    segment.m[3][2] = z;
    transforms_.modelSegments[kHiddenArea] = segment;
  }
  /// The main camera turned by the yaw (radians) about the world's up axis.
  void CameraYaw(float yaw) {
    camera_.baseState.orientation = {0.0f, 0.0f, std::sin(yaw / 2.0f), std::cos(yaw / 2.0f)};
  }
  /// The hidden-area point the node sends; false when it sends none.
  bool HiddenArea(zyn::Vector3* out) {
    Rebuild(387, Record().U32(0, kChestId), 2, 1);
    Write(0, AGValue::Signal());
    Drain();
    if (sent.size() != 1) return false;
    *out = {sent[0].value.AsFloat(0), sent[0].value.AsFloat(1), sent[0].value.AsFloat(2), 0.0f};
    return true;
  }

  zyn::Instance& chest_;
  zyn::CameraComponent& camera_;
  ::test::FakeTransformParts transforms_;
  zyn::ScopedService<zyn::InstanceTransformParts> useTransforms_{zyn::InstanceTransformPartsSlot(), transforms_};
};

TEST_F(CollectibleRewardViewNodesTest, TheHiddenAreaIsTheSegmentsPlaceTurnedByTheCamerasYaw) {
  SegmentAt(110.0f, 0.0f, 5.0f);
  zyn::Vector3 at;
  ASSERT_TRUE(HiddenArea(&at));
  EXPECT_NEAR(at.x, 110.0f, 1e-3f) << "a camera looking along +Y leaves the segment where it is";
  EXPECT_NEAR(at.y, 0.0f, 1e-3f);
  EXPECT_NEAR(at.z, 5.0f, 1e-3f);

  CameraYaw(1.5707964f);
  ASSERT_TRUE(HiddenArea(&at));
  EXPECT_NEAR(at.x, 100.0f, 0.05f) << "a quarter turn carries the segment off the instance's x axis";
  EXPECT_NEAR(std::fabs(at.y), 10.0f, 0.05f);
  EXPECT_NEAR(at.z, 5.0f, 1e-3f) << "the turn is about the up axis";
}

TEST_F(CollectibleRewardViewNodesTest, WithoutTheSegmentOrTheInstanceNothingIsSent) {
  zyn::Vector3 at;
  EXPECT_FALSE(HiddenArea(&at)) << "no model segment 70";
  SegmentAt(110.0f, 0.0f, 0.0f);
  Rebuild(387, Record().U32(0, 999), 2, 1);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "no such instance";
}

TEST_F(CollectibleRewardViewNodesTest, TheViewControllerStartsOnlyOnAnObjectWithABodyAndStopsWhenTold) {
  Rebuild(386, Record().F32(0, 1.0f).F32(4, 1.0f).U32(8, kChestId).U32(12, 0).U32(16, kViewerId), 7, 2);
  Write(0, AGValue::Signal());
  Drain();
  EXPECT_TRUE(sent.empty()) << "the chest has no rigid body";
  Write(1, AGValue::Signal());
  Drain();
  EXPECT_EQ(Outputs(), (std::vector<uint32_t>{1}));
}

}  // namespace collectible_reward_views
}  // namespace nodetest
