// The player's traversal host answers the search from her record: her controllers' entries
// and time in state, her target with her attachment, her pending markup, her velocities and
// stick, her crouch cover, and her authority by her network object and control.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/services/PlayerLinkNetwork.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/traversal/TraversalHost.h"
#include "tests/game/player/activities/ActivityRig.h"
#include "tests/game/player/activities/FakeLinkNetwork.h"

namespace player_traversal_host_test {

using test_activities::ActivityRig;
using test_activities::Near;
using zyn::Vector3;

TEST(PlayerTraversalHost, AnswersFromHerRecord) {
  ActivityRig rig;
  zyn::TraversalHost& host = zyn::GetTraversalHost();
  zyn::Instance& her = *rig.hero;

  // Her first controller's entries and time in state.
  rig.SetFloat(119, 2.5f);
  rig.SetInt(155, 4);
  rig.SetBool(126, true);
  float f = 0.0f;
  int32_t i = 0;
  bool b = false;
  EXPECT_TRUE(host.EntryFloat(her, 0, 119, &f));
  EXPECT_TRUE(host.EntryInt(her, 0, 155, &i));
  EXPECT_TRUE(host.EntryBool(her, 0, 126, &b));
  EXPECT_EQ(f, 2.5f);
  EXPECT_EQ(i, 4);
  EXPECT_TRUE(b);
  EXPECT_FALSE(host.EntryFloat(her, 0, 120, &f));  // no value
  rig.sc->timeInState = 7.0f;
  EXPECT_EQ(host.TimeInState(her), 7.0f);

  // Her target and attachment; the normal comes back even without a target.
  zyn::TraversalTarget target;
  rig.player->locomotion.attachNormal = {0.0f, 1.0f, 0.0f, 0.0f};
  EXPECT_FALSE(host.Target(her, &target));
  EXPECT_TRUE(Near(target.attachNormal, {0.0f, 1.0f, 0.0f, 0.0f}));
  zyn::Markup held, pending;
  rig.player->markup = &held;
  rig.player->attachParameter = 1.5f;
  rig.player->attachPoint = {1.0f, 2.0f, 3.0f, 0.0f};
  ASSERT_TRUE(host.Target(her, &target));
  EXPECT_EQ(target.markup, &held);
  EXPECT_EQ(target.position, 1.5f);
  EXPECT_TRUE(Near(target.attachPoint, {1.0f, 2.0f, 3.0f, 0.0f}));
  EXPECT_FALSE(host.HasPendingMarkup(her));
  rig.player->pendingLedgeMarkup = &pending;
  EXPECT_TRUE(host.HasPendingMarkup(her));

  // Her body velocity and stick.
  rig.SetBodyVelocity({3.0f, 0.0f, -1.0f, 0.0f});
  EXPECT_TRUE(Near(host.BodyVelocity(her), {3.0f, 0.0f, -1.0f, 0.0f}));
  rig.player->stickHeading = -1.0f;
  rig.player->stickMagnitude = 0.5f;
  const zyn::TraversalSticks sticks = host.Sticks(her);
  EXPECT_NEAR(sticks.stickHeading, zyn::kTwoPi - 1.0f, 1e-5f);
  EXPECT_EQ(sticks.magnitude, 0.5f);

  // Authority: always without a network object; with one, only where she is controlled here.
  test_activities::FakeNetwork network;
  zyn::ScopedService<zyn::PlayerLinkNetwork> useNetwork(zyn::PlayerLinkNetworkSlot(), network);
  rig.player->controlKind = zyn::Player::kControlRemote;
  EXPECT_FALSE(host.HasNetworkObject(her));
  EXPECT_TRUE(host.HasAuthority(her));
  network.networked = true;
  EXPECT_TRUE(host.HasNetworkObject(her));
  EXPECT_FALSE(host.HasAuthority(her));
  rig.player->controlKind = zyn::Player::kControlLocal;
  EXPECT_TRUE(host.HasAuthority(her));
}

}  // namespace player_traversal_host_test
