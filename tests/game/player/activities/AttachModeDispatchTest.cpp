// The attach preparation: the mode from entry 133 or 123, the published height of the grab
// link's point, the target stamp, and the proxy's ground tilt by entry 555.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Euler.h"
#include "engine/core/math/Quaternion.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/activities/markup/AttachModeDispatch.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FacingMarkupManager.h"
#include "tests/game/player/activities/FakeLinkNetwork.h"
#include "tests/game/player/activities/FakePhysicsWorld.h"
#include "tests/game/player/activities/ScriptedContactProbes.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"
#include "tests/support/MarkupFixtures.h"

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
    network.role.netPlayers = networked;
    rig.SetValue(123, zyn::StateControlValue::kEnum, 600);
    zyn::AttachMode_PreEnter(rig.sc);
    EXPECT_EQ(network.sent.size(), networked ? 1u : 0u);
    EXPECT_EQ(network.applied, networked ? 1 : 0);
    EXPECT_EQ(network.committed, networked ? 1 : 0);
  }
}

// Entry 113 re-tests the live grab link's markup, entry 112 her target (after the set-up);
// the result before goes to the previous result.
TEST(AttachMode, RetestsTheContactsTheStateAsksFor) {
  constexpr uint32_t kVerticalKind = 0x4000000;
  struct Case {
    const char* what;
    bool retestLink, retestTarget;
    uint32_t flags;  // of the markup
    bool upright;    // its one segment stands straight up
    bool ledgeHolds, canReach;
    int32_t result;  // 9: untouched
    size_t ledgeTests;
  };
  const Case cases[] = {
      {"no re-test asked", false, false, 0x40000000u, false, true, false, 9, 0},
      {"a grab-link ledge that holds", true, false, 0x40000000u, false, true, false, 0, 1},
      {"a grab-link ledge that fails", true, false, 0x40000000u, false, false, false, 1, 1},
      {"a near-vertical target", false, true, kVerticalKind, true, false, false, 0, 0},
      {"a target in reach", false, true, 0, false, false, true, 0, 0},
      {"a target out of reach", false, true, 0, false, false, false, 2, 0},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    test_traversal::ScriptedTraversalHost host;
    zyn::ScopedService<zyn::TraversalHost> use(zyn::TraversalHostSlot(), host);
    test_activities::ScriptedProbes probes;
    zyn::ScopedService<zyn::MarkupContactProbes> useProbes(zyn::MarkupContactProbesSlot(), probes);
    host.ledgeHolds = c.ledgeHolds;
    probes.reach = c.canReach;
    test::MarkupDataBlock level({{0, 0, 100}, {100, 0, 100}});
    test::MarkupDataBlock upright({{0, 0, 100}, {0, 0, 0}});
    zyn::Markup markup = test::MarkupOver(c.upright ? upright : level, c.flags);
    rig.player->locomotion.grabLink.markup = &markup;
    rig.player->markup = &markup;
    rig.SetValue(123, zyn::StateControlValue::kEnum, 600);
    rig.SetBool(113, c.retestLink);
    rig.SetBool(112, c.retestTarget);
    rig.player->contactResult = 9;
    zyn::AttachMode_PreEnter(rig.sc);
    EXPECT_EQ(rig.player->contactResult, c.result) << c.what;
    if (c.result != 9) {
      EXPECT_EQ(rig.player->previousContactResult, 9) << c.what;
    }
    EXPECT_EQ(host.ledgeTests.size(), c.ledgeTests) << c.what;
  }
}

// Only mode 621 re-tests her target as a standing ledge.
TEST(AttachMode, TheTargetRetestOfMode621IsOfAStandingLedge) {
  for (int32_t mode : {600, 621}) {
    ActivityRig rig;
    test_traversal::ScriptedTraversalHost host;
    zyn::ScopedService<zyn::TraversalHost> use(zyn::TraversalHostSlot(), host);
    test::MarkupDataBlock block({{0, 0, 100}, {100, 0, 100}});
    zyn::Markup markup = test::MarkupOver(block, 0x40000000u);
    rig.player->markup = &markup;
    rig.SetValue(123, zyn::StateControlValue::kEnum, static_cast<uint32_t>(mode));
    rig.SetBool(112, true);
    zyn::AttachMode_PreEnter(rig.sc);
    ASSERT_FALSE(host.ledgeTests.empty()) << mode;
    EXPECT_EQ(host.ledgeTests.back(), mode == 621) << mode;
  }
}

