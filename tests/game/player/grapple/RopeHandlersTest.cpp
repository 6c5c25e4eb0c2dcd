// The rope handlers: where each is bound, the rope velocity and its fallback, the grapple
// velocity's hold-backs, letting go of the grapple, the rope orientation's easing and turns
// (the pi seam taken as wrapped), the rope release, and the anchor, angle, length and swing
// conditions (a dead anchor never holds).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/AnimSteering.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/statics/Service.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"
#include "game/player/PlayerFamily.h"
#include "game/player/activities/ActivityAccess.h"
#include "game/player/grapple/GrappleLimits.h"
#include "game/player/grapple/RopeHandlers.h"
#include "game/player/handlers/markup/LedgeState.h"
#include "game/player/services/world/PlayerRopeHooks.h"
#include "tests/game/player/handlers/SegmentNormalMarkups.h"
#include "tests/support/MarkupFixtures.h"
#include "tests/game/player/grapple/GrappleRig.h"

namespace rope_handlers_test {

using test_activities::BoundHandler;
using test_activities::Near;
using test_activities::Role;
using test_grapple::BoundCondition;
using test_grapple::GrappleRig;

/// The limits the tests set, put back after each.
struct ScopedLimits {
  // The overrides live outside any rig, so a test that sets them would change the limits of later
  // ones. The whole struct is copied at construction and written back in the destructor, which
  // also runs when a failed ASSERT leaves the test early.
  ScopedLimits() : saved(zyn::Grapple::GetLimitOverrides()) {}
  ~ScopedLimits() { zyn::Grapple::GetLimitOverrides() = saved; }
  zyn::Grapple::LimitOverrides saved;
};

/// An anchor instance that records what it hears.
std::vector<uint32_t>& AnchorMessages() {
  // The list is static because RecordAnchor is a plain function pointer and has no object to write
  // to. It outlives each test, so a test that reads it must clear it first.
  static std::vector<uint32_t> messages;
  return messages;
}
void RecordAnchor(zyn::Instance*, uint32_t id, const void*) { AnchorMessages().push_back(id); }

class RecordingRopeHooks final : public zyn::PlayerRopeHooks {
 public:
  // The address of the anchor is kept, not a copy, so a test can check that the very same instance
  // was announced. The pointer is good only while the rig's world holds that instance.
  void NotifyAnchorLink(zyn::Instance& anchor, int32_t first, int32_t second) override {
    notified.push_back({&anchor, first, second});
  }
  struct Notice {
    zyn::Instance* anchor;
    int32_t first, second;
  };
  std::vector<Notice> notified;
};

TEST(RopeHandlers, EachEntryIsBoundWhereItsTableSays) {
  EXPECT_EQ(BoundHandler(0, 125, Role::kEnter), &zyn::Grapple_Detach);
  EXPECT_EQ(BoundHandler(1, 146, Role::kUpdate), &zyn::Grapple_Velocity_Update);
  EXPECT_EQ(BoundHandler(0, 138, Role::kEnter), &zyn::Rope_Orient_Enter);
  EXPECT_EQ(BoundHandler(0, 138, Role::kUpdate), &zyn::Rope_Orient_Update);
  EXPECT_EQ(BoundHandler(0, 285, Role::kExit), &zyn::Rope_Release_Exit);
  struct Case {
    uint32_t set;
    int32_t entry;
    zyn::ConditionHandler handler;
  };
  // Entries 316 and 317 appear twice because both sets bind the same length handlers; the other
  // entries are checked in set 0 only.
  const Case cases[] = {
      {0, 293, &zyn::Grapple_IsAnchorShortOfLeadPoint}, {0, 296, &zyn::Grapple_IsAnchorHighAbove},
      {0, 311, &zyn::Grapple_CompareRopeAngle},         {0, 316, &zyn::Grapple_IsWithinLengthLimit1},
      {1, 316, &zyn::Grapple_IsWithinLengthLimit1},     {0, 317, &zyn::Grapple_IsBeyondLengthLimit2},
      {1, 317, &zyn::Grapple_IsBeyondLengthLimit2},     {0, 527, &zyn::Rope_IsSwingBeyondLimits},
  };
  for (const Case& c : cases) EXPECT_EQ(BoundCondition(c.set, c.entry), c.handler) << c.set << " " << c.entry;
  // This compares the two sets with each other and names no handler, so it would catch a rebinding
  // in one set but not the same rebinding in both.
  EXPECT_EQ(BoundCondition(0, 285), BoundCondition(1, 285)) << "entry 285's condition stays the first-target test";
}

TEST(RopeHandlers, TheRopeVelocityFallsBackOnlyForAStillBody) {
  GrappleRig g;
  // The fallback is three distinct non-zero numbers, so it cannot be mistaken for a zeroed result
  // or for swapped components.
  g.rig.player->grapple.fallbackVelocity = {7, 8, 9, 0};
  zyn::Vector3 v;
  g.rig.SetBodyVelocity({0, 0, 0, 0});
  zyn::Grapple::GetRopeVelocity(g.rig.hero, &v);
  EXPECT_TRUE(Near(v, {7, 8, 9, 0})) << "exactly zero: the fallback";
  // 2^-14 is about 0.000061, so a speed of 0.001 is well outside it and must come through
  // unchanged. The tolerance of 1e-6 on the check keeps 0.001 from passing as zero.
  g.rig.SetBodyVelocity({0, 0, 0.001f, 0});
  zyn::Grapple::GetRopeVelocity(g.rig.hero, &v);
  EXPECT_TRUE(Near(v, {0, 0, 0.001f, 0}, 1e-6f)) << "not within 2^-14";
  // The body velocity is still 0.001 along z here, so reading (1, 2, 3) shows that the user body
  // is preferred over a moving body, not just over a still one.
  g.AddUserBody({0, 0, 0, 0});
  g.userBody.linearVelocity = {1, 2, 3, 0};
  zyn::Grapple::GetRopeVelocity(g.rig.hero, &v);
  EXPECT_TRUE(Near(v, {1, 2, 3, 0})) << "the user body carries her";
  // The vector still holds (1, 2, 3) from the call before, so the zero proves that the function
  // writes its output even for an instance that is no player.
  zyn::Grapple::GetRopeVelocity(g.item, &v);
  EXPECT_TRUE(Near(v, {0, 0, 0, 0})) << "no player";
}

TEST(RopeHandlers, TheGrappleVelocityFollowsTheRopeUnlessHeldBack) {
  GrappleRig g;
  g.AddUserBody({0, 0, 0, 0});
  g.userBody.linearVelocity = {4, 0, -2, 0};
  // The old value differs from the rope's, so the update has to save it as previousVelocity before
  // it overwrites velocity; in the other order both fields would read (4, 0, -2).
  g.Scratch().velocity = {1, 1, 1, 0};
  zyn::Grapple_Velocity_Update(g.rig.sc);
  EXPECT_TRUE(Near(g.Scratch().previousVelocity, {1, 1, 1, 0}));
  EXPECT_TRUE(Near(g.Scratch().velocity, {4, 0, -2, 0}));
  EXPECT_TRUE(Near(g.rig.BodyVelocity(), {4, 0, -2, 0}));
  // Either entry alone is enough to hold the velocity back. The body is sped up to (9, 9, 9) so
  // that a missed hold shows at once, and each entry is set back to false so that the next one is
  // tested by itself.
  for (int16_t entry : {371, 568}) {
    g.rig.SetBool(entry, true);
    g.userBody.linearVelocity = {9, 9, 9, 0};
    zyn::Grapple_Velocity_Update(g.rig.sc);
    EXPECT_TRUE(Near(g.rig.BodyVelocity(), {4, 0, -2, 0})) << entry << " holds the body velocity";
    EXPECT_TRUE(Near(g.Scratch().velocity, {4, 0, -2, 0})) << entry;
    g.rig.SetBool(entry, false);
  }
  // Both entries are false again and the user body still moves at (9, 9, 9), so the missing
  // grapple is the only thing left that can keep the old velocity.
  g.DropGrapple();
  zyn::Grapple_Velocity_Update(g.rig.sc);
  EXPECT_TRUE(Near(g.Scratch().velocity, {4, 0, -2, 0})) << "no grapple: nothing";
}

TEST(RopeHandlers, TheGiveUpFlagDropsOnceItsControlIsUp) {
  GrappleRig g;
  // Bit 0x1 is a bystander: the update may clear 0x400 alone, so the word must go from 0x401 to
  // 0x1 and not to 0.
  g.Scratch().flags = 0x400 | 0x1;
  zyn::PlayerControlRecord down;
  down.flags = zyn::PlayerControlRecord::kDown;
  g.rig.controls.records[216] = down;
  zyn::Grapple_Velocity_Update(g.rig.sc);
  EXPECT_EQ(g.Scratch().flags, 0x401u) << "still held";
  g.rig.controls.records[216] = {};
  zyn::Grapple_Velocity_Update(g.rig.sc);
  EXPECT_EQ(g.Scratch().flags, 0x1u);
}

TEST(RopeHandlers, LettingGoResetsHerPhysicsAndKeepsTheGrappleVelocityInHerFrame) {
  GrappleRig g;
  g.rig.hero->rotation = {0, 0, 0, zyn::kEulerOrderDefault};
  // The (50, 50, 50) must be gone afterwards. If the detach only added the grapple velocity to
  // what the body already had, the check below would read (53, 46, 55).
  g.rig.SetBodyVelocity({50, 50, 50, 0});
  g.Scratch().velocity = {3, -4, 5, 0};
  zyn::Grapple_Detach(g.rig.sc);
  const zyn::Vector3 inHerFrame = g.rig.player->forceTable.GetBodyVelocity(zyn::PlayerForceTable::kFramePlayer);
  EXPECT_TRUE(Near(inHerFrame, {3, -4, 5, 0}, 1e-4f));
  const zyn::PlayerForceSlot& gravity = g.rig.player->forceTable.Slot(zyn::PlayerForceTable::kGravitySlot);
  EXPECT_FLOAT_EQ(gravity.vector.z, zyn::kDefaultGravity);
}

// Entry 138: a rope along the third slot's direction, she facing it; the Update eases toward
// it by a quarter of the frame step and winds the swing for turns between 0.1 and pi/2.
class RopeOrient : public ::testing::Test {
 protected:
  // The slot pointer has to be taken before Aim, which writes through it. It points into the ledge
  // state of the rig, so each later Aim changes what the handlers see without further setup.
  void SetUp() override {
    g.attached = g.rig.hero;
    slot = &zyn::GetLedgeState(g.rig.sc)->grapple[0];
    Aim(1.0f);
  }
  /// The rope's slot direction for a heading (the rope runs against it).
  void Aim(float heading) {
    // The direction is stored negated, so a handler has to negate it again to get the heading
    // passed here. Aim also makes the slot valid, so a test of an invalid slot must clear the flag
    // after its last Aim.
    slot->valid = 1;
    slot->direction = zyn::activity::Negate(zyn::DirectionFromHeading(heading));
  }
  zyn::PlayerGrappleRecord& Rope() { return g.rig.player->grapple; }
  GrappleRig g;
  zyn::GrappleTargetSlot* slot = nullptr;
};

TEST_F(RopeOrient, EnterTakesTheRopesHeadingUnlessTheLayerBlendsAndItMayNotTurn) {
  zyn::Rope_Orient_Enter(g.rig.sc);
  EXPECT_NEAR(g.Scratch().ropeHeading, 1.0f, 1e-5f);
  g.rig.p.rig.ownerSide.layers[0].blending = true;
  g.rig.SetBool(328, false);
  // The mode word starts at 5 so that its clearing can be seen. In this branch the heading stays
  // at 1.0 although the rope now points to 2.0.
  g.rig.player->facing.modeWord = 5;
  Aim(2.0f);
  zyn::Rope_Orient_Enter(g.rig.sc);
  EXPECT_NEAR(g.Scratch().ropeHeading, 1.0f, 1e-5f);
  EXPECT_EQ(g.rig.player->facing.modeWord, 0) << "the facing goal's mode is cleared instead";
  // Entry 328 is turned on at the same time, which lifts the block of the previous step. The rope
  // still aims at 2.0, so only the invalid slot can explain a heading that stays at 1.0.
  slot->valid = 0;
  g.rig.SetBool(328, true);
  zyn::Rope_Orient_Enter(g.rig.sc);
  EXPECT_NEAR(g.Scratch().ropeHeading, 1.0f, 1e-5f) << "no rope direction: nothing";
}

TEST_F(RopeOrient, UpdateEasesTheDirectionAndSteersInHerFrame) {
  // A quarter of a step of 2 is 0.5, so one update from a zero direction covers exactly half the
  // way to the rope's direction. The steering must get this eased vector and not the full one.
  g.rig.clock.step = 2.0f;
  g.rig.hero->rotation = {0, 0, 0, zyn::kEulerOrderDefault};
  g.Scratch().ropeDirection = {0, 0, 0, 0};
  zyn::Rope_Orient_Update(g.rig.sc);
  const zyn::Vector3 half = zyn::activity::Scale(zyn::DirectionFromHeading(1.0f), 0.5f);
  EXPECT_TRUE(Near(g.Scratch().ropeDirection, half, 1e-4f));
  EXPECT_TRUE(Near(zyn::AnimSteeringDirection(), g.rig.player->forceTable.ToPlayerFrame(half), 1e-4f));
}

TEST_F(RopeOrient, TurnsWindTheSwingOnlyWithinTheirRange) {
  struct Case {
    const char* name;
    float stored, rope, spin, swing;
    float wantSpin, wantSwing, wantHeading;
  };
  // The expected swing grows by the ratio of new spin to old: 100 x 2.5 / 2 = 125. From 0.1 to 0.6
  // the ratio is 6, so 400 would become 2400 and the cap applies; from 0.1 to -0.4 it is -4, so 10
  // would become -40 and stops at 0. A spin of 0 has no ratio, and that case changes nothing.
  // Turns outside the range also leave the stored heading alone, so small turns add up until they
  // pass 0.1.
  const Case cases[] = {
      {"a turn of 0.5", 1.0f, 1.5f, 2.0f, 100.0f, 2.5f, 125.0f, 1.5f},
      {"capped at swing + 56.9 past the floor", 1.0f, 1.5f, 0.1f, 400.0f, 0.6f, 456.88889f, 1.5f},
      {"never below 0", 1.5f, 1.0f, 0.1f, 10.0f, -0.4f, 0.0f, 1.0f},
      {"too small", 1.0f, 1.05f, 2.0f, 100.0f, 2.0f, 100.0f, 1.0f},
      {"2 radians: too large", 1.0f, 3.0f, 2.0f, 100.0f, 2.0f, 100.0f, 1.0f},
      {"no spin yet", 1.0f, 1.5f, 0.0f, 100.0f, 0.0f, 100.0f, 1.0f},
      // Across the seam the wrapped turn is small: 3.0 to 3.3 is +0.3.
      {"across the pi seam", 3.0f, 3.3f, 2.0f, 100.0f, 2.3f, 115.0f, zyn::HeadingOf(zyn::DirectionFromHeading(3.3f))},
  };
  for (const Case& c : cases) {
    // The cases share one rig and every update may change these three values, so each case sets
    // them all before it aims the rope.
    g.Scratch().ropeHeading = c.stored;
    Rope().ropeSpinAngle = c.spin;
    Rope().ropeSwingValue = c.swing;
    Aim(c.rope);
    zyn::Rope_Orient_Update(g.rig.sc);
    EXPECT_NEAR(Rope().ropeSpinAngle, c.wantSpin, 1e-4f) << c.name;
    EXPECT_NEAR(Rope().ropeSwingValue, c.wantSwing, 1e-3f) << c.name;
    // The difference is wrapped before the comparison because 3.3 and 3.3 - 2 pi, about -2.98, are
    // the same heading and would otherwise differ by a full turn.
    EXPECT_NEAR(zyn::WrapAnglePi(g.Scratch().ropeHeading - c.wantHeading), 0.0f, 1e-4f) << c.name;
  }
}

TEST_F(RopeOrient, TheTruthValuesGateTheUpdate) {
  // These values would wind on a turn of 0.5, giving a spin of 2.5 and a swing of 125. A spin that
  // stays at 2 therefore shows that the winding was skipped.
  Rope().ropeSpinAngle = 2.0f;
  Rope().ropeSwingValue = 100.0f;
  g.Scratch().ropeHeading = 1.0f;
  Aim(1.5f);
  g.rig.SetBool(329, false);
  zyn::Rope_Orient_Update(g.rig.sc);
  EXPECT_FLOAT_EQ(Rope().ropeSpinAngle, 2.0f) << "settled and 329 false: nothing";
  g.rig.SetBool(329, true);
  g.rig.SetBool(328, false);
  zyn::Rope_Orient_Update(g.rig.sc);
  EXPECT_FLOAT_EQ(Rope().ropeSpinAngle, 2.0f) << "328 false with a spin: the Enter step instead";
  // The spin check alone could not tell this branch from doing nothing; the heading that jumps
  // from 1.0 to 1.5 shows that the Enter step ran.
  EXPECT_NEAR(g.Scratch().ropeHeading, 1.5f, 1e-5f);
  g.rig.p.rig.ownerSide.layers[0].blending = true;
  Aim(2.0f);
  zyn::Rope_Orient_Update(g.rig.sc);
  EXPECT_NEAR(g.Scratch().ropeHeading, 1.5f, 1e-5f) << "blending and 328 false: nothing";
}

TEST(RopeHandlers, TheReleaseTellsALiveAnchorAndResetsTheLayer) {
  AnchorMessages().clear();
  RecordingRopeHooks hooks;
  // The hooks are declared before the scoped service, so they are destroyed after it and the slot
  // never refers to a dead object.
  zyn::ScopedService<zyn::PlayerRopeHooks> useHooks(zyn::PlayerRopeHooksSlot(), hooks);
  GrappleRig g;
  zyn::Instance& anchor = g.rig.p.rig.world.Add(8201, &RecordAnchor);
  g.Scratch().ropeAnchor = anchor.handle;
  g.Scratch().ropeActive = 1;
  zyn::Rope_Release_Exit(g.rig.sc);
  EXPECT_EQ(AnchorMessages(), std::vector<uint32_t>{0xdbc7a0b8u});
  // This is an ASSERT because the lines below index the first notice, which must exist.
  ASSERT_EQ(hooks.notified.size(), 1u);
  EXPECT_EQ(hooks.notified[0].anchor, &anchor);
  EXPECT_EQ(hooks.notified[0].first, -1);
  EXPECT_EQ(hooks.notified[0].second, 1);
  // The release clears both the handle and the active flag. That is what makes a second exit
  // harmless: it finds no anchor to tell and sends no second message.
  EXPECT_FALSE(g.Scratch().ropeAnchor.IsSet());
  EXPECT_EQ(g.Scratch().ropeActive, 0);
  EXPECT_EQ(g.rig.p.rig.ownerSide.layers[0].speeds.back(), 1.0f);
  // Nothing left: only the layer speed.
  zyn::Rope_Release_Exit(g.rig.sc);
  EXPECT_EQ(AnchorMessages().size(), 1u);
  // Each of the two exits sets the speed once, whether or not there was a rope to release.
  EXPECT_EQ(g.rig.p.rig.ownerSide.layers[0].speeds.size(), 2u);
  AnchorMessages().clear();
}

TEST(RopeHandlers, TheLengthLimits) {
  ScopedLimits limits;
  GrappleRig g;
  g.rope.totalLength = 500.0f;
  struct Case {
    float limit1, limit2;
    bool within1, beyond2;
  };
  // Both limits are inclusive. A length of 500 counts as within a limit of 500 and also as beyond
  // it, so both conditions can hold at once; 499 and 501 miss by one on either side.
  const Case cases[] = {{600, 400, true, true}, {500, 500, true, true}, {499, 501, false, false}};
  for (const Case& c : cases) {
    zyn::Grapple::GetLimitOverrides().length1 = c.limit1;
    zyn::Grapple::GetLimitOverrides().length2 = c.limit2;
    EXPECT_EQ(g.Holds(&zyn::Grapple_IsWithinLengthLimit1, 1), c.within1) << c.limit1;
    EXPECT_EQ(g.Holds(&zyn::Grapple_IsBeyondLengthLimit2, 1), c.beyond2) << c.limit2;
  }
  g.DropGrapple();
  // Asking for true on the first condition and for false on the second gives the same answer for
  // both: without a grapple, neither holds.
  EXPECT_FALSE(g.Holds(&zyn::Grapple_IsWithinLengthLimit1, 1));
  EXPECT_TRUE(g.Holds(&zyn::Grapple_IsBeyondLengthLimit2, 0));
}

TEST(RopeHandlers, TheRopeAngleAgainstTheLeadDirection) {
  ScopedLimits limits;
  GrappleRig g;
  g.rig.hero->position = {0, 0, 0, 0};
  g.rope.anchorPoint = {100, 0, 100, 0};  // 45 degrees from the lead direction along x
  g.Scratch().lead = {1, {}, {1, 0, 0, 0}};
  zyn::Grapple::GetLimitOverrides().angle1 = 40.0f;
  zyn::Grapple::GetLimitOverrides().angle2 = 0.0f;
  // Every call raises the check stamp and brings an empty cache, so no answer is reused from the
  // call before. For kind 30 the operand carries an entry number, cast through 16 unsigned bits so
  // that a negative one would not spread into the upper half; for other kinds it is the integer to
  // compare with.
  auto holds = [&](uint32_t kind, int16_t test, uint32_t operand = 0) {
    ++g.rig.sc->checkStamp;
    zyn::StateControlConditionCache cache = {};
    zyn::StateControlCondition cond = {};
    cond.operandKind = kind;
    cond.operand = kind == 30 ? static_cast<uint32_t>(static_cast<uint16_t>(test)) : operand;
    return zyn::Grapple_CompareRopeAngle(g.rig.sc, &cache, &cond);
  };
  // The condition holds when the limit is at most the angle. Entry 836 selects angle1, so 40
  // passes at 45 degrees and 46 does not; entry 837 selects angle2.
  EXPECT_TRUE(holds(30, 836)) << "limit 40 <= 45";
  zyn::Grapple::GetLimitOverrides().angle1 = 46.0f;
  EXPECT_FALSE(holds(30, 836));
  EXPECT_FALSE(holds(30, 837)) << "limit 2 of 0 reads 90";
  EXPECT_TRUE(holds(30, 900)) << "other tests: a limit of 0";
  EXPECT_TRUE(holds(2, 0, 45)) << "other kinds compare the integer: at least 45";
  EXPECT_FALSE(holds(2, 0, 46));
  // The angle counts as 0 without a lead record, so even a limit of 1 degree fails although the
  // anchor has not moved.
  g.Scratch().lead.flag = 0;
  EXPECT_FALSE(holds(2, 0, 1)) << "no lead record: 0";
}

TEST(RopeHandlers, TheAnchorShortOfTheLeadPointKeepsTheLeadRecord) {
  test_handlers::SegmentNormalMarkups markups;
  test::MarkupDataBlock block({{0, 0, 0}, {0, 200, 0}});  // its normal is +x
  zyn::Markup swing = test::MarkupOver(block, 0);
  GrappleRig g;
  g.rig.player->grapple.swingMarkup = &swing;
  g.rig.player->attachPoint = {5, 6, 7, 0};
  g.rig.hero->position = {0, 100, 0, 0};
  const zyn::Vector3 d = zyn::activity::NormalOrZero({swing.GetNormal(0).x, swing.GetNormal(0).y, 0, 0});
  // The lead point itself is not set anywhere. The distances 50 and 150 along the normal only
  // place it between the two.
  g.rope.anchorPoint = zyn::activity::AddScaled(g.rig.hero->position, d, 50.0f);  // short of the lead point
  EXPECT_TRUE(g.Holds(&zyn::Grapple_IsAnchorShortOfLeadPoint, 1));
  // The condition has a side effect: it fills the lead record, which Grapple_CompareRopeAngle
  // reads for its direction. Dropping this write would make that angle read as 0.
  EXPECT_EQ(g.Scratch().lead.flag, 1u);
  EXPECT_TRUE(Near(g.Scratch().lead.attachPoint, {5, 6, 7, 0}));
  EXPECT_TRUE(Near(g.Scratch().lead.direction, d));
  g.rope.anchorPoint = zyn::activity::AddScaled(g.rig.hero->position, d, 150.0f);
  // The anchor has already moved past the lead point, yet the old answer stands. HoldsAgain asks
  // within the same tick, while Holds starts a new one and sees the move.
  EXPECT_TRUE(g.HoldsAgain(&zyn::Grapple_IsAnchorShortOfLeadPoint, 1)) << "cached for the tick";
  EXPECT_FALSE(g.Holds(&zyn::Grapple_IsAnchorShortOfLeadPoint, 1)) << "beyond the lead point";
  g.rig.player->grapple.swingMarkup = nullptr;
  EXPECT_FALSE(g.Holds(&zyn::Grapple_IsAnchorShortOfLeadPoint, 1));
}

TEST(RopeHandlers, TheAnchorHighAboveAndTheReachCheck) {
  ScopedLimits limits;
  zyn::Grapple::GetLimitOverrides().length1 = 100.0f;  // m = 220
  GrappleRig g({{2592, 10.0f}});
  g.rig.hero->position = {0, 0, 0, 0};
  g.rope.anchorPoint = {0, 0, 300, 0};
  // A change at 0 with the clock at 1000 lies a full second back, long enough for the reach check
  // to run.
  g.rope.changeMs = 0;
  g.rig.clock.playMs = 1000;
  EXPECT_TRUE(g.Holds(&zyn::Grapple_IsAnchorHighAbove, 1));
  // The test value picks the question: 0 is the negation of 1, and 2 also asks for the reach. That
  // is why 1 still holds and 2 fails when the rope changed only 200 ms ago.
  EXPECT_FALSE(g.HoldsAgain(&zyn::Grapple_IsAnchorHighAbove, 0));
  EXPECT_TRUE(g.HoldsAgain(&zyn::Grapple_IsAnchorHighAbove, 2)) << "straight above: within reach";
  g.rope.changeMs = 800;  // changed 200 ms ago: the reach check waits
  EXPECT_TRUE(g.Holds(&zyn::Grapple_IsAnchorHighAbove, 1));
  EXPECT_FALSE(g.HoldsAgain(&zyn::Grapple_IsAnchorHighAbove, 2));
  // The anchor is now 210 above her, under the 220 from the length limit, where 300 was over it.
  g.rope.anchorPoint = {0, 0, 210, 0};
  EXPECT_FALSE(g.Holds(&zyn::Grapple_IsAnchorHighAbove, 1)) << "not above the reach";
  g.DropGrapple();
  EXPECT_TRUE(g.Holds(&zyn::Grapple_IsAnchorHighAbove, 0));
}

TEST(RopeHandlers, TheAnchorReachMeasuresFromHerBodyToTheAnchorBody) {
  GrappleRig g;
  g.rig.hero->position = {0, 0, 0, 0};
  EXPECT_FALSE(zyn::Grapple_CheckAnchorReach(*g.rig.hero)) << "no anchor body";
  // The anchor is 90 units aside and 600 up. The next one is sqrt(100^2 + 100^2) = 141 aside at
  // the same height, so the sideways limit lies between the two.
  g.AddAnchorBody({90, 0, 600, 0});
  EXPECT_TRUE(zyn::Grapple_CheckAnchorReach(*g.rig.hero)) << "within the high reach of straight above";
  g.AddAnchorBody({100, 100, 600, 0});
  EXPECT_FALSE(zyn::Grapple_CheckAnchorReach(*g.rig.hero)) << "141 units aside";
  // The anchor goes back to straight above, so the position can no longer be the cause and each of
  // the next two checks fails for its own reason.
  g.AddAnchorBody({0, 0, 600, 0});
  g.ropeAnswered = false;
  EXPECT_FALSE(zyn::Grapple_CheckAnchorReach(*g.rig.hero)) << "no rope record";
  g.ropeAnswered = true;
  g.DropGrapple();
  EXPECT_FALSE(zyn::Grapple_CheckAnchorReach(*g.rig.hero)) << "no grapple";
}

// Condition 527: a rope body swinging from an anchor.
class SwingLimits : public ::testing::Test {
 protected:
  // The member g has to be declared before anchor, because anchor is a reference into the world
  // that g owns.
  SwingLimits()
      : g({{4500, 100.0f}, {4504, 50.0f}, {4520, 2.0f}, {4516, 25.0f}, {4508, 10.0f}, {4512, 20.0f}}),
        anchor(g.rig.p.rig.world.Add(8301)) {
    body.orientation = {0, 0, 0, 1};
    anchor.rotation = {0, 0, 0, zyn::kEulerOrderDefault};
    g.Scratch().ropeBody = &body;
    g.Scratch().ropeAnchor = anchor.handle;
  }
  bool Holds(int16_t test = 1) { return g.Holds(&zyn::Rope_IsSwingBeyondLimits, test); }
  GrappleRig g;
  zyn::PhysicsBody body = {};
  zyn::Instance& anchor;
  zyn::ObjectData data;
};

TEST_F(SwingLimits, AFastSwingPassesOnlyAnchorsThatTakeIt) {
  EXPECT_FALSE(Holds()) << "still and upright";
  // The negated question is asked too, because a live anchor answers one of the two with true; a
  // dead one answers neither.
  EXPECT_TRUE(Holds(0));
  struct Case {
    zyn::Vector3 linear, angular;
  };
  // In the first case neither axis reaches 100, but together they make about 113, so the flat
  // speed is measured as a length. The others pass the vertical limit of 50 and the spin limit of
  // 2.
  const Case fast[] = {{{80, 80, 0, 0}, {}}, {{0, 0, 60, 0}, {}}, {{}, {0, 0, 3, 0}}};
  for (const Case& c : fast) {
    body.linearVelocity = c.linear;
    body.angularVelocity = c.angular;
    anchor.objectData = nullptr;
    EXPECT_TRUE(Holds());
    // This bit in the object data lets the anchor take a fast swing. An anchor without object data
    // counts as one that lacks it.
    data.flagWord = 0x40000000;
    anchor.objectData = &data;
    EXPECT_FALSE(Holds()) << "the anchor takes a fast swing";
  }
  body.linearVelocity = {0, 0, -60, 0};  // falling fast is not beyond the vertical limit
  body.angularVelocity = {};
  anchor.objectData = nullptr;
  EXPECT_FALSE(Holds());
}

TEST_F(SwingLimits, TheTiltAgainstTheAnchorsFrame) {
  struct Case {
    const char* name;
    float pitch, roll;
    bool beyond;
  };
  // Pitch about x leans the body's up axis toward the anchor's forward (-y) or back; roll
  // sideways. Limits: 25 degrees overall, 10 forward, 20 back.
  const Case cases[] = {
      {"upright", 0.0f, 0.0f, false},           {"6 degrees forward", 0.1f, 0.0f, false},
      {"6 degrees back", -0.1f, 0.0f, false},   {"17 degrees forward", 0.3f, 0.0f, true},
      {"17 degrees back", -0.3f, 0.0f, false},  {"23 degrees back", -0.4f, 0.0f, true},
      {"29 degrees sideways", 0.0f, 0.5f, true}, {"11 degrees sideways", 0.0f, 0.2f, false},
  };
  // At 23 degrees back the body is within the overall 25 but past the 20 for backward. At 11
  // degrees sideways it is past the forward 10, which does not apply to a sideways lean.
  for (const Case& c : cases) {
    zyn::QuaternionFromEuler(&body.orientation, {c.pitch, c.roll, 0.0f, zyn::kEulerOrderDefault});
    EXPECT_EQ(Holds(), c.beyond) << c.name;
  }
}

TEST_F(SwingLimits, ADeadAnchorNeverHolds) {
  // A speed of 500 is far beyond the limit, so with a live anchor the first question would be
  // answered with true. The handle below matches no instance in the world.
  body.linearVelocity = {500, 0, 0, 0};
  g.Scratch().ropeAnchor = {2999, 123456};
  EXPECT_FALSE(Holds(1));
  EXPECT_FALSE(Holds(0));
  EXPECT_FALSE(g.Holds(&zyn::Rope_IsSwingBeyondLimits, 0, true)) << "not even negated";
  g.Scratch().ropeBody = nullptr;
  g.Scratch().ropeAnchor = anchor.handle;
  EXPECT_FALSE(Holds(1)) << "no rope body: nothing beyond";
}

}  // namespace rope_handlers_test
