// The grapple's on-set handlers and rope activities: bound as their tables give, the state and
// activity flags they set, letting go of the rope, the reel's length in Updates, the rope
// drag, the swing start and the layers returned to speed 1.0.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/core/events/EventId.h"
#include "engine/instance/drawing/InstanceDrawable.h"
#include "game/player/Player.h"
#include "game/player/grapple/GrappleActivities.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "tests/game/player/grapple/GrappleRig.h"

namespace grapple_activities_test {

using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using test_grapple::BoundOnSet;
using test_grapple::GrappleRig;

// A handler is looked up by controller set, entry number and role, so a row fails if the handler
// sits in the wrong role as well as when it is missing. Some handlers serve several entries:
// Grapple_FirstLayerSpeed_Exit closes 140 and 143 in controller 0 and 150 in controller 1.
TEST(GrappleActivities, EachEntryIsBoundInTheRolesItsTableNames) {
  struct Case {
    uint32_t set;
    int32_t entry;
    Role role;
    zyn::StateHandler handler;
  };
  const Case cases[] = {
      {0, 127, Role::kEnter, &zyn::Grapple_Release_Enter},   {1, 127, Role::kEnter, &zyn::Grapple_Release_Enter},
      {1, 146, Role::kEnter, &zyn::Grapple_Velocity_Enter},  {1, 146, Role::kExit, &zyn::Grapple_Velocity_Exit},
      {0, 133, Role::kExit, &zyn::Grapple_StopReel_Exit},    {0, 133, Role::kUpdate, &zyn::Grapple_Reel_Update},
      {0, 134, Role::kExit, &zyn::Grapple_RopeDrag_Exit},    {0, 134, Role::kUpdate, &zyn::Grapple_RopeDrag_Update},
      {0, 135, Role::kEnter, &zyn::Grapple_SwingStart_Enter}, {0, 135, Role::kExit, &zyn::Grapple_SwingStart_Exit},
      {0, 139, Role::kExit, &zyn::Grapple_LayerSpeed_Exit},  {0, 145, Role::kExit, &zyn::Grapple_KeepMotionParameter_Exit},
      {0, 140, Role::kExit, &zyn::Grapple_FirstLayerSpeed_Exit}, {0, 143, Role::kExit, &zyn::Grapple_FirstLayerSpeed_Exit},
      {1, 150, Role::kExit, &zyn::Grapple_FirstLayerSpeed_Exit},
      {0, 128, Role::kEnter, &zyn::Grapple_Pull_Enter},      {0, 128, Role::kExit, &zyn::Grapple_Pull_Exit},
      {0, 129, Role::kEnter, &zyn::Grapple_Rappel_Enter},    {0, 129, Role::kExit, &zyn::Grapple_Rappel_Exit},
      {0, 130, Role::kExit, &zyn::Grapple_EndRappel_Exit},   {0, 147, Role::kEnter, &zyn::Grapple_Target_Enter},
      {1, 147, Role::kEnter, &zyn::Grapple_Target_Enter},    {1, 148, Role::kExit, &zyn::Grapple_Reattach_Exit},
  };
  // The message names the entry but not the set; for 127 and 147, which have a row for each
  // controller, the failing row has to be told from the set's own table.
  for (const Case& c : cases) EXPECT_EQ(BoundHandler(c.set, c.entry, c.role), c.handler) << c.entry;
  // On-set handlers run when a state value is written, not when an activity starts or ends, so
  // they have no role and need their own lookup.
  EXPECT_EQ(BoundOnSet(0, 361), &zyn::Grapple_StateFlag1);
  EXPECT_EQ(BoundOnSet(1, 361), &zyn::Grapple_StateFlag1);
  EXPECT_EQ(BoundOnSet(0, 365), &zyn::Grapple_StateFlag100);
  EXPECT_EQ(BoundOnSet(0, 366), &zyn::Grapple_SetActivityFlag20000);
  EXPECT_EQ(BoundOnSet(0, 699), &zyn::Player_Level);
}

TEST(GrappleActivities, OnSetFlagsFollowTruthValuesOnly) {
  GrappleRig g;
  g.Set(&zyn::Grapple_StateFlag1, true);
  g.Set(&zyn::Grapple_StateFlag100, true);
  // The two handlers share one word and each touches its own bit: 0x1 and 0x100 together give
  // 0x101.
  EXPECT_EQ(g.state->flags, 0x101u);
  // The value's type is checked before the value itself. A zero of integer type must leave the bit
  // alone, while the same zero as a truth value clears it below.
  g.Set(&zyn::Grapple_StateFlag1, false, zyn::StateControlValue::kInt);
  EXPECT_EQ(g.state->flags, 0x101u) << "not a truth value";
  g.Set(&zyn::Grapple_StateFlag1, false);
  EXPECT_EQ(g.state->flags, 0x100u);
  // Entry 366 only ever sets its flag.
  g.Set(&zyn::Grapple_SetActivityFlag20000, true);
  // This flag lives in the activity scratch, not in the grapple's state word that the two handlers
  // above change.
  EXPECT_EQ(g.Scratch().flags, 0x20000u);
  g.Set(&zyn::Grapple_SetActivityFlag20000, false);
  EXPECT_EQ(g.Scratch().flags, 0x20000u);
  // The bit 0x100 is still set at this point, so a handler that went on without a grapple would
  // show up as 0.
  g.DropGrapple();
  g.Set(&zyn::Grapple_StateFlag100, false);
  EXPECT_EQ(g.state->flags, 0x100u) << "without the grapple nothing changes";
}

TEST(GrappleActivities, LevellingKeepsTheHeading) {
  GrappleRig g;
  g.rig.hero->rotation = {0.3f, -0.2f, 1.1f, zyn::kEulerOrderDefault};
  // False is no request to undo the levelling: the handler does nothing and x stays exactly 0.3.
  g.Set(&zyn::Player_Level, false);
  EXPECT_FLOAT_EQ(g.rig.hero->rotation.x, 0.3f);
  g.Set(&zyn::Player_Level, true);
  EXPECT_NEAR(g.rig.hero->rotation.x, 0.0f, 1e-3f);
  EXPECT_NEAR(g.rig.hero->rotation.y, 0.0f, 1e-3f);
}

TEST(GrappleActivities, LettingGoReleasesAnUnreleasedRopeAndTurnsTheGrappleOff) {
  const uint32_t release = zyn::MakeEventId("evGrappleRelease");
  const uint32_t off = zyn::MakeEventId("evGrappleOff");
  GrappleRig g;
  zyn::Grapple_Release_Enter(g.rig.sc);
  // The two events have different receivers: she is told of the release, the grapple item is told
  // to turn off.
  EXPECT_EQ(g.Receivers(release), std::vector<const zyn::Instance*>{g.rig.hero});
  EXPECT_EQ(g.Receivers(off), std::vector<const zyn::Instance*>{g.item});
  g.messages.clear();
  // The release event depends on this flag, the off event does not. On a rope already let go the
  // handler therefore sends one message instead of two.
  g.rope.flags = zyn::GrappleRope::kReleased;
  zyn::Grapple_Release_Enter(g.rig.sc);
  EXPECT_TRUE(g.Receivers(release).empty()) << "already released";
  EXPECT_EQ(g.Receivers(off).size(), 1u);
  g.messages.clear();
  g.DropGrapple();
  zyn::Grapple_Release_Enter(g.rig.sc);
  EXPECT_TRUE(g.messages.empty());
}

TEST(GrappleActivities, TheVelocityActivityStampsAndClearsTheGrappleFields) {
  GrappleRig g;
  g.rig.clock.playMs = 4321;
  zyn::Grapple_Velocity_Enter(g.rig.sc);
  // The stamp is the play clock in milliseconds at the moment of entry; Grapple_FramesSinceStamp
  // later counts from it.
  EXPECT_EQ(g.Scratch().stamp, 4321u);
  zyn::GrappleTargetSlot* slots = zyn::GetLedgeState(g.rig.sc)->grapple;
  // All four slots are made valid so that the reach of the clearing shows: the exit must empty
  // slots 0 and 1 and leave slot 2.
  for (int i = 0; i < 4; ++i) slots[i].valid = 1;
  g.Scratch().flags = 0x1234;
  g.Scratch().counter = 9;
  g.Scratch().velocity = {1, 2, 3, 0};
  zyn::Grapple_Velocity_Exit(g.rig.sc);
  EXPECT_EQ(g.Scratch().flags, 0u);
  EXPECT_EQ(g.Scratch().counter, 0u);
  EXPECT_EQ(g.Scratch().stamp, 0u);
  EXPECT_TRUE(Near(g.Scratch().velocity, {1, 2, 3, 0})) << "the velocity lies past the cleared words";
  EXPECT_EQ(slots[0].valid, 0);
  EXPECT_EQ(slots[1].valid, 0);
  EXPECT_EQ(slots[2].valid, 1);
  // The count covers enter and exit together, as the messages were not cleared between them.
  EXPECT_EQ(g.Receivers(zyn::MakeEventId("evGrappleOff")).size(), 1u);
}

// The reel lasts exactly the tuning's frame count of Updates after the counter was cleared.
TEST(GrappleActivities, TheReelLastsItsFrameCount) {
  // The frame count is an integer kept in a record that the rig fills with floats, so the bits of
  // 3 are copied unchanged. Writing 3.0f instead would store 0x40400000, which read as an integer
  // is 1077936128 frames.
  float frames;
  const int32_t three = 3;
  std::memcpy(&frames, &three, sizeof frames);
  GrappleRig g({{2784, 12.5f}, {2788, frames}});
  for (int i = 0; i < 3; ++i) {
    zyn::Grapple_Reel_Update(g.rig.sc);
    // The tuning's 12.5 is positive, but the rope gets it negated, as a reel-in.
    EXPECT_FLOAT_EQ(g.rope.reelSpeed, -12.5f) << i;
  }
  // Updates 1 to 3 raise the counter to 3 and keep the speed. The fourth raises it to 4, which is
  // past the limit, and sets the speed to 0. The counter is advanced even on the Update that stops
  // the reel.
  zyn::Grapple_Reel_Update(g.rig.sc);
  EXPECT_FLOAT_EQ(g.rope.reelSpeed, 0.0f);
  EXPECT_EQ(g.Scratch().counter, 4u);
  // Both reel fields are set to tell the two exits apart: Grapple_StopReel_Exit zeroes the speed
  // alone, and the companion keeps its 6.0 until Grapple_SwingStart_Exit.
  g.rope.reelSpeed = 5.0f;
  g.rope.reelCompanion = 6.0f;
  zyn::Grapple_StopReel_Exit(g.rig.sc);
  EXPECT_FLOAT_EQ(g.rope.reelSpeed, 0.0f);
  EXPECT_FLOAT_EQ(g.rope.reelCompanion, 6.0f);
  zyn::Grapple_SwingStart_Exit(g.rig.sc);
  EXPECT_FLOAT_EQ(g.rope.reelCompanion, 0.0f);
}

TEST(GrappleActivities, TheRopeDragOpposesTheGrappleVelocity) {
  GrappleRig g({{2732, 0.5f}});
  g.Scratch().velocity = {0, 30, -40, 0};
  zyn::Grapple_RopeDrag_Update(g.rig.sc);  // no user body: nothing
  g.AddUserBody({0, 0, 0, 0});
  // The force starts from zero, so what is read afterwards is the drag of one Update alone.
  g.userBody.userForce = {};
  zyn::Grapple_RopeDrag_Update(g.rig.sc);
  // The force is the grapple velocity times the negated factor: -0.5 * (0, 30, -40) = (0, -15,
  // 20).
  EXPECT_TRUE(Near(g.userBody.userForce, {0, -15, 20, 0}, 1e-3f));
  // The exit drops 0x4000 and 0x8000, the bits that Grapple_ActivityBit14Edge and
  // Grapple_ActivityBit15Edge watch, and must leave other bits such as 0x1 in place.
  g.Scratch().flags = 0x4000 | 0x8000 | 0x1;
  zyn::Grapple_RopeDrag_Exit(g.rig.sc);
  EXPECT_EQ(g.Scratch().flags, 0x1u);
}

TEST(GrappleActivities, TheSwingStartLimitsTheUserBodysVelocity) {
  GrappleRig g({{2928, 10.0f}});
  g.rig.clock.playMs = 777;
  g.rope.reelSpeed = 3.0f;
  g.Scratch().flags = 0xFF;
  zyn::GetLedgeState(g.rig.sc)->grapple[1].valid = 1;
  g.Scratch().velocity = {0, 30, 40, 0};
  // The first entry has no bodies on the rope. The flags, stamp, reel and target slots must be
  // reset even then; only the distance and the velocity limit wait for the bodies.
  zyn::Grapple_SwingStart_Enter(g.rig.sc);
  // The word is replaced, not added to: nothing of 0xFF survives, and 0x10000 | 0x800 is left.
  EXPECT_EQ(g.Scratch().flags, 0x10800u);
  EXPECT_EQ(g.Scratch().stamp, 777u);
  EXPECT_FLOAT_EQ(g.rope.reelSpeed, 0.0f);
  EXPECT_EQ(zyn::GetLedgeState(g.rig.sc)->grapple[1].valid, 0);
  g.AddUserBody({3, 4, 50, 0});
  g.AddRappelBody({0, 0, 0, 0});
  zyn::Grapple_SwingStart_Enter(g.rig.sc);
  // The distance between the two bodies is taken level: sqrt(3*3 + 4*4) = 5, with the 50 of height
  // left out.
  EXPECT_FLOAT_EQ(g.Scratch().swingDistance, 5.0f);
  // The grapple velocity (0, 30, 40) has length 50 and the limit is 10, so it is scaled by 0.2 to
  // (0, 6, 8) and given to the user body. Its direction does not change.
  EXPECT_TRUE(Near(g.userBody.linearVelocity, {0, 6, 8, 0}, 1e-4f));
  g.Scratch().velocity = {0, 3, 4, 0};
  zyn::Grapple_SwingStart_Enter(g.rig.sc);
  EXPECT_TRUE(Near(g.userBody.linearVelocity, {0, 3, 4, 0}, 1e-4f)) << "slower than the limit: kept";
}

// The pull makes the user body only on an attached rope; the messages go to her.
TEST(GrappleActivities, ThePullStartsOnAnAttachedRopeAndEndsWithItsUserBody) {
  const uint32_t pull = zyn::MakeEventId("evGrapplePull");
  const uint32_t pullEnd = zyn::MakeEventId("evGrapplePullEnd");
  GrappleRig g;
  // Counters that are not zero show whether the handler got as far as clearing them.
  g.Scratch().tensionEaseCounter = 3;
  g.Scratch().stillCounter = 4;
  // With nothing attached the enter stops early: it sends no event and leaves the counters as they
  // were.
  zyn::Grapple_Pull_Enter(g.rig.sc);
  EXPECT_TRUE(g.Receivers(pull).empty()) << "nothing attached";
  EXPECT_EQ(g.Scratch().tensionEaseCounter, 3u);
  g.attached = g.rig.hero;
  zyn::Grapple_Pull_Enter(g.rig.sc);
  EXPECT_EQ(g.Receivers(pull), std::vector<const zyn::Instance*>{g.rig.hero});
  EXPECT_EQ(g.Scratch().tensionEaseCounter, 0u);
  EXPECT_EQ(g.Scratch().stillCounter, 0u);
  g.AddUserBody({0, 0, 0, 0});
  zyn::Grapple_Pull_Exit(g.rig.sc);
  // The exit must leave no pointer to the user body in the rope.
  EXPECT_EQ(g.rope.userBody, nullptr);
  EXPECT_EQ(g.Receivers(pullEnd), std::vector<const zyn::Instance*>{g.rig.hero});
}

TEST(GrappleActivities, TheRappelClearsItsFieldsAndDropsTheRopesBodies) {
  const uint32_t rappel = zyn::MakeEventId("evGrappleRappel");
  const uint32_t rappelEnd = zyn::MakeEventId("evGrappleRappelEnd");
  GrappleRig g;
  // These two fields belong to the player, not to the activity scratch, which is why they are
  // cleared even when the grapple is gone.
  g.rig.player->grapple.jumpTargetVelocity = {1, 2, 3, 0};
  g.rig.player->grapple.rappelByte = 1;
  g.Scratch().flags = 0x30;
  g.Scratch().stamp = 99;
  g.Scratch().velocity = {5, 5, 5, 0};
  zyn::Grapple_Rappel_Enter(g.rig.sc);
  EXPECT_TRUE(Near(g.rig.player->grapple.jumpTargetVelocity, {0, 0, 0, 0}));
  EXPECT_EQ(g.rig.player->grapple.rappelByte, 0);
  EXPECT_EQ(g.Scratch().flags, 0u);
  EXPECT_EQ(g.Scratch().stamp, 0u);
  EXPECT_TRUE(Near(g.Scratch().velocity, {5, 5, 5, 0})) << "past the cleared scratch";
  // Unlike the pull's events, which go to her, both rappel events go to the grapple item.
  EXPECT_EQ(g.Receivers(rappel), std::vector<const zyn::Instance*>{g.item});

  zyn::GrappleTargetSlot* slots = zyn::GetLedgeState(g.rig.sc)->grapple;
  // This exit clears slots 0 and 2 and keeps 1. Grapple_Velocity_Exit and Grapple_EndRappel_Exit
  // clear 0 and 1 and keep 2, so the slot clearing cannot be shared between them.
  for (int i = 0; i < 4; ++i) slots[i].valid = 1;
  g.AddUserBody({0, 0, 0, 0});
  g.AddRappelBody({0, 0, 10, 0});
  g.rope.reelSpeed = 2.0f;
  zyn::Grapple_Rappel_Exit(g.rig.sc);
  EXPECT_EQ(slots[0].valid, 0);
  EXPECT_EQ(slots[1].valid, 1);
  EXPECT_EQ(slots[2].valid, 0);
  EXPECT_EQ(g.rope.userBody, nullptr);
  EXPECT_EQ(g.rope.rappelBody, nullptr);
  EXPECT_FLOAT_EQ(g.rope.reelSpeed, 0.0f);
  EXPECT_EQ(g.Receivers(rappelEnd), std::vector<const zyn::Instance*>{g.item});

  g.messages.clear();
  g.DropGrapple();
  g.rig.player->grapple.rappelByte = 1;
  zyn::Grapple_Rappel_Enter(g.rig.sc);
  EXPECT_EQ(g.rig.player->grapple.rappelByte, 0) << "her own fields clear without the grapple";
  zyn::Grapple_Rappel_Exit(g.rig.sc);
  EXPECT_TRUE(g.messages.empty());
}

TEST(GrappleActivities, TheRappelsEndStopsTheReelAndClearsTheFlags) {
  GrappleRig g;
  zyn::GrappleTargetSlot* slots = zyn::GetLedgeState(g.rig.sc)->grapple;
  for (int i = 0; i < 4; ++i) slots[i].valid = 1;
  g.AddUserBody({0, 0, 0, 0});
  g.AddRappelBody({0, 0, 10, 0});
  g.rope.reelSpeed = 3.0f;
  g.Scratch().flags = 0x20000 | 0x4000;
  g.Scratch().pushBackCounter = 7;
  g.Scratch().stamp = 55;
  // The counter is the one field here that outlives the exit: flags, stamp and push-back counter
  // go to 0 while it stays at 6.
  g.Scratch().counter = 6;
  zyn::Grapple_EndRappel_Exit(g.rig.sc);
  EXPECT_FLOAT_EQ(g.rope.reelSpeed, 0.0f);
  EXPECT_EQ(g.rope.rappelBody, nullptr);
  EXPECT_NE(g.rope.userBody, nullptr) << "only the second body goes";
  EXPECT_EQ(slots[0].valid, 0);
  EXPECT_EQ(slots[1].valid, 0);
  EXPECT_EQ(slots[2].valid, 1);
  EXPECT_EQ(g.Scratch().flags, 0u) << "entry 366's flag goes with the whole word";
  EXPECT_EQ(g.Scratch().pushBackCounter, 0u);
  EXPECT_EQ(g.Scratch().stamp, 0u);
  EXPECT_EQ(g.Scratch().counter, 6u);
}

// The target shows a grapple its activities hid; the reattach shows it and marks it hidden.
TEST(GrappleActivities, TheTargetAndTheReattachShowTheGrappleByItsHiddenBit) {
  const uint32_t target = zyn::MakeEventId("evGrappleTarget");
  const uint32_t reattach = zyn::MakeEventId("evObjectReattach");
  GrappleRig g;
  zyn::Grapple_Target_Enter(g.rig.sc);  // no drawable: the event alone
  EXPECT_EQ(g.Receivers(target), std::vector<const zyn::Instance*>{g.item});
  zyn::InstanceDrawable* drawable = zyn::InstanceDrawable::Create(*g.item);
  ASSERT_NE(drawable, nullptr);
  // A grapple hidden by its activities has both bit 0x04 in its show requests and the hidden flag.
  // The target's enter has to take both away for it to be drawn.
  drawable->showRequests = 0x04;
  drawable->flags |= zyn::InstanceDrawable::kHidden;
  zyn::Grapple_Target_Enter(g.rig.sc);
  EXPECT_EQ(drawable->showRequests & 0x04, 0);
  EXPECT_EQ(drawable->flags & zyn::InstanceDrawable::kHidden, 0) << "shown";
  zyn::Grapple_Reattach_Exit(g.rig.sc);
  EXPECT_EQ(g.Receivers(reattach), std::vector<const zyn::Instance*>{g.item});
  // The reattach puts bit 0x04 back, so a later target enter finds it again.
  EXPECT_EQ(drawable->showRequests & 0x04, 0x04);
  g.messages.clear();
  g.DropGrapple();
  zyn::Grapple_Target_Enter(g.rig.sc);
  zyn::Grapple_Reattach_Exit(g.rig.sc);
  EXPECT_TRUE(g.messages.empty());
}

}  // namespace grapple_activities_test