// The stamp follows her current target, not the candidate a set-up takes it from: the
// set-up that makes the candidate her target stamps the attach; run again, with her target
// unchanged, it stamps nothing.
// Mode 627 (the offset attach pose) and mode 232 (the candidate taken as it is) both take it.
TEST(AttachMode, ASetUpThatGivesHerATargetStampsTheAttach) {
  for (const uint32_t mode : {627u, 232u}) {
    ActivityRig rig;
    test::MarkupDataBlock block({{0, 0, 100}, {100, 0, 100}});
    zyn::Markup markup = test::MarkupOver(block, 0);
    rig.player->candidateTarget.markup = &markup;
    rig.SetValue(123, zyn::StateControlValue::kEnum, mode);
    constexpr uint32_t kOldStamp = 0xFFFFu;
    for (const bool stamped : {true, false}) {
      rig.sc->work.activity.attachPreEnterStamp = kOldStamp;
      zyn::AttachMode_PreEnter(rig.sc);
      EXPECT_EQ(rig.player->GetTarget(), &markup) << mode;
      EXPECT_EQ(rig.sc->work.activity.attachPreEnterStamp != kOldStamp, stamped) << mode;
    }
  }
}

// Mode 232 leaves the end pose the state gave her: only her target changes.
TEST(AttachMode, Mode232KeepsHerEndPose) {
  ActivityRig rig;
  test::MarkupDataBlock block({{0, 0, 100}, {100, 0, 100}});
  zyn::Markup markup = test::MarkupOver(block, 0);
  rig.player->candidateTarget.markup = &markup;
  rig.player->candidateTarget.point = {40.0f, 0.0f, 100.0f, 0.0f};
  const zyn::Vector3 kEnd = {7.0f, 8.0f, 9.0f, 0.0f};
  rig.player->endPosition = kEnd;
  rig.SetValue(123, zyn::StateControlValue::kEnum, 232);
  zyn::AttachMode_PreEnter(rig.sc);
  EXPECT_EQ(rig.player->GetTarget(), &markup);
  EXPECT_TRUE(test_activities::Near(rig.player->endPosition, kEnd));
}

// Entry 122 fills a grab link that is not live from her grab candidates, the first two markup
// contacts of her frame: the second only when its surface faces her heading more closely. The
// link takes the contact's markup, its point's position along its segment, the markup's flags
// and the contact value; the published height follows the link chosen.
TEST(AttachMode, Entry122FillsTheGrabLinkFromTheBetterFacingCandidate) {
  const zyn::Vector3 kFacingHer = {0.0f, -1.0f, 0.0f, 0.0f};  // along her heading 0
  const zyn::Vector3 kAcross = {1.0f, 0.0f, 0.0f, 0.0f};
  constexpr int kNone = -1;
  struct Case {
    const char* what;
    bool choose;           // entry 122 holds true
    bool linkLive;         // the grab link already holds a markup
    int32_t contacts;      // her frame's stored contacts
    zyn::Vector3 first, second;
    int chosen;            // 0 or 1: the candidate the link takes; kNone: the link untouched
  };
  const Case cases[] = {
      {"not asked", false, false, 2, kFacingHer, kFacingHer, kNone},
      {"no candidate", true, false, 0, kFacingHer, kFacingHer, kNone},
      {"a live link is kept", true, true, 2, kAcross, kFacingHer, kNone},
      {"the first alone", true, false, 1, kAcross, kFacingHer, 0},
      {"the second faces her more", true, false, 2, kAcross, kFacingHer, 1},
      {"the first faces her more", true, false, 2, kFacingHer, kAcross, 0},
      {"a tie keeps the first", true, false, 2, kAcross, kAcross, 0},
  };
  for (const Case& c : cases) {
    ActivityRig rig;
    test::MarkupDataBlock lowBlock({{0, 0, 100}, {100, 0, 100}});
    test::MarkupDataBlock highBlock({{0, 50, 160}, {0, 150, 160}});
    test::MarkupDataBlock heldBlock({{0, 0, 10}, {10, 0, 10}});
    zyn::Markup low = test::MarkupOver(lowBlock, 0x10u);
    zyn::Markup high = test::MarkupOver(highBlock, 0x20u);
    zyn::Markup held = test::MarkupOver(heldBlock, 0);
    zyn::PlayerMarkupContact* contacts = rig.player->markupContacts.contacts;
    contacts[0].markup = &low;
    contacts[0].point = {25.0f, 0.0f, 100.0f, 0.0f};
    contacts[0].facing = c.first;
    contacts[1].markup = &high;
    contacts[1].point = {0.0f, 125.0f, 160.0f, 0.0f};
    contacts[1].facing = c.second;
    rig.player->contactCount = c.contacts;
    zyn::MarkupLink& link = rig.player->locomotion.grabLink;
    if (c.linkLive) link.SetFromMarkup(&held, 0.5f, {5.0f, 0.0f, 10.0f, 0.0f}, 0, 7.0f);
    rig.SetBool(122, c.choose);
    rig.SetValue(123, zyn::StateControlValue::kEnum, 600);
    zyn::AttachMode_PreEnter(rig.sc);
    const float kBefore = c.linkLive ? 10.0f : 0.0f;
    if (c.chosen == kNone) {
      EXPECT_EQ(link.markup, c.linkLive ? &held : nullptr) << c.what;
      EXPECT_FLOAT_EQ(link.point.z, kBefore) << c.what;
      continue;
    }
    const bool second = c.chosen == 1;
    EXPECT_EQ(link.markup, second ? &high : &low) << c.what;
    EXPECT_FLOAT_EQ(link.position, second ? 0.75f : 0.25f) << c.what;
    EXPECT_EQ(link.flags, second ? 0x20u : 0x10u) << c.what;
    EXPECT_FLOAT_EQ(link.value, zyn::MarkupLink::kContactValue) << c.what;
    EXPECT_FALSE(link.owner.IsSet()) << c.what;  // a world markup
    EXPECT_FLOAT_EQ(zyn::activity::OwnerFloat(*rig.hero, "markup_to_tnode_deltaz"), second ? 160.0f : 100.0f) << c.what;
  }
}

