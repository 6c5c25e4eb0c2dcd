// The player's host hands a chosen traversal contact to her traversal code: the launch toward
// it, her link and candidate record, her attach measures, and her jump target.
#include <gtest/gtest.h>

#include "engine/core/statics/Service.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/world/markup/Markup.h"
#include "game/player/Player.h"
#include "game/player/markup/MarkupLink.h"
#include "game/player/motion/PlayerForceTable.h"
#include "game/player/traversal/TraversalHost.h"
#include "tests/game/player/statecontrol/PlayerStateControlRig.h"
#include "tests/game/player/traversal/ScriptedTraversalHost.h"

namespace target_hand_over_test {

using zyn::Vector3;

constexpr const char* kPlayer = R"(id 12
record player
control definition default=0
control state
)";

// The real PlayerTraversalHost runs against a one-record player, while the scripted host stands in
// the traversal service slot. The constructor describes one contact in full, and each test changes
// only her pose, the markup's owner or the markup pointer before it calls Apply.
class TargetHandOverTest : public ::testing::Test {
 protected:
  TargetHandOverTest() {
    // Gravity of -1 gives the 0.5 x t x t drop that the height checks subtract.
    host.gravity = -1.0f;
    markup.data = &data;
    contact.markup = &markup;
    contact.segment = 0;
    contact.time = 3.0f;
    contact.reachTime = 3.0f;
    contact.point = {0, 30, 10.5f, 0};
    // The path meets the contact's point at its time of 3: y = 10 x 3 = 30 and z = 5 x 3 - 0.5 x 9
    // = 10.5. Change the point, the time or the path together.
    contact.path = {{0, 0, 0, 0}, {0, 10, 5, 0}, -1.0f, 10.0f};
    contact.heading = 1.25f;
    contact.parameter = 0.5f;
    contact.groundDepth = 7.0f;
    ctx.origin = {0, 0, 0, 0};
  }
  bool Apply() { return real.ApplyTarget(*p.hero, link, contact, ctx); }

  test::PlayerStateControlRig p{kPlayer};
  test_traversal::ScriptedTraversalHost host;
  // Declared after host, so it is destroyed first and the slot never refers to a dead host.
  zyn::ScopedService<zyn::TraversalHost> useHost{zyn::TraversalHostSlot(), host};
  zyn::PlayerTraversalHost real;
  zyn::MarkupData data{};
  zyn::Markup markup;
  zyn::Contact contact;
  zyn::TraversalSearchContext ctx;
  zyn::MarkupLink link;
};

TEST_F(TargetHandOverTest, TheContactBecomesHerLinkAndCandidateWithALaunchThatReachesIt) {
  p.hero->position = {0, 0, 0, 0};
  ASSERT_TRUE(Apply());
  EXPECT_EQ(link.markup, &markup);
  EXPECT_FLOAT_EQ(link.position, 0.5f);
  EXPECT_FLOAT_EQ(link.heading, 1.25f);
  // The flight time is read back from the link, not assumed to be 3, so the checks accept
  // whichever launch reaches the point.
  const float t = link.flightTime;
  ASSERT_GT(t, 0.0f);
  const Vector3& v = link.jumpVelocity;
  EXPECT_NEAR(v.y * t, 30.0f, 1e-3f) << "the launch lands on the contact's point";
  EXPECT_NEAR(v.z * t - 0.5f * t * t, 10.5f, 1e-3f);

  const zyn::TraversalTargetRecord& record = p.player->candidateTarget;
  EXPECT_EQ(record.markup, &markup);
  EXPECT_FLOAT_EQ(record.parameter, 0.5f);
  EXPECT_FLOAT_EQ(record.point.y, 30.0f);
  EXPECT_FLOAT_EQ(record.flightTime, t);
  // She stands at height 0, so the difference equals the contact point's z of 10.5; the 7 is the
  // contact's groundDepth.
  EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(*p.hero, "markup_attachrnodediff").GetFloat(), 10.5f);
  EXPECT_FLOAT_EQ(zyn::VariableRef::MakeInstanceVariable(*p.hero, "markup_attachdistfromground").GetFloat(), 7.0f);
  EXPECT_FALSE(p.player->jumpTarget.IsSet()) << "a world markup names no instance to leap toward";
}

TEST_F(TargetHandOverTest, HerLinkKeepsTheLaunchInHerOwnFrameSoHerTakeOffLeapsTowardTheContact) {
  // Turned a quarter round, a launch kept as the world's would take her off sideways.
  p.hero->position = {0, 0, 0, 0};
  p.hero->rotation.z = 1.5707964f;
  ASSERT_TRUE(Apply());
  const float t = link.flightTime;
  ASSERT_GT(t, 0.0f);
  // ToWorld applies her quarter turn to the stored velocity, after which the same landing sums
  // hold as for an unturned player.
  const Vector3 v = p.player->forceTable.ToWorld(link.jumpVelocity);  // as her take-off reads it
  EXPECT_NEAR(v.x * t, 0.0f, 1e-3f);
  EXPECT_NEAR(v.y * t, 30.0f, 1e-3f) << "the take-off lands on the contact's point";
  EXPECT_NEAR(v.z * t - 0.5f * t * t, 10.5f, 1e-3f);
}

TEST_F(TargetHandOverTest, AMarkupCarriedByAnInstanceMakesItHerJumpTargetAndNoMarkupAppliesNothing) {
  zyn::Instance carrier;
  carrier.handle = {5, 77};
  markup.owner = &carrier;
  ASSERT_TRUE(Apply());
  // Slot index 5 and unique id 77 are the carrier's handle, reached through the markup's owner.
  EXPECT_EQ(p.player->jumpTarget.slotIndex, 5u);
  EXPECT_EQ(p.player->jumpTarget.uniqueId, 77u);
  EXPECT_EQ(link.owner.uniqueId, 77u);

  contact.markup = nullptr;
  // A new link is used because the first Apply already filled the fixture's own; its markup
  // staying null shows that the refusal wrote nothing.
  zyn::MarkupLink untouched;
  EXPECT_FALSE(real.ApplyTarget(*p.hero, untouched, contact, ctx));
  EXPECT_EQ(untouched.markup, nullptr);
}

}  // namespace target_hand_over_test
