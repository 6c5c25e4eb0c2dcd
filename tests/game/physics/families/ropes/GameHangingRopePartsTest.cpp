// The game's rope parts put an attach instance's body in its authored pose for the rope's
// set-up (its parent's placement when it has a parent) and give it back its own afterwards; an
// instance without a body is left alone.

#include "game/physics/families/ropes/GameHangingRopeParts.h"

#include <gtest/gtest.h>

#include "engine/instance/componentcore/InstanceComponents.h"
#include "engine/instance/units/IntroRecord.h"
#include "engine/physics/PhysicsBody.h"
#include "game/physics/RigidbodyComponent.h"
#include "game/physics/RigidbodyComponentArray.h"
#include "tests/support/InstanceFixtures.h"

namespace zyn {
namespace game_rope_parts {

void ExpectAt(const Vector3& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-4f);
  EXPECT_NEAR(v.y, y, 1e-4f);
  EXPECT_NEAR(v.z, z, 1e-4f);
}

class GameHangingRopePartsTest : public testing::Test {
 protected:
  GameHangingRopePartsTest() {
    // The component array is shared by the whole program, so it is built anew before each test and
    // again after it. GiveBody leaves a component pointing at body_, a member of this fixture,
    // which must not be found once the fixture is gone.
    ConstructRigidbodyComponentArray();
    hook_ = &world_.Add(40);
    // The instance at (5, 5, 5), its placement at (100, 0, 7) and the body at (1, 2, 3) all
    // differ, so each check tells which of them a pose was taken from.
    hook_->position = {5.0f, 5.0f, 5.0f, 0.0f};
    placed_.position[0] = 100.0f;
    placed_.position[2] = 7.0f;
    CreateIntroComponent(*hook_)->placementRecord = &placed_;
  }
  ~GameHangingRopePartsTest() override { ConstructRigidbodyComponentArray(); }
  void GiveBody() {
    body_.position = {1.0f, 2.0f, 3.0f, 0.0f};
    CreateRigidbodyComponent(*hook_, nullptr)->body = &body_;
  }

  ::test::InstanceWorld world_;
  Instance* hook_ = nullptr;
  IntroRecord placed_{};
  PhysicsBody body_{};
  GameHangingRopeParts parts_;
};

TEST_F(GameHangingRopePartsTest, TheBodyIsSetUpInItsAuthoredPoseAndGivenBackItsOwn) {
  GiveBody();
  const RememberedBodyPose pose = parts_.PoseForSetup(*hook_);
  ASSERT_EQ(pose.body, &body_);
  ExpectAt(pose.position, 1.0f, 2.0f, 3.0f);
  ExpectAt(hook_->position, 100.0f, 0.0f, 7.0f);
  ExpectAt(body_.position, 100.0f, 0.0f, 7.0f);
  parts_.RestorePose(*hook_, pose);
  ExpectAt(body_.position, 1.0f, 2.0f, 3.0f);
  // The instance ends at the body's remembered position, not at the (5, 5, 5) it had before
  // PoseForSetup.
  ExpectAt(hook_->position, 1.0f, 2.0f, 3.0f);
}

TEST_F(GameHangingRopePartsTest, AChildTakesItsParentsPlacement) {
  GiveBody();
  Instance& holder = world_.Add(41);
  IntroRecord holderPlaced{};
  holderPlaced.position[1] = -30.0f;
  CreateIntroComponent(holder)->placementRecord = &holderPlaced;
  hook_->parent = &holder;
  const RememberedBodyPose pose = parts_.PoseForSetup(*hook_);
  // The parent's placement replaces the child's own and is not added to it: the sum would be (100,
  // -30, 7).
  ExpectAt(body_.position, 0.0f, -30.0f, 0.0f);
  parts_.RestorePose(*hook_, pose);
  hook_->parent = nullptr;
  ExpectAt(body_.position, 1.0f, 2.0f, 3.0f);
}

TEST_F(GameHangingRopePartsTest, AnInstanceWithoutABodyStaysWhereItIs) {
  const RememberedBodyPose pose = parts_.PoseForSetup(*hook_);
  // A null body in the pose means that nothing was moved, and RestorePose must accept such a pose
  // and do nothing.
  EXPECT_EQ(pose.body, nullptr);
  ExpectAt(hook_->position, 5.0f, 5.0f, 5.0f);
  parts_.RestorePose(*hook_, pose);
  ExpectAt(hook_->position, 5.0f, 5.0f, 5.0f);
}

}  // namespace game_rope_parts
}  // namespace zyn