// Modes 607, 624 and 626 take her candidate as her target and give her end pose the attach
// point, facing into the target's surface, or along her own heading where entry 125 holds false
// (an entry 125 of another type still faces the surface).
TEST(AttachMode, FacingModesAcquireTheCandidateAndFaceItsSurface) {
  constexpr float kHeading = 0.5f;
  enum Entry125 { kAbsent, kTrue, kFalse, kNotABool };
  const zyn::Vector3 kOutward = {0.6f, 0.8f, 0.0f, 0.0f};
  test_activities::FacingMarkupManager markups(kOutward);
  for (int32_t mode : {607, 624, 626}) {
    for (Entry125 entry : {kAbsent, kTrue, kFalse, kNotABool}) {
      ActivityRig rig;
      test::MarkupDataBlock block({{0, 0, 100}, {100, 0, 100}});
      zyn::Markup markup = test::MarkupOver(block, 0);
      rig.player->candidateTarget.markup = &markup;
      rig.player->candidateTarget.point = {40.0f, 0.0f, 100.0f, 0.0f};
      rig.player->candidateTarget.parameter = 0.4f;
      rig.hero->rotation.z = kHeading;
      if (entry == kTrue || entry == kFalse) rig.SetBool(125, entry == kTrue);
      if (entry == kNotABool) rig.SetInt(125, 0);
      rig.SetValue(123, zyn::StateControlValue::kEnum, static_cast<uint32_t>(mode));
      zyn::AttachMode_PreEnter(rig.sc);
      const std::string what = std::to_string(mode) + " entry 125 case " + std::to_string(entry);
      EXPECT_EQ(rig.player->GetTarget(), &markup) << what;
      EXPECT_FLOAT_EQ(rig.player->endPosition.x, 40.0f) << what;
      EXPECT_FLOAT_EQ(rig.player->endPosition.z, 100.0f) << what;
      const zyn::Vector3 forward = zyn::QuaternionRotate(rig.player->endRotation, {0.0f, -1.0f, 0.0f, 0.0f});
      zyn::Vector3 expected = zyn::DirectionFromHeading(kHeading);
      if (entry != kFalse) {
        expected = {-kOutward.x, -kOutward.y, 0.0f, 0.0f};
      }
      EXPECT_NEAR(forward.x, expected.x, 1e-5f) << what;
      EXPECT_NEAR(forward.y, expected.y, 1e-5f) << what;
    }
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
