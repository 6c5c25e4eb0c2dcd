// The attach preparation: the mode from entry 133 or 123, the published height of the grab
// link's point, the target stamp, and the proxy's ground tilt by entry 555.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/math/Euler.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/AttachModeDispatch.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeLinkNetwork.h"
#include "tests/game/player/activities/FakePhysicsWorld.h"

namespace attach_mode_test {

using test_activities::ActivityRig;
using test_activities::BoundHandler;
using test_activities::FakePhysicsWorld;
using test_activities::Role;

TEST(AttachMode, EntriesAreBoundInControllerZero) {
  EXPECT_EQ(BoundHandler(0, 25, Role::kPreEnter), &zyn::AttachMode_PreEnter);
  EXPECT_EQ(BoundHandler(0, 26, Role::kExit), &zyn::AttachMode_Exit26);
  EXPECT_EQ(BoundHandler(0, 247, Role::kUpdate), &zyn::ProxyAlign_Update);
}

TEST(AttachMode, ModesWithoutASetUpRunNothing) {
  for (int32_t mode : {0, 600, 606, 612, 999}) EXPECT_EQ(zyn::FindAttachSetup(mode), nullptr) << mode;
}

// Mode 600 runs no set-up, but the height is still published; a target that stays the same
// leaves the stamp alone.
TEST(AttachMode, PublishesTheGrabPointHeight) {
  ActivityRig rig;
  rig.SetValue(133, zyn::StateControlValue::kInt, 600);  // not enumerated: ignored
  rig.SetValue(123, zyn::StateControlValue::kEnum, 600);
  rig.hero->position.z = 40.0f;
  rig.player->locomotion.grabLink.point = {0.0f, 0.0f, 125.0f, 0.0f};
  rig.sc->work.activity.attachPreEnterStamp = 7;
  zyn::AttachMode_PreEnter(rig.sc);
  EXPECT_FLOAT_EQ(zyn::activity::OwnerFloat(*rig.hero, "markup_to_tnode_deltaz"), 85.0f);
  EXPECT_EQ(rig.sc->work.activity.attachPreEnterStamp, 7u);
}

// With a network object the grab link goes out and the replicated one is applied before the
// set-up, and what the set-up changed is committed after it.
TEST(AttachMode, ANetworkedPlayerReplicatesAndCommits) {
  for (bool networked : {false, true}) {
    ActivityRig rig;
    test_activities::FakeNetwork network;
    zyn::ScopedService<zyn::PlayerLinkNetwork> use(zyn::PlayerLinkNetworkSlot(), network);
    network.networked = networked;
    rig.SetValue(123, zyn::StateControlValue::kEnum, 600);
    zyn::AttachMode_PreEnter(rig.sc);
    EXPECT_EQ(network.sent.size(), networked ? 1u : 0u);
    EXPECT_EQ(network.applied, networked ? 1 : 0);
    EXPECT_EQ(network.committed, networked ? 1 : 0);
  }
}

TEST(AttachMode, ProxyTiltsByTheGroundSlopeOnlyForMode615) {
  struct Case {
    const char* what;
    int32_t mode;
    size_t orientations;
  };
  const Case cases[] = {{"612 leaves it", 612, 0}, {"absent leaves it", -1, 0}, {"615 tilts", 615, 1}};
  for (const Case& c : cases) {
    ActivityRig rig;
    FakePhysicsWorld physics;
    physics.hasProxy = true;
    physics.proxyAngles = {10.0f, 20.0f, 30.0f, 0.0f};
    if (c.mode >= 0) rig.SetInt(555, c.mode);
    zyn::ProxyAlign_Update(rig.sc);
    EXPECT_EQ(physics.orientations.size(), c.orientations) << c.what;
  }
}

TEST(AttachMode, TiltAddsTheSlopeToTheStoredAngles) {
  ActivityRig rig;
  FakePhysicsWorld physics;
  physics.hasProxy = true;
  physics.proxyAngles = {10.0f, 20.0f, 30.0f, 0.0f};
  zyn::ProxyAlign_TiltToGround(rig.sc);
  ASSERT_EQ(physics.orientations.size(), 1u);
  // Flat ground: the stored angles unchanged.
  zyn::Quaternion expected;
  expected.FromEuler({10.0f * 0.017453292f, 20.0f * 0.017453292f, 30.0f * 0.017453292f, zyn::kEulerOrderDefault});
  expected.Normalize();
  const zyn::Quaternion& q = physics.orientations[0];
  EXPECT_NEAR(std::fabs(q.x * expected.x + q.y * expected.y + q.z * expected.z + q.w * expected.w), 1.0f, 1e-5f);
  // Without a proxy: nothing.
  physics.hasProxy = false;
  zyn::ProxyAlign_TiltToGround(rig.sc);
  EXPECT_EQ(physics.orientations.size(), 1u);
}

}  // namespace attach_mode_test
