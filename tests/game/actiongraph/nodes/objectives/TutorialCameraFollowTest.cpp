// A tutorial page's camera follow: the player's anchored camera looks at the page's target
// with its offset; a player without a camera and a target that is not there change nothing.

#include "game/actiongraph/nodes/objectives/TutorialCameraFollow.h"

#include <gtest/gtest.h>

#include "engine/camera/controllers/AnchoredCameraController.h"
#include "tests/engine/camera/CameraFixture.h"

namespace zyn::camera_test {
namespace {

constexpr uint32_t kPlayerId = 810;
constexpr uint32_t kTargetId = 811;

class TutorialCameraFollowTest : public CameraFixture {
 protected:
  TutorialCameraFollowTest()
      : player_(Owner(kPlayerId, true)), target_(Owner(kTargetId)), camera_(*Component(player_)) {
    anchored_ = new AnchoredCameraController(player_.handle);
    HandOverOptions options;
    HandOverResult result;
    camera_.Layer(1).Push(CameraStackEntry::Owning(anchored_, 0, camera_.baseState), options, &result);
  }

  Instance& player_;
  Instance& target_;
  CameraComponent& camera_;
  AnchoredCameraController* anchored_ = nullptr;
};

TEST_F(TutorialCameraFollowTest, TheAnchoredCamerasLookAtTheTargetWithTheOffset) {
  const Vector3 offset = {0.0f, 0.0f, 40.0f, 0.0f};
  EXPECT_TRUE(nodes::FollowTutorialTarget(player_, kTargetId, offset));
  EXPECT_EQ(anchored_->GetAnchorInstance(), &target_);
  EXPECT_FLOAT_EQ(anchored_->lookAtTargetOffset.GetValue().z, 40.0f) << "at once";
}

TEST_F(TutorialCameraFollowTest, NothingChangesWithoutATargetOrACamera) {
  EXPECT_FALSE(nodes::FollowTutorialTarget(player_, 0, {}));
  EXPECT_FALSE(nodes::FollowTutorialTarget(player_, 999, {}));
  EXPECT_EQ(anchored_->GetAnchorInstance(), nullptr);
  Instance& stranger = Owner(812);
  EXPECT_FALSE(nodes::FollowTutorialTarget(stranger, kTargetId, {})) << "no camera component";
}

}  // namespace
}  // namespace zyn::camera_test
